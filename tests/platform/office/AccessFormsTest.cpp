// Access's forms and reports in their text form: read and written again,
// kept in the database, opened with their controls, changed in design view.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "AccessFolderTest.h"
#include "OfficeTestSupport.h"
#include "platform/core/Machine.h"
#include "platform/core/User.h"
#include "platform/office/AccessText.h"
#include "platform/office/Application.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Object.h"
#include "platform/win/FileSystem.h"
#include "tests/support/AccessFixture.h"

namespace {

using office_test::errorOf;
namespace fs = std::filesystem;

const char* const kOrders =
    "Version =20\r\n"
    "VersionRequired =20\r\n"
    "Begin Form\r\n"
    "    Width =5760\r\n"
    "    PrtMip = Begin\r\n"
    "        0x6801000068010000 ,\r\n"
    "        0x0100000068010000\r\n"
    "    End\r\n"
    "    Caption =\"Orders\"\r\n"
    "    Begin\r\n"
    "        Begin Label\r\n"
    "            BackStyle =0\r\n"
    "        End\r\n"
    "        Begin Section\r\n"
    "            Height =2000\r\n"
    "            Name =\"Detail\"\r\n"
    "            Begin\r\n"
    "                Begin TextBox\r\n"
    "                    Left =100\r\n"
    "                    Name =\"txtID\"\r\n"
    "                    StatusBarText =\"first \"\"line\"\"\"\r\n"
    "                        \" and more\"\r\n"
    "                End\r\n"
    "                Begin Tab\r\n"
    "                    Name =\"TabCtl0\"\r\n"
    "                    Width =3000\r\n"
    "                    Begin\r\n"
    "                        Begin Page\r\n"
    "                            Name =\"Page1\"\r\n"
    "                            Caption =\"One\"\r\n"
    "                            Begin\r\n"
    "                                Begin CheckBox\r\n"
    "                                    Name =\"chkPaid\"\r\n"
    "                                    Visible = NotDefault\r\n"
    "                                End\r\n"
    "                            End\r\n"
    "                        End\r\n"
    "                    End\r\n"
    "                End\r\n"
    "                Begin Subform\r\n"
    "                    Name =\"Lines\"\r\n"
    "                    SourceObject =\"Form.OrderLines\"\r\n"
    "                End\r\n"
    "            End\r\n"
    "        End\r\n"
    "    End\r\n"
    "End\r\n"
    "CodeBehindForm\r\n"
    "Attribute VB_GlobalNameSpace = False\r\n"
    "Option Compare Database\r\n";

const char* const kLines =
    "Begin Form\n"
    "  Begin Section\n"
    "    Begin\n"
    "      Begin ComboBox\n"
    "        Name =\"cboProduct\"\n"
    "      End\n"
    "      Begin Subform\n"
    "        Name =\"Self\"\n"
    "        SourceObject =\"Form.OrderLines\"\n"
    "      End\n"
    "    End\n"
    "  End\n"
    "End\n";

std::vector<std::string> namesOf(const office::AccessControls& controls) {
    std::vector<std::string> out;
    for (const auto& c : controls) out.push_back(c->Name());
    return out;
}

TEST(AccessTextTest, ReadsAndWritesTheTextForm) {
    const auto text = office::parseAccessText(kOrders);
    EXPECT_EQ(text.header, (std::vector<std::string>{"Version =20", "VersionRequired =20"}));
    EXPECT_EQ(text.root.kind, "Form");
    EXPECT_EQ(text.root.text("caption"), "Orders");
    ASSERT_NE(text.root.find("PrtMip"), nullptr);
    EXPECT_TRUE(text.root.find("PrtMip")->binary);
    const auto& box = text.root.blocks[0].blocks[1].blocks[0].blocks[0];
    EXPECT_EQ(box.text("StatusBarText"), "first \"line\" and more");
    EXPECT_EQ(text.codeKeyword, "CodeBehindForm");
    EXPECT_EQ(text.code.back(), "Option Compare Database");
    // Written as it was read (the text is already regular).
    EXPECT_EQ(office::writeAccessText(text), kOrders);
    // Other indentation and LF line ends read the same and come out regular.
    const auto lines = office::parseAccessText(kLines);
    EXPECT_EQ(office::parseAccessText(office::writeAccessText(lines)), lines);

    // The encodings Access writes and reads.
    const std::string utf8 = "Begin Form\r\n    Caption =\"Caf\xC3\xA9 \xE2\x82\xAC\"\r\nEnd\r\n";
    for (const std::string& bytes : {office::encodeAccessTextFile(utf8), "\xEF\xBB\xBF" + utf8, utf8,
                                     std::string("Begin Form\r\n    Caption =\"Caf\xE9 \x80\"\r\nEnd\r\n")})
        EXPECT_EQ(office::decodeAccessTextFile(bytes), utf8);
    EXPECT_EQ(office::encodeAccessTextFile("A").substr(0, 4), std::string("\xFF\xFE\x41\x00", 4));
}

TEST(AccessTextTest, TextThatIsNotAFormRaises2128) {
    std::string deep;
    for (int i = 0; i < 100; ++i) deep += "Begin\n";
    for (int i = 0; i < 100; ++i) deep += "End\n";
    const std::string cases[] = {
        "",
        "Version =20\n",
        "Begin Form\n    Name =\"x\"\n",
        "Begin Form\nEnd\nEnd\n",
        "Begin Form\n    just words\nEnd\n",
        "Begin Form\n    Bad Name =1\nEnd\n",
        "Begin Form\n    =1\nEnd\n",
        "Begin Form\n    PrtMip = Begin\n        0x00\n",
        "Begin Form\nEnd\nsomething else\n",
        deep,
        // Lines before the root block that are no property, and bytes that
        // are no text (a database's own, say), however good the rest.
        "this is junk\nBegin Form\nEnd\n",
        "Version =20\n=1\nBegin Form\nEnd\n",
        "Version =20\ndbText \"Name =1\nBegin Form\nEnd\n",
        std::string("SQLite format 3\0\x10\0\x01\x01\nBegin Form\nEnd\n", 36),
        std::string("Version =20\nBegin Form\n    Caption =\"a\0b\"\nEnd\n", 46),
        "Begin Form\nEnd\nCodeBehindForm\nDim x\x01\n",
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        EXPECT_EQ(errorOf([&] { office::parseAccessText(text); }), 2128);
    }
}

// The header holds the properties Access writes before the root block,
// blank lines among them.
TEST(AccessTextTest, TheHeaderHoldsProperties) {
    const std::string text =
        "Version =20\r\nVersionRequired =20\r\n\r\nPublishOption =1\r\ndbText \"Name\" =\"x\"\r\nChecksum "
        "=-1\r\nBegin Form\r\n\tCaption =\"Orders\"\r\nEnd\r\n";
    const auto parsed = office::parseAccessText(text);
    EXPECT_EQ(parsed.header.size(), 6u);
    EXPECT_EQ(parsed.root.text("Caption"), "Orders");
}

// Blocks nest at most 64 levels deep, as in every reader of the platform
// that follows nested blocks by recursion; the line the text goes too deep on
// is named.
TEST(AccessTextTest, BlocksNestAtMost64Deep) {
    auto nested = [](int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i) text += "Begin\n";
        for (int i = 0; i < levels; ++i) text += "End\n";
        return text;
    };
    EXPECT_EQ(errorOf([&] { office::parseAccessText(nested(64)); }), 0);
    std::string error;
    EXPECT_EQ(errorOf([&] { office::parseAccessText(nested(65)); }, &error), 2128);
    EXPECT_NE(error.find("(line 65: blocks nested too deep)"), std::string::npos) << error;
}

