#include "src/builders/classes/CodeLineText.h"

#include <algorithm>

#include "platform/vb/Lexer.h"
#include "platform/vb/ReservedWords.h"
#include "src/model/modelText.h"

namespace quorvix::codeLineText {

namespace {

bool codeLineIsWordChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 0x80;
}

Slot codeLineSlotOf(std::size_t at, std::size_t length) {
    if (at == std::string_view::npos) return {};
    return {static_cast<long>(at), static_cast<long>(at + length), true};
}

bool codeLineHolds(const Slot& s, long caret) {
    return s.found && caret >= s.start && caret <= s.end;
}

// The length of a name at the start of the text: a letter first, then
// letters, digits and "_", or a name in square brackets; 0 for none.
std::size_t codeLineNameLength(std::string_view text) {
    if (text.empty()) return 0;
    if (text[0] == '[') {
        const std::size_t close = text.find(']');
        return close == std::string_view::npos || close < 2 ? 0 : close + 1;
    }
    const auto first = static_cast<unsigned char>(text[0]);
    if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z') || first >= 0x80)) return 0;
    std::size_t at = 1;
    while (at < text.size() && (codeLineIsWordChar(text[at]) || text[at] == '_')) ++at;
    return at;
}

// The length of the variable reference the text begins with, as VBA reads
// the target of an assignment: a name with an optional type character, or
// the "." or "!" of a With block, then members (".name", "!name") and
// bracketed indexes or arguments, as often as they come ("x", "s$",
// "grid(1, 2)", "Me!txtName", ".Value", "colItems(i).Name"); 0 when the text
// begins with none (a literal, an operator, a bracket).
std::size_t codeLineReferenceLength(std::string_view text) {
    std::size_t at = 0;
    if (text.empty()) return 0;
    if (text[0] != '.' && text[0] != '!') {
        at = codeLineNameLength(text);
        if (at == 0) return 0;
        if (at < text.size() && modelText::isTypeChar(text[at]) &&
            !(text[at] == '!' && codeLineNameLength(text.substr(at + 1)) > 0))
            ++at;
    }
    while (at < text.size()) {
        const char c = text[at];
        if (c == '.' || c == '!') {
            const std::size_t name = codeLineNameLength(text.substr(at + 1));
            if (name == 0) return 0;
            at += 1 + name;
            if (at < text.size() && modelText::isTypeChar(text[at]) && text[at] != '!') ++at;
        } else if (c == '(') {
            int depth = 0;
            std::size_t close = std::string_view::npos;
            vb::lex::Lexer lx(text, at);
            for (vb::lex::Token t = lx.next(); t.kind != vb::lex::Kind::End && close == std::string_view::npos;
                 t = lx.next()) {
                if (t.isMark(text, "(")) ++depth;
                if (t.isMark(text, ")") && --depth == 0) close = t.at;
            }
            if (close == std::string_view::npos) return 0;
            at = close + 1;
        } else {
            break;
        }
    }
    return at;
}

// The "=" of an assignment: the first one outside string literals and
// brackets that is no part of "<=", ">=" or a named argument's ":="; npos
// when there is none (a call, or a comparison in a call's argument).
std::size_t codeLineAssignmentAt(std::string_view text) {
    int depth = 0;
    vb::lex::Lexer lx(text);
    for (vb::lex::Token t = lx.next(); t.kind != vb::lex::Kind::End; t = lx.next()) {
        if (t.isMark(text, "(")) ++depth;
        if (t.isMark(text, ")")) --depth;
        if (depth != 0 || t.kind != vb::lex::Kind::Operator) continue;
        const std::string_view op = t.text(text);
        if (op.front() == '<' || op.front() == '>') return std::string_view::npos;  // a comparison comes first
        if (op == ":=") return std::string_view::npos;
        if (op == "=") return t.at;
    }
    return std::string_view::npos;
}

// Why the target of the statement's assignment is no variable, "" when it
// is one or the statement assigns nothing. VBA gives a value to a variable
// only (a name, possibly with members and indexes): never to a literal ("3 =
// Left(s, 1)"), an expression or a reserved word ("True = x"). Behind "Set",
// "Let", "LSet" or "RSet" the whole target is the reference; without one a
// reference followed by a blank and more is a call whose argument holds the
// "=" ("Debug.Print x = 1").
std::string codeLineTargetFault(std::string_view text) {
    const std::size_t equals = codeLineAssignmentAt(text);
    if (equals == std::string_view::npos) return {};
    std::string_view target = modelText::trimView(text.substr(0, equals));
    bool keyword = false;
    for (const std::string_view word : {"Set", "Let", "LSet", "RSet"}) {
        if (const std::size_t length = modelText::keywordLength(target, word); length > 0 && length < target.size()) {
            target = modelText::trimView(target.substr(length));
            keyword = true;
            break;
        }
    }
    const std::size_t reference = codeLineReferenceLength(target);
    bool isVariable = reference == target.size();
    if (!keyword && reference > 0 && reference < target.size() &&
        (target[reference] == ' ' || target[reference] == '\t'))
        return {};
    // A reserved word is no variable; "Date = ..." is VBA's Date statement.
    if (isVariable && reference == codeLineNameLength(target))
        isVariable = !vb::isReservedWord(target) || modelText::equalsNoCase(target, "Date");
    if (isVariable) return {};
    return "The statement gives its value to \"" + std::string(target) +
           "\", which is no variable: please fill in a variable before \"=\".";
}

}  // namespace

