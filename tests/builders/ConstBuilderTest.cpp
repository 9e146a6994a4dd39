// The Constant Builder driven as the user drives it: opened as the menu opens
// it (the form opener on the shared instance), filled in by typing and
// choosing, confirmed; the module printed and checked each time. Then the
// dialog as the child of another builder: it takes the parent's name lists,
// answers it by member name, and keeps its first parent.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/Com.h"
#include "platform/office/Application.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodePane.h"
#include "platform/win/Clipboard.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_lists.h"
#include "src/base/clsPrefix.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/builders/declarations/frmConst.h"
#include "src/commands/basCommands.h"
#include "src/editor/basGlobal_names.h"
#include "src/editor/basGlobal_prefix.h"
#include "src/model/ParentForm.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsConstant.h"
#include "src/model/clsVariable.h"
#include "src/picker/frmObjectName.h"
#include "src/resources/Resources.h"
#include "tests/base/ShellTestSupport.h"
#include "tests/picker/PickerTestSupport.h"
#include "tests/support/BlockCheck.h"
#include "tests/support/Golden.h"
#include "tests/support/TestVbe.h"

using namespace quorvix;

namespace {

const char* kConstGoldenDir = "tests/golden/builders/";

// A builder that opens the constant builder for one of its fields, as the
// line-of-code and fragment builders do: it offers its name lists (not
// ModuleProcs: a parent may lack one) and records the callbacks in order.
class frmConstTestParent : public ui::Form {
public:
    frmConstTestParent() : ui::Form("frmConstTestParent") {
        offerList(*this, "ModuleVars", ModuleVars);
        offerList(*this, "ModuleConsts", ModuleConsts);
        offerList(*this, "ProcVars", ProcVars);
        offerList(*this, "ProcConsts", ProcConsts);
        RegisterMember(
            "AddNewConst", vb::VbMethod,
            [this](std::vector<vb::Variant>& a) {
                auto constant = std::dynamic_pointer_cast<clsConstant>(a[0].object());
                const bool moduleLevel = vb::CBool(a[1]);
                calls.push_back("AddNewConst " + constant->Name() + (moduleLevel ? " module" : " procedure"));
                // Under its name, so the name check of the next child finds it.
                (moduleLevel ? ModuleConsts : ProcConsts)->Add(constant, constant->Name());
                return vb::Variant();
            },
            2, 2);
        RegisterMember(
            "ArgInsert", vb::VbMethod,
            [this](std::vector<vb::Variant>& a) {
                const auto given =
                    std::count_if(a.begin(), a.end(), [](const vb::Variant& v) { return !vb::IsMissing(v); });
                calls.push_back("ArgInsert " + vb::CStr(a[0]) + " (" + std::to_string(given) + " argument)");
                return vb::Variant();
            },
            1, 4);
    }
    // Opens a constant builder for a field, as the fragment builder does.
    std::shared_ptr<frmConst> openChild(const std::string& type) {
        auto child = std::make_shared<frmConst>();
        vb::CallByName(child, "ParentForm", vb::VbSet, {vb::Variant(shared_from_this())});
        child->findControl("cmdOKAndPaste")->Enabled(false);
        vb::CallByName(child, "init", vb::VbMethod, {vb::Variant(type)});
        child->Show(basGlobal::globals().gFormShowStyle);
        return child;
    }