class AccessFormsTest : public office_test::AccessFolderTest {
protected:
    void SetUp() override {
        AccessFolderTest::SetUp();
        m_database = makeDatabase("orders.sqlite", "CREATE TABLE Orders (ID INTEGER PRIMARY KEY, CustomerID LONG)");
    }

    std::string m_database;
};

TEST_F(AccessFormsTest, FormFromTextDesignedSavedAndExported) {
    {
        office::Application access(office::OfficeHost::Access);
        access.OpenCurrentDatabase(m_database);
        access.LoadFromText(2, "Orders", writeFile("Orders.txt", office::encodeAccessTextFile(kOrders)));
        access.LoadFromText(2, "OrderLines", writeFile("OrderLines.txt", "\xEF\xBB\xBF" + std::string(kLines)));
        access.LoadFromText(4, "AutoExec",
                            writeFile("AutoExec.txt", "Version =196611\nBegin\n    Action =\"Beep\"\nEnd\n"));
        access.LoadFromText(5, "Module1", writeFile("Module1.txt", "Attribute VB_Name = \"Module1\"\r\n"));
        auto project = access.CurrentProject();
        EXPECT_EQ(project->AllForms()->Count(), 2);
        EXPECT_EQ(project->AllMacros()->Item(0L)->Name(), "AutoExec");
        EXPECT_EQ(project->AllModules()->Count(), 1);
        EXPECT_EQ(project->AllDataAccessPages()->Count(), 0);
        EXPECT_FALSE(project->AllForms()->Item("orders")->IsLoaded());
        EXPECT_EQ(errorOf([&] { access.Screen()->ActiveForm(); }), 2475);

        access.DoCmd()->OpenForm("orders", office::ac::acDesign);
        EXPECT_TRUE(project->AllForms()->Item("Orders")->IsLoaded());
        auto form = access.Screen()->ActiveForm();
        EXPECT_EQ(form->Name(), "Orders");
        EXPECT_EQ(form->CurrentView(), 0);
        auto controls = form->Controls();
        EXPECT_EQ(namesOf(*controls), (std::vector<std::string>{"txtID", "TabCtl0", "Page1", "chkPaid", "Lines"}));
        EXPECT_EQ(controls->Item("txtid")->Left(), 100);
        EXPECT_EQ(controls->Item("txtID")->ControlType(), 109);
        EXPECT_FALSE(controls->Item("chkPaid")->Visible());
        EXPECT_EQ(errorOf([&] { controls->Item("Missing"); }), 2465);

        // The subform control shows its form; a form showing itself stops.
        auto lines = controls->Item("Lines");
        EXPECT_EQ(lines->ControlType(), 112);
        ASSERT_NE(lines->Form(), nullptr);
        EXPECT_EQ(lines->Form()->Name(), "OrderLines");
        EXPECT_EQ(namesOf(*lines->Form()->Controls()), (std::vector<std::string>{"cboProduct", "Self"}));
        EXPECT_EQ(errorOf([&] { controls->Item("txtID")->Form(); }), 2455);

        // The tab control's pages.
        auto tab = controls->Item("TabCtl0");
        EXPECT_NE(tab->TypeName().find("TabControl"), std::string::npos);
        auto pages = tab->Pages();
        ASSERT_EQ(pages->Count(), 1);
        EXPECT_EQ(pages->Item(0L)->Caption(), "One");
        EXPECT_EQ(pages->Item(0L)->ControlName(), "TabCtl0");
        EXPECT_EQ(namesOf(*pages->Item(0L)->Controls()), (std::vector<std::string>{"chkPaid"}));
        auto added = pages->Add();
        EXPECT_EQ(added->Name(), "Page5");
        EXPECT_EQ(pages->Count(), 2);
        pages->Remove(0);  // and chkPaid with it
        EXPECT_EQ(namesOf(*controls), (std::vector<std::string>{"txtID", "TabCtl0", "Lines", "Page5"}));

        auto made = access.CreateControl("Orders", 109, 0, "", "CustomerID", 200, 300, 1500, 315);
        EXPECT_EQ(made->Name(), "Text4");
        made->Caption("Customer");
        access.CreateControl("Orders", 106, 0, "Page5");
        EXPECT_EQ(errorOf([&] { access.CreateControl("Orders", 109, 1); }), 2462);  // no header section
        EXPECT_EQ(errorOf([&] { access.CreateControl("Missing", 109); }), 2450);
        access.DeleteControl("Orders", "txtID");
        EXPECT_EQ(errorOf([&] { access.DeleteControl("Orders", "txtID"); }), 2465);
        access.DoCmd()->Close(2, "Orders", office::ac::acSaveYes);
        EXPECT_FALSE(project->AllForms()->Item("Orders")->IsLoaded());

        // Outside design view nothing is created.
        access.DoCmd()->OpenForm("Orders");
        EXPECT_EQ(errorOf([&] { access.CreateControl("Orders", 109); }), 2147);
        access.DoCmd()->Close(2, "", office::ac::acSaveNo);
        EXPECT_EQ(errorOf([&] { access.DoCmd()->OpenForm("Nope"); }), 2102);
        EXPECT_EQ(errorOf([&] { access.DoCmd()->OpenReport("Nope"); }), 2103);
    }

    // A new session reads what was saved in the database.
    office::Application access(office::OfficeHost::Access);
    access.OpenCurrentDatabase(m_database);
    EXPECT_EQ(access.CurrentProject()->AllForms()->Count(), 2);
    EXPECT_EQ(access.CurrentProject()->AllMacros()->Count(), 1);
    access.DoCmd()->OpenForm("Orders", office::ac::acNormal, office::ac::acHidden);
    EXPECT_FALSE(access.Forms("Orders")->Visible());
    EXPECT_EQ(namesOf(*access.Forms("Orders")->Controls()),
              (std::vector<std::string>{"TabCtl0", "Page5", "Check5", "Lines", "Text4"}));
    EXPECT_EQ(access.Forms("Orders")->Controls()->Item("Text4")->Caption(), "Customer");

    const std::string exported = (m_dir / "out.txt").string();
    access.SaveAsText(2, "Orders", exported);
    const std::string bytes = readFile(exported);
    ASSERT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    const auto again = office::parseAccessText(office::decodeAccessTextFile(bytes));
    const std::string text = office::writeAccessText(again);
    EXPECT_NE(text.find("ControlSource =\"CustomerID\""), std::string::npos);
    EXPECT_EQ(text.find("txtID"), std::string::npos);
    EXPECT_NE(text.find("PrtMip = Begin"), std::string::npos);  // what the stand-in does not model stays
    EXPECT_EQ(again.code.back(), "Option Compare Database");
    EXPECT_FALSE(fs::exists(exported + ".part"));
    EXPECT_EQ(errorOf([&] { access.SaveAsText(2, "Missing", exported); }), 2102);
    EXPECT_EQ(errorOf([&] { access.SaveAsText(9, "Orders", exported); }), 2487);
    EXPECT_EQ(errorOf([&] { access.SaveAsText(2, "Orders", (m_dir / "no" / "such.txt").string()); }), 2285);
}

