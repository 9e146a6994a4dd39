// Import and export of module files in a vbehost script, as a user does it:
// the menu command, the answer to the Save As or Open dialog, and what lands
// in the code library and the project. An export that fails leaves the file
// that was there.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/host/VbehostProcess.h"

namespace fs = std::filesystem;

namespace {

class FileDialogsScript : public qvtest::RegisteredAddin {
protected:
    // The code library of a fresh install.
    fs::path library() const { return m_home / "C" / "Program Files" / "Quorvix" / "vbcode" / "Library"; }
};

TEST_F(FileDialogsScript, AClassGoesToTheLibraryAndComesBackAsANewComponent) {
    const auto r = runScript(std::string(kFirstStart) +
                             "open examples/Orders\n"
                             // The selected component is the one whose code window has the caret.
                             "caret clsOrder 1 1\n"
                             "answer save clsOrder\n"
                             "click \"Quorvan/&Quorvan/Export File...\"\n"
                             "ls \"C:\\Program Files\\Quorvix\\vbcode\\Library\"\n"
                             "answer open clsOrder.cls\n"
                             "click \"Quorvan/&Quorvan/I&mport File...\"\n"
                             "modules\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The dialog added the class's extension; nothing else was left in the folder.
    EXPECT_EQ(r.out.rfind("clsOrder.cls\n", 0), 0u) << r.out;
    // The editor wrote the file as the project's own, and read it back under a
    // free name.
    EXPECT_EQ(fileText(library() / "clsOrder.cls"), fileText(fs::path(QV_SOURCE_DIR) / "examples/Orders/clsOrder.cls"));
    EXPECT_NE(r.out.find("\nclsOrder\t2\t30\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nclsOrder1\t2\t30\n"), std::string::npos) << r.out;
}

// Before any project is open the bar's commands still run: Import File and
// the Class Builder's OK say in plain words that there is no project (a
// report would stop the script), and the builder keeps what was typed.
TEST_F(FileDialogsScript, WithNoProjectImportAndAddClassSaySo) {
    const auto r = runScript(std::string(kFirstStart) +
                             "answer msgbox ok \"No project is open. Open the project the file goes into\"\n"
                             "click \"Quorvan/&Quorvan/I&mport File...\"\n"
                             "dialog frmClass\n"
                             "  set txtClassName Ledger\n"
                             "  click cmdCreate\n"
                             "  form\n"
                             "  click cmdCancel\n"
                             "answer msgbox ok \"No project is open. Open the project the class goes into\"\n"
                             "answer msgbox yes \"without saving changes\"\n"
                             "click \"Quorvan/Add Cl&ass...\"\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("    txtClassName TextBox \"Ledger\"\n"), std::string::npos) << r.out;
}

TEST_F(FileDialogsScript, AnExportThatFailsKeepsTheOldFile) {
    auto r = runScript(std::string(kFirstStart) +
                       "open examples/Orders\n"
                       "caret basText 1 1\n"
                       "answer save basText.bas\n"
                       "click \"Quorvan/&Quorvan/Export File...\"\n");
    ASSERT_EQ(r.code, 0) << r.err;
    const auto exported = library() / "basText.bas";
    const std::string old = fileText(exported);
    ASSERT_NE(old.find("Attribute VB_Name = \"basText\""), std::string::npos);
    // The file is made read-only (the session keeps attributes in its home).
    std::ofstream(m_home / "attributes.txt", std::ios::app) << "1\t" << exported.lexically_normal().string() << "\n";

    // Another module chosen onto the same name: the editor's export works,
    // the old file cannot be replaced, and the add-in says so.
    r = runScript(
        "open examples/Orders\n"
        "caret basOrders 1 1\n"
        "answer save basText.bas\n"
        "answer msgbox yes \"basText.bas already exists.\"\n"
        "click \"Quorvan/&Quorvan/Export File...\"\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(
        r.err.find("the add-in reported 75: Path/File access error: 'C:\\Program Files\\Quorvix\\vbcode\\Library\\"
                   "basText.bas' is read-only | basCommands.ExportFile"),
        std::string::npos)
        << r.err;
    EXPECT_EQ(fileText(exported), old);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(library())) ++entries;
    EXPECT_EQ(entries, 1u);
}

