// Files in use, as a user meets them in vbehost: the files each Office host
// holds open (Access's database and the journal its engine keeps beside it,
// Excel's workbook, Word's document and the template it is attached to) and
// the add-in's loaded library are written over by
// no door, as Windows writes no file another program holds open ("Permission
// denied", 70); and a write into the database that fails part-way (a full
// disk, here a file-size limit) leaves the database that opens as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "tests/host/VbehostProcess.h"
#include "tests/support/DocumentFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/WorkbookFixture.h"

namespace fs = std::filesystem;

namespace {

class FilesInUseScript : public qvtest::AccessDatabaseSession {};

// Each door that writes a file, pointed at a file in use: the file keeps its
// bytes and the door says why in Windows' words, naming the file.
TEST_F(FilesInUseScript, NoDoorWritesOverTheHostsDocumentOrTheLoadedLibrary) {
    install();
    fs::create_directories(m_home / "C" / "Books");
    qvtest::writeZip(m_home / "C" / "Books" / "Sales.xlsm", qvtest::workbookParts());
    const fs::path library = m_home / "C" / "Program Files" / "Quorvix" / "Quorvix.so";
    const std::string access = "--host access 'C:\\db\\Shop.sqlite' ";
    const std::string excel = "--host excel 'C:\\Books\\Sales.xlsm' ";
    // The letter and its template, on the drive the letter is reached by (D:).
    fs::create_directories(m_dir / "letter");
    qvtest::writeZip(m_dir / "letter" / "Letter.docx", qvtest::letterParts());
    qvtest::writeZip(m_dir / "letter" / "Letter.dotm", qvtest::letterTemplateParts());
    const std::string word = "--host word '" + (m_dir / "letter" / "Letter.docx").string() + "' ";
    // Export File of a module onto the file, answering Yes to the replace.
    auto exportOnto = [](const std::string& file, const std::string& name) {
        return "open examples/Orders\ncaret basText 1 1\nanswer save \"" + file + "\"\nanswer msgbox yes \"" + name +
               " already exists.\"\nclick \"Quorvan/&Quorvan/Export File...\"\n";
    };
    const std::string fragmentOntoDatabase =
        "open examples/Orders\n"
        "caret basOrders 44 5\n"
        "dialog frmFragments\n"
        "  set tvFiles Fragments\\Strings\n"
        "  click cmdNew\n"
        "  close\n"
        "dialog frmFragmentEditor\n"
        "  set txtContent \"' mine\"\n"
        "  click cmdSave\n"
        "  close\n"
        "answer save \"C:\\db\\Shop.sqlite\"\n"
        "answer msgbox yes \"Shop.sqlite already exists.\"\n"
        "click \"Quorvan/Insert Fragme&nt...\"\n";
    const struct {
        const char* what;
        std::string host;
        std::string script;
        fs::path file;
        std::string says;
    } doors[] = {
        {"SaveAsText over the database", access, "saveastext form frmOrders C:\\db\\Shop.sqlite\n", database(),
         "error 2302: Microsoft Access can't save the output data to the file you've selected. (Permission denied: "
         "'C:\\db\\Shop.sqlite')"},
        {"SaveAsText as the database's journal", access, "saveastext form frmOrders C:\\db\\SHOP.sqlite-journal\n",
         m_home / "C" / "db" / "Shop.sqlite-journal",
         "error 2302: Microsoft Access can't save the output data to the file you've selected. (Permission denied: "
         "'C:\\db\\SHOP.sqlite-journal')"},
        {"Export File over the database", access, exportOnto("C:\\db\\Shop.sqlite", "Shop.sqlite"), database(),
         "the add-in reported 70: Permission denied: 'C:\\db\\Shop.sqlite' is in use | basCommands.ExportFile"},
        {"the Fragment Editor's Save As over the database", access, fragmentOntoDatabase, database(),
         "the add-in reported 70: Permission denied: 'C:\\db\\Shop.sqlite' is in use | "
         "frmFragmentEditor.cmdSave_Click"},
        {"Export File over the workbook", excel, exportOnto("C:\\Books\\Sales.xlsm", "Sales.xlsm"),
         m_home / "C" / "Books" / "Sales.xlsm",
         "the add-in reported 70: Permission denied: 'C:\\Books\\Sales.xlsm' is in use | basCommands.ExportFile"},
        {"Export File over the open letter", word, exportOnto("D:\\Letter.docx", "Letter.docx"),
         m_dir / "letter" / "Letter.docx",
         "the add-in reported 70: Permission denied: 'D:\\Letter.docx' is in use | basCommands.ExportFile"},
        {"Export File over the template the open letter is attached to", word,
         exportOnto("D:\\Letter.dotm", "Letter.dotm"), m_dir / "letter" / "Letter.dotm",
         "the add-in reported 70: Permission denied: 'D:\\Letter.dotm' is in use | basCommands.ExportFile"},
        {"Export File over the add-in's library", "",
         exportOnto("C:\\Program Files\\Quorvix\\Quorvix.so", "Quorvix.so"), library,
         "the add-in reported 70: Permission denied: 'C:\\Program Files\\Quorvix\\Quorvix.so' is in use | "
         "basCommands.ExportFile"},
    };
    for (const auto& door : doors) {
        SCOPED_TRACE(door.what);
        const bool there = fs::exists(door.file);
        const std::string before = there ? fileText(door.file) : "";
        const auto r = run(door.host + "--script '" + writeScript(door.script).string() + "'");
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_NE(r.err.find(door.says), std::string::npos) << r.err;
        EXPECT_EQ(fs::exists(door.file), there);
        EXPECT_TRUE(!there || fileText(door.file) == before);  // the bytes it had
    }
    // The database opens as it was.
    const auto r = run(access + "-e host");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("  AllForms: 1\n    frmOrders (HasModule)\n"), std::string::npos) << r.out;
}