// Access's text export meets the platform's path rule (vb::checkFileToWrite),
// as every writer of the platform does: a name Windows makes no file of (a
// device name, a character it takes in no name, a path past MAX_PATH) and a
// folder or a read-only, hidden or system file standing there are refused
// with Access's 2302, naming the file; what stood there keeps its bytes and
// attribute, and nothing is made beside it. A path of 259 characters is
// written. A database file marked read-only takes no form: 3027, naming it.
TEST_F(AccessFormsTest, TextExportAndImportFollowThePlatformsPathRule) {
    office::Application access(office::OfficeHost::Access);
    access.OpenCurrentDatabase(m_database);
    access.LoadFromText(2, "Orders", writeFile("Orders.txt", office::encodeAccessTextFile(kOrders)));
    const fs::path d = m_machine.home() / "C" / "d";
    fs::create_directories(d);
    const auto linuxOf = [&](const std::string& windows) { return (d / windows.substr(5)).string(); };
    const std::string longName = "C:\\d\\" + std::string(250, 'x') + ".txt";  // 259 characters
    const std::string refusedNames[] = {"C:\\d\\CON.txt", "C:\\d\\aux",    "C:\\d\\a<b.txt",
                                        "C:\\d\\a|b.txt", "C:\\d\\a?.txt", "C:\\d\\" + std::string(251, 'x') + ".txt"};
    for (const auto& name : refusedNames) {
        std::string said;
        EXPECT_EQ(errorOf([&] { access.SaveAsText(2, "Orders", linuxOf(name)); }, &said), 2302) << name;
        EXPECT_EQ(said,
                  "Microsoft Access can't save the output data to the file you've selected. (Bad file name or "
                  "number: '" +
                      name + "')");
    }
    EXPECT_TRUE(fs::is_empty(d));
    for (const int attribute : {vb::vbReadOnly, vb::vbHidden, vb::vbSystem, vb::vbDirectory}) {
        SCOPED_TRACE(attribute);
        const std::string name = "C:\\d\\f.txt";
        if (attribute == vb::vbDirectory) {
            fs::create_directories(linuxOf(name));
        } else {
            std::ofstream(linuxOf(name), std::ios::binary) << "theirs";
            vb::SetAttr(name, attribute);
        }
        std::string said;
        EXPECT_EQ(errorOf([&] { access.SaveAsText(2, "Orders", linuxOf(name)); }, &said), 2302);
        EXPECT_EQ(said,
                  "Microsoft Access can't save the output data to the file you've selected. (Path/File access "
                  "error: 'C:\\d\\f.txt')");
        EXPECT_EQ(vb::GetAttr(name), attribute);
        if (attribute != vb::vbDirectory) {
            EXPECT_EQ(readFile(linuxOf(name)), "theirs");
        }
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(d)) ++entries;
        EXPECT_EQ(entries, 1u);
        if (attribute != vb::vbDirectory) vb::SetAttr(name, vb::vbNormal);
        fs::remove_all(linuxOf(name));
    }
    access.SaveAsText(2, "Orders", linuxOf(longName));
    EXPECT_EQ(readFile(linuxOf(longName)).substr(0, 2), "\xFF\xFE");

    // The database marked read-only.
    const fs::path c = m_machine.home() / "C";
    fs::copy_file(m_database, c / "orders.sqlite");
    access.CloseCurrentDatabase();
    access.OpenCurrentDatabase((c / "orders.sqlite").string());
    vb::SetAttr("C:\\orders.sqlite", vb::vbReadOnly);
    const std::string before = readFile((c / "orders.sqlite").string());
    std::string said;
    EXPECT_EQ(errorOf([&] { access.LoadFromText(2, "Copy", linuxOf(longName)); }, &said), 3027);
    EXPECT_EQ(said, "Cannot update. Database or object is read-only. (Path/File access error: 'C:\\orders.sqlite')");
    EXPECT_EQ(readFile((c / "orders.sqlite").string()), before);
    EXPECT_FALSE(access.CurrentProject()->AllForms()->find("Copy"));
}

