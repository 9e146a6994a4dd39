// What the declaration builders refuse to write because VBA would refuse it,
// driven from the menu as the user does: a type typed by hand in each builder
// that takes one, array bounds and a String's length in the variable builder,
// a property without its procedures or with a member variable too long for a
// name, and lines longer than VBA takes (a procedure of seventy arguments is
// laid over continuation lines instead). A refusal says why, writes nothing
// and leaves the dialog open with the user's input.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/vb/Strings.h"
#include "src/builders/declarations/frmProperty.h"
#include "src/builders/declarations/frmVar.h"
#include "src/model/modelText.h"
#include "tests/builders/ProcedureBuilderFixture.h"
#include "tests/support/BlockCheck.h"
#include "tests/support/CompileCheck.h"
#include "tests/support/Golden.h"

using namespace quorvix;
using proctest::typeArgument;

namespace {

const char* const kChecksModule =
    "Option Explicit\r\n"
    "\r\n"
    "Public Sub OrdersPrint()\r\n"
    "    Debug.Print|\r\n"
    "End Sub\r\n";

class InputChecks : public proctest::ProcedureBuilderTest {
protected:
    void openOrders() {
        open(
            qvtest::TestVbe().withStdModule("basOrders", kChecksModule).withClassModule("clsShape", "Option Explicit"));
    }
    void onVar(std::function<void(frmVar&, ui::UserActions&)> script) {
        user.onForm<frmVar>("frmVar", std::move(script));
    }
    void onProperty(std::function<void(frmProperty&, ui::UserActions&)> script) {
        user.onForm<frmProperty>("frmProperty", std::move(script));
    }
    // The dialog still open after a refusal, its focus on the box at fault.
    static void expectKept(ui::Form& f, ui::Control& box) {
        EXPECT_TRUE(f.isShown());
        EXPECT_EQ(f.ActiveControl(), &box);
    }
    // A procedure of seventy arguments: its declaration, one line of 1,300
    // characters before, goes over continuation lines, as many arguments a line
    // as fit, also when each argument was asked for on a line of its own (which
    // would take more continuations than VBA allows a statement).
    void seventyArguments(bool separateLines) {
        openOrders();
        onProcedure([&](frmProcedure& f, ui::UserActions& u) {
            u.setText(f.txtName, "Seventy");
            u.choose(f.cboReturnValueType, "Long");
            u.choose(f.cboAddErrorHandler, "");
            u.tick(f.chkAddHeader, 0);
            u.tick(f.chkAddProcedureConstant, 0);
            u.tick(f.chkAddModuleConstant, 0);
            u.click(f.cmdNewArg);
            u.tick(f.chkArgumentsOnSeparateLine, separateLines ? 1 : 0);
            u.click(f.cmdOK);
        });
        onArgument([&](frmArgument& f, ui::UserActions& u) {
            for (int i = 1; i <= 70; ++i) {
                typeArgument(f, u, {.name = "Amount" + std::to_string(100 + i).substr(1), .type = "Long"});
                u.click(f.cmdOKAndNew);
            }
            u.click(f.cmdCancel);
        });
        addProcedure();
        EXPECT_EQ(user.pending(), 0u);
        EXPECT_EQ(reported(), "");
        const std::string code = t->code("basOrders");
        EXPECT_EQ(modelText::lineOverLimits(code), std::string::npos);
        EXPECT_EQ(qvtest::describe(qvtest::compileCheck(code)), "");
        qvtest::expectGolden(code, separateLines ? "tests/golden/builders/proc_seventy_arguments_lines.expected.bas"
                                                 : "tests/golden/builders/proc_seventy_arguments.expected.bas");
    }
    std::string modules() { return t->code("basOrders") + "\r\n----\r\n" + t->code("clsShape"); }
};

// A type typed by hand into each builder that takes one: a type name (one
// name, or names joined by dots) is written, in the list's spelling when the
// list has it; anything else is refused with the text left in the box.
TEST_F(InputChecks, ATypedTypeIsATypeNameInEveryBuilder) {
    openOrders();
    const struct {
        const char* typed;
        const char* written;  // nullptr: refused
    } cases[] = {
        {"Not A Type", nullptr},
        {"String * 10", nullptr},
        {"Dim", nullptr},
        {"Excel.", nullptr},
        {"Long()", nullptr},
        {"clsShape", "clsShape"},
        {"Excel.Range", "Excel.Range"},
        {"long", "Long"},
    };
    // Each builder: what the user does, where the type lands, and the menu.
    struct Builder {
        const char* what;
        std::function<void(const std::string& name, const std::string& typed, bool refused)> run;
        std::function<std::string(const std::string& name, const std::string& type)> written;
    };
    const Builder builders[] = {
        {"variable",
         [&](const std::string& name, const std::string& typed, bool refused) {
             onVar([=](frmVar& f, ui::UserActions& u) {
                 u.setText(f.txtName, name);
                 u.setText(f.cboDataType, typed);
                 u.click(f.cmdOK);
                 if (!refused) return;
                 expectKept(f, f.cboDataType);
                 EXPECT_EQ(f.cboDataType.Text(), typed);
                 u.click(f.cmdCancel);
             });
             if (refused) user.expectMsgBox("\"" + typed + "\" is not a type name.");
             click("mnuhAddVariable");
         },
         [](const std::string& name, const std::string& type) { return "    Dim " + name + " As " + type + "\r\n"; }},
        {"property",
         [&](const std::string& name, const std::string& typed, bool refused) {
             onProperty([=](frmProperty& f, ui::UserActions& u) {
                 u.choose(f.cboModule, "clsShape");
                 u.setText(f.txtName, name);
                 u.setText(f.cboDataType, typed);
                 u.click(f.cmdOK);
                 if (!refused) return;
                 expectKept(f, f.cboDataType);
                 EXPECT_EQ(f.cboDataType.Text(), typed);
                 u.click(f.cmdCancel);
             });
             if (refused) user.expectMsgBox("\"" + typed + "\" is not a type name.");
             click("mnuhAddProperty");
         },
         [](const std::string& name, const std::string& type) {
             return "Property Get " + name + "() As " + type + "\r\n";
         }},
        {"argument",
         [&](const std::string& name, const std::string& typed, bool refused) {
             onProcedure([=](frmProcedure& f, ui::UserActions& u) {
                 u.setText(f.txtName, "Use" + name);
                 u.click(f.cmdNewArg);
                 u.click(refused ? f.cmdCancel : f.cmdOK);
             });
             onArgument([=](frmArgument& f, ui::UserActions& u) {
                 u.setText(f.txtName, name);
                 u.setText(f.cboDataType, typed);
                 u.click(f.cmdOK);
                 if (!refused) return;
                 expectKept(f, f.cboDataType);
                 EXPECT_EQ(f.cboDataType.Text(), typed);
                 u.click(f.cmdCancel);
             });
             if (refused) user.expectMsgBox("\"" + typed + "\" is not a type name.");
             addProcedure();
         },
         [](const std::string& name, const std::string& type) { return "(" + name + " As " + type + ")"; }},
        {"return type",
         [&](const std::string& name, const std::string& typed, bool refused) {
             onProcedure([=](frmProcedure& f, ui::UserActions& u) {
                 u.setText(f.txtName, name);
                 u.setText(f.cboReturnValueType, typed);
                 u.click(f.cmdOK);
                 if (!refused) return;
                 expectKept(f, f.cboReturnValueType);
                 EXPECT_EQ(f.cboReturnValueType.Text(), typed);
                 u.click(f.cmdCancel);
             });
             if (refused) user.expectMsgBox("\"" + typed + "\" is not a type name.");
             addProcedure();
         },
         [](const std::string& name, const std::string& type) {
             return "Function " + name + "() As " + type + "\r\n";
         }},
    };
    int n = 0;
    for (const auto& b : builders) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(b.what) + ": " + c.typed);
            const std::string name = "Typed" + std::to_string(++n);
            const std::string before = modules();
            b.run(name, c.typed, c.written == nullptr);
            EXPECT_EQ(user.pending(), 0u);
            if (!c.written) {
                EXPECT_EQ(modules(), before);
            } else {
                EXPECT_NE(modules().find(b.written(name, c.written)), std::string::npos) << modules();
            }
        }
    }
    // A property of a type typed in lower case is a value's: Get and Let.
    EXPECT_NE(t->code("clsShape").find("Property Let Typed16(rData As Long)"), std::string::npos)
        << t->code("clsShape");
    qvtest::expectBlocksClosed(t->code("basOrders"));
    qvtest::expectBlocksClosed(t->code("clsShape"));
    EXPECT_EQ(reported(), "");
}

