// The dialog sweep: every builder and the quick name dialog over one table of
// careless inputs (each kind of name the module already declares, the names
// the add-in makes of its own, reserved words, quotes, a name too long,
// types that are none, values of the wrong type, the Public members an
// object module cannot have, event handlers, free text a module's code page
// cannot hold). The user agrees to whatever is
// asked. Each run ends one of two ways: the dialog refused, said why and
// stayed open with the input kept (nothing written), or what it wrote leaves
// every module passing the compile check. A run that fails today for a fault
// being mended is listed in tests/support/KnownCompileFaults.cpp under
// "DialogSweep <dialog> | <input> | <module>" with its compile rule; under
// "DialogSweep <dialog> | <input>" the rule "refusal" stands for a refusal
// without a message or without the input, "reported" for a run that put an
// error into the add-in's log.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBProject.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/builders/classes/frmClass.h"
#include "src/builders/classes/frmCodeLineTLI.h"
#include "src/builders/declarations/frmConst.h"
#include "src/builders/declarations/frmProperty.h"
#include "src/builders/declarations/frmVar.h"
#include "src/commands/frmEnumOrType.h"
#include "src/commands/frmInputBox.h"
#include "src/commands/frmItemAdd.h"
#include "src/commands/frmSettings.h"
#include "tests/builders/ProcedureBuilderFixture.h"
#include "tests/support/BlockCheck.h"
#include "tests/support/CompileCheck.h"
#include "tests/support/KnownCompileFaults.h"

using namespace quorvix;
using qvtest::ModuleKind;

