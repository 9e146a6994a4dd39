// A document module's code lives in its document: inside Access the code of
// a form's module is saved into the form in the database, never into a
// module file of the project's folder; SaveAsText and a later session read
// it from there. A module nobody changed is not written; a database that
// does not take the code says so and keeps what it held. Inside Excel and
// Word, whose documents' code this editor does not write, a changed
// document module is not saved, and said so, rather than written to a file.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/host/VbehostProcess.h"

namespace fs = std::filesystem;

namespace {

class DocumentModulesScript : public qvtest::AccessDatabaseSession {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(AccessDatabaseSession::SetUp());
        ASSERT_NO_FATAL_FAILURE(install());
        fs::copy(fs::path(QV_SOURCE_DIR) / "examples" / "Orders", orders());
    }
    fs::path orders() const { return m_home / "C" / "Orders"; }
    // The folder's files, each with its bytes.
    std::set<std::pair<std::string, std::string>> folderFiles() const {
        std::set<std::pair<std::string, std::string>> files;
        for (const auto& entry : fs::directory_iterator(orders()))
            files.emplace(entry.path().filename().string(), fileText(entry.path()));
        return files;
    }
    static constexpr const char* kAccess = "--host access 'C:\\db\\Shop.sqlite' ";
};

// Form_frmOrders' procedure numbered by the add-in's Line Numbers command.
constexpr const char* kNumberTheForm =
    "open C:\\Orders\n"
    "select Form_frmOrders 4 1 6 1\n"
    "click \"Quorvan/&Quorvan/&Error/&Line Numbers/&Add\"\n";

