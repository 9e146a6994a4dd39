// The argument builder, opened from the procedure builder as the user does:
// the check-box interlocks as a table, the limits the other arguments set,
// the default values offered for a type, "<New Constant>" through a constant
// builder of the test's own (reached by name, as the real one is), closing
// turned into reset and hide, and the name check against the arguments.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/vb/Encoding.h"
#include "platform/vb/Variant.h"
#include "src/buildmodels/clsArgument.h"
#include "src/buildmodels/clsProcedure.h"
#include "src/buildmodels/colArguments.h"
#include "src/model/basGlobal_literal.h"
#include "tests/builders/ProcedureBuilderFixture.h"

using namespace quorvix;
using proctest::typeArgument;

namespace {

const char* const kModule =
    "Option Explicit\r\n"
    "Public Const glngMaxRows As Long = 100\r\n"
    "Private Const mlngMaxRows As Long = 5\r\n"
    "Private Const mstrTitle As String = \"Orders\"\r\n"
    "Private Const mdtmStart As Date = #1/1/2026#\r\n"
    "\r\n"
    "Public Sub OrdersPrint()\r\n"
    "    Const clngPage As Long = 60\r\n"
    "    Debug.Print mstrTitle|\r\n"
    "End Sub\r\n";

// The constant builder as the argument builder sees it: a form named
// frmConst with the members it calls by name and the paste button it
// disables. Shown modally, it either confirms (hands its constant's name to
// its parent, as the real builder does) or is cancelled.
class ConstBuilderStandIn : public ui::Form {
public:
    ConstBuilderStandIn() : ui::Form("frmConst") {
        RegisterMember(
            "ParentForm", vb::VbSet,
            [this](std::vector<vb::Variant>& a) {
                if (!parent) parent = a.back().object();
                return vb::Variant();
            },
            1, 1);
        RegisterMember(
            "init", vb::VbMethod,
            [this](std::vector<vb::Variant>& a) {
                for (auto& v : a) initArgs.push_back(vb::IsMissing(v) ? "<missing>" : vb::CStr(v));
                return vb::Variant();
            },
            0, 4);
    }
    ui::CommandButton& cmdOKAndPaste = add<ui::CommandButton>("cmdOKAndPaste");
    vb::ObjectPtr parent;
    std::vector<std::string> initArgs;
    bool pasteEnabledAtShow = true;
};

class ArgumentDialog : public proctest::ProcedureBuilderTest {
protected:
    // The procedure builder from the menu, modeless (test mode), and its
    // argument builder shown by its New button.
    frmArgument& openArgumentBuilder(const std::string& module = kModule) {
        open(qvtest::TestVbe().withStdModule("basOrders", module));
        g().gFormShowStyle = 0;
        addProcedure();
        auto& p = procedure();
        user.actions().click(p.cmdNewArg);
        return *p.argumentDialog();
    }
    frmProcedure& procedure() { return ui::defaultInstance<frmProcedure>(); }
    ui::UserActions& u() { return user.actions(); }
    static std::vector<std::string> comboEntries(const ui::ComboBox& combo) {
        std::vector<std::string> out;
        for (int i = 0; i < combo.ListCount(); ++i) out.push_back(combo.List(i));
        return out;
    }
    void standInConstBuilder(std::shared_ptr<ConstBuilderStandIn> builder) {
        auto previous = g().formMake;
        g().formMake = [previous, builder](const std::string& name, bool defaultInstance) -> std::shared_ptr<ui::Form> {
            if (vb::textEquals(name, "frmConst")) return builder;
            return previous ? previous(name, defaultInstance) : nullptr;
        };
    }
};

// What the user sees of the boxes: each tick and whether it can be used.
struct BoxStates {
    int optional, array, paramArray;
    bool optionalOn, arrayOn, paramArrayOn, defaultOn, byValChosen, optionsOn;
    bool operator==(const BoxStates&) const = default;
};

BoxStates boxStates(frmArgument& f) {
    return {f.chkOptional.Value(),       f.chkArray.Value(),    f.chkParamArray.Value(),
            f.chkOptional.Enabled(),     f.chkArray.Enabled(),  f.chkParamArray.Enabled(),
            f.cboDefaultValue.Enabled(), f.optByVal(0).Value(), f.optByVal(0).Enabled()};
}

std::ostream& operator<<(std::ostream& os, const BoxStates& s) {
    return os << "ticks " << s.optional << s.array << s.paramArray << " enabled " << s.optionalOn << s.arrayOn
              << s.paramArrayOn << " default " << s.defaultOn << " byVal " << s.byValChosen << " options "
              << s.optionsOn;
}

TEST_F(ArgumentDialog, CheckBoxInterlocks) {
    frmArgument& f = openArgumentBuilder();
    struct Case {
        const char* what;
        std::function<void()> act;
        BoxStates after;
    };
    const std::vector<Case> cases = {
        // Optional: no array of any kind, a default value instead.
        {"Optional ticked", [&] { u().tick(f.chkOptional, 1); }, {1, 0, 0, true, false, false, true, false, true}},
        {"Optional unticked",
         [&] {
             u().tick(f.chkOptional, 1);
             u().tick(f.chkOptional, 0);
         },
         {0, 0, 0, true, true, true, false, false, true}},
        // Array: ByRef forced, no Optional, no default, no ParamArray.
        {"Array ticked",
         [&] {
             u().click(f.optByVal(0));
             u().tick(f.chkArray, 1);
         },
         {0, 1, 0, false, true, false, false, false, false}},
        // Unticked, the default value is enabled although Optional is clear.
        {"Array unticked",
         [&] {
             u().tick(f.chkArray, 1);
             u().tick(f.chkArray, 0);
         },
         {0, 0, 0, true, true, true, true, false, true}},
        // ParamArray ticks Array (its handling runs) and stays enabled itself.
        {"ParamArray ticked",
         [&] {
             u().click(f.optByVal(0));
             u().tick(f.chkParamArray, 1);
         },
         {0, 1, 1, false, false, true, false, false, false}},
        {"ParamArray unticked",
         [&] {
             u().tick(f.chkParamArray, 1);
             u().tick(f.chkParamArray, 0);
         },
         {0, 0, 0, true, true, true, true, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_EQ(boxStates(f), c.after);
        // Cancel: reset and hidden; New shows the same dialog again.
        u().click(f.cmdCancel);
        EXPECT_FALSE(f.isShown());
        EXPECT_TRUE(f.isLoaded());
        u().click(procedure().cmdNewArg);
        ASSERT_EQ(procedure().argumentDialog().get(), &f);
        EXPECT_EQ(boxStates(f), (BoxStates{0, 0, 0, true, true, true, false, false, true}));
    }
    // Optional clears a default value typed before it.
    u().tick(f.chkOptional, 1);
    u().setText(f.cboDefaultValue, "7");
    u().tick(f.chkOptional, 0);
    EXPECT_EQ(f.cboDefaultValue.Text(), "");
}

TEST_F(ArgumentDialog, OtherArgumentsLimitTheNext) {
    frmArgument& f = openArgumentBuilder();
    typeArgument(f, u(), {.name = "Rows", .type = "Long", .optional = true});
    u().click(f.cmdOKAndNew);
    // After an Optional argument: no ParamArray, also after Optional is ticked
    // and cleared again.
    EXPECT_FALSE(f.chkParamArray.Enabled());
    u().tick(f.chkOptional, 1);
    u().tick(f.chkOptional, 0);
    EXPECT_FALSE(f.chkParamArray.Enabled());
    u().click(f.cmdCancel);

    // Once the Optional argument is deleted, a ParamArray may follow; after
    // it nothing optional and no second ParamArray.
    user.expectMsgBox("Delete 'Optional Rows As Long'?", vb::vbYes);
    u().chooseIndex(procedure().lstArguments, 0);
    u().click(procedure().cmdDelArg);
    EXPECT_EQ(procedure().lstArguments.ListCount(), 0);
    u().click(procedure().cmdNewArg);
    EXPECT_TRUE(f.chkParamArray.Enabled());
    typeArgument(f, u(), {.name = "Rest", .paramArray = true});
    u().click(f.cmdOKAndNew);
    EXPECT_FALSE(f.chkOptional.Enabled());
    EXPECT_FALSE(f.cboDefaultValue.Enabled());
    EXPECT_FALSE(f.chkParamArray.Enabled());
    EXPECT_EQ(procedure().lstArguments.List(0), "ParamArray Rest()");
}

TEST_F(ArgumentDialog, DefaultValuesForTheType) {
    frmArgument& f = openArgumentBuilder();
    u().tick(f.chkOptional, 1);
    const struct {
        const char* type;
        std::vector<std::string> entries;
    } cases[] = {
        // The project's constant hides the module's of the same name; the
        // procedure's constants come last.
        {"Long", {"<New Constant>", "glngMaxRows", "mlngMaxRows", "clngPage"}},
        {"String", {"<New Constant>", "mstrTitle"}},
        {"(none)", {"<New Constant>", "glngMaxRows", "mlngMaxRows", "mstrTitle", "mdtmStart", "clngPage"}},
        {"Variant", {"<New Constant>", "glngMaxRows", "mlngMaxRows", "mstrTitle", "mdtmStart", "clngPage"}},
        // Objects, enumerations and types have no constants, not even the pseudo entry.
        {"Object", {}},
        {"Collection", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        u().choose(f.cboDataType, c.type);
        EXPECT_EQ(comboEntries(f.cboDefaultValue), c.entries);
    }
}

// A default value the type cannot hold is refused with the message, the
// dialog stays open and nothing is added; a constant of the list is taken by
// its name, a Boolean one too. A default is held to the check of a
// constant's value, in the dialog's own words: a name the module sees to be
// no constant (a procedure) is refused, while a name no scope of the project
// declares is written as typed, as the project's run-time library, which the
// add-in does not describe, may hold a constant of that name.
TEST_F(ArgumentDialog, DefaultValuesTheTypeCannotHoldAreRefused) {
    frmArgument& f = openArgumentBuilder();
    const struct {
        const char* type;
        const char* value;
        const char* written;  // nullptr: refused
    } cases[] = {
        {"Long", "12abc", nullptr},
        {"Integer", "99999", nullptr},
        {"Currency", "1,5", nullptr},
        {"Boolean", "yes", "yes"},
        {"Date", "tomorrow", "tomorrow"},
        {"Boolean", "OrdersPrint", nullptr},
        {"Date", "OrdersPrint", nullptr},
        {"Long", "OrdersPrint", nullptr},
        {"Single", "1.5.5", nullptr},
        {"Long", "mlngMaxRows", "mlngMaxRows"},
        {"Boolean", "-1", "True"},
        {"Date", "1/31/2026", "#01/31/2026#"},
        {"Long", "", nullptr},
        // A Variant's default is written as typed: a constant expression by
        // itself. An Object's only constant is Nothing.
        {"Variant", "abc", "abc"},
        {"Variant", "OrdersPrint", nullptr},
        {"Variant", "\"abc\"", "\"abc\""},
        {"Variant", "12", "12"},
        {"Variant", "mstrTitle", "mstrTitle"},
        {"Variant", "Null", "Null"},
        {"Object", "abc", nullptr},
        {"Object", "Nothing", "Nothing"},
        // So is a class's.
        {"Collection", "abc", nullptr},
        {"Collection", "Nothing", "Nothing"},
    };
    long added = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " '" + c.value + "'");
        typeArgument(f, u(), {.name = "Arg" + std::to_string(added), .type = c.type, .optional = true});
        u().setText(f.cboDefaultValue, c.value);
        const bool noDefault = std::string(c.value).empty();
        if (!c.written && !noDefault) user.expectMsgBox(basGlobal::kArgumentDefaultIncorrect);
        u().click(f.cmdOKAndNew);
        if (c.written || noDefault) {
            ++added;
            const std::string listed = procedure().lstArguments.List(static_cast<int>(added - 1));
            EXPECT_EQ(listed.substr(listed.find(" = ") == std::string::npos ? listed.size() : listed.find(" = ") + 3),
                      c.written ? c.written : "")
                << listed;
        } else {
            EXPECT_EQ(f.ActiveControl(), &f.cboDefaultValue);
            EXPECT_EQ(procedure().Procedure->Arguments()->Count(), added);
            u().tick(f.chkOptional, 0);
            u().tick(f.chkOptional, 1);
        }
    }
    EXPECT_EQ(reported(), "");
}

// The defaults real code that compiles gives its Optional arguments of
// VBA's own types are taken and written as the code has them (the names are
// its modules' or its references' constants, which this project may hold in
// the run-time library the add-in does not describe).
TEST_F(ArgumentDialog, DefaultsOfRealCodeAreTaken) {
    frmArgument& f = openArgumentBuilder();
    const struct {
        const char* type;
        const char* value;
        const char* written;
    } cases[] = {
        {"Boolean", "False", "False"},
        {"Boolean", "True", "True"},
        {"Integer", "32", "32"},
        {"Long", "-1", "-1"},
        {"Long", "-2147483647", "-2147483647"},
        {"Long", "2147483647", "2147483647"},
        {"Long", "SD_SEND", "SD_SEND"},
        {"Long", "initialGroupCount", "initialGroupCount"},
        {"Long", "ucsTlsSupportAll", "ucsTlsSupportAll"},
        {"String", "\"\"", "\"\""},
        {"String", "\"VBA-Web\"", "\"VBA-Web\""},
        {"String", "vbCrLf", "vbCrLf"},
        {"Variant", "Null", "Null"},
    };
    long added = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " '" + c.value + "'");
        typeArgument(f, u(), {.name = "Real" + std::to_string(added), .type = c.type, .optional = true});
        u().setText(f.cboDefaultValue, c.value);
        u().click(f.cmdOKAndNew);
        ASSERT_EQ(procedure().Procedure->Arguments()->Count(), ++added);
        const std::string listed = procedure().lstArguments.List(static_cast<int>(added - 1));
        EXPECT_EQ(listed.substr(listed.find(" = ") + 3), c.written) << listed;
    }
    EXPECT_EQ(reported(), "");
}

