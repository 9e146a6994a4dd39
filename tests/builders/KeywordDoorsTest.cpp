// Every door through which a name typed by the user goes into the code, over
// every word of the keyword table and every reserved word of the language.
// The user agrees to whatever is asked. What must hold at each door: the
// keyword question ("Name coincides with VB keyword. Using it again ...",
// Yes/No/Cancel) is asked only for the table's 77 words; wherever its Yes is
// offered, Yes writes the name (no refusal after it); a word the door can
// never write is refused plainly, without the question. A Type's member may
// be any reserved word but Rem, End, EndIf and a type's name ("UBound As
// Long", "Call As Long", code that compiles declares such members): one
// beyond the table goes in without a question, and those VBA refuses there
// are refused without one.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/ReservedWords.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBProject.h"
#include "src/builders/classes/frmClass.h"
#include "src/builders/declarations/frmConst.h"
#include "src/builders/declarations/frmProperty.h"
#include "src/builders/declarations/frmVar.h"
#include "src/commands/frmEnumOrType.h"
#include "src/commands/frmInputBox.h"
#include "src/commands/frmItemAdd.h"
#include "src/editor/basGlobal_names.h"
#include "tests/builders/ProcedureBuilderFixture.h"

using namespace quorvix;

namespace {

const char* const kDoorsModule =
    "Option Explicit\r\n"
    "Private Type tPoint\r\n"
    "    X As Long\r\n"
    "End Type\r\n"
    "Private Enum eColour\r\n"
    "    eRed = 1\r\n"
    "End Enum\r\n"
    "\r\n"
    "Public Sub Calc()\r\n"
    "End Sub\r\n";
const long kDeclarationsLine = 8;
const long kTypeMemberLine = 3;  // "    X As Long": the caret at its end

// The words swept: the keyword table's, then the reserved words it lacks.
std::vector<std::string> sweptWords() {
    std::vector<std::string> words;
    for (std::string_view w : basGlobal::KeywordTableWords()) words.emplace_back(w);
    for (std::string_view w : vb::reservedWords())
        if (std::none_of(words.begin(), words.end(), [&](const std::string& k) { return vb::textEquals(k, w); }))
            words.emplace_back(w);
    return words;
}

bool inTheTable(const std::string& word) {
    const auto table = basGlobal::KeywordTableWords();
    return std::any_of(table.begin(), table.end(), [&](std::string_view k) { return vb::textEquals(k, word); });
}

class KeywordDoors : public proctest::ProcedureBuilderTest {
protected:
    void SetUp() override {
        ProcedureBuilderTest::SetUp();
        open(qvtest::TestVbe().named("Orders").withStdModule("basMain", kDoorsModule, false));
        user.agreeToAnythingUnexpected();
    }
    void TearDown() override {
        for (ui::Form* f : ui::Forms().list())
            if (f->isLoaded() && f->Name() != "frmTimer") ui::Unload(*f);
        ProcedureBuilderTest::TearDown();
    }

    // basMain as the fixture holds it, nothing else, the caret on `line`.
    void reset(long line, long column) {
        auto components = t->project()->VBComponents();
        for (long i = components->Count(); i >= 1; --i)
            if (components->Item(i)->Name() != "basMain") components->Remove(components->Item(i));
        if (t->code("basMain") != kDoorsModule) {
            auto m = t->module("basMain");
            if (m->CountOfLines() > 0) m->DeleteLines(1, m->CountOfLines());
            m->InsertLines(1, kDoorsModule);
        }
        t->pane("basMain")->Show();
        t->vbe()->ActiveCodePane(t->pane("basMain"));
        t->pane("basMain")->SetSelection(line, column, line, column);
    }
    std::map<std::string, std::string> modules() {
        std::map<std::string, std::string> out;
        for (const auto& component : *t->project()->VBComponents()) out[component->Name()] = t->code(component->Name());
        return out;
    }

    // OK on a dialog; one that stays open refused, and is cancelled as the
    // user would.
    void confirm(ui::Form& f, ui::UserActions& u, ui::CommandButton& ok, ui::CommandButton& cancel) {
        u.click(ok);
        m_refused = f.isShown();
        if (m_refused) u.click(cancel);
    }

