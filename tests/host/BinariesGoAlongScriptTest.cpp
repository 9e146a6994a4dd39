// Every binary a component's file names (a form's .frx, an icon's file of
// any extension, one named by a way from the form's folder) and a designer's
// cache go with it wherever a user writes it: saved into another folder,
// exported, imported and saved. Written outside the folder it was read from,
// each binary is named after the component's file, and none replaces a
// binary another component owns.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/host/VbehostProcess.h"

namespace fs = std::filesystem;

namespace {

class BinariesGoAlong : public qvtest::VbehostProcess {
protected:
    void SetUp() override {
        qvtest::VbehostProcess::SetUp();
        m_p = m_home / "C" / "P";
        const std::map<std::string, std::string> files = {
            {"P.vbp",
             "Type=Exe\r\nForm=Forms\\Tip.frm\r\nForm=Forms\\frmA.frm\r\nForm=Forms\\frmB.frm\r\n"
             "Form=Forms\\frmX.frm\r\nForm=Forms\\frmY.frm\r\nForm=Forms\\Odd.frm\r\n"
             "Designer=Designers\\deShop.dsr\r\nName=\"P\"\r\n"},
            {"Forms/Tip.frm", form("Tip", "   Icon            =   \"Tip.frx\":0000\r\n")},
            {"Forms/Tip.frx", std::string("TIP\0own", 7)},
            {"Forms/frmA.frm", form("frmA",
                                    "   Icon            =   \"..\\res\\Tip.frx\":0000\r\n"
                                    "   Begin VB.Image imgLogo \r\n      MouseIcon       =   \"icons.bin\":0002\r\n"
                                    "      Tag             =   \"12:30\"\r\n   End\r\n")},
            {"res/Tip.frx", std::string("RES\0tip", 7)},
            {"Forms/icons.bin", std::string("ICONS\xFF", 6)},
            {"Forms/frmB.frm", form("frmB", "   Icon            =   \"..\\res2\\Tip.frx\":0000\r\n")},
            {"res2/Tip.frx", std::string("RES2\0tip", 8)},
            {"Forms/frmX.frm", form("frmX", "   Icon            =   \"one.frx\":0000\r\n")},
            {"Forms/frmY.frm", form("frmY", "   Icon            =   \"one.frx\":0000\r\n")},
            {"Forms/one.frx", "ONE"},
            {"Forms/Odd.frm", form("Odd", "   Icon            =   \"New.frx\":0000\r\n")},
            {"Forms/New.frx", "ODD"},
            {"Designers/deShop.dsr",
             "VERSION 5.00\r\nBegin {C0E45035-5775-11D0-B388-00A0C9055D8E} deShop \r\n"
             "   ClientHeight    =   3000\r\n   ClientWidth     =   4000\r\n   FolderFlags     =   1\r\nEnd\r\n"
             "Attribute VB_Name = \"deShop\"\r\nAttribute VB_GlobalNameSpace = False\r\n"
             "Attribute VB_Creatable = True\r\nAttribute VB_PredeclaredId = True\r\nAttribute VB_Exposed = False\r\n"
             "Option Explicit\r\n"},
            {"Designers/deShop.dca", std::string("CACHE\0\x01", 7)},
        };
        for (const auto& [name, bytes] : files) put(m_p / name, bytes);
        m_files = files;
    }
    static std::string form(const std::string& name, const std::string& properties) {
        return "VERSION 5.00\r\nBegin VB.Form " + name + " \r\n   Caption         =   \"" + name + "\"\r\n" +
               properties + "End\r\nAttribute VB_Name = \"" + name + "\"\r\nAttribute VB_GlobalNameSpace = False\r\n" +
               "Attribute VB_Creatable = False\r\nAttribute VB_PredeclaredId = True\r\n" +
               "Attribute VB_Exposed = False\r\nOption Explicit\r\n";
    }
    static void put(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // The source tree is as it was made.
    void expectSourceKept() {
        for (const auto& [name, bytes] : m_files) EXPECT_EQ(fileText(m_p / name), bytes) << name;
    }
    // The form's text with its lines naming binaries as `names` gives
    // (name in the fixture -> name written).
    std::string formRenamed(const std::string& file, const std::map<std::string, std::string>& names) {
        auto text = m_files.at(file);
        for (const auto& [from, to] : names) {
            const auto at = text.find("\"" + from + "\":");
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos) text.replace(at + 1, from.size(), to);
        }
        return text;
    }

