// The text work of the line-of-code builder (codeLineText) over an arbitrary
// statement: the call template's slots and the slot at, after and before the
// caret, the unfilled optional arguments taken out, the brackets of a filled
// optional slot, whole words and the variable a line assigns to; and the
// statement laid over several lines at its commas (modelText::
// continuedAtCommas, which the builder and the list dialog write with).
//
// Input: the statement, then (after a NUL) steering bytes: whether the call
// is a function's, the caret, and the procedure name, the receiving variable
// and up to six argument texts, each a piece of the statement (so that most
// slots are found) or, now and then, a text of its own.
//
// Invariants:
//  - there is one argument slot per argument text; a slot found lies in the
//    statement and is as long as its text; the slot at the caret holds it,
//    the one after starts after it, the one before ends before it;
//  - the optional arguments taken out: no longer than the statement, no
//    blank at either end, ending in neither a comma nor ",)" nor ", )"
//    (outside an unclosed literal);
//    a statement without "[" loses nothing but blanks and commas, and its
//    string literals stay as they were;
//  - brackets removed: two characters fewer and the caret one to the left
//    (still in the text), or text and caret as they were;
//  - a word found stands as a word and reads as the word;
//  - the assigned variable is a run of letters, digits and "_" that stands
//    right before the "=" the line ends with;
//  - a statement Insert takes (statementFault gives "") holds something
//    before any comment, neither starts nor ends with "=" there, closes its
//    string literals, pairs its round brackets outside them and keeps within
//    VBA's limits on lines;
//  - written as a call of the procedure (basGlobal::CallStatementWritten):
//    the statement as it was, or, where VBA would read it as its own
//    statement, its leading blanks, "Call " and the statement's own name,
//    no longer read so, and written so again unchanged, its comment (from
//    the first apostrophe outside a literal) still at its end;
//  - laid over several lines (the statement's own line breaks taken out
//    first): every line but the last ends in ", _" outside a literal (as the
//    lexer reads the statement),
//    every line but the first starts with the blanks asked for, and joined
//    again the lines are the statement.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/vb/Lexer.h"
#include "src/builders/classes/CodeLineText.h"
#include "src/editor/basGlobal_names.h"
#include "src/model/modelText.h"

namespace {

using qvfuzz::check;
namespace text = quorvix::codeLineText;

std::string codeLineFuzzPiece(FuzzedDataProvider& steer, const std::string& statement) {
    if (steer.ConsumeIntegralInRange<int>(0, 7) == 0) return steer.ConsumeRandomLengthString(24);
    const auto at = steer.ConsumeIntegralInRange<std::size_t>(0, statement.size());
    const auto length = steer.ConsumeIntegralInRange<std::size_t>(0, 24);
    return statement.substr(at, length);
}

void codeLineFuzzSlot(const text::Slot& slot, std::size_t length, const std::string& statement) {
    if (!slot.found) return;
    check(slot.start >= 0 && slot.end <= static_cast<long>(statement.size()) &&
              slot.end - slot.start == static_cast<long>(length),
          "a slot found lies in the statement and is as long as its text", statement);
}

// The string literals of a statement that are closed, in order.
std::vector<std::string> codeLineFuzzLiterals(const std::string& statement) {
    std::vector<std::string> literals;
    for (std::size_t open = statement.find('"'); open != std::string::npos;) {
        const std::size_t close = statement.find('"', open + 1);
        if (close == std::string::npos) break;
        literals.push_back(statement.substr(open + 1, close - open - 1));
        open = statement.find('"', close + 1);
    }
    return literals;
}

bool codeLineFuzzWordChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 0x80 || c == '_';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto in = qvfuzz::splitAtNul(data, size);
    const std::string& statement = in.text;
    FuzzedDataProvider steer(reinterpret_cast<const uint8_t*>(in.steering.data()), in.steering.size());
    const bool isFunction = steer.ConsumeBool();
    const long caret = steer.ConsumeIntegralInRange<long>(-1, static_cast<long>(statement.size()) + 1);
    const std::string procName = codeLineFuzzPiece(steer, statement);
    const std::string curVar = codeLineFuzzPiece(steer, statement);
    std::vector<std::string> args(steer.ConsumeIntegralInRange<std::size_t>(0, 6));
    for (auto& arg : args) arg = codeLineFuzzPiece(steer, statement);

    // The slots.
    const text::Slots slots = text::slotsOf(statement, procName, curVar, isFunction, args);
    check(slots.arguments.size() == args.size(), "one argument slot per argument text");
    codeLineFuzzSlot(slots.returnSlot, curVar.size(), statement);
    for (std::size_t i = 0; i < args.size(); ++i) codeLineFuzzSlot(slots.arguments[i], args[i].size(), statement);
    const text::Slot at = text::slotAt(slots, caret), after = text::slotAfter(slots, caret),
                     before = text::slotBefore(slots, caret);
    check(!at.found || (at.start <= caret && caret <= at.end), "the slot at the caret holds it");
    check(!after.found || after.start > caret, "the slot after the caret starts after it");
    check(!before.found || before.end < caret, "the slot before the caret ends before it");

    // The optional arguments taken out.
    const std::string removed = text::RemoveOptional(statement);
    check(removed.size() <= statement.size(), "taking arguments out makes no text longer", removed);
    check(removed.empty() || (removed.front() != ' ' && removed.back() != ' '), "no blank at either end", removed);
    // (The end of an unclosed literal is the user's text.)
    check(std::count(removed.begin(), removed.end(), '"') % 2 != 0 ||
              (!quorvix::modelText::endsWith(removed, ",") && !quorvix::modelText::endsWith(removed, ",)") &&
               !quorvix::modelText::endsWith(removed, ", )")),
          "no comma left at the end", removed);
    if (statement.find('[') == std::string::npos) {
        std::string kept, all;
        for (char ch : removed)
            if (ch != ' ' && ch != ',') kept += ch;
        for (char ch : statement)
            if (ch != ' ' && ch != ',') all += ch;
        check(kept == all, "a statement without brackets loses only blanks and commas", statement + "\n" + removed);
        // Its string literals are the user's text: they stay as they were.
        check(codeLineFuzzLiterals(removed) == codeLineFuzzLiterals(statement),
              "a statement's literals stay as they were", statement + "\n" + removed);
    }