TEST_F(ArgumentDialog, NewConstantThroughTheConstantBuilder) {
    auto builder = std::make_shared<ConstBuilderStandIn>();
    open(qvtest::TestVbe().withStdModule("basOrders", kModule));
    standInConstBuilder(builder);
    onProcedure([&](frmProcedure& p, ui::UserActions& a) {
        a.setText(p.txtName, "Fetch");
        a.click(p.cmdNewArg);
        EXPECT_EQ(p.lstArguments.List(0), "Optional Limit As Long = glngNew");
        a.click(p.cmdCancel);
    });
    onArgument([&](frmArgument& f, ui::UserActions& a) {
        a.setText(f.txtName, "Limit");
        a.choose(f.cboDataType, "Long");
        a.tick(f.chkOptional, 1);
        // Cancelled: the pseudo entry does not stay.
        a.choose(f.cboDefaultValue, "<New Constant>");
        EXPECT_EQ(f.cboDefaultValue.Text(), "");
        // Confirmed: the constant's name is the default value, also after
        // the list is dropped down and filled again.
        a.choose(f.cboDefaultValue, "<New Constant>");
        EXPECT_EQ(f.cboDefaultValue.Text(), "glngNew");
        f.cboDefaultValue.DropDown.raise();
        EXPECT_EQ(f.cboDefaultValue.Text(), "glngNew");
        EXPECT_EQ(f.cboDefaultValue.List(0), "<New Constant>");
        a.click(f.cmdOK);
    });
    user.onForm("frmConst", [&](ui::Form& c, ui::UserActions&) {
        builder->pasteEnabledAtShow = builder->cmdOKAndPaste.Enabled();
        c.Hide();  // cancelled
    });
    user.onForm("frmConst", [&](ui::Form& c, ui::UserActions&) {
        // The real builder writes its constant, tells its parent, then hands
        // over the name.
        t->module("basOrders")->InsertLines(2, "Public Const glngNew As Long = 7");
        vb::CallByName(builder->parent, "AddNewConst", vb::VbMethod, {vb::Variant(nullptr), vb::Variant(true)});
        vb::CallByName(builder->parent, "ArgInsert", vb::VbMethod, {vb::Variant(std::string("glngNew"))});
        c.Hide();
    });
    addProcedure();
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(reported(), "");
    EXPECT_FALSE(builder->pasteEnabledAtShow);
    EXPECT_EQ(builder->initArgs, (std::vector<std::string>{"Long", "False", "", "", "Long", "False", "", ""}));
    EXPECT_EQ(builder->parent->TypeName(), "frmArgument");
}

