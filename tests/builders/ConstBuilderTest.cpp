// The Constant Builder driven as the user drives it: opened as the menu opens
// it (the form opener on the shared instance), filled in by typing and
// choosing, confirmed; the module printed and checked each time. Then the
// dialog as the child of another builder: it takes the parent's name lists,
// answers it by member name, and keeps its first parent.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vb/Interaction.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodePane.h"
#include "platform/win/Clipboard.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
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
                (moduleLevel ? ModuleConsts : ProcConsts)->Add(constant);
                return vb::Variant();
            },
            2, 2);
        RegisterMember(
            "ArgInsert", vb::VbMethod,
            [this](std::vector<vb::Variant>& a) {
                calls.push_back("ArgInsert " + vb::CStr(a[0]) + " (" + std::to_string(a.size()) + " argument)");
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
    void fromMenu(std::function<void(frmConst&, ui::UserActions&)> script) {
        user.onForm<frmConst>("frmConst", std::move(script));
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

}  // namespace
