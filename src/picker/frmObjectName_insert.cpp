// frmObjectName's insert: the picked name in the notation of the "Use" box,
// into the code pane or handed to the builder that opened the picker; the
// Constant button; and the chaining of two inserts, which turns a collection
// (or an Access form, report, table or query) and a name picked from it
// within four seconds into one qualified reference.

#include <memory>
#include <string>
#include <vector>

#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Object.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/Window.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_pane.h"
#include "src/commands/basQuorvan_insert.h"
#include "src/editor/basGlobal_checks.h"
#include "src/editor/basGlobal_names.h"
#include "src/editor/basGlobal_prefix.h"
#include "src/model/StatementPlace.h"
#include "src/model/basGlobal_literal.h"
#include "src/picker/frmObjectName.h"

namespace quorvix {

namespace {

using picker::source;

constexpr long kChainWindowMs = 4000;
// The naming convention's scope code of a module-level name.
constexpr long kModuleLevel = 2;
const std::string Q = "\"";

// The notation "(" is the VBA string of (" (as "& "" is the string of & "),
// so it is written with the inner double quotes doubled: "(""x"")". As the
// box takes it, "("x")" would end the string before the name.
constexpr std::size_t kStringOfParenQuote = 6;

// The quotes a notation puts the name inside, innermost first.
enum class NameQuote { VbaString, DoubledInString, Sql };

// Read from the opener as VBA reads code: outside a string a double quote
// opens one; inside it "" is a double quote of the string's text (a quoted
// text inside the string, "& ""x"""), a lone one ends the string, and an
// apostrophe opens or closes an SQL literal. Outside a string an apostrophe
// would start a comment: ' and ,' are typed into a string the code already
// has (SQL text), so they open the SQL literal inside that string.
// inLiteral: the opener is read from inside a string literal of the code.
std::vector<NameQuote> nameQuotesOf(const std::string& opener, bool inLiteral) {
    std::vector<NameQuote> open;  // outermost first
    if (inLiteral) open.push_back(NameQuote::VbaString);
    const auto toggle = [&](NameQuote quote) {
        if (!open.empty() && open.back() == quote)
            open.pop_back();
        else
            open.push_back(quote);
    };
    for (std::size_t i = 0; i < opener.size(); ++i) {
        const char ch = opener[i];
        const bool inString = !open.empty();
        if (ch == '"' && !inString) {
            open.push_back(NameQuote::VbaString);
        } else if (ch == '"' && i + 1 < opener.size() && opener[i + 1] == '"') {
            toggle(NameQuote::DoubledInString);
            ++i;
        } else if (ch == '"') {
            open.clear();
        } else if (ch == '\'') {
            if (!inString) open.push_back(NameQuote::VbaString);
            toggle(NameQuote::Sql);
        }
    }
    return {open.rbegin(), open.rend()};
}

// Text as it stands inside a VBA string literal: StringLiteral's form
// without its outer quotes (a control character joined on as " & vbCr & ").
std::string insideStringLiteral(const std::string& text) {
    std::string literal = basGlobal::StringLiteral(text);
    literal = literal.front() == '"' ? literal.substr(1) : Q + " & " + literal;
    return literal.back() == '"' ? literal.substr(0, literal.size() - 1) : literal + " & " + Q;
}

vb::Ref<vbide::CodePane> activePane() {
    const auto& vbe = basGlobal::globals().gVBE;
    if (!vbe || vbe->CodePanes()->Count() == 0) return nullptr;
    return vbe->ActiveCodePane();
}

}  // namespace

const std::vector<std::string>& frmObjectName::Openers() {
    static const std::vector<std::string> openers = {
        Q,        "(",  Q + "(",  "[", Q + "[", "(" + Q, Q + "(" + Q, "& " + Q, Q + "& " + Q + Q, "'", Q + "'", ",'",
        Q + ",'", ".[", Q + ".[", ".", Q + ".", "!",     Q + "!",     "![",     Q + "![",
    };
    return openers;
}

const std::vector<std::string>& frmObjectName::Closers() {
    static const std::vector<std::string> closers = {
        Q,   ")",     ")" + Q, "]",     "]" + Q, Q + ")", Q + ")" + Q, Q, Q + Q + Q, "'",     "'" + Q,
        "'", "'" + Q, "]",     "]" + Q, "",      Q,       "",          Q, "]",       "]" + Q,
    };
    return closers;
}

std::string frmObjectName::NameInNotation(const std::string& name, std::string opener, std::string closer,
                                          bool inLiteral) {
    // Inside a string literal of the code all that is written is text of
    // that literal, which VBA must read the name back from. A notation that
    // makes a string ("x", "(x)", "'x'") has its string already: its own
    // outer quotes are left out. Any other notation's text goes into the
    // literal as it stands, a double quote of it doubled ((""x""), & ""x"").
    if (inLiteral && opener.starts_with(Q) && closer.ends_with(Q)) {
        opener.erase(0, 1);
        closer.pop_back();
    } else if (inLiteral) {
        opener = vb::Replace(opener, Q, Q + Q);
        closer = vb::Replace(closer, Q, Q + Q);
    }
    std::string quoted = name;
    for (const NameQuote quote : nameQuotesOf(opener, inLiteral)) {
        if (quote == NameQuote::Sql)
            quoted = vb::Replace(quoted, "'", "''");
        else if (quote == NameQuote::DoubledInString)
            quoted = vb::Replace(quoted, Q, Q + Q);
        else
            quoted = insideStringLiteral(quoted);
    }
    return opener + quoted + closer;
}

void frmObjectName::txtUse_Validate(bool& /*cancel*/) {
    vb::trapReport(source("txtUse_Validate"), basErrHandler::reporter(), [&] {
        const std::string typed = vb::Replace(txtUse.Text(), " ", "");
        mPrefix.clear();
        mSuffix.clear();
        if (typed.empty()) return;
        // Blanks do not count; the opener is used as it is stored ("& " keeps
        // its blank).
        for (std::size_t i = 0; i < Openers().size(); ++i) {
            if (vb::Replace(Openers()[i], " ", "") == typed) {
                mPrefix = i == kStringOfParenQuote ? Q + "(" + Q + Q : Openers()[i];
                mSuffix = i == kStringOfParenQuote ? Q + Q + ")" + Q : Closers()[i];
                return;
            }
        }
        vb::MsgBox("Illegal string", vb::vbOKCancel | vb::vbExclamation);
    });
}

void frmObjectName::SetIntelleSense(bool armed) {
    mIntelleSenseArmed = armed;
    tmrIntelleSense.Interval(armed ? kChainWindowMs : 0);
}

void frmObjectName::tmrIntelleSense_Timer() {
    vb::trapSilent([&] {
        tmrIntelleSense.Interval(0);
        mChainCaret = {};
        mIntelleSenseArmed = false;
        mChainParentText.clear();
        mChainParentInserted.clear();
        mChainChildText.clear();
    });
}

frmObjectName::CaretPosition frmObjectName::CaretPositionGet() const {
    CaretPosition caret;
    vb::trapSilent([&] {
        if (const auto pane = activePane())
            pane->GetSelection(caret.StartLine, caret.StartColumn, caret.EndLine, caret.EndColumn);
    });
    return caret;
}

bool frmObjectName::CaretPositionUnchanged(const CaretPosition& saved) const {
    bool same = false;
    vb::trapSilent([&] {
        if (!activePane()) return;
        same = CaretPositionGet() == saved;
    });
    return same;
}

void frmObjectName::ImplementIntellesense(bool& done) {
    done = false;
    if (!mIntelleSenseArmed) return;
    vb::trapReport(source("ImplementIntellesense"), basErrHandler::reporter(), [&] {
        const auto pane = activePane();
        if (!pane) return;
        const auto module = pane->CodeModule();
        const long lineNumber = mChainCaret.StartLine;
        const std::string line = module->Lines(lineNumber, 1);
        const long c = mChainCaret.StartColumn;
        const long n = static_cast<long>(vb::Len(mChainParentInserted));
        // The first insert must still stand right before the recorded caret.
        if (c - n < 1 || vb::StrComp(vb::Mid(line, c - n, n), mChainParentInserted, vb::vbTextCompare) != 0) return;
        const std::string head = vb::Left(line, c - n - 1);
        const std::string tail = vb::Mid(line, c);
        // In a string literal the reference is text of that literal: each
        // name written as the literal's text.
        const auto named = [&](const std::string& name, const std::string& opener, const std::string& closer) {
            return NameInNotation(name, opener, closer, mChainInLiteral);
        };
        const std::string& p = mChainParentText;
        const std::string& q = mChainChildText;
        std::string replacement;
        if (mHostMode != hostAccess || mChainParentIsCollection) {
            // The item's name is the collection's string argument, any
            // string: what a literal cannot hold is joined on (ChrW(931) &
            // "x", "Tab" & vbTab & "here").
            replacement = named(p, "", "") +
                          (mChainInLiteral ? named(q, "(" + Q, Q + ")") : "(" + basGlobal::StringLiteral(q) + ")");
        } else if (mChainParentKind == nkAccessTable || mChainParentKind == nkAccessQuery) {
            replacement = named(p, "[", "]") + named(q, ".[", "]");
        } else if (mChainParentKind == nkAccessForm) {
            replacement = "Forms" + named(p, "![", "]") + named(q, "![", "]");
        } else if (mChainParentKind == nkAccessReport) {
            replacement = "Reports" + named(p, "![", "]") + named(q, "![", "]");
        } else {
            return;
        }
        // The one check of a line's length: VBA takes no longer line. A
        // refused rewrite writes nothing, neither the rewrite nor the second
        // name on its own beside the first: the picker stays with its pick.
        if (!basGlobal::CodeLinesFit(head + replacement + tail, "Nothing was written.")) {
            done = true;
            Visible(true);
            return;
        }
        module->ReplaceLine(lineNumber, head + replacement + tail);
        const long column = static_cast<long>(vb::Len(head + replacement)) + 1;
        pane->SetSelection(lineNumber, column, lineNumber, column);
        done = true;
    });
}

CaretCode frmObjectName::caretCodeHere() const {
    CaretCode code;
    vb::trapSilent([&] {
        const auto pane = activePane();
        if (!pane) return;
        const CaretPosition caret = CaretPositionGet();
        code = caretCodeRead(pane->CodeModule()->lineVector(), caret.StartLine, caret.StartColumn);
    });
    return code;
}

bool frmObjectName::NameRefusedInNotation(const std::string& name, const std::string& text) {
    const std::string why = basGlobal::UnwritableCharacterRefusal(text);
    if (why.empty()) return false;
    vb::MsgBox("The name \"" + name + "\" cannot be written in this notation. " + why + vb::vbCrLf +
                   "Nothing was written. In a notation between quotes (\") it is written with ChrW.",
               vb::vbExclamation | vb::vbOKOnly);
    // The picker stays, with the name still picked.
    Visible(true);
    return true;
}

void frmObjectName::cmdOK_Click() {
    vb::trapReport(source("cmdOK_Click"), basErrHandler::reporter(), [&] {
        Visible(false);
        if (HiddenMode) return;
        vb::Ptr<ui::ListItem> item = lvNames.SelectedItem();
        vb::Ptr<ui::Node> node = tvObjects.SelectedItem();
        const bool fromList = item && item->Selected();
        std::string picked;
        if (fromList)
            picked = item->Text();
        else if (node)
            picked = node->Text();
        else
            return;
        // In a string literal of the code pane the name becomes text of that
        // literal (a builder takes the name as code).
        const CaretCode at = mParentForm ? CaretCode{} : caretCodeHere();
        const std::string text = NameInNotation(picked, mPrefix, mSuffix, at.inLiteral);

        // Where VBA wants a constant expression (a Const's value, an
        // argument's default, also in a literal there), a name written with
        // ChrW would not compile, in any notation; where it takes a literal
        // as it stands (a Declare's Lib and Alias, #If and #Const, an Enum
        // member's value), nothing may be joined on, not even vbTab.
        const CaretTakes takes = mParentForm ? CaretTakes::Expression : caretTakes(at);
        if (takes == CaretTakes::Literal && !basGlobal::StringLiteralIsSingle(picked)) {
            vb::MsgBox("The name \"" + picked +
                           "\" cannot be written here: VBA takes only a constant expression at the caret, and "
                           "here a literal as it stands, with nothing joined on (a Declare's library or alias name, "
                           "an #If, #ElseIf or #Const, an Enum member's value); the name has characters no literal "
                           "holds (a tab, a line break, or one the module's code page lacks), which would be joined "
                           "on as vbTab, ChrW(...) and the like." +
                           vb::vbCrLf +
                           "Nothing was written. Where VBA takes an expression, in a statement of a procedure's "
                           "body, the name is written so.",
                       vb::vbExclamation | vb::vbOKOnly);
            Visible(true);
            return;
        }
        if (takes == CaretTakes::Constant && !basGlobal::StringLiteralIsConstant(picked)) {
            vb::MsgBox("The name \"" + picked +
                           "\" cannot be written here: VBA takes only a constant expression at the caret (the value "
                           "of a Const, the default of an Optional argument), and the name has characters a module "
                           "cannot hold in a literal, written with ChrW or Chr$, which a constant expression does not "
                           "take." +
                           vb::vbCrLf +
                           "Nothing was written. Where VBA takes an expression, in a statement of a procedure's "
                           "body, the name is written with ChrW.",
                       vb::vbExclamation | vb::vbOKOnly);
            Visible(true);
            return;
        }

        if (mParentForm) {
            if (NameRefusedInNotation(picked, text)) return;
            std::vector<vb::Variant> args = {vb::Variant(text), vb::Variant("String"), vb::Missing(),
                                             vb::Variant(true)};
            vb::CallByName(mParentForm, "ArgInsert", vb::VbMethod, args);
            ui::Unload(*this);
            return;
        }

        if (mIntelleSenseArmed) {
            bool done = false;
            bool tryRewrite = false;
            if (!CaretPositionUnchanged(mChainCaret)) {
                SetIntelleSense(false);
            } else if (fromList) {
                // A list pick belongs to the node the list shows.
                if (node && vb::StrComp(node->Text(), mChainParentText, vb::vbTextCompare) == 0) {
                    mChainChildText = item->Text();
                    tryRewrite = true;
                } else {
                    SetIntelleSense(false);
                }
            } else if (node) {
                if (IsCollectionNode(*node)) {
                    SetIntelleSense(false);
                } else if (node->Parent()) {
                    if (node->Parent()->Text() == mChainParentText) {
                        mChainChildText = node->Text();
                        tryRewrite = true;
                    } else {
                        SetIntelleSense(false);
                    }
                }
            }
            if (tryRewrite) ImplementIntellesense(done);
            if (done) return;
        }

        // Outside a string (no notation, brackets, a member after "." or
        // "!") a character the module's code page lacks would be code no
        // module holds; inside one it is written with ChrW.
        if (NameRefusedInNotation(picked, text)) return;
        bool inlineInsert = true, blankBefore = true;
        basQuorvan::CodeInsert(text, "Insert Objectname", inlineInsert, blankBefore);
        vb::SendKeys(" {BACKSPACE}", false);

        if (!fromList && node && !mIntelleSenseArmed) {
            bool open = false;
            if (mHostMode == hostExcel || mHostMode == hostWord) {
                open = IsCollectionNode(*node);
                mChainParentIsCollection = true;
            } else if (mHostMode == hostAccess) {
                open = true;
                mChainParentIsCollection = IsCollectionNode(*node);
                if (!mChainParentIsCollection) mChainParentKind = vb::CLng(node->Tag());
            }
            if (open) {
                mChainParentText = node->Text();
                mChainParentInserted = text;
                mChainInLiteral = at.inLiteral;
                mChainCaret = CaretPositionGet();
                SetIntelleSense(true);
            }
        }
    });
}

void frmObjectName::cmdConstant_Click() {
    vb::trapReport(source("cmdConstant_Click"), basErrHandler::reporter(), [&] {
        std::string name;
        vb::Ptr<const ui::ListItem> item = lvNames.SelectedItem();
        vb::Ptr<const ui::Node> node = tvObjects.SelectedItem();
        if (item && item->Selected() && !item->Text().empty())
            name = item->Text();
        else if (node && node->Selected() && !node->Text().empty())
            name = node->Text();
        else
            return;
        // A Const holds a constant expression only: no ChrW, so no character
        // the module's code page lacks, nor a control character VBA has no
        // constant for.
        if (!basGlobal::StringLiteralIsConstant(name)) {
            vb::MsgBox("No constant can hold the name \"" + name +
                           "\": a Const takes only a constant expression, and the name has characters a module "
                           "cannot hold in a literal (written with ChrW or Chr$, which a Const does not take)." +
                           vb::vbCrLf + "Nothing was written. Insert the name between quotes (\") instead.",
                       vb::vbExclamation | vb::vbOKOnly);
            return;
        }
        // The constant's name is the picked name without what a name cannot
        // hold (the ":" and "\" of a path, blanks, punctuation); the builder
        // puts the constant's prefix in front of it, so a name without a
        // letter keeps its digits ("2024" is mcstr2024). Where the naming
        // convention puts no prefix in front, the String type's prefix
        // begins a name that would otherwise begin with a digit, which VBA
        // refuses ("str2024"); an empty name would leave the builder to take
        // the word at the caret instead of the picked name.
        std::string identifier = basGlobal::IdentifierTailFromText(name);
        if (identifier.empty()) {
            vb::MsgBox("No constant's name can be made of the name \"" + name + "\": it has no letter or digit." +
                           vb::vbCrLf + "Nothing was written. Insert the name between quotes (\") instead.",
                       vb::vbExclamation | vb::vbOKOnly);
            return;
        }
        const auto beginsWithLetter = [](const std::string& text) {
            return !text.empty() && basGlobal::IdentifierFromText(vb::Left(text, 1)) == vb::Left(text, 1);
        };
        if (!beginsWithLetter(identifier) &&
            !beginsWithLetter(basGlobal::NameWithPrefix(identifier, "String", nullptr, kModuleLevel, true))) {
            const std::string prefix = basGlobal::TypePrefixGet("String");
            identifier = (prefix.empty() ? std::string("str") : prefix) + identifier;
        }
        const auto& g = basGlobal::globals();
        auto builder = g.formMake ? g.formMake("frmConst", false) : nullptr;
        if (!builder) throw vb::Error(429);
        // The builder types the constant's name at the caret itself; its own
        // paste button would do it a second time.
        vb::resumeNext({[&] { builder->Controls().Item("cmdOKAndPaste").Enabled(false); }});
        // The value goes in as the literal it is: the builder takes a value
        // in quotes as one already written, which a name such as "Q1" (quotes
        // and all) would otherwise be mistaken for.
        std::vector<vb::Variant> args = {vb::Variant("String"), vb::Variant(true), vb::Variant(identifier),
                                         vb::Variant(basGlobal::StringLiteral(name))};
        vb::CallByName(builder, "init", vb::VbMethod, args);
        vb::resumeNext({[&] { vb::CallByName(builder, "PasteAtCaret", vb::VbLet, {vb::Variant(true)}); }});
        builder->Show(vb::vbModal);
        if (g.gVBE) g.gVBE->MainWindow()->SetFocus();
    });
}

}  // namespace quorvix
