// Where each module lives, through vbehost as a user drives it: a module read
// from a file lives in that file until it is renamed or removed; a new or
// renamed module gets a file of its own name; no two modules live in one file
// (links followed); a module nobody changed is not written. Whatever the
// folder holds (copies, links, files named after other modules, blank lines
// before a name line), open, save and open again give the same modules, each
// in one file of its own.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/host/VbehostProcess.h"

namespace {

namespace fs = std::filesystem;

class ModulePlacesScript : public qvtest::VbehostProcess {
protected:
    void SetUp() override {
        qvtest::VbehostProcess::SetUp();
        registerAddin();
        const auto first = runScript(kFirstStart);
        ASSERT_EQ(first.code, 0) << first.err;
        m_folder = m_home / "C" / "P";
    }
    // A fresh C:\P holding the files.
    void folderOf(const std::map<std::string, std::string>& files) {
        fs::remove_all(m_home / "C" / "P");
        fs::remove_all(m_home / "C" / "B");
        fs::create_directories(m_folder);
        for (const auto& [name, bytes] : files) std::ofstream(m_folder / name, std::ios::binary) << bytes;
    }
    // A session on the folder; settled: once the add-in's start-up timers ran.
    Result session(const std::string& script, bool settled = true) {
        return runScript("open \"" + m_folder.string() + "\"\n" + (settled ? "advance 600\n" : "") + script);
    }
    // The modules the folder opens with: "name:first procedure" each, sorted.
    std::set<std::string> reopened(const fs::path& folder) {
        const auto r = runScript("open \"" + folder.string() + "\"\nmodules\n");
        EXPECT_EQ(r.code, 0) << r.err;
        std::set<std::string> names;
        for (std::size_t at = 0; at < r.out.size(); at = r.out.find('\n', at) + 1)
            names.insert(r.out.substr(at, r.out.find('\t', at) - at));
        return names;
    }
    // Each file of the folder: its bytes and its inode (a file written again
    // is a new one, put in place over the old).
    struct Seen {
        std::string bytes;
        ino_t inode;
        bool operator==(const Seen&) const = default;
    };
    static std::map<std::string, Seen> seen(const fs::path& folder) {
        std::map<std::string, Seen> all;
        for (const auto& e : fs::directory_iterator(folder)) {
            struct stat st {};
            ::stat(e.path().c_str(), &st);
            all[e.path().filename().string()] = {fileText(e.path()), st.st_ino};
        }
        return all;
    }
    // Which files of the folder name each module (links followed, each file
    // once): every module of `modules` in exactly one.
    static void eachInOneFile(const fs::path& folder, const std::set<std::string>& modules) {
        std::map<std::string, int> files;
        std::set<std::string> read;
        for (const auto& e : fs::directory_iterator(folder)) {
            const auto ext = e.path().extension().string();
            if (ext != ".bas" && ext != ".cls") continue;
            if (!read.insert(fs::canonical(e.path()).string()).second) continue;
            const auto text = fileText(e.path());
            const auto at = text.find("Attribute VB_Name = \"");
            if (at != std::string::npos) ++files[text.substr(at + 21, text.find('"', at + 21) - at - 21)];
        }
        for (const auto& m : modules) EXPECT_LE(files[m], 1) << m << " is named by more than one file";
    }