namespace {

// A standard module that declares one name of every module-level kind, and
// the caret on the blank line of its declarations.
const char* const kSweepStd =
    "Option Explicit\r\n"
    "Private mlngTotal As Long\r\n"
    "Private Const mclngMax As Long = 9\r\n"
    "Private Declare PtrSafe Sub Sleep Lib \"kernel32\" (ByVal n As Long)\r\n"
    "Private Type tPoint\r\n"
    "    X As Long\r\n"
    "End Type\r\n"
    "Private Enum eColour\r\n"
    "    eRed = 1\r\n"
    "End Enum\r\n"
    "\r\n"
    "Public Sub Calc()\r\n"
    "    Dim lngRows As Long\r\n"
    "    lngRows = mclngMax\r\n"
    "End Sub\r\n"
    "\r\n"
    "Public Property Get Amount() As Long\r\n"
    "    Amount = mlngTotal\r\n"
    "End Property\r\n";
// A class with an event, an interface it implements and a type of its own.
const char* const kSweepClass =
    "Option Explicit\r\n"
    "Implements IShape\r\n"
    "Public Event Changed()\r\n"
    "Private Type tPoint\r\n"
    "    X As Long\r\n"
    "End Type\r\n"
    "\r\n"
    "Private Sub IShape_Draw()\r\n"
    "End Sub\r\n";
const char* const kSweepInterface = "Option Explicit\r\n\r\nPublic Sub Draw()\r\nEnd Sub\r\n";
const char* const kSweepForm = "Option Compare Database\r\nOption Explicit\r\n";
const long kDeclarationsLine = 11;  // of basMain; 7 of clsShape; 2 of Form_frmOrders

// What a careless input is for.
enum class Field {
    Name,          // a name: of a declaration, a procedure, an argument
    Type,          // a type typed by hand
    Value,         // a constant's value or an argument's default, for a Long
    PublicMember,  // a Public member of a class: text is "String * 10", "()", "tPoint" or "Const"
    Handler,       // a procedure of this name, with one argument
    Text,          // free text written into the code: a String's value or default, a description, a comment
};

struct Careless {
    const char* what;
    Field field;
    std::string text;
    const char* module = "basMain";
};

const std::vector<Careless>& carelessInputs() {
    static const std::vector<Careless> rows = {
        {"a module variable's name", Field::Name, "mlngTotal"},
        {"a module constant's name", Field::Name, "mclngMax"},
        {"a procedure's name", Field::Name, "Calc"},
        {"a property's name", Field::Name, "Amount"},
        {"a Declare's name", Field::Name, "Sleep"},
        {"a Type's name", Field::Name, "tPoint"},
        {"an Enum's name", Field::Name, "eColour"},
        {"an Enum member's name", Field::Name, "eRed"},
        {"an Event's name", Field::Name, "Changed", "clsShape"},
        {"the member variable of a property Total", Field::Name, "Total"},
        {"the builders' module constant", Field::Name, "cstrModule"},
        {"the builders' procedure constant", Field::Name, "cstrProcedure"},
        {"the error handler's label", Field::Name, "ErrorHandle"},
        {"the procedure's own name (an argument of Report)", Field::Name, "Report"},
        {"the reserved word Next", Field::Name, "Next"},
        {"the reserved word Dim", Field::Name, "Dim"},
        {"an apostrophe", Field::Name, "a'b"},
        {"a quote", Field::Name, "a\"b"},
        {"256 characters", Field::Name, std::string(256, 'n')},
        {"a type that is none", Field::Type, "Nonsense Type"},
        {"a String of no length", Field::Type, "String * 0"},
        {"a word for a Long", Field::Value, "abc"},
        {"two points for a Long", Field::Value, "1.5.5"},
        {"a Public fixed-length string", Field::PublicMember, "String * 10", "clsShape"},
        {"a Public array", Field::PublicMember, "()", "clsShape"},
        {"a Public user type", Field::PublicMember, "tPoint", "clsShape"},
        {"a Public constant", Field::PublicMember, "Const", "clsShape"},
        {"Class_Initialize", Field::Handler, "Class_Initialize", "clsShape"},
        {"an Implements member", Field::Handler, "IShape_Draw", "clsShape"},
        {"Form_Load", Field::Handler, "Form_Load", "Form_frmOrders"},
        // A module holds the Windows-1252 code page only.
        {"an emoji", Field::Text, "Smile \xF0\x9F\x98\x80"},
        {"CJK text", Field::Text, "\xE5\xA3\xB2\xE4\xB8\x8A"},
        {"accented text of the code page", Field::Text, "K\xC3\xA4se \xE2\x82\xAC"},
    };
    return rows;
}

// The kind of a module for the compile check.
ModuleKind kindOf(vbide::vbext_ComponentType type) {
    switch (type) {
        case vbide::vbext_ct_StdModule:
            return ModuleKind::Standard;
        case vbide::vbext_ct_ClassModule:
            return ModuleKind::Class;
        case vbide::vbext_ct_MSForm:
            return ModuleKind::UserForm;
        case vbide::vbext_ct_Document:
            return ModuleKind::Document;
        default:
            return ModuleKind::Unknown;
    }
}

// What became of one run.
struct Outcome {
    bool notOffered = false;     // the dialog has no choice for the input: cancelled
    bool refused = false;        // the dialog stayed open after OK
    bool inputKept = true;       // ... with the input where it was typed
    std::string refusedBecause;  // the last message shown before
};

class DialogSweep : public proctest::ProcedureBuilderTest {
protected:
    void SetUp() override {
        ProcedureBuilderTest::SetUp();
        open(qvtest::TestVbe()
                 .named("Orders")
                 .withStdModule("basMain", kSweepStd, false)
                 .withClassModule("IShape", kSweepInterface, false)
                 .withClassModule("clsShape", kSweepClass, false)
                 .withDocumentModule("Form_frmOrders", kSweepForm, false));
        user.agreeToAnythingUnexpected();
    }
    void TearDown() override {
        for (ui::Form* f : ui::Forms().list())
            if (f->isLoaded() && f->Name() != "frmTimer") ui::Unload(*f);
        ProcedureBuilderTest::TearDown();
    }

    // Every module as the fixture holds it, the caret on the blank line of
    // the declarations of the module the input is for.
    void reset(const std::string& module) {
        const std::map<std::string, const char*> texts = {{"basMain", kSweepStd},
                                                          {"clsShape", kSweepClass},
                                                          {"IShape", kSweepInterface},
                                                          {"Form_frmOrders", kSweepForm}};
        // A module a run added (the Class Builder's) goes.
        auto components = t->project()->VBComponents();
        for (long i = components->Count(); i >= 1; --i)
            if (!texts.count(components->Item(i)->Name())) components->Remove(components->Item(i));
        for (const auto& [name, text] : texts) {
            if (t->code(name) == text) continue;
            auto m = t->module(name);
            if (m->CountOfLines() > 0) m->DeleteLines(1, m->CountOfLines());
            m->InsertLines(1, text);
        }
        const long line = module == "basMain" ? kDeclarationsLine : module == "clsShape" ? 7 : 2;
        t->pane(module)->Show();
        t->vbe()->ActiveCodePane(t->pane(module));
        t->pane(module)->SetSelection(line, 1, line, 1);
    }
    // Every module of the project, by name.
    std::map<std::string, std::string> modules() {
        std::map<std::string, std::string> out;
        for (const auto& component : *t->project()->VBComponents()) out[component->Name()] = t->code(component->Name());
        return out;
    }

