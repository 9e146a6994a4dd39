#include "src/commands/basQuorvan_insert.h"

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
#include "src/model/basGlobal_parse.h"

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

// Whether code of this kind may go into the caret line, by what stands left
// and right of the caret.
bool inlineAllowed(const std::string& kind, const std::string& left, const std::string& right) {
    if (kind == "Debug.Print ") {
        const std::string trimmed = vb::Trim(left);
        return trimmed.empty() || vb::Right(trimmed, 1) == ":";
    }
    if (kind == "Exit") return isBlank(right);
    return kind == "GoTo" || kind == "Insert Objectname";
}

// The first line of a block header with a blank typed at `column` (counted
// from 1 in the whole line, indent included), as the developer would type
// it before the condition or counter: "If", blank, caret, blank, "Then".
std::string headerWithBlank(const std::string& indent, const std::string& word, long column) {
    const long at = column - vb::Len(indent);
    return indent + vb::Left(word, at - 1) + " " + vb::Mid(word, at);
}

// Writes a block at the caret (in place of a blank caret line, else below
// it) with the blank typed into its header at `column`; the caret stands
// after that blank. The rest of the block follows the header line. The blank
// goes into the text rather than through the keyboard: keys would reach
// whichever window has the focus when they are delivered.
void blockWrite(const std::string& indent, const std::string& headerWord, long column, const std::string& rest) {
    // An empty module has no caret line to replace or to write below.
    if (auto pane = basGlobal::activeCodePane()) {
        long line = 0, caretColumn = 0;
        basGlobal::SelectionLineGet(line, caretColumn, false);
        if (line >= 1) caretLineEnsure(*pane->CodeModule(), line);
    }
    std::string text = headerWithBlank(indent, headerWord, column);
    if (!rest.empty()) text += kCrLf + rest;
    basGlobal::CurrentLineReplace(text, column + 1);
}

}  // namespace

bool CodeInsert(const std::string& code, const std::string& kind, bool allowInline, bool addBlank) {
    bool written = false;
    const auto reportUnlessGone = [](const vb::Error& err, long line, const std::string& source) {
        if (err.Number() != kErrNoSuchPosition) basErrHandler::reporter()(err, line, source);
    };
    vb::trapReport("basQuorvan.CodeInsert", reportUnlessGone, [&] {
        auto pane = requirePane();
        auto module = pane->CodeModule();
        long line = 0, column = 0;
        std::string text = basGlobal::SelectionLineGet(line, column, true);
        if (line < 1) throw vb::Error(91);
        std::string working = code;
        long offset = 1;

        caretLineEnsure(*module, line);
        editorReset();

        if (isBlank(text)) {
            const std::string newLine = vb::Space(column - 1) + code;
            module->ReplaceLine(line, newLine);
            const long caret = vb::Len(newLine) + 1;
            pane->SetSelection(line, caret, line, caret);
            written = true;
            return;
        }

        const std::string left = vb::Left(text, column - 1);
        const std::string right = vb::Mid(text, column);
        if (allowInline && inlineAllowed(kind, left, right)) {
            // The inserted code stands apart from the developer's text on
            // both sides: a blank before it unless one is there already (also
            // at column 1), and one after it when the rest of the line would
            // otherwise run on into it ("GoTo HandleErrorx = 1").
            if (addBlank && !text.empty() && vb::Right(left, 1) != " ") {
                working = " " + working;
                offset = 2;
            }
            if (!right.empty() && vb::Left(right, 1) != " " && vb::Left(right, 1) != ")" &&
                vb::Right(working, 1) != " ")
                working += " ";
            module->ReplaceLine(line, left + working + right);
            const long caret = (column - 1) + vb::Len(code) + offset;
            pane->SetSelection(line, caret, line, caret);
            written = true;
            return;
        }

        const std::string newLine = basGlobal::IndentUnitGet() + code;
        module->InsertLines(line + 1, newLine);
        const long caret = vb::Len(newLine) + 1;
        pane->SetSelection(line + 1, caret, line + 1, caret);
        written = true;
    });
    return written;
}