// Export File and the Fragment Editor's Save As ask the system's Save As
// dialog to confirm a replace: pointed at a file that is there, the dialog
// asks as Windows asks; No returns to the dialog and leaves the file as it
// was, Yes replaces it, and the file keeps the name it had on the disk.
TEST_F(FileDialogsScript, TheSaveDialogAsksBeforeAFileIsReplaced) {
    auto r = runScript(std::string(kFirstStart) +
                       "open examples/Orders\n"
                       "caret basText 1 1\n"
                       "answer save basText\n"
                       "click \"Quorvan/&Quorvan/Export File...\"\n"
                       "caret basOrders 1 1\n"
                       // No: the dialog again, then Cancel.
                       "answer save bastext\n"
                       "answer msgbox no \"bastext.bas already exists.\"\n"
                       "answer save cancel\n"
                       "click \"Quorvan/&Quorvan/Export File...\"\n"
                       "cat \"C:\\Program Files\\Quorvix\\vbcode\\Library\\basText.bas\"\n"
                       // Yes: replaced, under the name it had.
                       "answer save bastext.bas\n"
                       "answer msgbox yes \"bastext.bas already exists.\"\n"
                       "click \"Quorvan/&Quorvan/Export File...\"\n"
                       "ls \"C:\\Program Files\\Quorvix\\vbcode\\Library\"\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("Attribute VB_Name = \"basText\"\n"), std::string::npos) << r.out;
    EXPECT_EQ(fileText(library() / "basText.bas").find("Attribute VB_Name = \"basOrders\""), 0u);
    EXPECT_NE(r.out.find("\nbasText.bas\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("bastext.bas"), std::string::npos) << r.out;

    // The Fragment Editor's Save As of a new fragment onto a stock one.
    const auto fragments = m_home / "C" / "Program Files" / "Quorvix" / "vbcode" / "Fragments" / "Strings";
    const std::string stock = fileText(fragments / "Split Lines.bas");
    ASSERT_NE(stock, "");
    r = runScript(
        "open examples/Orders\n"
        "caret basOrders 44 5\n"
        "dialog frmFragments\n"
        "  set tvFiles Fragments\\Strings\n"
        "  click cmdNew\n"
        "  close\n"
        "dialog frmFragmentEditor\n"
        "  set txtContent \"' mine\"\n"
        "  click cmdSave\n"
        "  click cmdSave\n"
        "  close\n"
        "answer save \"Split Lines\"\n"
        "answer msgbox no \"Split Lines.bas already exists.\"\n"
        "answer save cancel\n"
        "answer save \"split lines.bas\"\n"
        "answer msgbox yes \"split lines.bas already exists.\"\n"
        "click \"Quorvan/Insert Fragme&nt...\"\n"
        "ls \"C:\\Program Files\\Quorvix\\vbcode\\Fragments\\Strings\"\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(fileText(fragments / "Split Lines.bas"), "' mine");
    EXPECT_NE(r.out.find("\nSplit Lines.bas\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("split lines.bas"), std::string::npos) << r.out;
}

// One exported class imported twice is two modules, stdCallback and
// stdCallback1, and each keeps a file of its own: the one the file names
// keeps it, the other is saved under its own name as Export names its file,
// and the folder opens again with both.
// A character Windows takes in no file name makes a bad file name, whichever
// door it comes through: Export File, Import File and `save` all answer 52,
// as Windows does, naming the file; nothing is written.
TEST_F(FileDialogsScript, ACharacterWindowsRefusesInANameIsABadFileName) {
    const std::string exports = "C:\\Program Files\\Quorvix\\vbcode\\Library\\";
    bool first = true;
    for (const char refused : std::string("<>:|?*")) {
        SCOPED_TRACE(std::string(1, refused));
        const std::string exported = exports + "bas" + refused + "Text.bas";
        const std::string imported = "C:\\Exports\\r" + std::string(1, refused) + "06.cls";
        const struct {
            std::string script;
            std::string says;
        } doors[] = {
            {"caret basText 1 1\nanswer save \"" + exported + "\"\nclick \"Quorvan/&Quorvan/Export File...\"\n",
             "the add-in reported 52: Bad file name or number: '" + exported + "' | basCommands.ExportFile"},
            {"answer open \"" + imported + "\"\nclick \"Quorvan/&Quorvan/I&mport File...\"\n",
             "the add-in reported 52: Bad file name or number: '" + imported + "' | basCommands.ImportFile"},
            {"save \"C:\\o" + std::string(1, refused) + "x\"\n",
             "no folder C:\\o" + std::string(1, refused) + "x can be made (error 52: Bad file name or number)"},
        };
        for (const auto& door : doors) {
            const auto r = runScript(std::string(first ? kFirstStart : "") + "open examples/Orders\n" + door.script);
            first = false;
            EXPECT_EQ(r.code, 1) << r.err;
            EXPECT_NE(r.err.find(door.says), std::string::npos) << r.err;
        }
    }
    if (fs::exists(library()))
        for (const auto& e : fs::directory_iterator(library())) ADD_FAILURE() << e.path();
}

TEST_F(FileDialogsScript, AFileImportedTwiceGivesTwoModulesWithAFileEach) {
    const auto c = m_home / "C";
    fs::create_directories(c / "Exports");
    fs::create_directories(c / "hp");
    const std::string exported =
        "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\nAttribute VB_Name = \"stdCallback\"\r\n"
        "Attribute VB_GlobalNameSpace = False\r\nAttribute VB_Creatable = False\r\n"
        "Attribute VB_PredeclaredId = False\r\nAttribute VB_Exposed = False\r\nPublic Sub Run()\r\nEnd Sub\r\n";
    std::ofstream(c / "Exports" / "r06.cls", std::ios::binary) << exported;
    std::ofstream(c / "hp" / "hp.vbp", std::ios::binary)
        << "Type=Exe\r\nModule=basMain; basMain.bas\r\nName=\"hp\"\r\n";
    std::ofstream(c / "hp" / "basMain.bas", std::ios::binary) << "Attribute VB_Name = \"basMain\"\r\n";
    auto r = runScript(std::string(kFirstStart) +
                       "open C:\\hp\n"
                       "answer open C:\\Exports\\r06.cls\n"
                       "click \"Quorvan/&Quorvan/I&mport File...\"\n"
                       "answer open C:\\Exports\\r06.cls\n"
                       "click \"Quorvan/&Quorvan/I&mport File...\"\n"
                       "modules\n"
                       "save\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "basMain\t1\t0\nstdCallback\t2\t2\nstdCallback1\t2\t2\n");
    EXPECT_EQ(fileText(c / "hp" / "hp.vbp"),
              "Type=Exe\r\nModule=basMain; basMain.bas\r\nClass=stdCallback; stdCallback.cls\r\n"
              "Class=stdCallback1; stdCallback1.cls\r\nName=\"hp\"\r\n");
    // A file imported from another folder is no file of the project's: each
    // module goes to a file of its own name, as Export names it.
    EXPECT_EQ(fileText(c / "hp" / "stdCallback.cls"), exported);
    EXPECT_FALSE(fs::exists(c / "hp" / "r06.cls"));
    const auto second = fileText(c / "hp" / "stdCallback1.cls");
    EXPECT_NE(second.find("Attribute VB_Name = \"stdCallback1\"\r\n"), std::string::npos) << second;
    r = run("-e 'open C:\\hp' -e modules");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "basMain\t1\t0\nstdCallback\t2\t2\nstdCallback1\t2\t2\n");
}

}  // namespace
