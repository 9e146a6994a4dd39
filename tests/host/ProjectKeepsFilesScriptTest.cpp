// With a project file a component keeps its file, through vbehost as a user
// works: a rename changes the project file's line and the file's name line,
// never the file; a remove takes the line out and leaves the file; a
// component nobody changed is never written, whatever its file holds now; a
// read-only project file stops nothing it need not write; two sessions
// saving one project never both succeed with an edit lost.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/host/VbehostProcess.h"

namespace {

namespace fs = std::filesystem;

std::string basFile(const std::string& name, const std::string& body = "") {
    return "Attribute VB_Name = \"" + name + "\"\r\nOption Explicit\r\n" + body;
}

const std::string kKeptBinary = std::string("lt\0\0\x01\xFF\r\n\x80 binary", 15);

std::string formFile(const char* kind, const std::string& name, const std::string& binary) {
    return std::string("VERSION 5.00\r\nBegin ") + kind + " " + name +
           " \r\n   ClientHeight    =   3000\r\n   ClientWidth     =   4000\r\n   Picture         =   \"" + binary +
           "\":0000\r\nEnd\r\nAttribute VB_Name = \"" + name +
           "\"\r\nAttribute VB_GlobalNameSpace = False\r\nAttribute VB_Creatable = False\r\n"
           "Attribute VB_PredeclaredId = True\r\nAttribute VB_Exposed = False\r\nOption Explicit\r\n";
}

class ProjectKeepsFiles : public qvtest::VbehostProcess {
protected:
    void SetUp() override {
        qvtest::VbehostProcess::SetUp();
        registerAddin();
        const auto first = runScript(kFirstStart);
        ASSERT_EQ(first.code, 0) << first.err;
    }
    fs::path c() const { return m_home / "C"; }
    void put(const std::map<std::string, std::string>& files) {
        for (const auto& [name, bytes] : files) {
            const auto file = c() / name;
            fs::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary) << bytes;
        }
    }
    void markReadOnly(const std::vector<std::string>& names) {
        std::ofstream attributes(m_home / "attributes.txt");
        for (const auto& n : names) attributes << 1 << "\t" << (c() / n).string() << "\n";
    }
    std::string text(const std::string& name) const { return fileText(c() / name); }
    // Every file below C:, with its bytes.
    std::map<std::string, std::string> drive() const {
        std::map<std::string, std::string> all;
        for (const auto& e : fs::recursive_directory_iterator(c()))
            if (e.is_regular_file()) all[e.path().lexically_relative(c()).generic_string()] = fileText(e.path());
        return all;
    }
    static std::string edit(const std::string& module, const std::string& name) {
        return "build procedure ModuleName=" + module + " Name=" + name + " ProcType=Sub AccessibleType=Public\n";
    }
};