Slots slotsOf(std::string_view text, std::string_view procName, std::string_view curVar, bool isFunction,
              const std::vector<std::string>& argTexts) {
    Slots slots;
    if (isFunction && !curVar.empty())
        slots.returnSlot = codeLineSlotOf(modelText::findNoCase(text, curVar), curVar.size());
    // The arguments follow the name and the "(" or blank after it.
    const std::size_t name = procName.empty() ? std::string_view::npos : modelText::findNoCase(text, procName);
    for (const auto& arg : argTexts) {
        if (name == std::string_view::npos || arg.empty()) {
            slots.arguments.push_back({});
            continue;
        }
        const std::size_t from = name + procName.size() + 1;
        slots.arguments.push_back(
            from > text.size() ? Slot{} : codeLineSlotOf(modelText::findNoCase(text, arg, from), arg.size()));
    }
    return slots;
}

Slot slotAt(const Slots& slots, long caret) {
    if (codeLineHolds(slots.returnSlot, caret)) return slots.returnSlot;
    for (const auto& s : slots.arguments)
        if (codeLineHolds(s, caret)) return s;
    return {};
}

Slot slotAfter(const Slots& slots, long caret) {
    if (slots.returnSlot.found && slots.returnSlot.start > caret) return slots.returnSlot;
    for (const auto& s : slots.arguments)
        if (s.found && s.start > caret) return s;
    return {};
}

Slot slotBefore(const Slots& slots, long caret) {
    for (auto it = slots.arguments.rbegin(); it != slots.arguments.rend(); ++it)
        if (it->found && it->end < caret) return *it;
    if (slots.returnSlot.found && slots.returnSlot.end < caret) return slots.returnSlot;
    return {};
}

std::string RemoveOptional(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool inQuotes = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') inQuotes = !inQuotes;
        // A "[" inside a string literal is the user's text, not an optional
        // argument: it stays.
        if (c != '[' || inQuotes) {
            out += c;
            ++i;
            continue;
        }
        int depth = 0;
        std::size_t j = i;
        for (; j < text.size(); ++j) {
            if (text[j] == '[') ++depth;
            if (text[j] == ']' && --depth == 0) break;
        }
        if (j >= text.size()) break;  // no closing bracket: the rest goes
        // The character after the "]" is taken as it is.
        if (j + 1 < text.size()) {
            out += text[j + 1];
            if (text[j + 1] == '"') inQuotes = !inQuotes;
        }
        i = j + 2;
    }
    std::string result = modelText::trim(out);
    // The string literals are the user's text: a ",)" in one stays.
    auto replaceAll = [&](std::string_view from, std::string_view to) {
        for (std::size_t at = result.find(from); at != std::string::npos;) {
            if (std::count(result.begin(), result.begin() + static_cast<std::ptrdiff_t>(at), '"') % 2 != 0) {
                at = result.find(from, at + 1);
                continue;
            }
            result.replace(at, from.size(), to);
            at = result.find(from, at + to.size());
        }
    };
    // Taking a trailing comma away can bare a ", )" of a call among the
    // arguments ("Report Format(x, [fmt]), [lngCopies]"), and the other way
    // round: both go until neither is left at the end.
    for (;;) {
        const std::size_t before = result.size();
        if (modelText::endsWith(result, ", )") || modelText::endsWith(result, ",)")) {
            replaceAll(",)", ")");
            replaceAll(", )", ")");
        } else if (modelText::endsWith(result, ",")) {
            result.pop_back();
            result = modelText::trim(result);
        }
        if (result.size() == before) break;
    }
    return result;
}