    std::shared_ptr<VariableList> ModuleVars = std::make_shared<VariableList>();
    std::shared_ptr<ConstantList> ModuleConsts = std::make_shared<ConstantList>();
    std::shared_ptr<VariableList> ProcVars;  // Nothing: the field is outside a procedure
    std::shared_ptr<ConstantList> ProcConsts;
    std::vector<std::string> calls;
};

class ConstBuilderTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        resources::install();
        modIniVarsQuorvan::SettingsDefaultsSet();
        auto& table = basGlobal::prefixGlobals().gTypePrefixes;
        table.Clear();
        for (const auto& row : std::vector<std::vector<std::string>>{{"Boolean", "bln"},
                                                                     {"Byte", "byt"},
                                                                     {"Integer", "int"},
                                                                     {"Long", "lng"},
                                                                     {"Single", "sng"},
                                                                     {"Double", "dbl"},
                                                                     {"Currency", "cur"},
                                                                     {"Date", "dtm", "dat"},
                                                                     {"String", "str"}}) {
            basGlobal::TypePrefixTable::Row cells;
            std::copy(row.begin(), row.end(), cells.begin());
            table.AddRow(cells);
        }
        basGlobal::PrefixesCollectionsCreate();
        basGlobal::KeywordsInit();
        basErrHandler::reportLogClear();
        basGlobal::symbolTables() = {};
        g().gFormShowStyle = 1;
        g().gTestMode = false;
    }
    void TearDown() override {
        for (auto* form : {static_cast<ui::Form*>(&ui::defaultInstance<frmConst>())})
            if (form->isLoaded()) ui::Unload(*form);
        g().gVBE = nullptr;
    }
    void editor(const std::string& code) {
        t = std::make_unique<qvtest::TestVbe>(qvtest::TestVbe()
                                                  .withStdModule("Module1", code)
                                                  .withStdModule("Module2", "Option Explicit\r\n")
                                                  .withClassModule("Class1", "Option Explicit\r\n"));
        g().gVBE = t->vbe();
        t->pane("Module1")->Window()->SetFocus();
    }
    // The menu's way in: the form opener on the shared instance, init with no
    // arguments, shown modal; the script answers the dialog.
    // `then`: what the user is shown while the dialog is open (message boxes).
    void fromMenu(std::function<void(frmConst&, ui::UserActions&)> script, std::function<void()> then = {}) {
        user.onForm<frmConst>("frmConst", std::move(script));
        if (then) then();
        basCommands::FormOpen(formOfConst(), true, true, std::string(), true, std::string(), false, -1);
        EXPECT_EQ(user.pending(), 0u);
    }
    static std::shared_ptr<ui::Form> formOfConst() {
        return std::static_pointer_cast<ui::Form>(ui::defaultInstance<frmConst>().shared_from_this());
    }
    // The module as it is now, pinned by a golden file and block-checked.
    void expectModule(const std::string& golden, const std::string& module = "Module1") {
        const std::string code = t->code(module);
        qvtest::expectBlocksClosed(code);
        qvtest::expectGolden(code, kConstGoldenDir + golden + ".expected.bas");
    }
    static std::vector<std::string> entries(const ui::ComboBox& combo) {
        std::vector<std::string> out;
        for (int i = 0; i < combo.ListCount(); ++i) out.push_back(combo.List(i));
        return out;
    }
    static std::string clipboard() { return vb::Clipboard().GetText(); }
    static std::vector<std::string> reports() { return basErrHandler::reportLog(); }

    ScriptedUser user;
    std::unique_ptr<qvtest::TestVbe> t;
};

// Marked code without its caret and selection markers.
std::string constPlain(const char* marked) {
    std::string code = marked;
    qvtest::TestVbe::Selection selection;
    qvtest::TestVbe::takeMarkers(code, selection);
    return code;
}

const char* kConstModule =
    "Option Explicit\r\n"
    "\r\n"
    "Private mlngCount As Long\r\n"
    "|\r\n"
    "Public Enum OrderState\r\n"
    "    osOpen = 1\r\n"
    "    osClosed = 2\r\n"
    "End Enum\r\n"
    "\r\n"
    "Public Sub Main()\r\n"
    "    Dim strName As String\r\n"
    "\r\n"
    "    strName = \"\"\r\n"
    "End Sub\r\n";