TEST_F(ArgumentDialog, ClosingResetsAndHidesUntilTheProcedureBuilderUnloads) {
    frmArgument& f = openArgumentBuilder();
    auto keep = std::static_pointer_cast<frmArgument>(f.shared_from_this());
    u().setText(f.txtName, "Count");
    u().choose(f.cboDataType, "Long");
    EXPECT_FALSE(u().close(f));  // the control box only hides it
    EXPECT_FALSE(f.isShown());
    // Reset: the type String again, and its prefixes proposed as the name.
    EXPECT_EQ(f.txtName.Text(), "rstr");
    EXPECT_EQ(f.cboDataType.Text(), "String");
    u().pressKey(procedure().txtName, "Ctrl+Alt+Shift+A");
    EXPECT_TRUE(f.isShown());
    u().pressKey(f.txtName, "Esc");
    EXPECT_FALSE(f.isShown());
    EXPECT_TRUE(f.isLoaded());
    // The procedure builder's unload takes it along and lets go of it, also
    // while it is shown (modeless, in test mode).
    u().click(procedure().cmdNewArg);
    EXPECT_TRUE(f.isShown());
    u().click(procedure().cmdCancel);
    EXPECT_FALSE(procedure().isLoaded());
    EXPECT_FALSE(keep->isLoaded());
    EXPECT_EQ(keep->ParentForm, nullptr);
    EXPECT_EQ(procedure().argumentDialog(), nullptr);
}