    // OK clicked on a dialog: a refusal keeps it open with the input in its
    // box, and the run then cancels it as the user would.
    template <class Box>
    void confirm(ui::Form& f, ui::UserActions& u, ui::CommandButton& ok, ui::CommandButton& cancel, Box& box,
                 const std::string& typed) {
        const std::size_t shown = user.msgBoxes().size();
        u.click(ok);
        if (!f.isShown()) return;
        outcome.refused = true;
        outcome.inputKept = box.Text() == typed;
        outcome.refusedBecause = user.msgBoxes().size() > shown ? user.msgBoxes().back().prompt : "";
        u.click(cancel);
    }

    // Whether a combo box lists the entry; when it does not, the dialog is
    // cancelled: it offers no way to that input.
    bool offers(ui::UserActions& u, ui::ComboBox& box, const std::string& entry, ui::CommandButton& cancel) {
        for (int i = 0; i < box.ListCount(); ++i)
            if (box.List(i) == entry) return true;
        outcome.notOffered = true;
        u.click(cancel);
        return false;
    }

    // One dialog over every input it takes: open runs the dialog for one
    // input (false: the dialog has no box for it).
    void sweep(const std::string& dialog, const std::function<bool(const Careless&)>& open) {
        // Each dialog writes for some inputs and refuses others: a sweep that
        // never reached its dialog's OK would pass on nothing.
        int written = 0, refused = 0;
        for (const Careless& c : carelessInputs()) {
            const std::string where = "DialogSweep " + dialog + " | " + c.what;
            SCOPED_TRACE(where);
            reset(c.module);
            clearReports();
            outcome = Outcome();
            const auto before = modules();
            if (!open(c)) continue;
            EXPECT_EQ(user.pending(), 0u);
            if (qvtest::knownCompileFault(where, "reported")) continue;
            EXPECT_EQ(reported(), "");
            if (outcome.notOffered) {
                EXPECT_EQ(modules(), before);
                continue;
            }
            if (outcome.refused) {
                ++refused;
                // Refused: said why, the input kept, nothing written.
                if (qvtest::knownCompileFault(where, "refusal")) continue;
                EXPECT_NE(outcome.refusedBecause, "") << "refused without a word";
                EXPECT_TRUE(outcome.inputKept) << "the input was not kept";
                EXPECT_EQ(modules(), before);
                continue;
            }
            // Written: every module it changed compiles.
            if (modules() != before) ++written;
            for (const auto& [name, text] : modules())
                if (!before.count(name) || text != before.at(name))
                    qvtest::expectBlocksClosed(text, where + " | " + name,
                                               kindOf(t->project()->VBComponents()->Item(name)->Type()));
        }
        EXPECT_GT(written, 0) << dialog;
        EXPECT_GT(refused, 0) << dialog;
    }

    Outcome outcome;