// The variable builder's array dimensions are bounds VBA reads, and its
// String length a whole number from 1 to 65526, also when typed with keys
// that are no digits: what it refuses stays in its box.
TEST_F(InputChecks, ArrayBoundsAndAStringLengthAreWhatVbaReads) {
    openOrders();
    const struct {
        const char* dimensions;  // nullptr: no array
        const char* length;      // typed into the length box
        const char* declared;    // nullptr: refused
    } cases[] = {
        {"(((", "", nullptr},
        {"5 To 1", "", nullptr},
        {"Len(s)", "", nullptr},
        {"1 To 12, 0 To 3", "", "    Dim Box1(1 To 12, 0 To 3) As String\r\n"},
        {"", "", "    Dim Box2() As String\r\n"},
        {nullptr, "abc", nullptr},
        {nullptr, "-1", nullptr},
        {nullptr, "0", nullptr},
        {nullptr, "70000", nullptr},
        {nullptr, "20", "    Dim Box3 As String * 20\r\n"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dimensions ? c.dimensions : "-") + " / " + c.length);
        const std::string name = "Box" + std::to_string(n + 1);
        const std::string before = modules();
        onVar([&](frmVar& f, ui::UserActions& u) {
            u.setText(f.txtName, name);
            u.choose(f.cboDataType, "String");
            if (c.dimensions) {
                u.tick(f.chkArray, 1);
                u.setText(f.txtDimensions, c.dimensions);
            }
            u.type(f.txtLength, c.length);
            EXPECT_EQ(f.txtLength.Text(), c.length);
            u.click(f.cmdOK);
            if (c.declared) return;
            expectKept(f, c.dimensions ? static_cast<ui::Control&>(f.txtDimensions) : f.txtLength);
            EXPECT_EQ(f.txtLength.Text(), c.length);
            if (c.dimensions) {
                EXPECT_EQ(f.txtDimensions.Text(), c.dimensions);
            }
            u.click(f.cmdCancel);
        });
        if (!c.declared)
            user.expectMsgBox(c.dimensions ? "\"" + std::string(c.dimensions) + "\" are not array dimensions VBA takes."
                                           : "\"" + std::string(c.length) + "\" is not the length of a String.");
        click("mnuhAddVariable");
        EXPECT_EQ(user.pending(), 0u);
        if (c.declared) {
            ++n;
            EXPECT_NE(t->code("basOrders").find(c.declared), std::string::npos) << t->code("basOrders");
        } else {
            EXPECT_EQ(modules(), before);
        }
    }
    qvtest::expectBlocksClosed(t->code("basOrders"));
    EXPECT_EQ(reported(), "");
}

