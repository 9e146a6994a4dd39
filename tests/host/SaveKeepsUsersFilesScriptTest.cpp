// What a save may replace or remove, through vbehost as a user drives it:
// only a file that holds what the project read from it or last saved there,
// and that no other open project names. A file the user wrote since (an
// export over it, by hand) is theirs: the save asks before it replaces it and
// never removes it. And each module is saved with its own name in its name
// line, so that the folder reopens with each module once, as it was saved.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "tests/host/VbehostProcess.h"

namespace {

namespace fs = std::filesystem;

class SaveKeepsUsersFilesScript : public qvtest::VbehostProcess {
protected:
    void SetUp() override {
        qvtest::VbehostProcess::SetUp();
        registerAddin();
        // The first start's questions, once.
        const auto first = runScript(kFirstStart);
        ASSERT_EQ(first.code, 0) << first.err;
        m_orders = m_dir / "Orders";
        m_lib = m_home / "C" / "Lib";
    }
    // A fresh copy of the sample project in the test's folder (D:\Orders),
    // an empty C:\Lib and no file marked read-only.
    void freshFolders() {
        fs::remove_all(m_orders);
        fs::copy(std::string(QV_SOURCE_DIR) + "/examples/Orders", m_orders);
        fs::remove_all(m_lib);
        fs::create_directories(m_lib);
        std::ofstream(m_home / "attributes.txt").close();
    }
    // The names of the modules the folder opens with, sorted.
    std::string reopened(const fs::path& folder) {
        const auto again = run("-e 'open \"" + folder.string() + "\"' -e modules");
        std::set<std::string> names;
        for (std::size_t at = 0; at < again.out.size(); at = again.out.find('\n', at) + 1)
            names.insert(again.out.substr(at, again.out.find('\t', at) - at));
        std::string all;
        for (const auto& n : names) all += (all.empty() ? "" : " ") + n;
        return all;
    }
    Result openAndRun(const std::string& script, const std::string& more = "") {
        return runScript("open \"" + m_orders.string() + "\"\n" + more + "advance 600\n" + script);
    }
    fs::path m_orders, m_lib;
};

const std::string kRemoveNo =
    "answer msgbox no \"Do you want to export basText before removing it?\"\n"
    "explorer Orders/basText \"&Remove basText...\"\n";
// Remove, Yes, exported over the module's own file: Windows asks before it
// replaces it.
const std::string kRemoveExportedOverItsFile =
    "answer msgbox yes \"Do you want to export basText before removing it?\"\n"
    "answer save D:\\Orders\\basText.bas\n"
    "answer msgbox yes \"basText.bas already exists.\"\n"
    "explorer Orders/basText \"&Remove basText...\"\n";

// A module removed with its copy exported over its own file: that copy is the
// user's. A module that takes the removed one's name is not saved over it
// unless the user says Yes to Windows' question (a new one, an import); after
// No the line fails naming the file, and nothing else moves because of it. A
// kept module renamed to that name keeps its own file, as the project file
// lists it, and draws no question.
TEST_F(SaveKeepsUsersFilesScript, TheCopyExportedOverARemovedModulesFileIsTheUsers) {
    const std::string original = fileText(std::string(QV_SOURCE_DIR) + "/examples/Orders/basText.bas");
    const std::string ordersFile = fileText(std::string(QV_SOURCE_DIR) + "/examples/Orders/basOrders.bas");
    const std::string saidNo = "answer msgbox no \"basText.bas already exists.\"\nsave\n";
    const std::string newModule = "explorer Orders/basOrders Insert/Module\nadvance 300\nrename Module1 basText\n";
    const std::string refused =
        "error 58: File already exists: 'D:\\Orders\\basText.bas': basText is not saved, as it holds what was "
        "written there since the project read or saved it";
    const struct {
        const char* what;
        std::string script;  // after the Remove
        int code;
        const char* says;
        const char* modules;     // as the folder reopens (a file its project file does not list is not the project's)
        bool keptCopy;           // basText.bas still holds the removed module's copy
        const char* ordersName;  // the name line basOrders.bas holds after
    } cases[] = {
        {"a kept module renamed to its name", "rename basOrders basText\nsave\n", 0, "", "basText clsOrder clsOrders",
         true, "basText"},
        {"a new module of its name", newModule + saidNo, 1, refused.c_str(), "basOrders clsOrder clsOrders", true,
         "basOrders"},
        {"an import of its name",
         "answer open C:\\Lib\\basText.bas\nexplorer Orders/basOrders \"&Import File\"\n" + saidNo, 1, refused.c_str(),
         "basOrders clsOrder clsOrders", true, "basOrders"},
        {"replaced as the user answers Yes", newModule + "answer msgbox yes \"basText.bas already exists.\"\nsave\n", 0,
         "", "basOrders basText clsOrder clsOrders", false, "basOrders"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshFolders();
        std::ofstream(m_lib / "basText.bas", std::ios::binary)
            << "Attribute VB_Name = \"basText\"\r\nSub Imported()\r\nEnd Sub\r\n";
        const auto r = openAndRun(kRemoveExportedOverItsFile + c.script);
        EXPECT_EQ(r.code, c.code) << r.err;
        if (*c.says)
            EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        else
            EXPECT_EQ(r.err, "");
        if (c.keptCopy)
            EXPECT_EQ(fileText(m_orders / "basText.bas"), original);
        else
            EXPECT_NE(fileText(m_orders / "basText.bas").find("Attribute VB_Name = \"basText\"\r\n"),
                      std::string::npos);
        // The kept module stays in its file.
        std::string orders = ordersFile;
        orders.replace(orders.find("\"basOrders\""), 11, std::string("\"") + c.ordersName + "\"");
        EXPECT_EQ(fileText(m_orders / "basOrders.bas"), orders);
        EXPECT_EQ(reopened(m_orders), c.modules);
    }
}

// Remove (No to the export), then the user exports another module over the
// removed module's file, saying Yes to replacing it: that file is the user's
// now, and the save leaves it.
TEST_F(SaveKeepsUsersFilesScript, AFileTheUserExportedOverARemovedModulesFileStays) {
    freshFolders();
    const auto r = openAndRun(kRemoveNo +
                              "answer save D:\\Orders\\basText.bas\n"
                              "answer msgbox yes \"basText.bas already exists.\"\n"
                              "explorer Orders/basOrders \"E&xport File\"\n"
                              "save\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    ASSERT_TRUE(fs::exists(m_orders / "basText.bas"));
    EXPECT_EQ(fileText(m_orders / "basText.bas").rfind("Attribute VB_Name = \"basOrders\"\r\n", 0), 0u);
    // The project file no longer names the removed module.
    EXPECT_EQ(fileText(m_orders / "Orders.vbp").find("Module=basText"), std::string::npos);
}

// The user exports another module over basText's file and imports that
// file back: the import takes a copy into the project, and the file stays
// the user's. Saving basText, changed, asks before it replaces the file.
TEST_F(SaveKeepsUsersFilesScript, AUsersFileImportedStaysTheUsers) {
    freshFolders();
    const auto r = openAndRun(
        "answer save D:\\Orders\\basText.bas\n"
        "answer msgbox yes \"basText.bas already exists.\"\n"
        "explorer Orders/basOrders \"E&xport File\"\n"
        "answer open D:\\Orders\\basText.bas\n"
        "explorer Orders/basText \"&Import File\"\n"
        "select basText 7 1 8 1\n"
        "advance 600\n"
        "click \"Quorvan/&Quorvan/&Error/&Comment Lines/&Add\"\n"
        "answer msgbox no \"basText.bas already exists.\"\n"
        "save\n");
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("basText is not saved"), std::string::npos) << r.err;
    EXPECT_EQ(fileText(m_orders / "basText.bas").rfind("Attribute VB_Name = \"basOrders\"\r\n", 0), 0u);
    EXPECT_TRUE(fs::exists(m_orders / "basOrders1.bas"));
}

// A second open project whose project file names a module file of the first
// ("Module=basText; ..\\Orders\\basText.bas"): removing or renaming that
// module in the first project and saving leaves the file, which the second
// project still opens: a removed module's line goes and its file stays, a
// renamed module stays in its file, whose name line changes.
TEST_F(SaveKeepsUsersFilesScript, AFileAnotherOpenProjectNamesIsNeverRemoved) {
    const auto second = m_dir / "Second";
    const std::string original = fileText(std::string(QV_SOURCE_DIR) + "/examples/Orders/basText.bas");
    std::string renamedText = original;
    renamedText.replace(renamedText.find("\"basText\""), 9, "\"basNotes\"");
    const struct {
        const char* what;
        std::string script;
        const std::string& text;  // what basText.bas holds after
        const char* modules;
    } cases[] = {
        {"removed", kRemoveNo + "save\n", original, "basOrders clsOrder clsOrders"},
        {"renamed", "rename basText basNotes\nsave\n", renamedText, "basNotes basOrders clsOrder clsOrders"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshFolders();
        fs::remove_all(second);
        fs::create_directories(second);
        std::ofstream(second / "Second.vbp", std::ios::binary)
            << "Type=Exe\r\nModule=basText; ..\\Orders\\basText.bas\r\nName=\"Second\"\r\n";
        const auto r = openAndRun(c.script, "open \"" + second.string() + "\"\n");
        // The save completes (what the open of the second project says is its own).
        EXPECT_NE(r.code, 1) << r.err;
        EXPECT_EQ(fileText(m_orders / "basText.bas"), c.text);
        EXPECT_FALSE(fs::exists(m_orders / "basNotes.bas"));
        EXPECT_EQ(reopened(m_orders), c.modules);
        EXPECT_NE(reopened(second), "");
    }
}

// The second project names the first's module file by a drive path, in
// other letter case, or through a link to its folder: it is the same file.
// The second project finds it there (it is no module file of its own folder:
// 75, never "File not found"), and removing or renaming the module in the
// first project and saving leaves it: a removed module's file stays, a
// renamed module stays in its file.
TEST_F(SaveKeepsUsersFilesScript, AFileAnotherProjectNamesByAnyWayIsNeverRemoved) {
    const auto second = m_dir / "Second";
    const std::string original = fileText(std::string(QV_SOURCE_DIR) + "/examples/Orders/basText.bas");
    const struct {
        const char* what;
        const char* line;
        const char* named;  // by the second project's message: a full path as written, else as found
    } ways[] = {
        {"a drive path", "D:\\Orders\\basText.bas", "D:\\Orders\\basText.bas"},
        {"other letter case", "..\\ORDERS\\BASTEXT.BAS", "D:\\Orders\\basText.bas"},
        {"a drive path in other letter case", "d:\\orders\\bastext.bas", "d:\\orders\\bastext.bas"},
        {"a link to its folder", "..\\OrdersLink\\basText.bas", "D:\\OrdersLink\\basText.bas"},
    };
    for (const auto& way : ways) {
        for (const std::string& change : {kRemoveNo, std::string("rename basText basNotes\n")}) {
            SCOPED_TRACE(std::string(way.what) + ": " + change);
            freshFolders();
            fs::remove_all(second);
            fs::remove(m_dir / "OrdersLink");
            fs::create_directory_symlink(m_orders, m_dir / "OrdersLink");
            fs::create_directories(second);
            std::ofstream(second / "Second.vbp", std::ios::binary)
                << "Type=Exe\r\nModule=basText; " << way.line << "\r\nName=\"Second\"\r\n";
            const bool renamed = change != kRemoveNo;
            const auto r = openAndRun(change + "save\n", "open \"" + second.string() + "\"\n");
            // The save completes (what the open of the second project said
            // is its own); the file stays, a renamed module in it.
            EXPECT_NE(r.code, 1) << r.err;
            EXPECT_EQ(r.err.find("File not found"), std::string::npos) << r.err;
            // The second project opens basText from the file its line names.
            EXPECT_EQ(r.err.find("not opened"), std::string::npos) << way.named << "\n" << r.err;
            std::string text = original;
            if (renamed) text.replace(text.find("\"basText\""), 9, "\"basNotes\"");
            EXPECT_EQ(fileText(m_orders / "basText.bas"), text);
            EXPECT_FALSE(fs::exists(m_orders / "basNotes.bas"));
            EXPECT_EQ(reopened(m_orders),
                      renamed ? "basNotes basOrders clsOrder clsOrders" : "basOrders clsOrder clsOrders");
        }
    }
}

// A module read from a file of LF line ends, exported over its own file:
// that file holds what the project's Export wrote for the module, and is the
// project's. The next save asks nothing, and the folder reopens as it was,
// session after session: saved, exported again, renamed after the export.
TEST_F(SaveKeepsUsersFilesScript, AModuleExportedOverItsOwnLfFileIsSavedWithoutAQuestion) {
    const std::string exportOverOwn =
        "answer save D:\\Orders\\basText.bas\n"
        "answer msgbox yes \"basText.bas already exists.\"\n"
        "explorer Orders/basText \"E&xport File\"\n";
    auto withLf = [](std::string text) {
        for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
        return text;
    };
    freshFolders();
    const struct {
        const char* what;
        std::string script;  // after the export
        const char* modules;
    } sessions[] = {
        {"unchanged", "save\n", "basOrders basText clsOrder clsOrders"},
        {"saved twice", "save\nsave\n", "basOrders basText clsOrder clsOrders"},
        {"exported twice", exportOverOwn + "save\n", "basOrders basText clsOrder clsOrders"},
        {"renamed", "rename basText basNotes\nsave\n", "basNotes basOrders clsOrder clsOrders"},
        {"renamed back", "rename basNotes basText\nsave\n", "basOrders basText clsOrder clsOrders"},
        {"unchanged again", "save\n", "basOrders basText clsOrder clsOrders"},
    };
    for (const auto& session : sessions) {
        SCOPED_TRACE(session.what);
        // Each session starts from a file of LF line ends, as another tool
        // leaves it.
        const bool back = std::string(session.what) == "renamed back";
        const auto file = m_orders / (back ? "basNotes.bas" : "basText.bas");
        const auto lf = withLf(fileText(file));
        std::ofstream(file, std::ios::binary | std::ios::trunc) << lf;
        std::string script = exportOverOwn;
        if (back) {
            script.replace(script.find("basText.bas"), 11, "basNotes.bas");
            script.replace(script.find("basText.bas"), 11, "basNotes.bas");
            script.replace(script.find("Orders/basText"), 14, "Orders/basNotes");
        }
        const auto r = openAndRun(script + session.script);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(reopened(m_orders), session.modules);
    }
}

// The editor's own Remove, Yes: its Export File dialog asks before it
// replaces a file that is there, as Export File of the Code Explorer does; an
// export that fails (a read-only file) is said, and the module stays.
TEST_F(SaveKeepsUsersFilesScript, TheEditorsRemoveAsksBeforeItsExportReplacesAFile) {
    const std::string basOrders = fileText(std::string(QV_SOURCE_DIR) + "/examples/Orders/basOrders.bas");
    const std::string ask = "answer msgbox yes \"Do you want to export basText before removing it?\"\n";
    // No to replacing basOrders.bas: the dialog asks again, and is cancelled.
    freshFolders();
    auto r = openAndRun(ask +
                        "answer save D:\\Orders\\basOrders.bas\n"
                        "answer msgbox no \"basOrders.bas already exists.\"\n"
                        "answer save cancel\n"
                        "explorer Orders/basText \"&Remove basText...\"\n"
                        "modules\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(fileText(m_orders / "basOrders.bas"), basOrders);
    EXPECT_NE(r.out.find("basText\t"), std::string::npos) << r.out;
    // A read-only file there: Yes to replacing it, then the export fails and
    // says why; the module is not removed.
    freshFolders();
    std::ofstream(m_lib / "basText.bas", std::ios::binary) << "' the user's\r\n";
    std::ofstream(m_home / "attributes.txt") << "1\t" + (m_lib / "basText.bas").string() + "\n";
    r = openAndRun(ask +
                   "answer save C:\\Lib\\basText.bas\n"
                   "answer msgbox yes \"basText.bas already exists.\"\n"
                   "answer msgbox ok \"Path/File access error: 'C:\\Lib\\basText.bas'\"\n"
                   "explorer Orders/basText \"&Remove basText...\"\n"
                   "modules\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(fileText(m_lib / "basText.bas"), "' the user's\r\n");
    EXPECT_NE(r.out.find("basText\t"), std::string::npos) << r.out;
}

// A module is saved with its own name in its name line, so that the folder
// reopens with each module once, as it was saved: a copy exported and
// imported again (it comes in as basText1), with or without the original
// renamed first; a second file naming basText (it opens as basText1) kept
// beside a rename, in a folder without a project file.
TEST_F(SaveKeepsUsersFilesScript, EachModuleReopensOnceUnderItsName) {
    const std::string importCopy =
        "answer save C:\\Lib\\Exp1.bas\n"
        "explorer Orders/basText \"E&xport File\"\n"
        "answer open C:\\Lib\\Exp1.bas\n"
        "explorer Orders/basText \"&Import File\"\n";
    const struct {
        const char* what;
        bool projectFile;
        std::string script;
        const char* modules;
    } cases[] = {
        {"an imported copy", true, importCopy + "save\n", "basOrders basText basText1 clsOrder clsOrders"},
        {"an imported copy, the original renamed", true, importCopy + "rename basText basNotes\nsave\n",
         "basNotes basOrders basText1 clsOrder clsOrders"},
        {"an imported copy, no project file", false, importCopy + "save\n",
         "basOrders basText basText1 clsOrder clsOrders"},
        {"a kept copy and a rename, no project file", false, "rename basText basNotes\nsave\n",
         "basNotes basOrders basText1 clsOrder clsOrders"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshFolders();
        if (!c.projectFile) fs::remove(m_orders / "Orders.vbp");
        if (std::string(c.what).find("kept copy") != std::string::npos)
            fs::copy_file(m_orders / "basText.bas", m_orders / "Copy.bas");
        const auto r = openAndRun(c.script);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(reopened(m_orders), c.modules);
        // Saved again in the next session after a change, it still reopens so.
        const auto next = openAndRun("rename basOrders basOrders2\nsave\n");
        EXPECT_EQ(next.code, 0) << next.err;
        std::string modules = c.modules;
        modules.replace(modules.find("basOrders"), 9, "basOrders2");
        EXPECT_EQ(reopened(m_orders), modules);
        // No two files name one module.
        std::set<std::string> named;
        for (const auto& e : fs::directory_iterator(m_orders)) {
            const auto text = fileText(e.path());
            const auto at = text.find("Attribute VB_Name = \"");
            if (at == std::string::npos) continue;
            EXPECT_TRUE(named.insert(text.substr(at, text.find('"', at + 21) - at)).second)
                << e.path().filename() << " names a module another file names";
        }
    }
}

}  // namespace