// A control renamed in design view is what holds it knows: a new tab
// control's pages (a page added to it afterwards), a page's controls and an
// attached label follow the new name.
TEST_F(AccessFormsTest, WhatAControlHoldsFollowsItsNewName) {
    office::Application access(office::OfficeHost::Access);
    access.OpenCurrentDatabase(m_database);
    auto form = access.CreateForm();
    auto tab = access.CreateControl(form->Name(), 123, 0, "", "", 0, 0, 4000, 3000);
    tab->Name("tabMain");
    auto added = tab->Pages()->Add();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(tab->Pages()->Count(), 3);
    EXPECT_EQ(added->ControlName(), "tabMain");
    EXPECT_EQ(tab->Pages()->Item(0L)->ControlName(), "tabMain");
    auto page = tab->Pages()->Item(0L);
    page->Name("pgFirst");
    auto box = access.CreateControl(form->Name(), 109, 0, "pgFirst");
    box->Name("txtCity");
    auto label = access.CreateControl(form->Name(), 100, 0, "txtCity", "City:");
    EXPECT_EQ(label->ControlName(), "txtCity");
    box->Name("txtTown");
    EXPECT_EQ(label->ControlName(), "txtTown");
    page->Name("pgMain");
    EXPECT_EQ(box->ControlName(), "pgMain");
    // Deleting the page takes its controls and their labels along.
    access.DeleteControl(form->Name(), "pgMain");
    EXPECT_EQ(form->Controls()->find("txtTown"), nullptr);
    EXPECT_EQ(form->Controls()->find(label->Name()), nullptr);
    EXPECT_EQ(tab->Pages()->Count(), 2);
    access.DoCmd()->Close(2, form->Name(), office::ac::acSaveNo);
}