// A name in the bounds is a constant the declaration sees, as VBA wants a
// constant expression there: the module's constants and the members of its
// enumerations, a local's procedure constants, the project's public
// constants, the libraries' enumeration members and VBA's own. A name
// known to be none of them (a variable, another module's Private constant,
// another procedure's constant) is refused, saying which, with the dialog
// open; a name no declaration explains and no library the platform
// describes lists may be a library's constant, and is VBA's to know.
TEST_F(InputChecks, ArrayBoundsNameOnlyConstantsTheDeclarationSees) {
    open(qvtest::TestVbe()
             .hostedIn("Excel")
             .withStdModule("basOther",
                            "Option Explicit\r\nPublic Const gclngMax As Long = 20\r\n"
                            "Private Const kHidden As Long = 5\r\n",
                            false)
             .withStdModule(
                 "basOrders",
                 "Option Explicit\r\nPrivate Const kRows As Long = 10\r\nPrivate mlngRows As Long\r\n"
                 "Private Enum eSize\r\n    esSmall = 1\r\nEnd Enum\r\n\r\n"
                 "Public Sub OrdersPrint()\r\n    Const kLocal As Long = 3\r\n    Debug.Print|\r\nEnd Sub\r\n")
             .withClassModule("clsShape", "Option Explicit"));
    const struct {
        const char* dimensions;
        bool moduleLevel;
        const char* unknown;  // the name refused, nullptr: taken
    } cases[] = {
        {"mlngRows", false, "mlngRows"}, {"1 To mlngRows + 1", false, "mlngRows"},
        {"x", false, nullptr},           {"1 To n + 1", false, nullptr},
        {"kHidden", false, "kHidden"},   {"kLocal", true, "kLocal"},
        {"1 To kRows", false, nullptr},  {"kLocal, esSmall To 3", false, nullptr},
        {"gclngMax - 1", true, nullptr}, {"basOther.gclngMax", false, nullptr},
        {"vbYes", false, nullptr},       {"eSize.esSmall", true, nullptr},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dimensions);
        const std::string name = "Box" + std::to_string(n + 1);
        const std::string before = modules();
        onVar([&](frmVar& f, ui::UserActions& u) {
            u.setText(f.txtName, name);
            u.choose(f.cboDataType, "Long");
            if (c.moduleLevel) u.choose(f.cboAccessibility, "Dim - Module");
            u.tick(f.chkArray, 1);
            u.setText(f.txtDimensions, c.dimensions);
            u.click(f.cmdOK);
            if (!c.unknown) return;
            expectKept(f, f.txtDimensions);
            EXPECT_EQ(f.txtDimensions.Text(), c.dimensions);
            u.click(f.cmdCancel);
        });
        if (c.unknown)
            user.expectMsgBox("\"" + std::string(c.unknown) +
                              "\" in the array dimensions is no constant this "
                              "declaration sees.");
        click("mnuhAddVariable");
        EXPECT_EQ(user.pending(), 0u);
        if (c.unknown) {
            EXPECT_EQ(modules(), before);
        } else {
            ++n;
            EXPECT_NE(t->code("basOrders").find("Dim " + name + "(" + c.dimensions + ") As Long\r\n"),
                      std::string::npos)
                << t->code("basOrders");
        }
    }
    EXPECT_EQ(qvtest::describe(qvtest::compileCheck(t->code("basOrders"))), "");
    EXPECT_EQ(reported(), "");
}

