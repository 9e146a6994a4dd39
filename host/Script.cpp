#include "host/Script.h"

#include <algorithm>
#include <sstream>
#include <string_view>

#include "platform/vb/Encoding.h"

namespace vbehost {

std::vector<std::string> splitWords(const std::string& text, const std::string& where) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i >= text.size()) break;
        std::string word;
        if (text[i] == '"') {
            ++i;
            bool closed = false;
            while (i < text.size()) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        word += '"';
                        i += 2;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                word += text[i++];
            }
            if (!closed) throw ScriptError(where, "unclosed quote");
        } else {
            while (i < text.size() && text[i] != ' ' && text[i] != '\t') word += text[i++];
        }
        out.push_back(word);
    }
    return out;
}

namespace {
std::string stripComment(const std::string& line) {
    // '#' starts a comment outside quotes.
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == '#' && !quoted) return line.substr(0, i);
    }
    return line;
}
}  // namespace

std::vector<ScriptLine> parseScript(const std::string& text, const std::string& origin, bool numberAsExpression,
                                    int firstNumber) {
    std::vector<ScriptLine> out;
    appendScript(out, text, origin, numberAsExpression, firstNumber);
    return out;
}

void appendScript(std::vector<ScriptLine>& out, const std::string& text, const std::string& origin,
                  bool numberAsExpression, int firstNumber) {
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::istringstream in(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text);
    std::string raw;
    int number = firstNumber - 1;
    while (std::getline(in, raw)) {
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string line = stripComment(raw);
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        size_t last = line.find_last_not_of(" \t");
        ScriptLine sl;
        sl.where = numberAsExpression ? origin + " #" + std::to_string(number) : origin + ":" + std::to_string(number);
        std::string body = line.substr(first, last - first + 1);
        sl.words = splitWords(body, sl.where);
        size_t sp = body.find_first_of(" \t");
        if (sp != std::string::npos) {
            size_t r = body.find_first_not_of(" \t", sp);
            sl.rest = r == std::string::npos ? "" : body.substr(r);
        }
        if (first > 0) {
            if (out.empty()) throw ScriptError(sl.where, "indented line without a command above it");
            out.back().block.push_back(std::move(sl));
        } else {
            out.push_back(std::move(sl));
        }
    }
}

namespace {
// Edit distance with swaps of neighbours (optimal string alignment).
size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}
}  // namespace

std::string nearestWord(const std::string& word, const std::vector<std::string>& known) {
    const std::string w = vb::toLowerText(word);
    std::string best;
    size_t bestDistance = std::min<size_t>(3, w.size());  // must do better than this
    for (const auto& k : known) {
        const size_t d = editDistance(w, vb::toLowerText(k));
        if (d < bestDistance) {
            best = k;
            bestDistance = d;
        }
    }
    return best;
}

std::string shownText(std::string text) {
    for (auto at = text.find('\0'); at != std::string::npos; at = text.find('\0', at + 5)) text.replace(at, 1, "<NUL>");
    return text;
}

}  // namespace vbehost
