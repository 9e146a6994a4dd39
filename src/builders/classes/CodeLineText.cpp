#include "src/builders/classes/CodeLineText.h"

#include <algorithm>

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

std::string statementFault(std::string_view statement) {
    // The statement without a comment after it.
    bool quoted = false;
    std::size_t end = 0;
    for (; end < statement.size() && (quoted || statement[end] != '\''); ++end)
        if (statement[end] == '"') quoted = !quoted;
    const std::string_view text = modelText::trimView(statement.substr(0, end));
    if (text.empty()) return "There is no statement to insert: the statement box is empty.";
    if (text.front() == '=')
        return "The statement gives its value to no variable: please fill in the variable before \"=\".";
    if (text.back() == '=') return "The statement gives its variable no value: please fill in the value after \"=\".";
    int depth = 0;
    bool inQuotes = false;
    for (char c : text) {
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (!inQuotes && c == '(') {
            ++depth;
        } else if (!inQuotes && c == ')' && --depth < 0) {
            break;
        }
    }
    if (inQuotes) return "A string literal of the statement is not closed: please add its closing quote.";
    if (depth != 0) return "The brackets of the statement do not pair up: please mend them.";
    if (modelText::lineOverLimits(statement) != std::string_view::npos)
        return "The statement is longer than VBA takes (1023 characters on a line, 24 line continuations): please "
               "make it shorter.";
    return {};
}

}  // namespace quorvix::codeLineText