// A property needs its Get or its Let/Set: without either it would be its
// member variable alone. OK says so and writes nothing, not even the module's
// name constant; ticking Get writes it.
TEST_F(InputChecks, APropertyWithoutItsProceduresIsRefused) {
    openOrders();
    const std::string before = t->code("clsShape");
    onProperty([&](frmProperty& f, ui::UserActions& u) {
        u.choose(f.cboModule, "clsShape");
        u.setText(f.txtName, "Width");
        u.choose(f.cboDataType, "Long");
        u.tick(f.chkGet, 0);
        u.tick(f.chkSet, 0);
        u.click(f.cmdOK);
        expectKept(f, f.chkGet);
        EXPECT_EQ(f.txtName.Text(), "Width");
        EXPECT_EQ(t->code("clsShape"), before);
        u.tick(f.chkGet, 1);
        u.click(f.cmdOK);
    });
    user.expectMsgBox("A property needs its procedures: please tick Get, Let/Set or both.");
    click("mnuhAddProperty");
    EXPECT_EQ(user.pending(), 0u);
    const std::string code = t->code("clsShape");
    EXPECT_NE(code.find("Property Get Width() As Long"), std::string::npos) << code;
    EXPECT_EQ(code.find("Property Let Width"), std::string::npos) << code;
    qvtest::expectBlocksClosed(code);
    EXPECT_EQ(reported(), "");
}