bool RemoveSquareBrackets(std::string& text, long& caret) {
    if (caret < 1 || static_cast<std::size_t>(caret) > text.size()) return false;
    // The caret is 0-based: the "]" has to stand at or after it. One that
    // ends the value itself ("Me![Order Date]") stands before it, and the
    // caret would end up past the text.
    const std::size_t at = static_cast<std::size_t>(caret);
    const std::size_t close = text.find(']', at);
    if (close == std::string::npos) return false;
    const std::size_t open = text.find('[', at);
    if (open != std::string::npos && open < close) return false;
    // The "[" this "]" closes: the value's own brackets pair up on the way.
    std::size_t before = std::string::npos;
    for (std::size_t i = at, depth = 0; i-- > 0;) {
        if (text[i] == ']') {
            ++depth;
        } else if (text[i] == '[') {
            if (depth == 0) {
                before = i;
                break;
            }
            --depth;
        }
    }
    if (before == std::string::npos) return false;
    text.erase(close, 1);
    text.erase(before, 1);
    --caret;
    return true;
}

bool standsAsWord(std::string_view line, std::size_t at, std::size_t length) {
    if (at == 0 || at + length > line.size()) return false;
    if (codeLineIsWordChar(line[at - 1])) return false;
    return at + length == line.size() || !codeLineIsWordChar(line[at + length]);
}

std::size_t findWord(std::string_view line, std::string_view word, std::size_t from) {
    if (word.empty()) return std::string_view::npos;
    for (std::size_t at = modelText::findNoCase(line, word, from); at != std::string_view::npos;
         at = modelText::findNoCase(line, word, at + 1))
        if (standsAsWord(line, at, word.size())) return at;
    return std::string_view::npos;
}

std::string assignedVariable(std::string_view lineUpToCaret) {
    std::string_view text = modelText::trimView(lineUpToCaret);
    if (text.empty() || text.back() != '=') return {};
    text = modelText::trimView(text.substr(0, text.size() - 1));
    std::size_t start = text.size();
    while (start > 0 && (codeLineIsWordChar(text[start - 1]) || text[start - 1] == '_')) --start;
    return std::string(text.substr(start));
}

std::string statementFault(std::string_view statement, bool targetWritten) {
    // The statement without a comment after it.
    const std::string_view text = modelText::trimView(vb::lex::codeOf(statement));
    if (text.empty()) return "There is no statement to insert: the statement box is empty.";
    if (text.front() == '=')
        return "The statement gives its value to no variable: please fill in the variable before \"=\".";
    if (text.back() == '=') return "The statement gives its variable no value: please fill in the value after \"=\".";
    if (std::string fault = targetWritten ? codeLineTargetFault(text) : std::string(); !fault.empty()) return fault;
    int depth = 0;
    bool unclosed = false, unclosedName = false;
    vb::lex::Lexer lx(text);
    for (vb::lex::Token t = lx.next(); t.kind != vb::lex::Kind::End; t = lx.next()) {
        if (t.kind == vb::lex::Kind::Bracketed && t.unclosed) {
            unclosedName = true;
        } else if (t.kind == vb::lex::Kind::String && t.unclosed) {
            unclosed = true;
        } else if (t.isMark(text, "(")) {
            ++depth;
        } else if (t.isMark(text, ")") && --depth < 0) {
            break;
        }
    }
    if (unclosed) return "A string literal of the statement is not closed: please add its closing quote.";
    if (unclosedName) return "A name in square brackets of the statement is not closed: please add its closing \"]\".";
    if (depth != 0) return "The brackets of the statement do not pair up: please mend them.";
    if (modelText::lineOverLimits(statement) != std::string_view::npos)
        return "The statement is longer than VBA takes (1023 characters on a line, 24 line continuations): please "
               "make it shorter.";
    return {};
}

}  // namespace quorvix::codeLineText