bool WithCodeInsert(const std::string& objectName) {
    if (objectName.empty()) return false;
    bool written = false;
    vb::trapReport("basQuorvan.WithCodeInsert", basErrHandler::reporter(), [&] {
        auto pane = requirePane();
        auto module = pane->CodeModule();
        long line = 0, column = 0;
        const std::string text = basGlobal::SelectionLineGet(line, column, false);
        if (line < 1) throw vb::Error(91);
        const std::string indent = vb::Space(basGlobal::CursorIndentGet());
        const std::string block =
            indent + "With " + objectName + kCrLf + indent + basGlobal::IndentUnitGet() + kCrLf + indent + "End With";

        caretLineEnsure(*module, line);
        if (isBlank(text))
            module->ReplaceLine(line, block);
        else
            module->InsertLines(line + 1, block);
        const long caret = vb::Len(module->Lines(line + 1, 1)) + 1;
        pane->SetSelection(line + 1, caret, line + 1, caret);
        written = true;
    });
    return written;
}

void IfCodeInsert(const std::string& command) {
    vb::trapReport("basQuorvan.IfCodeInsert", basErrHandler::reporter(), [&] {
        const int width = basGlobal::CursorIndentGet();
        const std::string indent = vb::Space(width);
        const std::string middle = indent + basGlobal::IndentUnitGet();

        long branches = 0;
        if (command == "If Then ElseIf Else" || command == "If Then Else If") {
            const std::optional<std::string> answer = vb::InputBoxEx("Number of 'ElseIf'", command);
            if (!answer) return;
            // VB's CInt(Val(answer)): the leading number, halves to even; a
            // count beyond an Integer is an overflow (6), reported.
            branches = vb::CInt(vb::Variant(vb::Val(*answer)));
        }

        std::string rest = middle;
        for (long i = 0; i < branches; ++i) rest += kCrLf + indent + vb::LoadResString(kElseIfThen) + kCrLf + middle;
        if (command == "If Then Else" || command == "If Then ElseIf Else")
            rest += kCrLf + indent + vb::LoadResString(kElse) + kCrLf + middle;
        rest += kCrLf + indent + vb::LoadResString(kEndIf);

        blockWrite(indent, vb::LoadResString(kIfThen), width + 3, rest);
    });
}

void LoopCodeInsert(const std::string& command) {
    const int width = basGlobal::CursorIndentGet();
    long column = width + 9;
    long header = 0, footer = 0;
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
        column = width + 4;
    } else if (command == "While") {
        header = kWhile;
        footer = kWend;
        column = width + 6;
    } else {
        // Not a loop command: there is no block to write.
        return;
    }
    const std::string indent = vb::Space(width);
    const std::string rest = indent + basGlobal::IndentUnitGet() + kCrLf + indent + vb::LoadResString(footer);
    blockWrite(indent, vb::LoadResString(header), column, rest);
}

long EnumOrTypeBlockFind(bool isEnum, std::string& blockName) {
    long result = 0;
    vb::trapSilent([&] {
        auto pane = basGlobal::activeCodePane();
        if (!pane) return;
        auto module = pane->CodeModule();
        long startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
        pane->GetSelection(startLine, startColumn, endLine, endColumn);
        const long declarationLines = module->CountOfDeclarationLines();
        if (startLine > declarationLines) return;

        const std::string word = isEnum ? "Enum" : "Type";
        const std::string endPattern = "End " + word + "*";
        // A header has the block word as a word of its own, followed by the
        // block's name: "Private TypeCount As Long" declares a variable.
        const auto isHeader = [&](const std::string& text) {
            for (const char* scope : {"Public ", "Private ", ""})
                if (vb::Like(text, scope + word + " *")) return true;
            return false;
        };
        for (long line = startLine; line >= 1; --line) {
            const std::string text = module->Lines(line, 1);
            if (isHeader(text)) {
                blockName = basGlobal::KindNameGet(word, text);
                for (long end = line; end <= declarationLines; ++end) {
                    if (!vb::Like(module->Lines(end, 1), endPattern)) continue;
                    if (startLine == endLine && isBlank(module->Lines(startLine, 1)))
                        result = startLine;
                    else
                        result = end - 1;
                    return;
                }
            } else if (line < startLine && vb::Like(text, endPattern)) {
                return;
            }
        }
    });
    return result;
}

}  // namespace quorvix::basQuorvan