// Names longer than VBA's 255 characters: a name typed so is refused
// without a question, and so is a property's name that passes but makes its
// member variable, the prefixes in front, longer than that.
TEST_F(InputChecks, NamesLongerThanVbaTakesAreRefused) {
    openOrders();
    const std::string before = modules();
    const std::string tooLong = "Total" + std::string(251, 'x');  // 256
    onVar([&](frmVar& f, ui::UserActions& u) {
        u.setText(f.txtName, tooLong);
        u.click(f.cmdOK);
        expectKept(f, f.txtName);
        u.click(f.cmdCancel);
    });
    user.expectMsgBox("Name is invalid. VBA takes at most 255 characters in a name; this one has 256.");
    click("mnuhAddVariable");
    // 253 characters: "mlng" in front makes 257.
    const std::string property = "Size" + std::string(249, 'x');
    const std::string fits = "Size" + std::string(247, 'x');  // 251: mlng + 251 = 255
    onProperty([&](frmProperty& f, ui::UserActions& u) {
        u.choose(f.cboModule, "clsShape");
        u.setText(f.txtName, property);
        u.choose(f.cboDataType, "Long");
        u.click(f.cmdOK);
        expectKept(f, f.txtName);
        EXPECT_EQ(f.txtName.Text(), property);
        u.setText(f.txtName, fits);
        u.click(f.cmdOK);
    });
    user.expectMsgBox("The member variable mlng" + property + " made from the name is longer than the 255");
    click("mnuhAddProperty");
    EXPECT_EQ(user.pending(), 0u);
    EXPECT_EQ(t->code("basOrders"), before.substr(0, before.find("\r\n----\r\n")));
    const std::string code = t->code("clsShape");
    EXPECT_NE(code.find("Private mlng" + fits + " As Long\r\n"), std::string::npos) << code;
    EXPECT_EQ(code.find(property), std::string::npos);
    EXPECT_EQ(qvtest::describe(qvtest::compileCheck(code)), "");
    EXPECT_EQ(reported(), "");
}

TEST_F(InputChecks, ADeclarationLongerThanALineGoesOverContinuationLines) {
    seventyArguments(false);
}

TEST_F(InputChecks, ArgumentsOnLinesOfTheirOwnKeepWithinVbasContinuations) {
    seventyArguments(true);
}

// Lines the variable builder would make longer than VBA takes: a declaration
// with a description of 1,100 characters is refused, and an argument added
// to a declaration of nearly a full line goes on a continuation line.
TEST_F(InputChecks, TheVariableBuilderKeepsItsLinesWithinVbasLimits) {
    // A declaration of 1,012 characters.
    std::string arguments = "ByVal Title As String";
    char letter = 'a';
    for (const std::size_t length : {250, 250, 250, 150})
        arguments += ", ByVal N" + std::string(length - 1, letter++) + " As String";
    open(qvtest::TestVbe().withStdModule(
        "basOrders", "Option Explicit\r\n\r\nPublic Sub Report(" + arguments + ")\r\n    Debug.Print|\r\nEnd Sub\r\n"));
    const std::string before = t->code("basOrders");
    const std::string description(1100, 'd');
    onVar([&](frmVar& f, ui::UserActions& u) {
        u.setText(f.txtName, "strLine");
        u.setText(f.txtDescription, description);
        u.click(f.cmdOK);
        EXPECT_TRUE(f.isShown());
        EXPECT_EQ(f.txtDescription.Text(), description);
        u.setText(f.txtDescription, "");
        u.choose(f.cboAccessibility, "Interface");
        u.setText(f.txtName, "strMore");
        u.click(f.cmdOK);
    });
    user.expectMsgBox("VBA takes at most 1023 characters on a line; this line would hold");
    click("mnuhAddVariable");
    EXPECT_EQ(user.pending(), 0u);
    const std::string code = t->code("basOrders");
    EXPECT_NE(code.find("Public Sub Report(" + arguments + ", _\r\n                  strMore As String)\r\n"),
              std::string::npos)
        << code;
    EXPECT_EQ(modelText::lineOverLimits(code), std::string::npos);
    EXPECT_EQ(qvtest::describe(qvtest::compileCheck(code)), "");
    EXPECT_NE(before, code);
    EXPECT_EQ(reported(), "");
}

}  // namespace