// A rename keeps the component in its file, wherever the line names it: the
// line names the new name and the same file, the file's name line changes,
// its binary stays beside it, and the lines naming a renamed form follow
// it. A file of the new name at the project's root is the user's and is
// not touched; a project file that lists the same file opens it still.
TEST_F(ProjectKeepsFiles, ARenameKeepsTheComponentInItsFile) {
    put({{"P/P.vbp",
          "Type=Exe\r\nModule=basA; Modules\\basA.bas\r\nForm=Forms\\frmMain.frm\r\n"
          "UserControl=Controls\\ctlPick.ctl\r\nModule=basShared; ..\\Common\\basShared.bas\r\n"
          "Startup=\"frmMain\"\r\nIconForm=\"frmMain\"\r\nName=\"P\"\r\n"},
         {"P/Modules/basA.bas", basFile("basA")},
         {"P/Forms/frmMain.frm", formFile("VB.Form", "frmMain", "frmMain.frx")},
         {"P/Forms/frmMain.frx", kKeptBinary},
         {"P/Controls/ctlPick.ctl", formFile("VB.UserControl", "ctlPick", "ctlPick.ctx")},
         {"P/Controls/ctlPick.ctx", kKeptBinary},
         {"P/basB.bas", basFile("basB", "' the user's own\r\n")},
         {"Common/basShared.bas", basFile("basShared")},
         {"Q/Q.vbp", "Type=Exe\r\nModule=basShared; ..\\Common\\basShared.bas\r\nName=\"Q\"\r\n"}});
    const auto before = drive();
    const auto r = runScript(
        "open C:\\P\\P.vbp\nrename basA basB\nrename frmMain frmStart\nrename ctlPick ctlChoose\n"
        "rename basShared basShared2\nsave\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(text("P/P.vbp"),
              "Type=Exe\r\nModule=basB; Modules\\basA.bas\r\nForm=Forms\\frmMain.frm\r\n"
              "UserControl=Controls\\ctlPick.ctl\r\nModule=basShared2; ..\\Common\\basShared.bas\r\n"
              "Startup=\"frmStart\"\r\nIconForm=\"frmStart\"\r\nName=\"P\"\r\n");
    const auto after = drive();
    // No file came or went; the binaries and the user's file are as they were.
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [file, bytes] : before) {
        ASSERT_TRUE(after.count(file)) << file << " is gone";
        if (file.ends_with(".frx") || file.ends_with(".ctx") || file == "P/basB.bas" || file == "Q/Q.vbp") {
            EXPECT_EQ(after.at(file), bytes) << file;
        }
    }
    EXPECT_NE(text("P/Modules/basA.bas").find("Attribute VB_Name = \"basB\""), std::string::npos);
    EXPECT_NE(text("P/Forms/frmMain.frm").find("Begin VB.Form frmStart"), std::string::npos);
    EXPECT_NE(text("P/Forms/frmMain.frm").find("\"frmMain.frx\":0000"), std::string::npos);
    EXPECT_NE(text("Common/basShared.bas").find("Attribute VB_Name = \"basShared2\""), std::string::npos);
    const auto reopened = runScript("open C:\\P\\P.vbp\nmodules\n");
    EXPECT_EQ(reopened.code, 0) << reopened.err;
    EXPECT_EQ(reopened.err, "");
    for (const char* m : {"basB\t", "frmStart\t", "ctlChoose\t", "basShared2\t"})
        EXPECT_NE(reopened.out.find(m), std::string::npos) << m << reopened.out;
    // The other project file that lists the shared file opens it still.
    const auto other = runScript("open C:\\Q\\Q.vbp\nmodules\n");
    EXPECT_EQ(other.code, 0) << other.err;
    EXPECT_EQ(other.err, "");
    EXPECT_EQ(other.out, "basShared2\t1\t1\n");
}