TEST_F(DocumentModulesScript, AnEditedFormModuleIsSavedIntoItsFormAndExportedFromThere) {
    const auto before = folderFiles();
    auto r = run(std::string(kAccess) + "--script '" +
                 writeScript(std::string(kNumberTheForm) + "print Form_frmOrders\n"
                                                           "save\n"
                                                           "saveastext form frmOrders C:\\after.txt\n")
                     .string() +
                 "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string numbered = r.out;
    EXPECT_NE(numbered.find("Private Sub cmdClose_Click()\n"), std::string::npos) << numbered;
    EXPECT_NE(numbered.find("\n50     DoCmd.Close acForm, Me.Name\n"), std::string::npos) << numbered;
    // No module file for it, and the project file as it was.
    EXPECT_EQ(folderFiles(), before);
    // SaveAsText exports the form's new code (UTF-16: each line's text is
    // found through `cat`).
    r = run(std::string(kAccess) + "-e 'cat C:\\after.txt'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("CodeBehindForm\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(numbered.substr(numbered.find("Private Sub"))), std::string::npos) << r.out;

    // A later session, opened without the project folder and with it, finds the code in the form.
    r = run(std::string(kAccess) + "-e 'saveastext form frmOrders C:\\later.txt' -e 'cat C:\\later.txt'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find(numbered.substr(numbered.find("Private Sub"))), std::string::npos) << r.out;
    r = run(std::string(kAccess) + "-e 'open C:\\Orders' -e 'print Form_frmOrders'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, numbered);
}

// A save whose edits are all in module files leaves the database byte for
// byte as it was, and so does a save of nothing.
TEST_F(DocumentModulesScript, AFormModuleNobodyChangedIsNotWritten) {
    const std::string database = fileText(this->database());
    const auto basText = fileText(orders() / "basText.bas");
    auto r = run(std::string(kAccess) + "--script '" +
                 writeScript("open C:\\Orders\n"
                             "select basText 1 1 24 1\n"
                             "click \"Quorvan/&Quorvan/&Error/&Line Numbers/&Add\"\n"
                             "save\n")
                     .string() +
                 "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fileText(this->database()) == database);
    EXPECT_NE(fileText(orders() / "basText.bas"), basText);
    r = run(std::string(kAccess) + "-e 'open C:\\Orders' -e save");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fileText(this->database()) == database);
}

// A database marked read-only, or one another program holds locked while
// the save runs, does not take the form's code: the save fails naming the
// module and the database with Access's error, writes no module file for
// it, and the database keeps what it held; the other modules are saved.
TEST_F(DocumentModulesScript, ADatabaseThatTakesNoCodeIsSaidAndKeepsWhatItHeld) {
    const std::string database = fileText(this->database());
    const auto basText = fileText(orders() / "basText.bas");
    const std::string edits = std::string(kNumberTheForm) +
                              "select basText 1 1 24 1\n"
                              "click \"Quorvan/&Quorvan/&Error/&Line Numbers/&Add\"\n";
    std::ofstream(m_home / "attributes.txt") << "1\t" + this->database().string() + "\n";
    auto r = run(std::string(kAccess) + "--script '" + writeScript(edits + "save\n").string() + "'");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("error 3027: Cannot update. Database or object is read-only. (Path/File access error: "
                         "'C:\\db\\Shop.sqlite'): Form_frmOrders is not saved into 'C:\\db\\Shop.sqlite'"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(fileText(this->database()) == database);
    EXPECT_FALSE(fs::exists(orders() / "Form_frmOrders.cls"));
    EXPECT_NE(fileText(orders() / "basText.bas"), basText);

    // Held locked by another program between the edit and the save.
    fs::remove(m_home / "attributes.txt");
    const auto script = writeScript(std::string(kNumberTheForm) + "pause\nsave\n");
    Session held(std::string("cd '") + QV_SOURCE_DIR + "' && '" + QV_BIN_DIR + "/vbehost' --home '" + m_home.string() +
                     "' --clock '" + m_clock + "' " + kAccess + "--script '" + script.string() + "'",
                 m_dir / "held.err");
    ASSERT_TRUE(held.paused()) << held.finish().err;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(this->database().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE; CREATE TABLE Held (A INTEGER);", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    held.resume();
    r = held.finish();
    sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("error 3045: Could not use 'C:\\db\\Shop.sqlite'; file already in use."), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(": Form_frmOrders is not saved into 'C:\\db\\Shop.sqlite'"), std::string::npos) << r.err;
    EXPECT_TRUE(fileText(this->database()) == database);
    EXPECT_FALSE(fs::exists(orders() / "Form_frmOrders.cls"));
}

// Excel keeps a workbook's and a sheet's code in the workbook, Word a
// document's in the document, in their own VBA project parts, which this
// editor does not write: a save of such a module that changed fails, naming
// it and its document, with no module file written for it and the document
// as it was; one nobody changed saves without a word.
TEST_F(DocumentModulesScript, AWorkbooksOrDocumentsChangedModuleIsNotWrittenToAFile) {
    struct Case {
        const char* host;
        const char* file;
        const char* module;
    };
    for (const Case c : {Case{"excel", "Sales.xlsm", "ThisWorkbook"}, Case{"word", "Letter.docx", "ThisDocument"}}) {
        SCOPED_TRACE(c.host);
        const auto document = m_home / "C" / c.file;
        fs::copy_file(fs::path(QV_SOURCE_DIR) / "examples" / c.file, document, fs::copy_options::overwrite_existing);
        const std::string bytes = fileText(document);
        const auto before = folderFiles();
        const std::string host = std::string("--host ") + c.host + " 'C:\\" + c.file + "' ";
        auto r = run(host + "-e 'open C:\\Orders' -e save");
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(folderFiles(), before);

        r = run(host + "--script '" +
                writeScript(std::string("open C:\\Orders\n"
                                        "build procedure ModuleName=") +
                            c.module + " Name=Greet\nsave\n")
                    .string() +
                "'");
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(std::string("error 75: Path/File access error (this editor writes no code into a ") +
                             (std::string(c.host) == "excel" ? "workbook" : "document") + "): " + c.module +
                             " is not saved into 'C:\\" + c.file + "'"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(folderFiles(), before);
        EXPECT_TRUE(fileText(document) == bytes);
    }
}

}  // namespace