TEST_F(AccessFormsTest, NewFormsRenameDeleteAndTheApplication) {
    office::Application access(office::OfficeHost::Access);
    access.OpenCurrentDatabase(m_database);
    const auto before = readFile(m_database);
    auto project = access.CurrentProject();

    // Never saved: gone when closed, and the file untouched.
    auto form = access.CreateForm();
    EXPECT_EQ(form->Name(), "Form1");
    EXPECT_EQ(form->CurrentView(), 0);
    EXPECT_EQ(access.Screen()->ActiveForm()->Name(), "Form1");
    access.DoCmd()->Close(2, "Form1", office::ac::acSaveNo);
    EXPECT_EQ(project->AllForms()->Count(), 0);
    EXPECT_EQ(readFile(m_database), before);

    form = access.CreateForm();
    auto tab = access.CreateControl(form->Name(), 123, 0, "", "", 0, 0, 4000, 3000);
    EXPECT_EQ(tab->Pages()->Count(), 2);                      // a new tab control has two pages
    access.CreateControl(form->Name(), 109, 0, tab->Name());  // onto its first page
    EXPECT_EQ(tab->Pages()->Item(0L)->Controls()->Count(), 1);
    access.DoCmd()->Close(2, form->Name(), office::ac::acSaveYes);
    access.DoCmd()->Rename("frmNew", 2, "Form1");
    EXPECT_EQ(errorOf([&] { access.DoCmd()->Rename("frmNew", 2, "Form1"); }), 7874);
    access.DoCmd()->OpenForm("frmNew", office::ac::acDesign);
    EXPECT_EQ(access.Forms("frmNew")->Controls()->Count(), 4);
    access.DoCmd()->Close(2, "frmNew");

    // The rename is in the file.
    {
        office::Application other(office::OfficeHost::Access);
        other.OpenCurrentDatabase(m_database);
        EXPECT_EQ(other.CurrentProject()->AllForms()->Item(0L)->Name(), "frmNew");
    }
    access.DoCmd()->DeleteObject(2, "frmNew");
    EXPECT_EQ(project->AllForms()->Count(), 0);
    EXPECT_EQ(errorOf([&] { access.DoCmd()->DeleteObject(2, "frmNew"); }), 7874);
    {
        office::Application other(office::OfficeHost::Access);
        other.OpenCurrentDatabase(m_database);
        EXPECT_EQ(other.CurrentProject()->AllForms()->Count(), 0);
        // The system table is a table of the database like any other.
        EXPECT_EQ(other.CurrentDb()->TableDefs()->Item("MSysAccessObjects")->Attributes(), office::dao::dbSystemObject);
    }

    EXPECT_EQ(vb::CStr(access.SysCmd(7)), "11.0");
    access.Echo(false);
    EXPECT_FALSE(access.echo());
    EXPECT_EQ(access.References()->Item(1)->Name(), "VBA");
    EXPECT_EQ(errorOf([&] { access.References()->Item(0); }), 9);
    EXPECT_NE(access.CommandBars(), nullptr);

    // A text that does not read changes nothing.
    const auto kept = readFile(m_database);
    EXPECT_EQ(errorOf([&] { access.LoadFromText(2, "Bad", writeFile("bad.txt", "Begin Form\n")); }), 2128);
    EXPECT_EQ(errorOf([&] { access.LoadFromText(2, "Bad", (m_dir / "none.txt").string()); }), 2220);
    EXPECT_EQ(project->AllForms()->Count(), 0);
    EXPECT_EQ(readFile(m_database), kept);
    access.CloseCurrentDatabase();
    EXPECT_EQ(errorOf([&] { access.LoadFromText(2, "X", writeFile("x.txt", kLines)); }), 2046);
}