    // One door over every word: `run` opens it for the word, the caret where
    // `line`, `column` put it. typeMember: the word becomes a Type's member.
    void sweep(const std::function<void(const std::string&)>& run, long line, long column, bool typeMember = false) {
        int written = 0, refused = 0;
        for (const std::string& word : sweptWords()) {
            SCOPED_TRACE(word);
            reset(line, column);
            clearReports();
            m_refused = false;
            const std::size_t shown = user.msgBoxes().size();
            const auto before = modules();
            run(word);
            bool asked = false;
            for (std::size_t i = shown; i < user.msgBoxes().size(); ++i) {
                const auto& box = user.msgBoxes()[i];
                if ((box.buttons & 7) == vb::vbYesNoCancel &&
                    box.prompt.rfind("Name coincides with VB keyword. Using it again", 0) == 0)
                    asked = true;
            }
            const bool wrote = !m_refused && modules() != before;
            written += wrote;
            refused += m_refused;
            EXPECT_EQ(reported(), "");
            // Asked only for the table's words, and Yes writes the name.
            if (asked) {
                EXPECT_TRUE(inTheTable(word)) << "asked about a word beyond the table";
                EXPECT_TRUE(wrote) << "refused after Yes";
            }
            // A word VBA refuses as a Type's member (End, which it reads as
            // End Type; Rem; a type's name) is refused without a question.
            if (typeMember && !vb::namesTypeMember(word)) {
                EXPECT_FALSE(asked) << "asked about a word VBA refuses as a Type's member";
                EXPECT_FALSE(wrote) << "written as a Type's member";
            }
            // A reserved word beyond the table that VBA takes as a Type's
            // member goes in as it is.
            if (typeMember && vb::isReservedWord(word) && vb::namesTypeMember(word) && !inTheTable(word)) {
                EXPECT_TRUE(wrote) << "not written as a Type's member";
                EXPECT_EQ(user.msgBoxes().size(), shown) << "something was said: " << user.msgBoxes().back().prompt;
            }
        }
        EXPECT_GT(written, 0);
        EXPECT_GT(refused, 0);
    }