    static std::string module(const std::string& name, const std::string& proc) {
        return "Attribute VB_Name = \"" + name + "\"\r\nPublic Sub " + proc + "()\r\nEnd Sub\r\n";
    }
    fs::path m_folder;
};

// Copies of a module beside it (a copy made in the file manager, an Export
// File into the folder, a project file that lists the copy first) and a file
// without a name line: each opens under the name the editor gives it, lives in
// its own file, and a save nobody changed anything for writes nothing, session
// after session; the folder reopens with the same modules every time.
TEST_F(ModulePlacesScript, CopiesOfAModuleNeitherMultiplyNorChange) {
    const std::string a = module("A", "Foo"), b = module("B", "Bar");
    const struct {
        const char* what;
        std::map<std::string, std::string> files;
        std::string first;  // the first session's script, before its save
        std::set<std::string> modules;
    } cases[] = {
        {"a copy", {{"A.bas", a}, {"A - Copy.bas", a}, {"B.bas", b}}, "", {"A", "A1", "B"}},
        {"an export into the folder",
         {{"A.bas", a}, {"B.bas", b}},
         "answer save \"C:\\P\\A - backup.bas\"\nexplorer P/A \"E&xport File\"\n",
         {"A", "A1", "B"}},
        {"a project file listing the copy first",
         {{"A.bas", a},
          {"B.bas", module("A", "Other")},
          {"P.vbp", "Type=Exe\r\nModule=A; B.bas\r\nModule=A; A.bas\r\nName=\"P\"\r\n"}},
         "",
         {"A", "A1"}},
        {"a file without a name line",
         {{"Module1.bas", module("Module1", "One")}, {"X.bas", "Option Explicit\r\nSub Two()\r\nEnd Sub\r\n"}},
         "",
         {"Module1", "Module2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folderOf(c.files);
        auto r = session(c.first + "save\n");
        ASSERT_EQ(r.code, 0) << r.err;
        const auto before = seen(m_folder);
        const auto modules = reopened(m_folder);
        EXPECT_EQ(modules, c.modules);
        for (int again = 0; again < 3; ++again) {
            r = session("save\n");
            ASSERT_EQ(r.code, 0) << r.err;
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(seen(m_folder), before);
            EXPECT_EQ(reopened(m_folder), modules);
        }
        // Renamed, each module goes to a file of its new name, and the
        // folder reopens with each once.
        std::string renames;
        std::set<std::string> renamed;
        for (const auto& m : modules) {
            renames += "rename " + m + " " + m + "x\n";
            renamed.insert(m + "x");
        }
        r = session(renames + "save\n");
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(reopened(m_folder), renamed);
        eachInOneFile(m_folder, renamed);
    }
}

// Copies beside the user's file ("A.bas", "A - Copy.bas", "A - Copy (2).bas",
// all naming A) and no project file: the file named after its module keeps
// the name whatever the folder's order (A.bas is A), the copies get the names
// the editor gives, a save nobody changed anything for writes none of them,
// and however many copies there are no name past the 31 characters VBA takes
// is given to a module or written into a file.
TEST_F(ModulePlacesScript, TheFileNamedAfterItsModuleKeepsTheName) {
    for (const int copies : {2, 40}) {
        SCOPED_TRACE(std::to_string(copies) + " copies");
        std::map<std::string, std::string> files = {{"A.bas", module("A", "Own")}};
        for (int i = 1; i <= copies; ++i)
            files[i == 1 ? "A - Copy.bas" : "A - Copy (" + std::to_string(i) + ").bas"] =
                module("A", "Copied" + std::to_string(i));
        folderOf(files);
        const auto before = seen(m_folder);
        auto r = session("procs A\nmodules\nsave\n");
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out.substr(0, r.out.find('\t')), "Own");
        EXPECT_EQ(seen(m_folder), before);
        const auto modules = reopened(m_folder);
        EXPECT_EQ(modules.size(), static_cast<std::size_t>(copies + 1));
        EXPECT_TRUE(modules.count("A"));
        EXPECT_TRUE(modules.count("A1"));
        for (const auto& m : modules) EXPECT_LE(m.size(), 31u) << m;
        for (const auto& [name, s] : seen(m_folder)) {
            const auto at = s.bytes.find("VB_Name = \"");
            EXPECT_LE(s.bytes.find('"', at + 11) - at - 11, 31u) << name;
        }
        // Renamed, every copy is written, each under a name VBA takes.
        std::string renames;
        int n = 0;
        for (const auto& m : modules)
            if (m != "A") renames += "rename " + m + " Copied" + std::to_string(++n) + "\n";
        r = session(renames + "save\n");
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(reopened(m_folder).size(), modules.size());
        EXPECT_EQ(fileText(m_folder / "A.bas"), module("A", "Own"));
    }
}

// A module whose own file another module lives in ("Module1.bas" holding
// Beta, "Beta.bas" holding Gamma) is not saved over it, whether it is new,
// imported or renamed: it goes to the first free file of its name with a
// number ("Module11.bas"), which the project file names; no module's code is
// lost and no other file moves for it (with a project file a renamed module
// keeps its own file). The folder then opens as the session had it, and
// saved unchanged stays as it is; renamed, the module moves to a file of its
// new name, or, with a project file, keeps its file.
TEST_F(ModulePlacesScript, AModuleIsNeverSavedOverTheFileAnotherLivesIn) {
    const std::string import = module("Module1", "Imported");
    const struct {
        const char* what;
        std::string script;
    } ways[] = {
        {"Insert Module", "explorer r/Beta Insert/Module\nadvance 300\n"},
        {"Import File", "answer open C:\\Lib\\Module1.bas\nexplorer r/Beta \"&Import File\"\n"},
        {"rename", "rename Delta Module1\n"},
    };
    for (const bool projectFile : {true, false}) {
        for (const auto& w : ways) {
            SCOPED_TRACE(std::string(w.what) + (projectFile ? " with r.vbp" : " without a project file"));
            std::map<std::string, std::string> files = {{"Module1.bas", module("Beta", "InBeta")},
                                                        {"Beta.bas", module("Gamma", "InGamma")},
                                                        {"Delta.bas", module("Delta", "InDelta")}};
            if (projectFile)
                files["r.vbp"] =
                    "Type=Exe\r\nModule=Beta; Module1.bas\r\nModule=Gamma; Beta.bas\r\nModule=Delta; Delta.bas\r\n"
                    "Name=\"r\"\r\n";
            folderOf(files);
            fs::create_directories(m_home / "C" / "Lib");
            std::ofstream(m_home / "C" / "Lib" / "Module1.bas", std::ios::binary) << import;
            // The folder C:\r names the project "r" without a project file too.
            const auto r_ = m_home / "C" / "r";
            fs::remove_all(r_);
            fs::rename(m_folder, r_);
            m_folder = r_;
            const bool renames = std::string(w.what) == "rename";
            auto r = session(w.script + "save\n");
            EXPECT_EQ(r.code, 0) << r.err;
            EXPECT_EQ(fileText(m_folder / "Module1.bas"), module("Beta", "InBeta"));
            EXPECT_EQ(fileText(m_folder / "Beta.bas"), module("Gamma", "InGamma"));
            // (With a project file the renamed Delta keeps its file.)
            const std::string file = renames && projectFile ? "Delta.bas" : "Module11.bas";
            ASSERT_TRUE(fs::exists(m_folder / file));
            EXPECT_NE(fileText(m_folder / file).find("Attribute VB_Name = \"Module1\""), std::string::npos);
            if (projectFile) {
                EXPECT_NE(fileText(m_folder / "r.vbp").find("Module=Module1; " + file + "\r\n"), std::string::npos)
                    << fileText(m_folder / "r.vbp");
            }
            EXPECT_EQ(fs::exists(m_folder / "Delta.bas"), !renames || projectFile);
            auto expected = std::set<std::string>{"Beta", "Gamma", "Module1"};
            if (!renames) expected.insert("Delta");
            EXPECT_EQ(reopened(m_folder), expected);
            eachInOneFile(m_folder, expected);
            // Opened and saved with nothing changed, the folder stays as it is.
            const auto before = seen(m_folder);
            r = session("save\n");
            EXPECT_EQ(r.code, 0) << r.err;
            EXPECT_EQ(seen(m_folder), before);
            // Renamed, it moves to a file of its new name, beside the others
            // (with a project file it keeps its file).
            r = session("rename Module1 Module9\nsave\n");
            EXPECT_EQ(r.code, 0) << r.err;
            EXPECT_EQ(fs::exists(m_folder / "Module11.bas"), projectFile && !renames);
            EXPECT_EQ(fileText(m_folder / "Module1.bas"), module("Beta", "InBeta"));
            EXPECT_EQ(fileText(m_folder / "Beta.bas"), module("Gamma", "InGamma"));
            expected.erase("Module1");
            expected.insert("Module9");
            EXPECT_EQ(reopened(m_folder), expected);
            eachInOneFile(m_folder, expected);
            fs::remove_all(m_folder);
            m_folder = m_home / "C" / "P";
        }
    }
}

// A link in the folder to another module's file is that file: the module
// opens once, an edit is saved into its file (the link still leads there),
// and the folder reopens with it once.
TEST_F(ModulePlacesScript, ALinkToAModulesFileIsThatModule) {
    folderOf({{"Alpha.bas", "Attribute VB_Name = \"Alpha\"\r\nSub A()\r\n    x = 1\r\nEnd Sub\r\n"},
              {"Beta.bas", module("Beta", "B")}});
    fs::create_symlink("Alpha.bas", m_folder / "Copy.bas");
    const auto r = session(
        "select Alpha 2 1 3 5\n"
        "click \"Quorvan/&Quorvan/&Error/&Comment Lines/&Add\"\n"
        "save\n",
        false);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(m_folder / "Copy.bas"));
    EXPECT_EQ(fileText(m_folder / "Alpha.bas"),
              "Attribute VB_Name = \"Alpha\"\r\nSub A()\r\n'    x = 1\r\n'End Sub\r\n");
    EXPECT_EQ(reopened(m_folder), (std::set<std::string>{"Alpha", "Beta"}));
}

// A link whose file is gone ("Copy.bas" left behind when "Alpha.bas" was
// deleted) does not keep the folder from opening: the folder opens with its
// other modules and says which file it could not read; a save keeps the link.
TEST_F(ModulePlacesScript, ALinkWhoseFileIsGoneLeavesTheFolderOpening) {
    folderOf({{"Beta.bas", module("Beta", "B")}});
    fs::create_symlink("Alpha.bas", m_folder / "Copy.bas");
    const auto r = session("modules\nsave\n");
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find("Copy.bas"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.rfind("Beta\t", 0), 0u) << r.out;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(m_folder / "Copy.bas")));
    EXPECT_EQ(fileText(m_folder / "Beta.bas"), module("Beta", "B"));
}