// Closing a form whose design changed asks as Access does: Yes keeps the
// change in the database, No drops it, Cancel leaves the form open (2501).
// An unchanged form closes without a word.
TEST_F(AccessFormsTest, ClosingAChangedDesignAsksWhetherToSave) {
    office::Application access(office::OfficeHost::Access);
    access.OpenCurrentDatabase(m_database);
    access.LoadFromText(2, "Orders", writeFile("Orders.txt", office::encodeAccessTextFile(kOrders)));
    auto project = access.CurrentProject();
    const auto controlsStored = [&] {
        return project->AllForms()
            ->makeDocument("Orders", project->AllForms()->Item("Orders")->text())
            ->Controls()
            ->Count();
    };
    const long before = controlsStored();
    // The user at the keyboard: answers message boxes with the button the
    // case gives and keeps what was asked.
    struct Answering : platform::User {
        int answer = 0;
        std::vector<platform::MsgBoxRequest> asked;
        int msgBox(const platform::MsgBoxRequest& request) override {
            asked.push_back(request);
            return answer;
        }
        std::optional<std::string> inputBox(const platform::InputBoxRequest&) override { return std::nullopt; }
        void modalForm(ui::Form&) override {}
        void modelessForm(ui::Form&) override {}
        std::optional<platform::FileDialogResult> fileDialog(const platform::FileDialogRequest&) override {
            return std::nullopt;
        }
        std::optional<std::string> folderDialog(const platform::FolderDialogRequest&) override { return std::nullopt; }
    } user;
    platform::setCurrentUser(&user);
    struct Case {
        int answer;
        bool open, kept;
    } cases[] = {{vb::vbCancel, true, false}, {vb::vbNo, false, false}, {vb::vbYes, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        access.DoCmd()->OpenForm("Orders", office::ac::acDesign);
        access.CreateControl("Orders", 109, 0, "", "", 100, 100, 1000, 240);
        user.answer = c.answer;
        user.asked.clear();
        const long error = errorOf([&] { access.DoCmd()->Close(2, "Orders"); });
        ASSERT_EQ(user.asked.size(), 1u);
        EXPECT_EQ(user.asked[0].prompt, "Do you want to save changes to the design of form 'Orders'?");
        EXPECT_EQ(user.asked[0].buttons, vb::vbYesNoCancel | vb::vbExclamation);
        EXPECT_EQ(error, c.open ? 2501 : 0);
        EXPECT_EQ(project->AllForms()->Item("Orders")->IsLoaded(), c.open);
        if (c.open) access.DoCmd()->Close(2, "Orders", office::ac::acSaveNo);
        EXPECT_EQ(controlsStored(), before + (c.kept ? 1 : 0));
    }
    user.asked.clear();
    access.DoCmd()->OpenForm("Orders", office::ac::acDesign);
    access.DoCmd()->Close(2, "Orders");  // unchanged: nothing asked
    EXPECT_FALSE(project->AllForms()->Item("Orders")->IsLoaded());
    EXPECT_TRUE(user.asked.empty());
    platform::setCurrentUser(nullptr);
}

TEST_F(AccessFormsTest, AttachedLabelsAndControlNames) {
    office::Application access(office::OfficeHost::Access);
    access.OpenCurrentDatabase(m_database);
    auto form = access.CreateForm();
    auto box = access.CreateControl(form->Name(), 109, 0, "", "", 600, 300, 1701, 240);
    // A label whose parent is the text box is its attached label; the column
    // name is the label's caption.
    auto label = access.CreateControl(form->Name(), 100, 0, box->Name(), "Customer", 0, 300, 1701, 240);
    EXPECT_EQ(label->Caption(), "Customer");
    EXPECT_EQ(label->ControlName(), box->Name());
    EXPECT_EQ(namesOf(*box->Controls()), (std::vector<std::string>{label->Name()}));
    EXPECT_EQ(form->Controls()->Count(), 2);
    // One attached label a control; none for a label.
    EXPECT_EQ(errorOf([&] { access.CreateControl(form->Name(), 100, 0, box->Name()); }), 5);
    EXPECT_EQ(errorOf([&] { access.CreateControl(form->Name(), 100, 0, label->Name()); }), 5);
    EXPECT_EQ(errorOf([&] { access.CreateControl(form->Name(), 109, 0, box->Name()); }), 5);

    // Names: the naming rules (2123), and one name a form (2104).
    for (const std::string name : {"", " lead", "a.b", "a!b", "a`b", "a[b", "a]b", "tab\tx"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(errorOf([&] { box->Name(name); }), 2123);
    }
    EXPECT_EQ(errorOf([&] { box->Name(std::string(65, 'x')); }), 2123);
    EXPECT_EQ(errorOf([&] { box->Name(label->Name()); }), 2104);
    box->Name("txt Customer");  // blanks inside are Access's business
    label->Name("lblCustomer");
    box->Name("TXT CUSTOMER");  // its own name in other letters
    EXPECT_EQ(box->Name(), "TXT CUSTOMER");

    // Saved nested in its control's block, read back as one of the form's
    // controls, and deleted with its control.
    access.DoCmd()->Close(2, form->Name(), office::ac::acSaveYes);
    const std::string text = access.CurrentProject()->AllForms()->Item(0L)->text();
    const auto nested = text.find("Begin Label", text.find("Begin TextBox"));
    ASSERT_NE(nested, std::string::npos);
    EXPECT_LT(nested, text.find("End", text.find("Name =\"lblCustomer\"")));
    access.DoCmd()->OpenForm("Form1", office::ac::acDesign);
    auto again = access.Forms("Form1");
    EXPECT_EQ(namesOf(*again->Controls()), (std::vector<std::string>{"TXT CUSTOMER", "lblCustomer"}));
    EXPECT_EQ(again->Controls()->Item("lblCustomer")->ControlName(), "TXT CUSTOMER");
    EXPECT_EQ(errorOf([&] { again->Controls()->Item("lblCustomer")->Name("txt customer"); }), 2104);
    access.DeleteControl("Form1", "TXT CUSTOMER");
    EXPECT_EQ(again->Controls()->Count(), 0);
    again->Caption("Customers");
    EXPECT_EQ(again->Caption(), "Customers");
}

// A form as Access exports it (tests/support/AccessFixture.h): the control
// types' defaults and the sections inside the form's unnamed Begin list, a tab
// control whose pages hold controls, an option group holding option buttons,
// a layout's empty cell, a subform, attached labels, blank lines between
// properties, and the module behind the form.

struct ControlRow {
    std::string name;
    int type;
    int section;
    std::string parent;
    friend bool operator==(const ControlRow&, const ControlRow&) = default;
    friend std::ostream& operator<<(std::ostream& os, const ControlRow& r) {
        return os << r.name << "(" << r.type << "," << r.section << "," << r.parent << ")";
    }
};

std::vector<ControlRow> rowsOf(const office::AccessControls& controls) {
    std::vector<ControlRow> out;
    for (const auto& c : controls) out.push_back({c->Name(), c->ControlType(), c->Section(), c->ControlName()});
    return out;
}

const std::vector<ControlRow> kOrderEntryControls = {
    {"lblTitle", 100, 1, ""},
    {"txtOrderID", 109, 0, ""},
    {"lblOrderID", 100, 0, "txtOrderID"},
    {"tabDetails", 123, 0, ""},
    {"pgCustomer", 124, 0, "tabDetails"},
    {"txtCustomerID", 109, 0, "pgCustomer"},
    {"lblCustomerID", 100, 0, "txtCustomerID"},
    {"pgShipping", 124, 0, "tabDetails"},
    {"grpShipVia", 107, 0, "pgShipping"},
    {"lblShipVia", 100, 0, "grpShipVia"},
    {"optGround", 105, 0, "grpShipVia"},
    {"lblGround", 100, 0, "optGround"},
    {"optAir", 105, 0, "grpShipVia"},
    {"lblAir", 100, 0, "optAir"},
    {"sfrmLines", 112, 0, ""},
    {"cmdSave", 104, 0, ""},
};

TEST(AccessTextTest, AnExportReadAndWrittenAgainKeepsEveryLine) {
    for (const char* name : {"frmOrderEntry.txt", "sfrmOrderLines.txt"}) {
        SCOPED_TRACE(name);
        const std::string exported = qvtest::accessFixture(name);
        ASSERT_NE(exported.find("\r\n"), std::string::npos) << "the fixture keeps Access's CRLF";
        const auto text = office::parseAccessText(exported);
        EXPECT_EQ(office::writeAccessText(text), exported);
        // From the UTF-16 file Access writes, too.
        EXPECT_EQ(office::writeAccessText(
                      office::parseAccessText(office::decodeAccessTextFile(office::encodeAccessTextFile(exported)))),
                  exported);
    }
    const auto text = office::parseAccessText(qvtest::accessFixture("frmOrderEntry.txt"));
    EXPECT_EQ(text.header, (std::vector<std::string>{"Version =21", "VersionRequired =20", "Checksum =1873625410"}));
    // A property whose value is a block of hex lines is one value.
    ASSERT_NE(text.root.find("RecSrcDt"), nullptr);
    EXPECT_TRUE(text.root.find("RecSrcDt")->binary);
    EXPECT_EQ(text.root.text("RecordSource"),
              "SELECT Orders.OrderID, Orders.CustomerID, Orders.Quantity, Orders.ShipVia FROM Orders ORDER BY "
              "Orders.OrderID");
    // The module behind the form: its code with the lines Access writes first.
    const std::string code = office::moduleCodeOf(text);
    EXPECT_EQ(code.rfind("Attribute VB_GlobalNameSpace = False\r\nAttribute VB_Creatable = True\r\n", 0), 0u);
    EXPECT_NE(code.find("Private Sub cmdSave_Click()\r\n"), std::string::npos);
    EXPECT_EQ(code.substr(code.size() - 7), "End Sub");
    auto without = text;
    office::setModuleCode(without, "");
    EXPECT_EQ(office::writeAccessText(without).find("CodeBehindForm"), std::string::npos);
    office::setModuleCode(without, code);
    EXPECT_EQ(office::writeAccessText(without), qvtest::accessFixture("frmOrderEntry.txt"));
}

TEST_F(AccessFormsTest, EveryControlOfAnExportedForm) {
    office::Application access(office::OfficeHost::Access);
    access.OpenCurrentDatabase(m_database);
    access.LoadFromText(2, "frmOrderEntry",
                        writeFile("a.txt", office::encodeAccessTextFile(qvtest::accessFixture("frmOrderEntry.txt"))));
    access.LoadFromText(2, "sfrmOrderLines", writeFile("b.txt", qvtest::accessFixture("sfrmOrderLines.txt")));
    auto forms = access.CurrentProject()->AllForms();
    EXPECT_TRUE(forms->Item("frmOrderEntry")->hasModule());
    EXPECT_FALSE(forms->Item("sfrmOrderLines")->hasModule());
    EXPECT_EQ(forms->Item("frmOrderEntry")->moduleCode(),
              office::moduleCodeOf(office::parseAccessText(qvtest::accessFixture("frmOrderEntry.txt"))));

    access.DoCmd()->OpenForm("frmOrderEntry", office::ac::acDesign);
    auto form = access.Forms("frmOrderEntry");
    EXPECT_TRUE(form->HasModule());
    EXPECT_EQ(vb::CBool(vb::CallByName(form, "HasModule", vb::VbGet, {})), true);
    // The defaults of each control type and the layout's empty cell are no
    // controls.
    EXPECT_EQ(rowsOf(*form->Controls()), kOrderEntryControls);
    auto tab = form->Controls()->Item("tabDetails");
    ASSERT_EQ(tab->Pages()->Count(), 2);
    EXPECT_EQ(tab->Pages()->Item(1L)->Caption(), "Shipping");
    EXPECT_EQ(namesOf(*tab->Pages()->Item(0L)->Controls()), (std::vector<std::string>{"txtCustomerID"}));
    EXPECT_EQ(namesOf(*form->Controls()->Item("grpShipVia")->Controls()),
              (std::vector<std::string>{"lblShipVia", "optGround", "optAir"}));
    auto subform = form->Controls()->Item("sfrmLines")->Form();
    ASSERT_NE(subform, nullptr);
    EXPECT_EQ(namesOf(*subform->Controls()), (std::vector<std::string>{"txtProductID", "txtQuantity"}));
    EXPECT_FALSE(subform->HasModule());

    // Saved unchanged, it is the text it was, line for line.
    access.DoCmd()->Close(2, "frmOrderEntry", office::ac::acSaveYes);
    access.SaveAsText(2, "frmOrderEntry", (m_dir / "out.txt").string());
    EXPECT_EQ(office::decodeAccessTextFile(readFile((m_dir / "out.txt").string())),
              qvtest::accessFixture("frmOrderEntry.txt"));

    // Changed in design view: a deleted option button goes with its label,
    // a new control lands on its page; the rest stays as it was.
    access.DoCmd()->OpenForm("frmOrderEntry", office::ac::acDesign);
    access.DeleteControl("frmOrderEntry", "optAir");
    access.CreateControl("frmOrderEntry", 109, 0, "pgShipping", "Quantity", 3600, 1320, 1440, 315);
    access.DoCmd()->Close(2, "frmOrderEntry", office::ac::acSaveYes);
    const std::string saved = forms->Item("frmOrderEntry")->text();
    EXPECT_EQ(saved.find("optAir"), std::string::npos);
    EXPECT_EQ(saved.find("lblAir"), std::string::npos);
    EXPECT_NE(saved.find("Name =\"EmptyCell27\""), std::string::npos);
    EXPECT_NE(saved.find("        Begin EmptyCell\r\n            Height =240\r\n"), std::string::npos);
    EXPECT_NE(saved.find("StatusBarText =\"The number of the order\"\r\n\r\n"), std::string::npos);
    EXPECT_NE(saved.find("CodeBehindForm\r\nAttribute VB_GlobalNameSpace = False\r\n"), std::string::npos);
    access.DoCmd()->OpenForm("frmOrderEntry", office::ac::acDesign);
    auto again = access.Forms("frmOrderEntry");
    EXPECT_EQ(namesOf(*again->Controls()->Item("pgShipping")->Controls()),
              (std::vector<std::string>{"grpShipVia", "Text14"}));
    EXPECT_EQ(again->Controls()->Count(), static_cast<long>(kOrderEntryControls.size()) - 2 + 1);
}

}  // namespace