    bool m_refused = false;
};

TEST_F(KeywordDoors, TypeBuilderMember) {
    sweep(
        [this](const std::string& word) {
            user.onForm<frmEnumOrType>("frmEnumOrType", [&](frmEnumOrType& f, ui::UserActions& u) {
                u.choose(f.cboModule, "basMain");
                // A Type of a name of its own each time: the project's table
                // keeps the Types written before.
                u.setText(f.txtName, "tLine" + word);
                u.setText(f.txtItems, word + " As Long");
                confirm(f, u, f.cmdOK, f.cmdCancel);
            });
            click("mnuhType");
        },
        kDeclarationsLine, 1, true);
}

TEST_F(KeywordDoors, AddItemToType) {
    sweep(
        [this](const std::string& word) {
            user.onForm<frmItemAdd>("frmItemAdd", [&](frmItemAdd& f, ui::UserActions& u) {
                u.choose(f.cboList, "tPoint");
                u.setText(f.txtName, word + " As Long");
                confirm(f, u, f.cmdOK, f.cmdCancel);
            });
            click("mnuhTypeItem");
        },
        kDeclarationsLine, 1, true);
}

// The quick name dialog and the Variable Builder with the caret in the Type
// block: the name becomes the block's member.
TEST_F(KeywordDoors, QuickDimInATypeBlock) {
    sweep(
        [this](const std::string& word) {
            user.onForm<frmInputBox>("frmInputBox", [&](frmInputBox& f, ui::UserActions& u) {
                u.setText(f.txtName, word);
                confirm(f, u, f.cmdOK, f.cmdCancel);
            });
            click("mnuhDimLong");
        },
        kTypeMemberLine, 14, true);
}

TEST_F(KeywordDoors, VariableBuilderInATypeBlock) {
    sweep(
        [this](const std::string& word) {
            user.onForm<frmVar>("frmVar", [&](frmVar& f, ui::UserActions& u) {
                u.choose(f.cboDataType, "Long");
                u.setText(f.txtName, word);
                confirm(f, u, f.cmdOK, f.cmdCancel);
            });
            click("mnuhAddVariable");
        },
        kTypeMemberLine, 14, true);
}

TEST_F(KeywordDoors, EnumBuilderMember) {
    sweep(
        [this](const std::string& word) {
            user.onForm<frmEnumOrType>("frmEnumOrType", [&](frmEnumOrType& f, ui::UserActions& u) {
                u.choose(f.cboModule, "basMain");
                u.setText(f.txtName, "eSizes");
                u.setText(f.txtPrefix, "");
                u.setText(f.txtItems, word);
                confirm(f, u, f.cmdOK, f.cmdCancel);
            });
            click("mnuhEnum");
        },
        kDeclarationsLine, 1);
}

TEST_F(KeywordDoors, AddConstantToEnum) {
    sweep(
        [this](const std::string& word) {
            user.onForm<frmItemAdd>("frmItemAdd", [&](frmItemAdd& f, ui::UserActions& u) {
                u.choose(f.cboList, "eColour");
                u.setText(f.txtName, word);
                confirm(f, u, f.cmdOK, f.cmdCancel);
            });
            click("mnuhEnumItem");
        },
        kDeclarationsLine, 1);
}

TEST_F(KeywordDoors, EnumAndTypeBuilderName) {
    for (const char* source : {"mnuhEnum", "mnuhType"}) {
        SCOPED_TRACE(source);
        sweep(
            [&](const std::string& word) {
                user.onForm<frmEnumOrType>("frmEnumOrType", [&](frmEnumOrType& f, ui::UserActions& u) {
                    u.choose(f.cboModule, "basMain");
                    u.setText(f.txtName, word);
                    u.setText(f.txtItems, std::string(source) == "mnuhEnum" ? "esOne" : "Item As Long");
                    confirm(f, u, f.cmdOK, f.cmdCancel);
                });
                click(source);
            },
            kDeclarationsLine, 1);
    }
}

TEST_F(KeywordDoors, QuickDim) {
    sweep(
        [this](const std::string& word) {
            user.onForm<frmInputBox>("frmInputBox", [&](frmInputBox& f, ui::UserActions& u) {
                u.setText(f.txtName, word);
                confirm(f, u, f.cmdOK, f.cmdCancel);
            });
            click("mnuhDimLong");
        },
        kDeclarationsLine, 1);
}

TEST_F(KeywordDoors, VariableBuilder) {
    sweep(
        [this](const std::string& word) {
            user.onForm<frmVar>("frmVar", [&](frmVar& f, ui::UserActions& u) {
                u.choose(f.cboModule, "basMain");
                u.choose(f.cboAccessibility, "Private");
                u.choose(f.cboDataType, "Long");
                u.setText(f.txtName, word);
                confirm(f, u, f.cmdOK, f.cmdCancel);
            });
            click("mnuhAddVariable");
        },
        kDeclarationsLine, 1);
}

TEST_F(KeywordDoors, ConstantBuilder) {
    sweep(
        [this](const std::string& word) {
            user.onForm<frmConst>("frmConst", [&](frmConst& f, ui::UserActions& u) {
                u.choose(f.cboModule, "basMain");
                u.choose(f.cboAccessibility, "Private");
                u.choose(f.cboDataType, "Long");
                u.setText(f.txtName, word);
                u.setText(f.txtValue, "1");
                confirm(f, u, f.cmdOK, f.cmdCancel);
            });
            click("mnuhAddConstant");
        },
        kDeclarationsLine, 1);
}

TEST_F(KeywordDoors, ProcedureBuilder) {
    sweep(
        [this](const std::string& word) {
            onProcedure([&](frmProcedure& f, ui::UserActions& u) {
                u.choose(f.cboModule, "basMain");
                u.choose(f.cboProcType, "Function");
                u.choose(f.cboReturnValueType, "Long");
                u.setText(f.txtName, word);
                confirm(f, u, f.cmdOK, f.cmdCancel);
            });
            addProcedure();
        },
        kDeclarationsLine, 1);
}

TEST_F(KeywordDoors, PropertyBuilder) {
    sweep(
        [this](const std::string& word) {
            user.onForm<frmProperty>("frmProperty", [&](frmProperty& f, ui::UserActions& u) {
                u.choose(f.cboModule, "basMain");
                u.choose(f.cboDataType, "Long");
                u.setText(f.txtName, word);
                confirm(f, u, f.cmdOK, f.cmdCancel);
            });
            click("mnuhAddProperty");
        },
        kDeclarationsLine, 1);
}

// The class's name is a module's: Property, which VBA takes as an argument's
// name, is refused plainly, as the editor would refuse it after a Yes.
TEST_F(KeywordDoors, ClassBuilderName) {
    sweep(
        [this](const std::string& word) {
            user.onForm<frmClass>("frmClass", [&](frmClass& f, ui::UserActions& u) {
                u.setText(f.txtClassName, word);
                confirm(f, u, f.cmdCreate, f.cmdCancel);
            });
            click("mnuhAddClass");
        },
        kDeclarationsLine, 1);
}

}  // namespace