// Two arguments of one name are a duplicate declaration, which VBA refuses
// whatever the user would answer: refused outright, the dialog open.
TEST_F(ArgumentDialog, NameCheckedAgainstTheOtherArguments) {
    frmArgument& f = openArgumentBuilder();
    typeArgument(f, u(), {.name = "Count", .type = "Long"});
    u().click(f.cmdOKAndNew);
    user.expectMsgBox("Name count is already declared in this procedure.", vb::vbOK);
    typeArgument(f, u(), {.name = "count", .type = "Long"});
    u().click(f.cmdOK);
    EXPECT_TRUE(f.isShown());
    EXPECT_EQ(f.txtName.Text(), "count");
    EXPECT_EQ(procedure().Procedure->Arguments()->Count(), 1);
    EXPECT_EQ(procedure().lstArguments.ListCount(), 1);
    EXPECT_EQ(user.pending(), 0u);
}

// A Function's name is the local of its return value: an argument of that
// name is a second declaration in its scope, refused outright with the
// procedure builder's name and kind as they stand; a Sub's argument may
// have it.
TEST_F(ArgumentDialog, AnArgumentNamedAsItsFunctionIsRefused) {
    frmArgument& f = openArgumentBuilder();
    u().setText(procedure().txtName, "QvF");
    u().choose(procedure().cboProcType, "Function");
    user.expectMsgBox("Name qvf is already declared in procedure QvF.", vb::vbOK);
    typeArgument(f, u(), {.name = "qvf", .type = "Long"});
    u().click(f.cmdOK);
    EXPECT_TRUE(f.isShown());
    EXPECT_EQ(procedure().Procedure->Arguments()->Count(), 0);
    EXPECT_EQ(user.pending(), 0u);
    u().choose(procedure().cboProcType, "Sub");
    typeArgument(f, u(), {.name = "QvF", .type = "Long"});
    u().click(f.cmdOKAndNew);
    EXPECT_EQ(procedure().Procedure->Arguments()->Count(), 1);
    EXPECT_EQ(reported(), "");
}

TEST_F(ArgumentDialog, NamePrefixesFollowTypeAndPassingMode) {
    frmArgument& f = openArgumentBuilder();
    // Opened with the type String and ByRef: the prefixes alone are proposed.
    EXPECT_EQ(f.txtName.Text(), "rstr");
    u().click(f.optByVal(0));
    EXPECT_EQ(f.txtName.Text(), "vstr");
    u().choose(f.cboDataType, "Long");
    EXPECT_EQ(f.txtName.Text(), "vlng");
    // Once the user types, a change of type leaves the name alone.
    u().setText(f.txtName, "rlngTotal");
    EXPECT_FALSE(f.chkByVal());  // the ByRef prefix read back
    u().choose(f.cboDataType, "Date");
    EXPECT_EQ(f.txtName.Text(), "rlngTotal");
}

}  // namespace