TEST_F(ConstBuilderTest, ModuleLevelConstantFromTheMenu) {
    editor(kConstModule);
    std::vector<std::string> modules, access, types;
    std::string proposed;
    fromMenu([&](frmConst& f, ui::UserActions& u) {
        modules = entries(f.cboModule);
        access = entries(f.cboAccessibility);
        types = entries(f.cboDataType);
        proposed = f.txtName.Text();
        EXPECT_EQ(f.ActiveControl(), &f.txtName);
        EXPECT_EQ(f.cboDataType.Text(), "String");
        EXPECT_FALSE(f.cmdObjectName.Visible());  // no Access, Word or Excel
        EXPECT_EQ(f.txtValue.Width(), f.txtName.Width());
        u.type(f.txtName, "MaxRows");
        u.choose(f.cboDataType, "Long");
        EXPECT_EQ(f.txtName.Text(), "mclngMaxRows");  // the prefix follows the type
        u.type(f.txtValue, "100");
        u.type(f.txtDescription, "rows on one page");
        EXPECT_EQ(f.VarLevel(), 0);
        u.click(f.cmdOK);
    });
    EXPECT_EQ(modules, (std::vector<std::string>{"<New Module>", "Module1", "Module2"}));
    EXPECT_EQ(access, (std::vector<std::string>{"", "Private", "Public"}));
    EXPECT_EQ(types.size(), 9u);
    EXPECT_EQ(proposed, "mcstr");
    EXPECT_FALSE(ui::defaultInstance<frmConst>().isLoaded());
    EXPECT_EQ(clipboard(), "mclngMaxRows");
    expectModule("const_module_level");
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

// The name box's type-ahead compares the name with the head it read last as
// text: a "[", "?", "*" or "#" typed is a character of the name, never a
// pattern ("[" made an invalid pattern, reported at every key typed after
// the fifth). A name that goes on behind its head keeps what the head said.
TEST_F(ConstBuilderTest, PatternCharactersTypedIntoTheNameAreText) {
    for (const char* typed : {"ab[cdefg", "mc[lngRows", "ab?cdefg", "a*b#cdef", "ab]cd[efg"}) {
        SCOPED_TRACE(typed);
        editor(kConstModule);
        fromMenu([&](frmConst& f, ui::UserActions& u) {
            u.setText(f.txtName, "");
            u.type(f.txtName, typed);
            EXPECT_EQ(f.txtName.Text(), typed);
            u.click(f.cmdCancel);
        });
        EXPECT_EQ(reports(), std::vector<std::string>{});
    }
}

const char* kConstProcModule =
    "Option Explicit\r\n"
    "\r\n"
    "Public Sub Main()\r\n"
    "    Dim strName As String\r\n"
    "\r\n"
    "    strName = [[\"Hello World\"]]\r\n"
    "End Sub\r\n";

// A literal selected inside a procedure becomes a local constant: the name
// is the literal's text as an identifier with the constant prefix, the value
// the literal, and OK replaces the literal by the name.
TEST_F(ConstBuilderTest, ProcedureLevelConstantFromASelectedLiteral) {
    editor(kConstProcModule);
    fromMenu([&](frmConst& f, ui::UserActions& u) {
        EXPECT_EQ(f.txtName.Text(), "cstrHelloWorld");
        EXPECT_EQ(f.txtValue.Text(), "\"Hello World\"");
        EXPECT_EQ(f.cboDataType.Text(), "String");
        EXPECT_EQ(entries(f.cboAccessibility), (std::vector<std::string>{"", "Private", "Public"}));
        EXPECT_EQ(f.Accessibility(), 0);
        EXPECT_EQ(f.VarLevel(), 1);
        u.click(f.cmdOK);
    });
    expectModule("const_procedure_level");
    EXPECT_EQ(clipboard(), "cstrHelloWorld");
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

// Public in a standard module: "g" in front of the name, and the constant is
// known to the whole project afterwards.
TEST_F(ConstBuilderTest, PublicConstantInAStandardModuleJoinsTheProjectTable) {
    editor(kConstModule);
    fromMenu([&](frmConst& f, ui::UserActions& u) {
        u.setText(f.txtName, "Title");
        u.choose(f.cboAccessibility, "Public");
        EXPECT_EQ(f.txtName.Text(), "gcstrTitle");
        u.type(f.txtValue, "Order list");
        u.click(f.cmdOK);
    });
    expectModule("const_public");
    const auto& table = basGlobal::symbolTables().gProjConstants;
    ASSERT_TRUE(table);
    ASSERT_TRUE(table->contains("gcstrTitle"));
    EXPECT_EQ(table->Item("gcstrTitle")->Value(), "\"Order list\"");
}

// "<New Module>": the user names the module, the constant goes into it, and
// being Public in a standard module it joins the project's table.
TEST_F(ConstBuilderTest, PublicConstantIntoANewModule) {
    editor(kConstModule);
    fromMenu(
        [&](frmConst& f, ui::UserActions& u) {
            u.setText(f.txtName, "Rate");
            u.choose(f.cboModule, "<New Module>");
            EXPECT_EQ(entries(f.cboAccessibility), std::vector<std::string>{"Public"});
            EXPECT_EQ(f.txtName.Text(), "gcstrRate");
            u.setText(f.txtValue, "high");
            u.click(f.cmdOK);
        },
        [&] { user.expectInputBox("basConstants"); });
    ASSERT_NO_THROW(t->component("basConstants"));
    expectModule("const_new_module", "basConstants");
    EXPECT_EQ(t->code("Module1"), constPlain(kConstModule));
    const auto& table = basGlobal::symbolTables().gProjConstants;
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->contains("gcstrRate"));
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

// What the accessibility list offers for the chosen module: the current one
// its own entries, another standard module or a new one "Public" alone.
TEST_F(ConstBuilderTest, AccessibilityFollowsTheTargetModule) {
    editor(kConstModule);
    const struct {
        const char* module;
        std::vector<std::string> offered;
    } rows[] = {{"<New Module>", {"Public"}},
                {"Module2", {"Public"}},
                {"Module1", {"", "Private", "Public"}},
                {"NotYetThere", {"Public"}}};
    fromMenu([&](frmConst& f, ui::UserActions& u) {
        for (const auto& row : rows) {
            SCOPED_TRACE(row.module);
            if (f.cboModule.ListCount() && basGlobal::ListFindString(f.cboModule, row.module) >= 0)
                u.choose(f.cboModule, row.module);
            else
                u.setText(f.cboModule, row.module);
            EXPECT_EQ(entries(f.cboAccessibility), row.offered);
            EXPECT_EQ(f.cboAccessibility.ListIndex(), 0);
        }
        u.click(f.cmdCancel);
    });
    // A class module as the current one: no "Public" for a constant there.
    t->pane("Class1")->Window()->SetFocus();
    user.onForm<frmConst>("frmConst", [&](frmConst& f, ui::UserActions& u) {
        EXPECT_EQ(f.cboModule.Text(), "Class1");
        EXPECT_EQ(entries(f.cboAccessibility), (std::vector<std::string>{"", "Private"}));
        u.click(f.cmdCancel);
    });
    basCommands::FormOpen(formOfConst(), true, true, std::string(), true, std::string(), false, -1);
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(t->code("Module1"), constPlain(kConstModule));
}

// The dialog is modeless: the project may be closed while it is open. Choosing
// a module then is reported, and nothing is written.
TEST_F(ConstBuilderTest, AProjectClosedUnderTheDialogIsReported) {
    editor(kConstModule);
    fromMenu([&](frmConst& f, ui::UserActions& u) {
        t->vbe()->VBProjects()->Remove(t->project());
        u.choose(f.cboModule, "Module2");
        u.click(f.cmdCancel);
    });
    EXPECT_EQ(reports(),
              std::vector<std::string>{
                  "91: Object variable or With block variable not set | frmConst.AccessibilityComboBoxFill"});
}

const char* kConstEnumModule =
    "Option Explicit\r\n"
    "\r\n"
    "Public Enum OrderState\r\n"
    "    osOpen = 1\r\n"
    "    osClosed = 2|\r\n"
    "End Enum\r\n"
    "\r\n"
    "Public Sub Main()\r\n"
    "End Sub\r\n";

// With the caret inside an Enum block the type starts as Long, and a Long
// becomes a member of the block (a value only when one is given); another
// type makes an ordinary constant in the declarations.
TEST_F(ConstBuilderTest, InsideAnEnumBlockALongIsAMember) {
    const struct {
        const char* golden;
        const char* type;
        const char* value;
    } rows[] = {{"const_enum_member", "Long", ""},
                {"const_enum_member_value", "Long", "3"},
                {"const_enum_other_type", "String", "archived"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.golden);
        editor(kConstEnumModule);
        fromMenu([&](frmConst& f, ui::UserActions& u) {
            EXPECT_EQ(f.cboDataType.Text(), "Long");
            u.setText(f.txtName, "osArchived");
            if (std::string(row.type) != "Long") u.choose(f.cboDataType, row.type);
            u.type(f.txtValue, row.value);
            u.click(f.cmdOK);
        });
        expectModule(row.golden);
    }
}

// The same block with its last member at the largest Long.
const char* kConstEnumMaxModule =
    "Option Explicit\r\n"
    "\r\n"
    "Public Enum OrderState\r\n"
    "    osOpen = 1\r\n"
    "    osClosed = 2147483647|\r\n"
    "End Enum\r\n"
    "\r\n"
    "Public Sub Main()\r\n"
    "End Sub\r\n";

// A member's value is a Long that names no member itself: refused in words,
// the dialog open on the value as typed and the module as it was. The value
// is worked out as VBA does where the member goes: one more than the member
// above when none is given, Longs multiplied or added as a Long.
TEST_F(ConstBuilderTest, AnEnumMemberTakesALongValueNamingNotItself) {
    const struct {
        const char* value;
        const char* message;
        const char* module = kConstEnumModule;
    } rows[] = {
        {"99999999999", "\"osArchived = 99999999999\": 99999999999 is no Long"},
        {"-2147483649", "\"osArchived = -2147483649\": -2147483649 is no Long"},
        {"osArchived", "\"osArchived = osArchived\": osArchived cannot be its own value"},
        {"(OSARCHIVED + 1)", "\"osArchived = (OSARCHIVED + 1)\": osArchived cannot be its own value"},
        {"65536 * 65536", "\"osArchived = 65536 * 65536\": 65536 * 65536 is no Long"},
        {"", "\"osArchived\": 2147483648 (one more than the member above) is no Long", kConstEnumMaxModule},
        {"osClosed + 1", "\"osArchived = osClosed + 1\": osClosed + 1 is no Long", kConstEnumMaxModule},
        // No constant expression VBA reads; Integers past an Integer.
        {"1 +", "\"osArchived = 1 +\": 1 + is no value VBA reads for an Enum member"},
        {"CLng(5)", "\"osArchived = CLng(5)\": CLng(5) is no value VBA reads"},
        {"\"x\"", "\"osArchived = \"x\"\": \"x\" is no value VBA reads"},
        {"200 * 200", "\"osArchived = 200 * 200\": 200 * 200 overflows: VBA holds a whole number"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        editor(row.module);
        const std::string before = t->code("Module1");
        fromMenu(
            [&](frmConst& f, ui::UserActions& u) {
                u.setText(f.txtName, "osArchived");
                u.setText(f.txtValue, row.value);
                u.click(f.cmdOK);
                EXPECT_TRUE(f.isShown());
                EXPECT_EQ(f.ActiveControl(), &f.txtValue);
                EXPECT_EQ(f.txtValue.Text(), row.value);
                u.click(f.cmdCancel);
            },
            [&] { user.expectMsgBox(row.message); });
        EXPECT_EQ(t->code("Module1"), before);
    }
    // The smallest Long, and another member of the block, are taken.
    for (const char* value : {"-2147483648", "osClosed + 1"}) {
        SCOPED_TRACE(value);
        editor(kConstEnumModule);
        fromMenu([&](frmConst& f, ui::UserActions& u) {
            u.setText(f.txtName, "osArchived");
            u.setText(f.txtValue, value);
            u.click(f.cmdOK);
            EXPECT_FALSE(f.isShown());
        });
        EXPECT_NE(t->code("Module1").find("    osArchived = " + std::string(value) + "\r\n"), std::string::npos)
            << t->code("Module1");
    }
}

// Values that make no literal of the type are refused with the message and
// the value box gets the focus; an empty String value is a pair of quotes.
// A value the run time would convert but code does not take ("1,5" is 15 to
// CCur) is refused too; the name of a constant the code knows is taken, a
// name the module sees to be a variable is refused for every type. A name no
// scope of the project declares ("someday") is taken for every type alike:
// the project's own run-time library, which the add-in does not describe,
// may hold a constant of that name.
TEST_F(ConstBuilderTest, RefusedAndMissingValues) {
    const struct {
        const char* type;
        const char* value;
        bool refused;
    } rows[] = {{"Integer", "", true},         {"Date", "someday", false},  {"Boolean", "", false},
                {"Date", "1/31/2026", false},  {"String", "", false},       {"Long", "12abc", true},
                {"Integer", "99999", true},    {"Byte", "300", true},       {"Currency", "1,5", true},
                {"Currency", "$5", true},      {"Single", "1.5.5", true},   {"Boolean", "yes", false},
                {"Date", "tomorrow", false},   {"Currency", "1.5", false},  {"Long", "&HFF", false},
                {"Double", "-1.5E3", false},   {"Boolean", "true", false},  {"Long", "osClosed", false},
                {"Long", "mlngCount", true},   {"Date", "mlngCount", true}, {"Boolean", "mlngCount", true},
                {"Single", "mlngCount", true}, {"Long", "someday", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.type) + " '" + row.value + "'");
        editor(kConstModule);
        const std::string before = t->code("Module1");
        std::string line;
        fromMenu(
            [&](frmConst& f, ui::UserActions& u) {
                u.setText(f.txtName, "Limit");
                u.choose(f.cboDataType, row.type);
                u.setText(f.txtValue, row.value);
                u.click(f.cmdOK);
                if (row.refused) {
                    EXPECT_TRUE(f.isShown());
                    EXPECT_EQ(f.ActiveControl(), &f.txtValue);
                    EXPECT_EQ(t->code("Module1"), before);
                    u.click(f.cmdCancel);
                }
            },
            [&] {
                if (row.refused) user.expectMsgBox("Missing or incorrect value of Constant.");
            });
        if (row.refused) {
            EXPECT_EQ(t->code("Module1"), before);
        } else {
            const std::string code = t->code("Module1");
            qvtest::expectBlocksClosed(code);
            line = t->module("Module1")->Lines(4, 1);
            EXPECT_EQ(line.rfind("Private Const ", 0), 0u) << line;
            if (std::string(row.type) == "String") {
                EXPECT_NE(line.find(" = \"\""), std::string::npos) << line;
            }
            // A name is written as typed, never made into a literal.
            if (std::isalpha(static_cast<unsigned char>(row.value[0])) && std::string(row.value) != "true") {
                EXPECT_NE(line.find(" = " + std::string(row.value)), std::string::npos) << line;
            }
        }
    }
    // A type typed into the type box that the list does not hold has no literal.
    editor(kConstModule);
    fromMenu(
        [&](frmConst& f, ui::UserActions& u) {
            u.setText(f.txtName, "Limit");
            u.setText(f.cboDataType, "Widget");
            u.setText(f.txtValue, "1");
            u.click(f.cmdOK);
            u.click(f.cmdCancel);
        },
        [&] { user.expectMsgBox("Missing or incorrect value of Constant."); });
    EXPECT_EQ(t->code("Module1"), constPlain(kConstModule));
}

// A declaration longer than VBA's 1,023 characters a line is refused where
// it would be written, for every builder that declares: nothing is written,
// the dialog stays open.
TEST_F(ConstBuilderTest, ALineVbaWouldRefuseIsNotWritten) {
    editor(kConstModule);
    const std::string before = t->code("Module1");
    fromMenu(
        [&](frmConst& f, ui::UserActions& u) {
            u.setText(f.txtName, "Banner");
            u.choose(f.cboDataType, "String");
            f.txtValue.Text(std::string(1100, 'x'));
            u.click(f.cmdOK);
            EXPECT_TRUE(f.isShown());
            u.click(f.cmdCancel);
        },
        [&] { user.expectMsgBox("VBA takes at most 1023 characters on a line"); });
    EXPECT_EQ(t->code("Module1"), before);
}

// A String's value that reads as a number is text: the Constant Builder
// quotes it ("007" written bare would hold "7"); a Long keeps its number.
TEST_F(ConstBuilderTest, AStringValueThatReadsAsANumberIsText) {
    const struct {
        const char* type;
        const char* value;
        const char* tail;
    } rows[] = {{"String", "007", " As String = \"007\""},   {"String", "&H10", " As String = \"&H10\""},
                {"String", "1.50", " As String = \"1.50\""}, {"String", "1e3", " As String = \"1e3\""},
                {"String", "+5", " As String = \"+5\""},     {"Long", "007", " As Long = 007"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.type) + " '" + row.value + "'");
        editor(kConstModule);
        fromMenu([&](frmConst& f, ui::UserActions& u) {
            u.setText(f.txtName, "Zip");
            u.choose(f.cboDataType, row.type);
            u.setText(f.txtValue, row.value);
            u.click(f.cmdOK);
        });
        const std::string line = t->module("Module1")->Lines(4, 1);
        EXPECT_EQ(line.substr(line.size() - std::min(line.size(), std::strlen(row.tail))), row.tail) << line;
        qvtest::expectBlocksClosed(t->code("Module1"));
        EXPECT_EQ(reports(), std::vector<std::string>{});
    }
}

// The name check: a reserved word, and a name the module declares already
// (a second declaration at its level VBA refuses; an Enum's member too), keep the dialog open on
// the name; a used name of an outer scope is asked about, Cancel closing
// the dialog. Nothing is written.
TEST_F(ConstBuilderTest, RefusedNames) {
    editor(kConstModule);
    t->module("Module2")->InsertLines(2, "Public Const gclngLimit As Long = 5");
    fromMenu(
        [&](frmConst& f, ui::UserActions& u) {
            u.setText(f.txtName, "Next");
            u.setText(f.txtValue, "x");
            u.click(f.cmdOK);
            EXPECT_TRUE(f.isShown());
            EXPECT_EQ(f.ActiveControl(), &f.txtName);
            for (const char* declared : {"mlngCount", "OrderState", "Main", "OSCLOSED"}) {
                u.setText(f.txtName, declared);
                u.click(f.cmdOK);
                EXPECT_TRUE(f.isShown()) << declared;
                EXPECT_EQ(f.ActiveControl(), &f.txtName) << declared;
            }
            u.setText(f.txtName, "gclngLimit");  // Module2's: shadowed here
            u.click(f.cmdOK);
            EXPECT_FALSE(f.isLoaded());
        },
        [&] {
            user.expectMsgBox("Name coincides with VB keyword.", vb::vbOK);
            user.expectMsgBox("Name mlngCount is already declared in module Module1.", vb::vbOK);
            user.expectMsgBox("Name OrderState is already declared in module Module1.", vb::vbOK);
            user.expectMsgBox("Name Main is already declared in module Module1.", vb::vbOK);
            // An Enum's member is a name of the module's level.
            user.expectMsgBox("Name OSCLOSED is already declared in module Module1.", vb::vbOK);
            user.expectMsgBox("Name is already used.", vb::vbCancel);
        });
    EXPECT_EQ(t->code("Module1"), constPlain(kConstModule));
}

// VBA takes identifiers of up to 255 characters: a longer name is cut before
// the check, and the cut name is the one written and put on the clipboard.
TEST_F(ConstBuilderTest, LongNameIsCutTo255Characters) {
    editor(kConstModule);
    const std::string longName = "Name" + std::string(296, 'x');
    fromMenu([&](frmConst& f, ui::UserActions& u) {
        u.setText(f.txtName, longName);
        u.setText(f.txtValue, "v");
        u.click(f.cmdOK);
    });
    const std::string cut = longName.substr(0, 255);
    EXPECT_EQ(clipboard(), cut);
    EXPECT_EQ(t->module("Module1")->Lines(4, 1), "Private Const " + cut + " As String = \"v\"");
    qvtest::expectBlocksClosed(t->code("Module1"));
}

// "OK && Paste" types the name at the caret inside a procedure; outside one
// it types nothing (the declaration is written all the same).
TEST_F(ConstBuilderTest, OkAndPasteTypesTheNameOnlyInsideAProcedure) {
    const struct {
        const char* golden;
        const char* code;
    } rows[] = {{"const_paste_inside", "Option Explicit\r\n\r\nPublic Sub Main()\r\n    Debug.Print |\r\nEnd Sub\r\n"},
                {"const_paste_outside", "Option Explicit\r\n|\r\n\r\nPublic Sub Main()\r\nEnd Sub\r\n"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.golden);
        editor(row.code);
        fromMenu([&](frmConst& f, ui::UserActions& u) {
            u.setText(f.txtName, "cstrGreeting");
            u.setText(f.txtValue, "Hi");
            u.click(f.cmdOKAndPaste);
        });
        expectModule(row.golden);
    }
}

// The prefix the dialog gave follows the type and the accessibility; a
// prefix that came with the name is left alone.
TEST_F(ConstBuilderTest, AutomaticPrefixFollowsTypeAndAccessibilityOnly) {
    editor(kConstModule);
    fromMenu([&](frmConst& f, ui::UserActions& u) {
        u.type(f.txtName, "Rows");
        EXPECT_EQ(f.txtName.Text(), "mcstrRows");
        u.choose(f.cboDataType, "Long");
        EXPECT_EQ(f.txtName.Text(), "mclngRows");
        u.choose(f.cboAccessibility, "Public");
        EXPECT_EQ(f.txtName.Text(), "gclngRows");
        u.click(f.cmdCancel);
    });
    // The name arrives with its prefix (as the object name picker hands it).
    auto f = std::make_shared<frmConst>();
    user.onForm<frmConst>("frmConst", [&](frmConst& form, ui::UserActions& u) {
        EXPECT_EQ(form.txtName.Text(), "mcstrTitle");
        u.choose(form.cboDataType, "Long");
        EXPECT_EQ(form.txtName.Text(), "mcstrTitle");
        u.click(form.cmdCancel);
    });
    f->init("", false, "mcstrTitle", "T");
    f->Show(vb::vbModal);
    EXPECT_EQ(t->code("Module1"), constPlain(kConstModule));
}

// The object name picker's Constant button: a new builder with a fixed type,
// the picked object as name and value, told to type the name at the caret.
TEST_F(ConstBuilderTest, OpenedByTheObjectNamePicker) {
    editor("Option Explicit\r\n\r\nPublic Sub Main()\r\n    Debug.Print |\r\nEnd Sub\r\n");
    auto f = std::make_shared<frmConst>();
    f->findControl("cmdOKAndPaste")->Enabled(false);
    vb::CallByName(f, "init", vb::VbMethod,
                   {std::string("String"), true, std::string("Orders"), std::string("\"Orders\"")});
    vb::CallByName(f, "PasteAtCaret", vb::VbLet, {vb::Variant(true)});
    user.onForm<frmConst>("frmConst", [&](frmConst& form, ui::UserActions& u) {
        EXPECT_EQ(entries(form.cboDataType), std::vector<std::string>{"String"});
        EXPECT_EQ(form.txtName.Text(), "cstrOrders");
        EXPECT_EQ(form.txtValue.Text(), "\"Orders\"");
        u.click(form.cmdOK);
    });
    f->Show(vb::vbModal);
    EXPECT_FALSE(f->mfInsertConstInstance);
    expectModule("const_from_picker");
}

// The "..." button opens the picker as the builder's child; its answer fills
// the value and completes a name that is a bare prefix.
TEST_F(ConstBuilderTest, ObjectNameButtonAndTheAnswer) {
    editor(kConstModule);
    // An Excel host, whose objects the picker reads through the enumerator.
    g().HostExcelApp = std::make_shared<office::Application>(office::OfficeHost::Excel);
    com::registerInProcClass("Tabrimel.CExcel", [] { return std::make_shared<pickertest::FakeExcelEnumerator>(); });
    auto f = std::make_shared<frmConst>();
    ui::Load(*f);
    f->init();
    EXPECT_TRUE(f->cmdObjectName.Visible());
    g().gFormShowStyle = 0;
    user.onForm("frmConst", [](ui::Form&, ui::UserActions&) {});
    f->Show(vb::vbModeless);
    EXPECT_EQ(f->txtName.Text(), "mcstr");
    std::shared_ptr<vb::Object> pickerParent;
    bool constantEnabled = true;
    user.onForm<frmObjectName>("frmObjectName", [&](frmObjectName& picker, ui::UserActions&) {
        pickerParent = picker.ParentForm();
        constantEnabled = picker.cmdConstant.Enabled();
        ui::Unload(picker);
    });
    user.actions().click(f->cmdObjectName);
    EXPECT_EQ(pickerParent, f);
    EXPECT_FALSE(constantEnabled);
    // The picker calls back with four arguments, the third left out.
    vb::CallByName(f, "ArgInsert", vb::VbMethod,
                   {std::string("Orders"), std::string("String"), vb::Missing(), vb::Variant(true)});
    EXPECT_EQ(f->txtName.Text(), "mcstrOrders");
    EXPECT_EQ(f->txtValue.Text(), "\"Orders\"");
    f->ArgInsert("Customers");
    EXPECT_EQ(f->txtName.Text(), "mcstrOrders");
    EXPECT_EQ(f->txtValue.Text(), "\"Customers\"");
    // A name in quotes of its own (Excel takes them in a sheet's name) keeps
    // them: its value is not mistaken for a literal typed by the user.
    f->ArgInsert("\"Q1\"");
    EXPECT_EQ(f->txtValue.Text(), "\"\"\"Q1\"\"\"");
    // The button is there only for a String.
    f->cboDataType.ListIndex(basGlobal::ListFindString(f->cboDataType, "Long"));
    EXPECT_FALSE(f->cmdObjectName.Enabled());
    f->cboDataType.ListIndex(basGlobal::ListFindString(f->cboDataType, "String"));
    EXPECT_TRUE(f->cmdObjectName.Enabled());
    ui::Unload(*f);
    g().HostExcelApp.reset();
}

// A picker that cannot read the host's objects says so and unloads itself
// while loading: the builder stays as it was, with no error.
TEST_F(ConstBuilderTest, ObjectNameButtonWhenThePickerCannotLoad) {
    editor(kConstModule);
    g().HostExcelApp = std::make_shared<office::Application>(office::OfficeHost::Excel);
    g().gFormShowStyle = 0;
    auto f = std::make_shared<frmConst>();
    ui::Load(*f);
    f->init();
    user.onForm("frmConst", [](ui::Form&, ui::UserActions&) {});
    f->Show(vb::vbModeless);
    user.expectMsgBox("Tabrimel.dll\" is missing or corrupted.");
    user.actions().click(f->cmdObjectName);
    EXPECT_TRUE(f->isShown());
    EXPECT_EQ(f->txtValue.Text(), "");
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(reports(), std::vector<std::string>{});
    ui::Unload(*f);
    g().HostExcelApp.reset();
}

// A child of another builder: it reads the parent's lists (a missing one is
// empty), writes at module level, calls back AddNewConst then ArgInsert, and
// the next child of the same parent sees the new name as used.
TEST_F(ConstBuilderTest, ChildOfAParentTakesItsListsAndCallsItBack) {
    editor(kConstProcModule);
    g().gTestMode = true;
    g().gFormShowStyle = 0;
    auto parent = std::make_shared<frmConstTestParent>();
    user.onForm("frmConstTestParent", [](ui::Form&, ui::UserActions&) {});
    parent->Show(vb::vbModeless);

    user.onForm<frmConst>("frmConst", [&](frmConst& f, ui::UserActions&) {
        EXPECT_FALSE(f.cmdOKAndPaste.Enabled());
        EXPECT_EQ(f.ParentForm(), parent);
        EXPECT_EQ(f.cboDataType.Text(), "Long");
        // No selection taken up from the code pane, and no local constant.
        EXPECT_EQ(f.txtName.Text(), "mclng");
        EXPECT_EQ(f.txtValue.Text(), "");
        EXPECT_EQ(f.VarLevel(), 0);
    });
    auto first = parent->openChild("Long");
    ASSERT_TRUE(first->isShown());
    user.actions().type(first->txtName, "MaxRows");
    user.actions().type(first->txtValue, "50");
    user.actions().click(first->cmdOK);
    EXPECT_FALSE(first->isLoaded());
    EXPECT_EQ(parent->calls,
              (std::vector<std::string>{"AddNewConst mclngMaxRows module", "ArgInsert mclngMaxRows (1 argument)"}));
    ASSERT_EQ(parent->ModuleConsts->Count(), 1);
    EXPECT_EQ(parent->ModuleConsts->Item(1)->Value(), "50");
    // Unloading handed the focus back to the parent, then let go of it.
    EXPECT_EQ(ui::Screen().ActiveForm(), parent.get());
    EXPECT_EQ(first->ParentForm(), nullptr);
    expectModule("const_child");

    user.onForm<frmConst>("frmConst", [](frmConst&, ui::UserActions&) {});
    auto second = parent->openChild("Long");
    user.expectMsgBox("Name mclngMaxRows is already declared in module Module1.", vb::vbOK);
    user.actions().type(second->txtName, "MaxRows");
    user.actions().type(second->txtValue, "60");
    user.actions().click(second->cmdOK);
    EXPECT_TRUE(second->isShown());
    EXPECT_EQ(parent->calls.size(), 2u);
    user.actions().click(second->cmdCancel);
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(reports(), std::vector<std::string>{});
    ui::Unload(*parent);
}

// The first parent stays: a second Set, in code or by name, is ignored; the
// dialog lets go of it at unload, so its next use starts without one.
TEST_F(ConstBuilderTest, SecondParentFormSetIsIgnored) {
    editor(kConstModule);
    auto first = std::make_shared<frmConstTestParent>();
    auto other = std::make_shared<frmConstTestParent>();
    auto f = std::make_shared<frmConst>();
    vb::CallByName(f, "ParentForm", vb::VbSet, {vb::Variant(std::static_pointer_cast<vb::Object>(first))});
    vb::CallByName(f, "ParentForm", vb::VbSet, {vb::Variant(std::static_pointer_cast<vb::Object>(other))});
    f->ParentForm(other);
    EXPECT_EQ(f->ParentForm(), first);
    EXPECT_EQ(vb::CallByName(f, "ParentForm", vb::VbGet).object(), first);
    ui::Load(*f);
    ui::Unload(*f);
    EXPECT_EQ(f->ParentForm(), nullptr);
    f->ParentForm(other);
    EXPECT_EQ(f->ParentForm(), other);
}

}  // namespace