    // The quick name dialog of a menu command ("mnuhDimLong" ...): a name, and a
    // constant's value.
    bool quickName(const char* source, bool constant, const Careless& c) {
        if (c.field != Field::Name && !(constant && c.field == Field::Value) &&
            !(constant && c.field == Field::PublicMember && c.text == "Const"))
            return false;
        const std::string name = c.field == Field::Name ? c.text : "clngLimit";
        const std::string value = c.field == Field::Value ? c.text : "1";
        user.onForm<frmInputBox>("frmInputBox", [&](frmInputBox& f, ui::UserActions& u) {
            u.setText(f.txtName, name);
            if (constant) u.setText(f.txtValue, value);
            if (c.field == Field::Value)
                confirm(f, u, f.cmdOK, f.cmdCancel, f.txtValue, value);
            else
                confirm(f, u, f.cmdOK, f.cmdCancel, f.txtName, name);
        });
        click(source);
        return true;
    }
};

TEST_F(DialogSweep, QuickVariable) {
    sweep("quick Dim", [this](const Careless& c) { return quickName("mnuhDimLong", false, c); });
}

TEST_F(DialogSweep, QuickConstant) {
    sweep("quick Const", [this](const Careless& c) { return quickName("mnuhConstLong", true, c); });
}

// A String constant of the quick name dialog: its value is free text.
TEST_F(DialogSweep, QuickStringConstant) {
    sweep("quick String Const", [this](const Careless& c) {
        if (c.field != Field::Text && c.field != Field::Name) return false;
        const std::string name = c.field == Field::Name ? c.text : "cstrGreeting";
        const std::string value = c.field == Field::Text ? c.text : "Hello";
        user.onForm<frmInputBox>("frmInputBox", [&](frmInputBox& f, ui::UserActions& u) {
            u.setText(f.txtName, name);
            u.setText(f.txtValue, value);
            if (c.field == Field::Text)
                confirm(f, u, f.cmdOK, f.cmdCancel, f.txtValue, value);
            else
                confirm(f, u, f.cmdOK, f.cmdCancel, f.txtName, name);
        });
        click("mnuhConstString");
        return true;
    });
}

TEST_F(DialogSweep, QuickProperty) {
    sweep("quick Property", [this](const Careless& c) { return quickName("mnuhPropLong", false, c); });
}

// The Variable Builder: a module variable of the input's module (Private, or
// Public for an object module's Public member).
TEST_F(DialogSweep, VariableBuilder) {
    sweep("Variable Builder", [this](const Careless& c) {
        if (c.field != Field::Name && c.field != Field::Type && c.field != Field::PublicMember &&
            c.field != Field::Text)
            return false;
        user.onForm<frmVar>("frmVar", [&](frmVar& f, ui::UserActions& u) {
            u.choose(f.cboModule, c.module);
            if (c.field == Field::Text) {
                u.choose(f.cboAccessibility, "Private");
                u.choose(f.cboDataType, "Long");
                u.setText(f.txtName, "mlngCount");
                u.setText(f.txtDescription, c.text);
                confirm(f, u, f.cmdOK, f.cmdCancel, f.txtDescription, c.text);
                return;
            }
            const bool isPublic = c.field == Field::PublicMember;
            u.choose(f.cboAccessibility, isPublic ? "Public" : "Private");
            if (c.field == Field::Type) {
                u.setText(f.txtName, "mvntValue");
                u.setText(f.cboDataType, c.text);
                confirm(f, u, f.cmdOK, f.cmdCancel, f.cboDataType, c.text);
                return;
            }
            if (isPublic && c.text == "Const") {
                u.click(f.cmdCancel);  // a variable builder makes no constant
                return;
            }
            if (isPublic && c.text == "String * 10") {
                u.choose(f.cboDataType, "String");
                u.setText(f.txtLength, "10");
            } else if (isPublic && c.text == "()") {
                u.choose(f.cboDataType, "Long");
                u.tick(f.chkArray, 1);
            } else if (isPublic) {
                u.setText(f.cboDataType, c.text);
            } else {
                u.choose(f.cboDataType, "Long");
            }
            const std::string name = isPublic ? "Shape" : c.text;
            u.setText(f.txtName, name);
            confirm(f, u, f.cmdOK, f.cmdCancel, f.txtName, name);
        });
        click("mnuhAddVariable");
        return true;
    });
}

// The Constant Builder: a module constant of the input's module.
TEST_F(DialogSweep, ConstantBuilder) {
    sweep("Constant Builder", [this](const Careless& c) {
        if (c.field == Field::Handler || (c.field == Field::PublicMember && c.text != "Const")) return false;
        user.onForm<frmConst>("frmConst", [&](frmConst& f, ui::UserActions& u) {
            u.choose(f.cboModule, c.module);
            const std::string access = c.field == Field::PublicMember ? "Public" : "Private";
            if (!offers(u, f.cboAccessibility, access, f.cmdCancel)) return;
            u.choose(f.cboAccessibility, access);
            if (c.field == Field::Type)
                u.setText(f.cboDataType, c.text);
            else if (c.field == Field::Text)
                u.choose(f.cboDataType, "String");
            else
                u.choose(f.cboDataType, "Long");
            const std::string name = c.field == Field::Name   ? c.text
                                     : c.field == Field::Text ? "cstrGreeting"
                                                              : "clngLimit";
            const std::string value = c.field == Field::Value || c.field == Field::Text ? c.text : "1";
            u.setText(f.txtName, name);
            u.setText(f.txtValue, value);
            if (c.field == Field::Type)
                confirm(f, u, f.cmdOK, f.cmdCancel, f.cboDataType, c.text);
            else if (c.field == Field::Value || c.field == Field::Text)
                confirm(f, u, f.cmdOK, f.cmdCancel, f.txtValue, value);
            else
                confirm(f, u, f.cmdOK, f.cmdCancel, f.txtName, name);
        });
        click("mnuhAddConstant");
        return true;
    });
}

// The Property Builder: a Long property (Get and Let) of the input's module.
TEST_F(DialogSweep, PropertyBuilder) {
    sweep("Property Builder", [this](const Careless& c) {
        if (c.field != Field::Name && c.field != Field::Type && c.field != Field::Text) return false;
        user.onForm<frmProperty>("frmProperty", [&](frmProperty& f, ui::UserActions& u) {
            u.choose(f.cboModule, c.module);
            if (c.field == Field::Text) {
                u.choose(f.cboDataType, "Long");
                u.setText(f.txtName, "Size");
                u.setText(f.txtDescription, c.text);
                confirm(f, u, f.cmdOK, f.cmdCancel, f.txtDescription, c.text);
                return;
            }
            if (c.field == Field::Type) {
                u.setText(f.txtName, "Size");
                u.setText(f.cboDataType, c.text);
                confirm(f, u, f.cmdOK, f.cmdCancel, f.cboDataType, c.text);
                return;
            }
            u.choose(f.cboDataType, "Long");
            u.setText(f.txtName, c.text);
            confirm(f, u, f.cmdOK, f.cmdCancel, f.txtName, c.text);
        });
        click("mnuhAddProperty");
        return true;
    });
}

// The Procedure Builder with its defaults (header, constants, error handler
// as the settings have them): a Function of the input's name, or of the
// input's return type, or an event handler with one argument.
TEST_F(DialogSweep, ProcedureBuilder) {
    sweep("Procedure Builder", [this](const Careless& c) {
        if (c.field != Field::Name && c.field != Field::Type && c.field != Field::Handler && c.field != Field::Text)
            return false;
        const bool handler = c.field == Field::Handler;
        onProcedure([&](frmProcedure& f, ui::UserActions& u) {
            u.choose(f.cboModule, c.module);
            u.choose(f.cboProcType, handler ? "Sub" : "Function");
            if (c.field == Field::Text) {
                u.choose(f.cboReturnValueType, "Long");
                u.setText(f.txtName, "Report");
                u.setText(f.txtDescription, c.text);
                confirm(f, u, f.cmdOK, f.cmdCancel, f.txtDescription, c.text);
                return;
            }
            if (c.field == Field::Type) {
                u.setText(f.txtName, "Report");
                u.setText(f.cboReturnValueType, c.text);
                confirm(f, u, f.cmdOK, f.cmdCancel, f.cboReturnValueType, c.text);
                return;
            }
            if (!handler) u.choose(f.cboReturnValueType, "Long");
            u.setText(f.txtName, c.text);
            if (handler) u.click(f.cmdNewArg);
            confirm(f, u, f.cmdOK, f.cmdCancel, f.txtName, c.text);
        });
        if (handler)
            onArgument([](frmArgument& f, ui::UserActions& u) {
                proctest::typeArgument(f, u, {.name = "lngId", .type = "Long"});
                u.click(f.cmdOK);
            });
        addProcedure();
        return true;
    });
}

// The Argument Builder of a Function Report of basMain: an argument of the
// input's name, type, or default value (an Optional Long).
TEST_F(DialogSweep, ArgumentBuilder) {
    sweep("Argument Builder", [this](const Careless& c) {
        if (c.field != Field::Name && c.field != Field::Type && c.field != Field::Value && c.field != Field::Text)
            return false;
        if (std::string(c.module) != "basMain") return false;
        onProcedure([&](frmProcedure& f, ui::UserActions& u) {
            u.choose(f.cboModule, "basMain");
            u.choose(f.cboProcType, "Function");
            u.choose(f.cboReturnValueType, "Long");
            u.setText(f.txtName, "Report");
            u.click(f.cmdNewArg);
            // The argument refused, the procedure is not written either.
            const std::size_t shown = user.msgBoxes().size();
            u.click(outcome.refused ? f.cmdCancel : f.cmdOK);
            // The procedure refused with its argument (one its error
            // handler's call would reach): said, and the dialog kept.
            if (f.isShown()) {
                outcome.refused = true;
                outcome.refusedBecause = user.msgBoxes().size() > shown ? user.msgBoxes().back().prompt : "";
                u.click(f.cmdCancel);
            }
        });
        onArgument([&](frmArgument& f, ui::UserActions& u) {
            if (c.field == Field::Name) {
                proctest::typeArgument(f, u, {.name = c.text, .type = "Long"});
                confirm(f, u, f.cmdOK, f.cmdCancel, f.txtName, c.text);
            } else if (c.field == Field::Type) {
                u.setText(f.txtName, "vntItem");
                u.setText(f.cboDataType, c.text);
                confirm(f, u, f.cmdOK, f.cmdCancel, f.cboDataType, c.text);
            } else if (c.field == Field::Text) {
                proctest::typeArgument(f, u, {.name = "strTitle", .type = "String", .optional = true});
                u.setText(f.cboDefaultValue, c.text);
                confirm(f, u, f.cmdOK, f.cmdCancel, f.cboDefaultValue, c.text);
            } else {
                proctest::typeArgument(f, u, {.name = "lngRows", .type = "Long", .optional = true});
                u.setText(f.cboDefaultValue, c.text);
                confirm(f, u, f.cmdOK, f.cmdCancel, f.cboDefaultValue, c.text);
            }
        });
        addProcedure();
        return true;
    });
}

// The Enum Builder: a new Enum of the input's name, or with the input as its
// member, in the input's module.
TEST_F(DialogSweep, EnumBuilderName) {
    sweep("Enum Builder name", [this](const Careless& c) {
        if (c.field != Field::Name) return false;
        user.onForm<frmEnumOrType>("frmEnumOrType", [&](frmEnumOrType& f, ui::UserActions& u) {
            if (!offers(u, f.cboModule, c.module, f.cmdCancel)) return;
            u.choose(f.cboModule, c.module);
            u.setText(f.txtName, c.text);
            u.setText(f.txtPrefix, "");
            u.setText(f.txtItems, "esOne");
            confirm(f, u, f.cmdOK, f.cmdCancel, f.txtName, c.text);
        });
        click("mnuhEnum");
        return true;
    });
}

TEST_F(DialogSweep, EnumBuilderMember) {
    sweep("Enum Builder member", [this](const Careless& c) {
        if (c.field != Field::Name && c.field != Field::Text) return false;
        user.onForm<frmEnumOrType>("frmEnumOrType", [&](frmEnumOrType& f, ui::UserActions& u) {
            if (!offers(u, f.cboModule, c.module, f.cmdCancel)) return;
            u.choose(f.cboModule, c.module);
            u.setText(f.txtName, "eSizes");
            u.setText(f.txtPrefix, "");
            const std::string items = c.field == Field::Text ? "esOne ' " + c.text : c.text;
            u.setText(f.txtItems, items);
            confirm(f, u, f.cmdOK, f.cmdCancel, f.txtItems, items);
        });
        click("mnuhEnum");
        return true;
    });
}

// The Type Builder: a new Type of the input's name, or with a member of the
// input's type, or Public in a class.
TEST_F(DialogSweep, TypeBuilder) {
    sweep("Type Builder", [this](const Careless& c) {
        const bool inClass = c.field == Field::PublicMember && c.text == "tPoint";
        if (c.field != Field::Name && c.field != Field::Type && !inClass) return false;
        user.onForm<frmEnumOrType>("frmEnumOrType", [&](frmEnumOrType& f, ui::UserActions& u) {
            if (!offers(u, f.cboModule, c.module, f.cmdCancel)) return;
            u.choose(f.cboModule, c.module);
            if (inClass && f.optAccessibility(1).Enabled()) u.click(f.optAccessibility(1));
            const std::string name = c.field == Field::Name ? c.text : "tLine";
            const std::string items = c.field == Field::Type ? "Item As " + c.text : "Item As Long";
            u.setText(f.txtName, name);
            u.setText(f.txtItems, items);
            if (c.field == Field::Type)
                confirm(f, u, f.cmdOK, f.cmdCancel, f.txtItems, items);
            else
                confirm(f, u, f.cmdOK, f.cmdCancel, f.txtName, name);
        });
        click("mnuhType");
        return true;
    });
}

// Add Constant to Enum: a member of the input's name, or with the input as
// its value, in basMain's eColour.
TEST_F(DialogSweep, AddConstantToEnum) {
    sweep("Add Constant to Enum", [this](const Careless& c) {
        if ((c.field != Field::Name && c.field != Field::Value) || std::string(c.module) != "basMain") return false;
        user.onForm<frmItemAdd>("frmItemAdd", [&](frmItemAdd& f, ui::UserActions& u) {
            u.choose(f.cboList, "eColour");
            const std::string item = c.field == Field::Name ? c.text : "eBlue = " + c.text;
            u.setText(f.txtName, item);
            confirm(f, u, f.cmdOK, f.cmdCancel, f.txtName, item);
        });
        click("mnuhEnumItem");
        return true;
    });
}

// Add Item to Type: a member of the input's name, or of the input's type, in
// basMain's tPoint.
TEST_F(DialogSweep, AddItemToType) {
    sweep("Add Item to Type", [this](const Careless& c) {
        if ((c.field != Field::Name && c.field != Field::Type) || std::string(c.module) != "basMain") return false;
        user.onForm<frmItemAdd>("frmItemAdd", [&](frmItemAdd& f, ui::UserActions& u) {
            u.choose(f.cboList, "tPoint");
            const std::string item = c.field == Field::Name ? c.text + " As Long" : "Y As " + c.text;
            u.setText(f.txtName, item);
            confirm(f, u, f.cmdOK, f.cmdCancel, f.txtName, item);
        });
        click("mnuhTypeItem");
        return true;
    });
}

// The Class Builder: a class of the input's name, or a class clsOrder with a
// property (from the property builder in class mode) of the input's name or
// type. A refusal of the property builder cancels the class too.
TEST_F(DialogSweep, ClassBuilderName) {
    sweep("Class Builder name", [this](const Careless& c) {
        if ((c.field != Field::Name && c.field != Field::Text) || std::string(c.module) != "basMain") return false;
        user.onForm<frmClass>("frmClass", [&](frmClass& f, ui::UserActions& u) {
            if (c.field == Field::Text) {
                u.setText(f.txtClassName, "clsGreeting");
                u.setText(f.txtDescription, c.text);
                confirm(f, u, f.cmdCreate, f.cmdCancel, f.txtDescription, c.text);
                return;
            }
            u.setText(f.txtClassName, c.text);
            confirm(f, u, f.cmdCreate, f.cmdCancel, f.txtClassName, c.text);
        });
        click("mnuhAddClass");
        return true;
    });
}

TEST_F(DialogSweep, ClassBuilderProperty) {
    sweep("Class Builder property", [this](const Careless& c) {
        if ((c.field != Field::Name && c.field != Field::Type) || std::string(c.module) != "basMain") return false;
        user.onForm<frmClass>("frmClass", [&](frmClass& f, ui::UserActions& u) {
            u.setText(f.txtClassName, "clsOrder");
            u.pickTab(f.TabMain, "&Properties");
            u.click(f.cmdNewProp);
            if (outcome.refused) {
                u.click(f.cmdCancel);
                return;
            }
            u.click(f.cmdCreate);
            if (f.isShown()) {
                outcome.refused = true;
                outcome.refusedBecause = user.msgBoxes().empty() ? "" : user.msgBoxes().back().prompt;
                u.click(f.cmdCancel);
            }
        });
        user.onForm<frmProperty>("frmProperty", [&](frmProperty& f, ui::UserActions& u) {
            if (c.field == Field::Type) {
                u.setText(f.txtName, "Size");
                u.setText(f.cboDataType, c.text);
                confirm(f, u, f.cmdOK, f.cmdCancel, f.cboDataType, c.text);
                return;
            }
            u.choose(f.cboDataType, "Long");
            u.setText(f.txtName, c.text);
            confirm(f, u, f.cmdOK, f.cmdCancel, f.txtName, c.text);
        });
        click("mnuhAddClass");
        return true;
    });
}

// The Line of Code Builder: Left of a String literal typed into the
// statement, written below the caret in Calc.
TEST_F(DialogSweep, LineOfCodeBuilder) {
    sweep("Line of Code Builder", [this](const Careless& c) {
        if (c.field != Field::Text || std::string(c.module) != "basMain") return false;
        t->pane("basMain")->SetSelection(14, 23, 14, 23);  // behind "lngRows = mclngMax"
        user.onForm<frmCodeLineTLI>("frmCodeLineTLI", [&](frmCodeLineTLI& f, ui::UserActions& u) {
            u.choose(f.lstGroups, "Strings");
            u.choose(f.lstProcs, "Left");
            // Put into the box whole, as pasted: typed key by key, the box
            // would take each letter into the slot at the caret.
            const std::string statement = "Debug.Print Left(\"" + c.text + "\", 2)";
            u.focus(f.txtProcLine);
            f.txtProcLine.Text(statement);
            confirm(f, u, f.cmdOK, f.cmdCancel, f.txtProcLine, statement);
        });
        click("mnuhCodeLines");
        return true;
    });
}

// The Settings dialog's free-text boxes: the personal data the headers are
// written with and the Case Else line. Nothing goes into a module; a text
// the code page holds is stored as typed, any other refused and kept.
TEST_F(DialogSweep, SettingsDialog) {
    int stored = 0, refused = 0;
    for (const Careless& c : carelessInputs()) {
        if (c.field != Field::Text) continue;
        for (const auto& entry : std::vector<std::pair<const char*, int>>{{"txtDeveloper", 0},
                                                                          {"txtInitials", 0},
                                                                          {"txtOrganization", 0},
                                                                          {"txtCopyright", 0},
                                                                          {"txtCodeCaseElse", 10}}) {
            // (Named apart: a lambda takes no structured binding in C++20.)
            const char* const box = entry.first;
            const int tab = entry.second;
            const std::string where = std::string("DialogSweep Settings | ") + c.what + " | " + box;
            SCOPED_TRACE(where);
            // The dialog opens on the settings as stored: open it once so
            // that what the session holds is what the files hold.
            user.onForm<frmSettings>("frmSettings", [&](frmSettings& f, ui::UserActions& u) { u.click(f.cmdCancel); });
            click("mnuhSetting");
            clearReports();
            const auto before = modules();
            std::vector<std::string> kept;
            for (const auto& setting : g().gSettings) kept.push_back(vb::CStr(setting));
            bool wasRefused = false;
            std::string because;
            user.onForm<frmSettings>("frmSettings", [&](frmSettings& f, ui::UserActions& u) {
                u.pickTab(f.tabOptions, tab);
                auto& text = dynamic_cast<ui::TextBox&>(u.control(f, box));
                u.setText(text, c.text);
                const std::size_t shown = user.msgBoxes().size();
                u.click(f.cmdOK);
                if (!f.isShown()) return;
                wasRefused = true;
                EXPECT_EQ(text.Text(), c.text);
                because = user.msgBoxes().size() > shown ? user.msgBoxes().back().prompt : "";
                u.click(f.cmdCancel);
            });
            click("mnuhSetting");
            EXPECT_EQ(user.pending(), 0u);
            EXPECT_EQ(reported(), "");
            EXPECT_EQ(modules(), before);
            if (wasRefused) {
                ++refused;
                EXPECT_NE(because, "") << "refused without a word";
                for (std::size_t n = 0; n < kept.size(); ++n) EXPECT_EQ(vb::CStr(g().gSettings[n]), kept[n]);
            } else {
                ++stored;
                for (int i = 0; i < modIniVarsQuorvan::kSettingCount; ++i) {
                    const int n = modIniVarsQuorvan::settingNumbers()[i];
                    if (modIniVarsQuorvan::ControlNameGet(n) == box) {
                        EXPECT_EQ(vb::CStr(g().gSettings[static_cast<std::size_t>(n)]), c.text);
                    }
                }
            }
        }
    }
    EXPECT_GT(stored, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