// A renamed component whose own file the save cannot write (read-only) is
// saved to a file of its new name beside it, and the save says so; its own
// file stays as it is, and nothing is lost.
TEST_F(ProjectKeepsFiles, ARenamedComponentItsFileCannotTakeGoesBesideIt) {
    put({{"P/P.vbp", "Type=Exe\r\nModule=basA; Modules\\basA.bas\r\nName=\"P\"\r\n"},
         {"P/Modules/basA.bas", basFile("basA")}});
    markReadOnly({"P/Modules/basA.bas"});
    const auto own = text("P/Modules/basA.bas");
    const auto r = runScript("open C:\\P\\P.vbp\nrename basA basB\nsave\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("saved, leaving Path/File access error: 'C:\\P\\Modules\\basA.bas'"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("basB is saved to 'C:\\P\\Modules\\basB.bas' beside it"), std::string::npos) << r.err;
    EXPECT_NE(text("P/Modules/basB.bas").find("Attribute VB_Name = \"basB\""), std::string::npos);
    EXPECT_EQ(text("P/P.vbp"), "Type=Exe\r\nModule=basB; Modules\\basB.bas\r\nName=\"P\"\r\n");
    EXPECT_EQ(text("P/Modules/basA.bas"), own);
}

// Remove takes the line out and leaves the file: another project file of
// the folder that lists it opens it still.
TEST_F(ProjectKeepsFiles, RemoveLeavesTheFile) {
    put({{"P/P1.vbp", "Type=Exe\r\nModule=Util; Util.bas\r\nModule=Main1; Main1.bas\r\nName=\"P1\"\r\n"},
         {"P/P2.vbp", "Type=Exe\r\nModule=Util; Util.bas\r\nName=\"P2\"\r\n"},
         {"P/Util.bas", basFile("Util")},
         {"P/Main1.bas", basFile("Main1")}});
    const auto before = drive();
    const auto r = runScript(
        "open C:\\P\\P1.vbp\nadvance 600\n"
        "answer msgbox no \"Do you want to export Util before removing it?\"\n"
        "explorer P1/Util \"&Remove Util...\"\nsave\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(text("P/P1.vbp"), "Type=Exe\r\nModule=Main1; Main1.bas\r\nName=\"P1\"\r\n");
    EXPECT_EQ(text("P/Util.bas"), before.at("P/Util.bas"));
    const auto p2 = runScript("open C:\\P\\P2.vbp\nmodules\n");
    EXPECT_EQ(p2.code, 0) << p2.err;
    EXPECT_EQ(p2.err, "");
    EXPECT_EQ(p2.out, "Util\t1\t1\n");
}

// Two open projects list one file: the edit one saves is never overwritten
// by the other, which did not change it, and the save asks nothing; where
// both changed it, the question names the other project, and No loses
// nothing.
TEST_F(ProjectKeepsFiles, AComponentNobodyChangedIsNeverWritten) {
    put({{"A/P1.vbp", "Type=Exe\r\nModule=basS; ..\\src\\basS.bas\r\nName=\"P1\"\r\n"},
         {"B/P2.vbp", "Type=Exe\r\nModule=basS; ..\\src\\basS.bas\r\nModule=basB; basB.bas\r\nName=\"P2\"\r\n"},
         {"B/basB.bas", basFile("basB")},
         {"src/basS.bas", basFile("basS")}});
    const auto r = runScript("open C:\\A\\P1.vbp\nopen C:\\B\\P2.vbp\nadvance 600\n" + edit("basS", "FromOne") +
                             "save\nproject close\n" + edit("basB", "FromTwo") + "save\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(text("src/basS.bas").find("Public Sub FromOne"), std::string::npos) << text("src/basS.bas");
    EXPECT_NE(text("B/basB.bas").find("Public Sub FromTwo"), std::string::npos);

    // Both changed it: the later save asks (the file no longer holds what
    // it read), and No loses nothing. (The question names another open
    // project with changes of its own: SavePlanRules.WhatIsAsked.)
    const auto both = runScript("open C:\\A\\P1.vbp\nopen C:\\B\\P2.vbp\nadvance 600\n" + edit("basS", "AgainOne") +
                                "save\nproject close\n" + edit("basS", "AgainTwo") +
                                "answer msgbox no \"basS.bas already exists.\"\nsave\n");
    EXPECT_EQ(both.code, 1) << both.err;
    EXPECT_NE(both.err.find("58"), std::string::npos) << both.err;
    EXPECT_NE(text("src/basS.bas").find("Public Sub AgainOne"), std::string::npos) << text("src/basS.bas");
    EXPECT_EQ(text("src/basS.bas").find("AgainTwo"), std::string::npos);
}

// A read-only project file (as source control leaves it) stops no save: a
// save that changes none of its lines writes the edited module and leaves
// it; one that must change a line writes every module it can and says
// which file it could not write and why. A form nobody changed whose binary
// file is missing stops no save either.
TEST_F(ProjectKeepsFiles, AReadOnlyProjectFileStopsNoOtherSave) {
    put({{"P/P.vbp", "Type=Exe\r\nModule=basA; basA.bas\r\nForm=F4.frm\r\nName=\"P\"\r\n"},
         {"P/basA.bas", basFile("basA")},
         {"P/F4.frm", formFile("VB.Form", "F4", "F4.frx")}});
    markReadOnly({"P/P.vbp"});
    const auto vbp = text("P/P.vbp");
    const auto r = runScript("open C:\\P\\P.vbp\nadvance 600\n" + edit("basA", "Edited") + "save\n");
    // (2: the form opened without its binary file, and said so.)
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_EQ(r.err.find("not saved"), std::string::npos) << r.err;
    EXPECT_EQ(text("P/P.vbp"), vbp);
    EXPECT_NE(text("P/basA.bas").find("Public Sub Edited"), std::string::npos);

    const auto renamed =
        runScript("open C:\\P\\P.vbp\nadvance 600\n" + edit("basA", "Later") + "rename basA basZ\nsave\n");
    EXPECT_NE(renamed.code, 0);
    EXPECT_NE(renamed.err.find("'C:\\P\\P.vbp'"), std::string::npos) << renamed.err;
    EXPECT_NE(renamed.err.find("the project file is not saved"), std::string::npos) << renamed.err;
    EXPECT_EQ(text("P/P.vbp"), vbp);
    EXPECT_NE(text("P/basA.bas").find("Public Sub Later"), std::string::npos);
}

// Saved into another folder, a component whose file there cannot be
// written keeps its line in the project file written there while that
// file is its own: the folder reopens with it.
TEST_F(ProjectKeepsFiles, ALineStaysWhileItsFileThereIsTheComponents) {
    put({{"P/P.vbp", "Type=Exe\r\nModule=basA; basA.bas\r\nModule=basB; basB.bas\r\nName=\"P\"\r\n"},
         {"P/basA.bas", basFile("basA")},
         {"P/basB.bas", basFile("basB")}});
    const auto first = runScript("open C:\\P\\P.vbp\nsave C:\\Out\n");
    ASSERT_EQ(first.code, 0) << first.err;
    markReadOnly({"Out/basA.bas"});
    const auto r = runScript("open C:\\P\\P.vbp\nadvance 600\n" + edit("basA", "One") + edit("basB", "Two") +
                             "answer msgbox yes \"basB.bas already exists.\"\nsave C:\\Out\n");
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("basA"), std::string::npos) << r.err;
    EXPECT_NE(text("Out/P.vbp").find("Module=basA; basA.bas"), std::string::npos) << text("Out/P.vbp");
    EXPECT_NE(text("Out/basB.bas").find("Public Sub Two"), std::string::npos);
    const auto reopened = runScript("open C:\\Out\\P.vbp\nmodules\n");
    EXPECT_EQ(reopened.code, 0) << reopened.err;
    EXPECT_NE(reopened.out.find("basA\t"), std::string::npos) << reopened.out;
}

// A folder without a project file saved into a folder that holds module
// files the save does not write: the save says which will open with the
// project.
TEST_F(ProjectKeepsFiles, ASaveSaysWhichModuleFilesOfTheFolderOpenWithTheProject) {
    put({{"P/basX.bas", basFile("basX")}});
    ASSERT_EQ(runScript("open C:\\P\nsave C:\\B\n").code, 0);
    const auto r = runScript("open C:\\P\nrename basX basY\nsave C:\\B\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("'C:\\B\\basX.bas': a module file this save did not write, which opens with the project"),
              std::string::npos)
        << r.err;
}

// Two sessions on one home save one project at once, each with its own
// edit of basA: never do both say they saved with one edit lost. The one
// that saved has its edit on disk.
TEST_F(ProjectKeepsFiles, TwoSessionsSavingAtOnceNeverBothSucceedWithAnEditLost) {
    auto start = [&](const std::string& script, const fs::path& out) {
        const auto file = m_dir / (out.stem().string() + ".vbh");
        std::ofstream(file) << script;
        const std::string cmd = std::string("cd '") + QV_SOURCE_DIR + "' && '" + QV_BIN_DIR + "/vbehost' --home '" +
                                m_home.string() + "' --clock '" + m_clock + "' --script '" + file.string() + "' >'" +
                                out.string() + "' 2>&1 </dev/null; echo $? >>'" + out.string() + "'";
        return ::popen(cmd.c_str(), "r");
    };
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        fs::remove_all(c());
        put({{"P/P.vbp", "Type=Exe\r\nModule=basA; basA.bas\r\nName=\"P\"\r\n"}, {"P/basA.bas", basFile("basA")}});
        FILE* one = start("open C:\\P\\P.vbp\nadvance 600\n" + edit("basA", "FromOne") + "save\n", m_dir / "one.txt");
        FILE* two = start("open C:\\P\\P.vbp\nadvance 600\n" + edit("basA", "FromTwo") + "save\n", m_dir / "two.txt");
        ASSERT_TRUE(one && two);
        ::pclose(one);
        ::pclose(two);
        auto code = [](const std::string& out) {
            const auto end = out.find_last_not_of('\n');
            const auto from = out.find_last_of('\n', end);
            return std::stoi(out.substr(from == std::string::npos ? 0 : from + 1));
        };
        const auto outOne = fileText(m_dir / "one.txt"), outTwo = fileText(m_dir / "two.txt");
        const bool savedOne = code(outOne) == 0, savedTwo = code(outTwo) == 0;
        const auto bas = text("P/basA.bas");
        EXPECT_FALSE(savedOne && savedTwo) << "both said they saved:\n" << bas;
        if (savedOne) {
            EXPECT_NE(bas.find("FromOne"), std::string::npos) << outOne;
        }
        if (savedTwo) {
            EXPECT_NE(bas.find("FromTwo"), std::string::npos) << outTwo;
        }
    }
}

}  // namespace