// A renamed module whose old file is no longer the project's (the user
// exported another module over it) is saved to a file of its new name all
// the same, at the first save; the user's file stays as the user left it.
// The module's own Export over its file (read with LF line ends) leaves that
// file the project's: the rename moves the module out of it.
TEST_F(ModulePlacesScript, ARenamedModuleIsSavedThoughItsOldFileIsTheUsers) {
    const struct {
        const char* what;
        std::string script;
        const char* oldFileNames;  // the module the user's file names; none: the file moved with the rename
    } cases[] = {
        {"another module exported over it",
         "rename basText basNotes\n"
         "answer save C:\\P\\basText.bas\nanswer msgbox yes \"basText.bas already exists.\"\n"
         "explorer P/basOrders \"E&xport File\"\n",
         "basOrders"},
        {"the module exported over its own file, then renamed",
         "answer save C:\\P\\basText.bas\nanswer msgbox yes \"basText.bas already exists.\"\n"
         "explorer P/basText \"E&xport File\"\n"
         "rename basText basNotes\n",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folderOf({{"basText.bas", "Attribute VB_Name = \"basText\"\nPublic Sub Words()\nEnd Sub\n"},
                  {"basOrders.bas", module("basOrders", "Orders")}});
        const auto r = session(c.script + "save\n");
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        // In the form of the file it was read from.
        EXPECT_EQ(fileText(m_folder / "basNotes.bas"),
                  "Attribute VB_Name = \"basNotes\"\nPublic Sub Words()\nEnd Sub\n");
        if (c.oldFileNames)
            EXPECT_EQ(fileText(m_folder / "basText.bas").find("Attribute VB_Name = \"" + std::string(c.oldFileNames)),
                      0u);
        else
            EXPECT_FALSE(fs::exists(m_folder / "basText.bas"));
        // The next save has nothing left to do.
        const auto before = seen(m_folder);
        EXPECT_EQ(session("save\n").code, 0);
        EXPECT_EQ(seen(m_folder), before);
    }
}

// The one rule holds in every folder a project is saved into: what this
// session wrote there and nobody changed since is the project's, so a rename
// moves a module's file there and a removal takes it away.
TEST_F(ModulePlacesScript, ASaveIntoAnotherFolderMovesAndRemovesWhatItWroteThere) {
    folderOf(
        {{"Alpha.bas", module("Alpha", "A")}, {"Beta.bas", module("Beta", "B")}, {"Gamma.bas", module("Gamma", "G")}});
    const auto b = m_home / "C" / "B";
    const auto r = session(
        "save C:\\B\n"
        "rename Alpha Delta\n"
        "answer msgbox no \"Do you want to export Beta before removing it?\"\n"
        "explorer P/Beta \"&Remove Beta...\"\n"
        "save C:\\B\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(reopened(b), (std::set<std::string>{"Delta", "Gamma"}));
    EXPECT_EQ(fileText(b / "Delta.bas"), module("Delta", "A"));
    // The project's own folder has not been saved: it is as it was.
    EXPECT_EQ(reopened(m_folder), (std::set<std::string>{"Alpha", "Beta", "Gamma"}));
}

// A module nobody changed is not written, whatever its file holds: a class
// file without the lines of a header, a file naming a module another file
// names, a name line after blank lines.
TEST_F(ModulePlacesScript, AFolderSavedUnchangedKeepsEveryFile) {
    folderOf({{"Widget.cls", "Option Explicit\r\nSub W()\r\nEnd Sub\r\n"},
              {"A.bas", module("A", "One")},
              {"B.bas", module("A", "Two")},
              {"Main.bas", "\r\nAttribute VB_Name = \"Main\"\r\nSub M()\r\nEnd Sub\r\n"}});
    const auto before = seen(m_folder);
    const auto r = session("modules\nsave\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "A\t1\t2\nA1\t1\t2\nMain\t1\t2\nModule1\t1\t3\n");
    EXPECT_EQ(seen(m_folder), before);
}

// A module file whose name line follows blank lines opens under the name the
// file gives, and a save never turns its attribute lines into code.
TEST_F(ModulePlacesScript, ANameLineAfterBlankLinesNamesTheModule) {
    folderOf({{"Main.bas", "\r\n\r\nAttribute VB_Name = \"Main\"\r\nSub M()\r\nEnd Sub\r\n"}});
    const auto r = session("print Main\nsave\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Sub M()\nEnd Sub\n");
    const auto edited = session("rename Main Program\nsave\nprint Program\n");
    EXPECT_EQ(edited.code, 0) << edited.err;
    EXPECT_EQ(fileText(m_folder / "Program.bas"), "\r\n\r\nAttribute VB_Name = \"Program\"\r\nSub M()\r\nEnd Sub\r\n");
    EXPECT_EQ(reopened(m_folder), (std::set<std::string>{"Program"}));
}

// A file marked read-only (hidden, system) is one Windows will not write
// over, but a save writes nothing for a module nobody changed: a form whose
// .frm or .frx is read-only, a module whose file is, saves without a word and
// every file stays as it was. A renamed module or form whose old file cannot
// be removed (read-only) is saved to its new file all the same: the old file
// stays, the save says which and why and completes (exit 0), and with a
// project file that lists only the new one the folder reopens as saved.
TEST_F(ModulePlacesScript, AReadOnlyFileStopsNoSaveThatNeedNotTouchIt) {
    const std::string form =
        "VERSION 5.00\r\nBegin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} frmA \r\n"
        "   OleObjectBlob   =   \"frmA.frx\":0000\r\nEnd\r\nAttribute VB_Name = \"frmA\"\r\n";
    const std::map<std::string, std::string> files = {
        {"frmA.frm", form}, {"frmA.frx", std::string("FRX\0\1", 5)}, {"basA.bas", module("basA", "Run")}};
    auto marked = [&](const std::string& name, int attributes) {
        std::ofstream(m_home / "attributes.txt") << attributes << "\t" << (m_folder / name).string() << "\n";
    };
    for (const auto& [name, attributes] : std::vector<std::pair<std::string, int>>{
             {"frmA.frm", 1}, {"frmA.frx", 1}, {"basA.bas", 1}, {"basA.bas", 2}, {"frmA.frx", 4}}) {
        SCOPED_TRACE(name + " " + std::to_string(attributes));
        folderOf(files);
        marked(name, attributes);
        const auto before = seen(m_folder);
        const auto r = session("save\n");
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(seen(m_folder), before);
    }
    const struct {
        const char* what;
        const char* vbp;       // the project file ("": none)
        const char* readOnly;  // the file marked read-only
        const char* rename;
        const char* says;
        std::set<std::string> modules;  // the folder reopened
    } cases[] = {
        {"a module, no project file",
         "",
         "basA.bas",
         "rename basA basB",
         "saved, leaving Path/File access error: 'C:\\P\\basA.bas': basB is saved to 'C:\\P\\basB.bas', but its file "
         "before the rename stays, as it is read-only",
         // The folder opens every module file it holds: the old one too.
         {"basA", "basB", "frmA"}},
        // With a project file a renamed module keeps its file: one it cannot
        // write goes to a file of its new name beside it.
        {"a module listed by the project file",
         "Type=Exe\r\nModule=basA; basA.bas\r\nForm=frmA.frm\r\nName=\"P\"\r\n",
         "basA.bas",
         "rename basA basB",
         "saved, leaving Path/File access error: 'C:\\P\\basA.bas': basB is saved to 'C:\\P\\basB.bas' beside it",
         {"basB", "frmA"}},
        // Its .frx, which the rename does not change, is not written.
        {"a form's .frx",
         "Type=Exe\r\nModule=basA; basA.bas\r\nForm=frmA.frm\r\nName=\"P\"\r\n",
         "frmA.frx",
         "rename frmA frmB",
         "",
         {"basA", "frmB"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto all = files;
        if (*c.vbp) all["P.vbp"] = c.vbp;
        folderOf(all);
        marked(c.readOnly, 1);
        const auto r = session(std::string(c.rename) + "\nsave\n");
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(fileText(m_folder / c.readOnly), all.at(c.readOnly));
        EXPECT_EQ(reopened(m_folder), c.modules);
        // Saved again, it completes again, and the folder stays as saved.
        const auto again = session("save\n");
        EXPECT_EQ(again.code, 0) << again.err;
        EXPECT_EQ(reopened(m_folder), c.modules);
    }
    std::ofstream(m_home / "attributes.txt").close();
}

// A save into another folder writes only inside it, and that folder opens as
// the project: a component the project file names in a subfolder goes to
// the same place inside the new folder, one from outside the project's
// folder (by "..") goes into the new folder itself, and the project file
// written there names where each went (a file named twice, once), so the
// folder reopens without a word.
TEST_F(ModulePlacesScript, ASaveIntoAnotherFolderOpensThereAsTheProject) {
    const auto c = m_home / "C";
    // (Main is named twice, the second time by a drive path into the
    // project's folder: one module, whose second line would lead out of
    // the folder saved into.)
    folderOf({{"P.vbp",
               "Type=Exe\r\nModule=Main; Main.bas\r\nModule=Util; src\\Util.bas\r\nModule=Common; "
               "..\\Shared\\Shared.bas\r\nModule=Main; C:\\P\\MAIN.bas\r\nName=\"P\"\r\n"},
              {"Main.bas", module("Main", "M")}});
    fs::create_directories(m_folder / "src");
    std::ofstream(m_folder / "src" / "Util.bas", std::ios::binary) << module("Util", "U");
    fs::remove_all(c / "Shared");
    fs::create_directories(c / "Shared");
    std::ofstream(c / "Shared" / "Shared.bas", std::ios::binary) << module("Common", "S");
    fs::remove_all(c / "Out");
    const auto project = seen(m_folder);
    const auto shared = seen(c / "Shared");
    const auto r = session("save C:\\Out\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(fileText(c / "Out" / "src" / "Util.bas"), module("Util", "U"));
    EXPECT_EQ(fileText(c / "Out" / "Shared.bas"), module("Common", "S"));
    EXPECT_EQ(fileText(c / "Out" / "Main.bas"), module("Main", "M"));
    EXPECT_EQ(fileText(c / "Out" / "P.vbp"),
              "Type=Exe\r\nModule=Main; Main.bas\r\nModule=Util; src\\Util.bas\r\nModule=Common; Shared.bas\r\n"
              "Name=\"P\"\r\n");
    EXPECT_EQ(seen(m_folder), project);
    EXPECT_EQ(seen(c / "Shared"), shared);
    EXPECT_EQ(reopened(c / "Out"), (std::set<std::string>{"Common", "Main", "Util"}));
    // Saved there again from the folder it now is, nothing is written.
    const auto out = seen(c / "Out");
    const auto again = runScript("open C:\\Out\nsave\n");
    EXPECT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(seen(c / "Out"), out);
}

// The project file a save writes into a folder is the record of what the
// folder holds: a folder a save filled in an earlier session, saved into
// again after a rename or a remove, reopens as the project saved, in any
// later session (a renamed module keeps its file; a removed one's file stays
// as the user's, and is not the project's: no module comes back). The project file an earlier session
// wrote there is the user's to this one: Windows asks before it is replaced.
TEST_F(ModulePlacesScript, AFolderSavedIntoAcrossSessionsOpensAsTheProjectSaved) {
    const auto b = m_home / "C" / "B";
    folderOf({{"P.vbp", "Type=Exe\r\nModule=Alpha; Alpha.bas\r\nModule=Beta; Beta.bas\r\nName=\"P\"\r\n"},
              {"Alpha.bas", module("Alpha", "AlphaRun")},
              {"Beta.bas", module("Beta", "BetaRun")}});
    auto r = session("save C:\\B\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(reopened(b), (std::set<std::string>{"Alpha", "Beta"}));
    // The project file there is one an earlier session wrote: Windows asks.
    // Renamed, Delta keeps the file Alpha.bas, which an earlier session wrote there too.
    r = session(
        "answer msgbox yes \"Alpha.bas already exists\"\nanswer msgbox yes \"P.vbp already exists\"\n"
        "rename Alpha Delta\nsave C:\\B\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(reopened(b), (std::set<std::string>{"Beta", "Delta"}));
    r = session(
        "answer msgbox no \"Do you want to export Beta before removing it?\"\n"
        "answer msgbox yes \"Alpha.bas already exists\"\nanswer msgbox yes \"P.vbp already exists\"\n"
        "explorer P/Beta \"&Remove Beta...\"\nsave C:\\B\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(reopened(b), (std::set<std::string>{"Alpha"}));
}

}  // namespace