    fs::path m_p;
    std::map<std::string, std::string> m_files;
};

// Saved into another folder, each component takes every binary it names,
// named after its own file, the rest of each line byte for byte: the two
// forms naming "..\res\Tip.frx" and "..\res2\Tip.frx" each keep theirs, the
// two sharing one.frx each get a copy, the icon of another extension goes,
// and the designer's cache goes beside its file. The copy reopens whole and
// saves on from there the same; the source tree is untouched. A binary that
// cannot be taken is said and stops the save of its form.
TEST_F(BinariesGoAlong, SavedElsewhereEveryBinaryGoesNamedAfterItsComponentsFile) {
    auto r = runScript("open C:\\P\\P.vbp\nsave C:\\Out\nopen C:\\Out\\P.vbp\nmodules\nsave C:\\Again\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const auto* out : {"Out", "Again"}) {
        SCOPED_TRACE(out);
        const auto forms = m_home / "C" / out / "Forms";
        EXPECT_EQ(fileText(forms / "Tip.frm"), m_files.at("Forms/Tip.frm"));
        EXPECT_EQ(fileText(forms / "Tip.frx"), m_files.at("Forms/Tip.frx"));
        EXPECT_EQ(fileText(forms / "frmA.frm"),
                  formRenamed("Forms/frmA.frm", {{"..\\res\\Tip.frx", "frmA.frx"}, {"icons.bin", "frmA.bin"}}));
        EXPECT_EQ(fileText(forms / "frmA.frx"), m_files.at("res/Tip.frx"));
        EXPECT_EQ(fileText(forms / "frmA.bin"), m_files.at("Forms/icons.bin"));
        EXPECT_EQ(fileText(forms / "frmB.frm"), formRenamed("Forms/frmB.frm", {{"..\\res2\\Tip.frx", "frmB.frx"}}));
        EXPECT_EQ(fileText(forms / "frmB.frx"), m_files.at("res2/Tip.frx"));
        for (const auto* f : {"frmX", "frmY"}) {
            EXPECT_EQ(fileText(forms / (std::string(f) + ".frm")),
                      formRenamed("Forms/" + std::string(f) + ".frm", {{"one.frx", std::string(f) + ".frx"}}));
            EXPECT_EQ(fileText(forms / (std::string(f) + ".frx")), "ONE");
        }
        EXPECT_EQ(fileText(forms / "Odd.frx"), "ODD");
        EXPECT_FALSE(fs::exists(forms / "one.frx"));
        EXPECT_FALSE(fs::exists(forms / "New.frx"));
        EXPECT_EQ(fileText(m_home / "C" / out / "Designers" / "deShop.dsr"), m_files.at("Designers/deShop.dsr"));
        EXPECT_EQ(fileText(m_home / "C" / out / "Designers" / "deShop.dca"), m_files.at("Designers/deShop.dca"));
    }
    expectSourceKept();

    // A binary its line names that is not there: said at the open, and the
    // form is not saved without it.
    fs::remove(m_p / "Forms" / "icons.bin");
    r = runScript("open C:\\P\\P.vbp\nsave C:\\Lost\n");
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("File not found: 'C:\\P\\Forms\\icons.bin'"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("frmA is not saved, as it opened without that file's binary properties"), std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(m_home / "C" / "Lost" / "Forms" / "frmA.frm"));
}

// Export File writes each binary beside the exported file named after it,
// never over the project's Tip.frx the line named by a way; two forms
// sharing one.frx exported into one folder each keep their own; a
// designer's cache goes with its export; Import File brings a designer's
// cache in, and the project saved takes it along.
TEST_F(BinariesGoAlong, ExportAndImportTakeEveryBinaryAlong) {
    ASSERT_NO_FATAL_FAILURE(registerAddin());
    put(m_home / "C" / "In" / "deShop.dsr", m_files.at("Designers/deShop.dsr"));
    put(m_home / "C" / "In" / "deShop.dca", "IMPORTED CACHE");
    fs::create_directories(m_home / "C" / "Ex");
    const std::string exportFile = "click \"Quorvan/&Quorvan/Export File...\"\n";
    auto r = runScript(std::string(kFirstStart) + "open C:\\P\\P.vbp\n" +
                       "caret frmA 1 1\nanswer save C:\\P\\Forms\\Fresh.frm\n" + exportFile +
                       "caret frmX 1 1\nanswer save C:\\Ex\\X.frm\n" + exportFile +
                       "caret frmY 1 1\nanswer save C:\\Ex\\Y.frm\n" + exportFile +
                       "caret deShop 1 1\nanswer save C:\\Ex\\Copy.dsr\n" + exportFile);
    ASSERT_EQ(r.code, 0) << r.err;
    const auto forms = m_p / "Forms";
    EXPECT_EQ(fileText(forms / "Fresh.frm"),
              formRenamed("Forms/frmA.frm", {{"..\\res\\Tip.frx", "Fresh.frx"}, {"icons.bin", "Fresh.bin"}}));
    EXPECT_EQ(fileText(forms / "Fresh.frx"), m_files.at("res/Tip.frx"));
    EXPECT_EQ(fileText(forms / "Fresh.bin"), m_files.at("Forms/icons.bin"));
    expectSourceKept();
    const auto ex = m_home / "C" / "Ex";
    EXPECT_EQ(fileText(ex / "X.frx"), "ONE");
    EXPECT_EQ(fileText(ex / "Y.frx"), "ONE");
    EXPECT_FALSE(fs::exists(ex / "one.frx"));
    EXPECT_EQ(fileText(ex / "Copy.dsr"), m_files.at("Designers/deShop.dsr"));
    EXPECT_EQ(fileText(ex / "Copy.dca"), m_files.at("Designers/deShop.dca"));

    r = runScript(
        "open examples/Orders\nanswer open C:\\In\\deShop.dsr\nclick \"Quorvan/&Quorvan/I&mport File...\"\n"
        "save C:\\Imp\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(fileText(m_home / "C" / "Imp" / "deShop.dsr"), m_files.at("Designers/deShop.dsr"));
    EXPECT_EQ(fileText(m_home / "C" / "Imp" / "deShop.dca"), "IMPORTED CACHE");
}

}  // namespace
