#include "src/commands/basQuorvan_insert.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/office/CommandBars.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Like.h"
#include "platform/vb/Resources.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "platform/vbide/VBE.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_pane.h"
#include "src/editor/basGlobal_checks.h"
#include "src/model/StatementPlace.h"
#include "src/model/basGlobal_parse.h"
#include "src/model/modelText.h"

namespace quorvix::basQuorvan {

namespace {

// The statement words of the string table.
constexpr long kIfThen = 301;
constexpr long kElse = 302;
constexpr long kElseIfThen = 303;
constexpr long kEndIf = 304;
constexpr long kDoWhile = 309;
constexpr long kDoUntil = 310;
constexpr long kLoop = 311;
constexpr long kForEachIn = 312;
constexpr long kForTo = 313;
constexpr long kNext = 314;
constexpr long kWhile = 315;
constexpr long kWend = 316;

// What the editor's code-module objects raise when the caret position they
// are handed no longer exists; the insertion then simply does not happen.
constexpr long kErrNoSuchPosition = 57017;

// The most ElseIf branches one If block gets: more would be a wall of
// branches that a Select Case writes better.

const std::string kCrLf = "\r\n";

bool isBlank(const std::string& text) {
    return vb::Trim(text).empty();
}

vb::Ref<vbide::CodePane> requirePane() {
    auto pane = basGlobal::activeCodePane();
    if (!pane) throw vb::Error(91);
    return pane;
}

// A module that ends above the caret line (an empty module shows line 1 all
// the same) gets an empty line there, so the caret line can be written.
void caretLineEnsure(vbide::CodeModule& module, long line) {
    if (module.CountOfLines() < line) module.InsertLines(line, "");
}

// The editor's own Reset: ends a running or paused project before the code
// changes under it. Whether it can run or not, the insertion goes on.
void editorReset() {
    vb::ResumeNext skip;
    skip([] {
        const auto& vbe = basGlobal::globals().gVBE;
        if (!vbe) throw vb::Error(91);
        vbe->CommandBars()->Item("Run")->Controls()->Item("Reset")->Execute();
    });
    skip([] { vb::DoEvents(); });
}

// The first line of a block header with a blank typed at `column` (counted
// from 1 in the whole line, indent included), as the developer would type
// it before the condition or counter: "If", blank, caret, blank, "Then".
std::string headerWithBlank(const std::string& indent, const std::string& word, long column) {
    const long at = column - vb::Len(indent);
    return indent + vb::Left(word, at - 1) + " " + vb::Mid(word, at);
}

// The place for a block at the caret, said why when there is none.
std::optional<StatementPlace> blockPlaceGet() {
    const StatementPlace place = statementPlaceAtCaret(PlaceKind::Line);
    if (statementPlaceRefused(place)) return std::nullopt;
    return place;
}

// Writes a block at its place with the blank typed into its header at
// `column` (counted from 1 in the header line, indent included); the caret
// stands after that blank. The rest of the block follows the header line.
// The blank goes into the text rather than through the keyboard: keys would
// reach whichever window has the focus when they are delivered.
void blockWrite(const StatementPlace& place, const std::string& headerWord, long column, const std::string& rest) {
    auto pane = requirePane();
    std::string text = headerWithBlank(place.indent, headerWord, column);
    if (!rest.empty()) text += kCrLf + rest;
    const long first = statementPlaceWrite(*pane->CodeModule(), place, text);
    pane->SetSelection(first, column + 1, first, column + 1);
}

// The kinds of CodeInsert that VBA also takes behind a ":" or a one-line
// If's Else, where the developer asked for it.
bool inlineKind(const std::string& kind) {
    return kind == "Debug.Print " || kind == "Exit" || kind == "GoTo";
}

// Writes code into the line at the caret. It stands apart from the
// developer's text on both sides: a blank before it unless one is there
// already (also at column 1), and one after it when the rest of the line
// would otherwise run on into it ("GoTo HandleErrorx = 1").
// blankAfter false leaves that second blank out (inside a string literal,
// whose text is the user's).
void inlineWrite(vbide::CodePane& pane, long line, long column, const std::string& text, const std::string& code,
                 bool addBlank, bool blankAfter = true) {
    std::string working = code;
    long offset = 1;
    const std::string left = vb::Left(text, column - 1);
    const std::string right = vb::Mid(text, column);
    if (addBlank && !text.empty() && vb::Right(left, 1) != " ") {
        working = " " + working;
        offset = 2;
    }
    if (blankAfter && !right.empty() && vb::Left(right, 1) != " " && vb::Left(right, 1) != ")" &&
        vb::Right(working, 1) != " ")
        working += " ";
    pane.CodeModule()->ReplaceLine(line, left + working + right);
    const long caret = (column - 1) + vb::Len(code) + offset;
    pane.SetSelection(line, caret, line, caret);
}

// The count of ElseIf branches typed by the developer, as VBA's Val reads
// it: the number the answer begins with, rounded to a whole number (halves
// to the even one); text without a number ("abc"), an empty answer and a
// count below 1 ask for none.
double elseIfCountOf(const std::string& answer) {
    const double value = std::nearbyint(vb::Val(answer));
    return value > 0 ? value : 0;
}

// The object-name picker's names go into the line at the caret wherever it
// stands: a name is no statement.
void nameInsert(vbide::CodePane& pane, const std::string& code, bool addBlank) {
    auto module = pane.CodeModule();
    long line = 0, column = 0;
    std::string text = basGlobal::SelectionLineGet(line, column, true);
    if (line < 1) throw vb::Error(91);
    caretLineEnsure(*module, line);
    editorReset();
    if (isBlank(text)) {
        const std::string newLine = vb::Space(column - 1) + code;
        module->ReplaceLine(line, newLine);
        const long caret = vb::Len(newLine) + 1;
        pane.SetSelection(line, caret, line, caret);
        return;
    }
    // A name picked into a string literal is text of that string: nothing
    // but the name goes in after the caret. Between the two quotes of a
    // doubled "" it goes in behind the pair, which is one double quote of the
    // text: written between them it would end the literal there.
    const CaretCode caret = caretCodeRead(module->lineVector(), line, column);
    if (caret.inDoubledQuote) ++column;
    inlineWrite(pane, line, column, text, code, addBlank, !caret.inLiteral);
}

}  // namespace

bool CodeInsert(const std::string& code, const std::string& kind, bool allowInline, bool addBlank) {
    bool written = false;
    const auto reportUnlessGone = [](const vb::Error& err, long line, const std::string& source) {
        if (err.Number() != kErrNoSuchPosition) basErrHandler::reporter()(err, line, source);
    };
    vb::trapReport("basQuorvan.CodeInsert", reportUnlessGone, [&] {
        auto pane = requirePane();
        // Code written behind a ":" or into the caret line may make it longer
        // than VBA takes: then it goes out again, said.
        basGlobal::CodeLinesGuard guard;
        if (kind == "Insert Objectname") {
            nameInsert(*pane, code, addBlank);
            written = guard.check();
            return;
        }
        const StatementPlace place =
            statementPlaceAtCaret(allowInline && inlineKind(kind) ? PlaceKind::Statement : PlaceKind::Line);
        if (statementPlaceRefused(place)) return;
        editorReset();
        auto module = pane->CodeModule();
        if (place.where == PlaceWhere::Inline) {
            inlineWrite(*pane, place.line, place.column, module->Lines(place.line, 1), code, addBlank);
        } else {
            const std::string newLine = place.indent + code;
            const long line = statementPlaceWrite(*module, place, newLine);
            const long caret = vb::Len(newLine) + 1;
            pane->SetSelection(line, caret, line, caret);
        }
        written = guard.check();
    });
    return written;
}

bool WithCodeInsert(const std::string& objectName) {
    if (objectName.empty()) return false;
    bool written = false;
    vb::trapReport("basQuorvan.WithCodeInsert", basErrHandler::reporter(), [&] {
        auto pane = requirePane();
        const auto place = blockPlaceGet();
        if (!place) return;
        basGlobal::CodeLinesGuard guard;
        const std::string& indent = place->indent;
        const std::string block =
            indent + "With " + objectName + kCrLf + indent + basGlobal::IndentUnitGet() + kCrLf + indent + "End With";
        const long first = statementPlaceWrite(*pane->CodeModule(), *place, block);
        // On a blank line the caret goes into the block's middle line, else
        // it stays on the With line.
        const long line = place->where == PlaceWhere::BlankLine ? first + 1 : first;
        const long caret = vb::Len(pane->CodeModule()->Lines(line, 1)) + 1;
        pane->SetSelection(line, caret, line, caret);
        written = guard.check();
    });
    return written;
}

void IfCodeInsert(const std::string& command) {
    vb::trapReport("basQuorvan.IfCodeInsert", basErrHandler::reporter(), [&] {
        const auto place = blockPlaceGet();
        if (!place) return;
        const std::string& indent = place->indent;
        const std::string middle = indent + basGlobal::IndentUnitGet();

        long branches = 0;
        if (command == "If Then ElseIf Else" || command == "If Then Else If") {
            // Any answer gives a count; only one whose block the module
            // could not hold (VBA's 65,534 lines) is asked for again, with
            // what was typed.
            const auto module = requirePane()->CodeModule();
            std::string typed;
            for (;;) {
                const std::optional<std::string> answer = vb::InputBoxEx("Number of 'ElseIf'", command, typed);
                if (!answer) return;
                const double count = elseIfCountOf(*answer);
                // The block's lines; on a blank line the first takes its place.
                const double lines = 2 * count + (command == "If Then ElseIf Else" ? 5 : 3) -
                                     (place->where == PlaceWhere::BlankLine ? 1 : 0);
                // (A count past any module's size is said as a billion lines.)
                const std::string why =
                    basGlobal::ModuleLinesRefusal(module->Name(), static_cast<std::size_t>(module->CountOfLines()),
                                                  static_cast<std::size_t>(std::min(lines, 1e9)));
                if (why.empty()) {
                    branches = static_cast<long>(count);
                    break;
                }
                typed = *answer;
                vb::MsgBox(why + vb::vbCrLf + "Please give fewer ElseIf branches.", vb::vbExclamation | vb::vbOKOnly,
                           command);
            }
        }

        std::string rest = middle;
        for (long i = 0; i < branches; ++i) rest += kCrLf + indent + vb::LoadResString(kElseIfThen) + kCrLf + middle;
        if (command == "If Then Else" || command == "If Then ElseIf Else")
            rest += kCrLf + indent + vb::LoadResString(kElse) + kCrLf + middle;
        rest += kCrLf + indent + vb::LoadResString(kEndIf);

        blockWrite(*place, vb::LoadResString(kIfThen), vb::Len(indent) + 3, rest);
    });
}

void LoopCodeInsert(const std::string& command) {
    long header = 0, footer = 0, offset = 9;
    if (command == "IfDoLoopWhile") {
        header = kDoWhile;
        footer = kLoop;
    } else if (command == "IfDoLoopUntil") {
        header = kDoUntil;
        footer = kLoop;
    } else if (command == "ForEachNext") {
        header = kForEachIn;
        footer = kNext;
    } else if (command == "ForNext") {
        header = kForTo;
        footer = kNext;
        offset = 4;
    } else if (command == "While") {
        header = kWhile;
        footer = kWend;
        offset = 6;
    } else {
        // Not a loop command: there is no block to write.
        return;
    }
    const auto place = blockPlaceGet();
    if (!place) return;
    const std::string& indent = place->indent;
    const std::string rest = indent + basGlobal::IndentUnitGet() + kCrLf + indent + vb::LoadResString(footer);
    blockWrite(*place, vb::LoadResString(header), vb::Len(indent) + offset, rest);
}

long EnumOrTypeBlockFind(bool isEnum, std::string& blockName) {
    long result = 0;
    vb::trapSilent([&] {
        auto pane = basGlobal::activeCodePane();
        if (!pane) return;
        auto module = pane->CodeModule();
        long startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
        pane->GetSelection(startLine, startColumn, endLine, endColumn);
        // The section as VBA compiles it: Enums below placeholder procedures
        // of an #If branch that is off are the module's.
        const long declarationLines = basGlobal::CompiledDeclarationLines(*module);
        if (startLine > declarationLines) return;

        const std::string word = isEnum ? "Enum" : "Type";
        // The words in any letter case ("end enum"). A header has the block
        // word as a word of its own, followed by the block's name: "Private
        // TypeCount As Long" declares a variable.
        const auto isEnd = [&](const std::string& text) { return modelText::startsWithKeyword(text, "End " + word); };
        // A member's line ("Type As Long" in a Type) is no header, nor is an
        // indented line.
        const auto isHeader = [&](const std::string& text) {
            if (text.empty() || text[0] == ' ' || text[0] == '\t') return false;
            basGlobal::DeclarationBlock opened = basGlobal::DeclarationBlock::none;
            basGlobal::StatementInBlock(text, opened);
            return opened == (isEnum ? basGlobal::DeclarationBlock::enumBlock : basGlobal::DeclarationBlock::typeBlock);
        };
        for (long line = startLine; line >= 1; --line) {
            const std::string text = module->Lines(line, 1);
            if (isHeader(text)) {
                blockName = basGlobal::KindNameGet(word, text);
                for (long end = line; end <= declarationLines; ++end) {
                    if (!isEnd(module->Lines(end, 1))) continue;
                    if (startLine == endLine && isBlank(module->Lines(startLine, 1)))
                        result = startLine;
                    else
                        result = end - 1;
                    return;
                }
            } else if (line < startLine && isEnd(text)) {
                return;
            }
        }
    });
    return result;
}

}  // namespace quorvix::basQuorvan