    // The brackets of a filled optional slot.
    {
        std::string changed = statement;
        long moved = caret;
        if (text::RemoveSquareBrackets(changed, moved)) {
            check(changed.size() + 2 == statement.size() && moved == caret - 1 && moved >= 0 &&
                      moved <= static_cast<long>(changed.size()),
                  "brackets removed: two characters fewer, the caret one to the left", changed);
        } else {
            check(changed == statement && moved == caret, "brackets kept: text and caret as they were");
        }
    }

    // Whole words.
    {
        const std::string word = codeLineFuzzPiece(steer, statement);
        const auto from = steer.ConsumeIntegralInRange<std::size_t>(0, statement.size() + 1);
        const std::size_t found = text::findWord(statement, word, from);
        if (found != std::string::npos)
            check(found >= from && text::standsAsWord(statement, found, word.size()) &&
                      quorvix::modelText::startsWithNoCase(std::string_view(statement).substr(found), word),
                  "a word found stands as a word and reads as the word", word);
    }

    // The variable assigned to.
    {
        const std::string upTo = statement.substr(0, static_cast<std::size_t>(std::max(0L, caret)));
        const std::string variable = text::assignedVariable(upTo);
        for (char ch : variable) check(codeLineFuzzWordChar(ch), "an assigned variable is a word", variable);
        if (!variable.empty()) {
            std::string trimmed = quorvix::modelText::trim(upTo);
            check(!trimmed.empty() && trimmed.back() == '=', "an assigned variable comes with an =", upTo);
            trimmed = quorvix::modelText::trim(trimmed.substr(0, trimmed.size() - 1));
            check(quorvix::modelText::endsWith(trimmed, variable), "the variable stands right before the =", upTo);
        }
    }

    // What Insert takes.
    if (text::statementFault(statement).empty()) {
        // Read as VBA's lexer reads it: its comment left out, a quote or a
        // bracket inside a literal or a bracketed name no mark of the code.
        const std::string code = quorvix::modelText::trim(vb::lex::codeOf(statement));
        check(!code.empty() && code.front() != '=' && code.back() != '=', "a statement taken assigns something",
              statement);
        int depth = 0;
        bool unclosed = false;
        for (const vb::lex::Token& t : vb::lex::tokenize(code)) {
            unclosed = unclosed || t.unclosed;
            if (t.isMark(code, "(")) ++depth;
            if (t.isMark(code, ")")) --depth;
            check(depth >= 0, "a statement taken opens each bracket it closes", statement);
        }
        check(!unclosed && depth == 0, "a statement taken closes its literals and brackets", statement);
        check(quorvix::modelText::lineOverLimits(statement) == std::string::npos,
              "a statement taken keeps within VBA's limits on lines", statement);
    }

    // Written as a call of the procedure.
    {
        const std::string written = quorvix::basGlobal::CallStatementWritten(statement, procName);
        if (written != statement) {
            std::size_t lead = 0;
            while (lead < statement.size() && (statement[lead] == ' ' || statement[lead] == '\t')) ++lead;
            check(written.compare(0, lead, statement, 0, lead) == 0 && written.compare(lead, 5, "Call ") == 0 &&
                      written.compare(lead + 5, procName.size(), statement, lead, procName.size()) == 0,
                  "a call given Call keeps its blanks and its name behind Call", written);
            check(quorvix::basGlobal::CallStatementWritten(written, procName) == written,
                  "a call with Call is written as it stands", written);
            const auto commentOf = [](const std::string& t) {
                bool quoted = false;
                std::size_t at = 0;
                for (; at < t.size() && (quoted || t[at] != '\''); ++at)
                    if (t[at] == '"') quoted = !quoted;
                return t.substr(at);
            };
            check(quorvix::modelText::endsWith(written, commentOf(statement)), "the comment stays at the end", written);
        }
    }

    // Laid over several lines at its commas.
    {
        std::string single;
        for (char ch : statement)
            if (ch != '\r' && ch != '\n') single += ch;
        const auto blanks = steer.ConsumeIntegralInRange<std::size_t>(0, 12);
        const std::string laid = quorvix::modelText::continuedAtCommas(single, blanks);
        std::vector<std::string> lines;
        for (std::size_t b = 0;;) {
            const std::size_t e = laid.find("\r\n", b);
            lines.push_back(laid.substr(b, e == std::string::npos ? std::string::npos : e - b));
            if (e == std::string::npos) break;
            b = e + 2;
        }
        const std::string indent(blanks, ' ');
        std::string joined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::string line = lines[i];
            if (i > 0) {
                check(line.compare(0, indent.size(), indent) == 0, "a continued line starts with its blanks", laid);
                line.erase(0, indent.size());
            }
            if (i + 1 < lines.size()) {
                // The comma, read where it stands in the statement as VBA's tokens read it.
                check(quorvix::modelText::endsWith(line, ", _") &&
                          !vb::lex::insideText(single, joined.size() + line.size() - 3),
                      "a line goes on after \", _\" outside a literal", laid);
                line.pop_back();  // the "_"; the blank after the comma stays
            }
            joined += line;
        }
        check(joined == single, "the lines joined again are the statement", qvfuzz::difference(single, joined));
    }
    return 0;
}