// A LoadFromText whose write into the database fails part-way (the disk is
// full) says so naming the database; the database keeps its contents, and
// the next start opens it with them, its journal played back and gone.
TEST_F(FilesInUseScript, ADatabaseWriteThatFailsLeavesTheDatabaseThatOpensAsItWas) {
    const std::string access = "--host access 'C:\\db\\Shop.sqlite' ";
    ASSERT_EQ(run(access + "-e 'saveastext form frmOrders C:\\f.txt'").code, 0);
    const std::string before = fileText(database());
    const std::string said = qvtest::underFileSizeLimit(20000, [&] {
        const auto r = run(access + "-e 'loadfromtext form frmOrders C:\\f.txt'");
        throw std::runtime_error(std::to_string(r.code) + ": " + r.err);
    });
    EXPECT_EQ(said, "exception: 1: vbehost: -e #1: error 3043: Disk or network error. ('C:\\db\\Shop.sqlite')\n");

    const auto r = run(access + "-e host");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("  AllForms: 1\n    frmOrders (HasModule)\n"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(m_home / "C" / "db" / "Shop.sqlite-journal"));
    EXPECT_TRUE(fileText(database()) == before);  // byte for byte
}

// A file the user wrote under the name of the database's journal while the
// database was not open (it is refused while it is) is no part of the
// database: the database opens as it stands, the file unread, and a change
// is refused naming the file rather than removing it; once the file is gone
// the change goes in.
TEST_F(FilesInUseScript, AUsersFileOfTheJournalsNameIsNoPartOfTheDatabase) {
    const std::string access = "--host access 'C:\\db\\Shop.sqlite' ";
    ASSERT_EQ(run(access + "-e 'saveastext form frmOrders C:\\f.txt'").code, 0);
    const auto journal = m_home / "C" / "db" / "Shop.sqlite-journal";
    std::ofstream(journal, std::ios::binary) << "the user's own notes";
    const std::string before = fileText(database());

    auto r = run(access + "-e host");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("  AllForms: 1\n    frmOrders (HasModule)\n"), std::string::npos) << r.out;
    r = run(access + "-e 'loadfromtext form frmCopy C:\\f.txt'");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("error 3027: Cannot update. Database or object is read-only. (File already exists: "
                         "'C:\\db\\Shop.sqlite-journal')"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(fileText(journal), "the user's own notes");
    EXPECT_TRUE(fileText(database()) == before);  // byte for byte

    fs::remove(journal);
    r = run(access + "-e 'loadfromtext form frmCopy C:\\f.txt' -e host");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("  AllForms: 2\n"), std::string::npos) << r.out;
}

}  // namespace
