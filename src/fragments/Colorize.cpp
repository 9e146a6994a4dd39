#include "src/fragments/Colorize.h"

#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ui/RichTextBox.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Strings.h"

namespace quorvix::Colorize {

namespace {

std::string starList(std::initializer_list<const char*> words) {
    std::string s = "*";
    for (const char* w : words) (s += w) += "*";
    return s;
}

bool isWordChar(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c == U'_';
}

// A list's words by their folded form, each giving its listed form.
using ColorizeWordIndex = std::unordered_map<std::string, std::string, vb::TextHash, vb::TextEqual>;

ColorizeWordIndex colorizeWordIndex(const std::string& list) {
    ColorizeWordIndex index;
    std::size_t start = 1;
    while (start < list.size()) {
        std::size_t end = list.find('*', start);
        if (end == std::string::npos) end = list.size();
        if (end > start) {
            std::string word = list.substr(start, end - start);
            index.emplace(word, word);
        }
        start = end + 1;
    }
    return index;
}

std::string_view colorizeListed(const ColorizeWordIndex& index, std::string_view word) {
    const auto it = index.find(word);
    return it == index.end() ? std::string_view() : std::string_view(it->second);
}

// The scan over the box's text; positions are 0-based character indexes.
//
// The scan works on a copy of the text and notes what it finds; the box is
// then changed in one pass: the text replaced once when a listed word changed
// its letter case, everything coloured black, and each coloured run and
// marker laid on. Each step that changes the box's text costs as much as the
// text is long, so a step per word would cost the square of the text's
// length (a whole module kept as a fragment took minutes).
class Scanner {
public:
    explicit Scanner(ui::RichTextBox& box) : m_box(box), m_text(vb::toU32(box.Text())), m_cased(m_text) {}

    void run() {
        scan();
        apply();
    }

private:
    struct Run {
        long start = 0;
        long end = 0;
        ui::OLE_COLOR colour = kBlack;
        bool marker = false;  // the marker attribute, the colour left as it is
    };

    void scan() {
        const long n = static_cast<long>(m_text.size());
        long i = 0;
        while (i < n) {
            const char32_t c = m_text[static_cast<size_t>(i)];
            if (isWordChar(c)) {
                if (m_wordLength == 0) m_wordStart = i;
                ++m_wordLength;
                ++i;
                continue;
            }
            if (m_wordLength > 0) {
                const long after = wordEnd(i);
                if (after >= 0) {
                    // A "Rem" comment took this character in.
                    i = after;
                    continue;
                }
            }
            if (c == U'"') {
                i = stringEnd(i) + 1;
            } else if (c == U'\'') {
                const long end = lineEnd(i);
                m_runs.push_back({i, end, kCommentColor, false});
                // The CR is passed over; the scan goes on with the line feed.
                i = end + 1;
            } else if (c == U'{') {
                const long close = fieldEnd(i, n);
                if (close >= 0) {
                    m_runs.push_back({i, close + 1, kFieldColor, false});
                    i = close + 1;
                } else {
                    ++i;
                }
            } else if (c == U'[') {
                i = bracketedNameEnd(i);
            } else {
                ++i;
            }
        }
        if (m_wordLength > 0) wordEnd(n);
    }

    void apply() {
        const long n = static_cast<long>(m_text.size());
        if (m_cased != m_text) {
            m_box.SelStart(0);
            m_box.SelLength(n);
            m_box.SelText(vb::fromU32(m_cased));
        }
        m_box.SelStart(0);
        m_box.SelLength(n);
        m_box.SelColor(kBlack);
        m_box.SelLength(0);
        for (const Run& run : m_runs) {
            m_box.SelStart(run.start);
            m_box.SelLength(run.end - run.start);
            if (run.marker)
                m_box.SelProtected(true);
            else
                m_box.SelColor(run.colour);
        }
        m_box.SelStart(0);
        m_box.SelLength(0);
    }

    // The index of the closing quote of the literal opening at i, or the text's
    // length when it is not closed.
    long stringEnd(long i) const {
        const auto at = m_text.find(U'"', static_cast<size_t>(i) + 1);
        return at == std::u32string::npos ? static_cast<long>(m_text.size()) : static_cast<long>(at);
    }
    // Where the line of i ends: its CR LF pair, or the end of the text.
    long lineEnd(long i) const {
        const auto at = m_text.find(U"\r\n", static_cast<size_t>(i));
        return at == std::u32string::npos ? static_cast<long>(m_text.size()) : static_cast<long>(at);
    }
    // The closing brace of a field opening at i, before `limit`, skipping
    // string literals; -1 when the line or the text ends first.
    long fieldEnd(long i, long limit) const {
        for (long j = i + 1; j < limit; ++j) {
            const char32_t c = m_text[static_cast<size_t>(j)];
            if (c == U'"') {
                j = stringEnd(j);
            } else if (c == U'}') {
                return j;
            } else if (c == U'\r' && j + 1 < limit && m_text[static_cast<size_t>(j) + 1] == U'\n') {
                return -1;
            }
        }
        return -1;
    }

    // A name in square brackets (rs![Order Date], x.[a " b]) is one token up
    // to its "]" on the same line: what stands in it is part of the name,
    // never a keyword, a string or a comment, and its letter case stays. Only
    // a fragment's fields and markers count in it, since they stand for text
    // that comes later (rs![{STRING:field}]). Returns where the scan goes on:
    // after the "]", or after the "[" when its line holds none.
    long bracketedNameEnd(long i) {
        // A "[" before the line end found last has no "]" either: the search
        // is not made again for each one.
        if (i < m_openBracketsTo) return i + 1;
        const auto close = m_text.find_first_of(U"]\r", static_cast<size_t>(i) + 1);
        if (close == std::u32string::npos || m_text[close] != U']') {
            m_openBracketsTo =
                close == std::u32string::npos ? static_cast<long>(m_text.size()) : static_cast<long>(close);
            return i + 1;
        }
        const long end = static_cast<long>(close);
        const std::u32string_view name = std::u32string_view(m_text).substr(0, close);
        for (long j = i + 1; j < end; ++j) {
            const char32_t c = m_text[static_cast<size_t>(j)];
            if (c == U'{') {
                const long fieldClose = fieldEnd(j, end);
                if (fieldClose < 0) continue;
                m_runs.push_back({j, fieldClose + 1, kFieldColor, false});
                j = fieldClose;
            } else if (c == U'<') {
                const auto angle = name.find(U'>', static_cast<size_t>(j) + 1);
                if (angle == std::u32string::npos || static_cast<long>(angle) >= end) continue;
                const long to = static_cast<long>(angle) + 1;
                if (isMarker(j + 1, to - 1)) m_runs.push_back({j, to, kBlack, true});
            }
        }
        return end + 1;
    }

    // Handles the pending word that ends before e. Returns where the scan
    // goes on when the word opened a "Rem" comment, else -1.
    long wordEnd(long e) {
        const long s = m_wordStart;
        const std::string word =
            vb::fromU32(std::u32string_view(m_text).substr(static_cast<size_t>(s), static_cast<size_t>(m_wordLength)));
        m_wordLength = 0;
        if (const std::string_view listed = FunctionListed(word); !listed.empty()) {
            recase(s, listed);
        } else if (const std::string_view keyword = KeywordListed(word); !keyword.empty()) {
            recase(s, keyword);
            m_runs.push_back({s, e, kKeywordColor, false});
        }
        const std::string lower = vb::LCase(word);
        if (lower == "rem") {
            // The comment runs to the line's end. Its text stays as the user
            // wrote it; only its colour changes.
            const long end = lineEnd(s);
            m_runs.push_back({s, end, kCommentColor, false});
            return end + 1;
        }
        // A marker: the word with "<" right before it and ">" right after.
        if (s > 0 && e < static_cast<long>(m_text.size()) && m_text[static_cast<size_t>(s) - 1] == U'<' &&
            m_text[static_cast<size_t>(e)] == U'>' && isMarker(s, e))
            m_runs.push_back({s - 1, e + 1, kBlack, true});
        return -1;
    }

    // Whether the characters from s to e (exclusive) are the name of a code
    // marker, letter case aside.
    bool isMarker(long s, long e) const {
        const std::string lower = vb::LCase(
            vb::fromU32(std::u32string_view(m_text).substr(static_cast<size_t>(s), static_cast<size_t>(e - s))));
        return lower == "end_of_top" || lower == "cursor" || lower == "begin_of_bottom";
    }

    // The word at s takes its listed form (letters only: one character each).
    void recase(long s, std::string_view listed) {
        for (std::size_t k = 0; k < listed.size(); ++k)
            m_cased[static_cast<size_t>(s) + k] = static_cast<char32_t>(static_cast<unsigned char>(listed[k]));
    }

    ui::RichTextBox& m_box;
    const std::u32string m_text;
    std::u32string m_cased;  // the text with the listed words in their listed letter case
    std::vector<Run> m_runs;
    long m_wordStart = 0;
    long m_wordLength = 0;
    long m_openBracketsTo = 0;
};

}  // namespace

const std::string& ColorFunctionList() {
    static const std::string list = starList({
        "Abs",
        "Add",
        "AddItem",
        "AppActivate",
        "Array",
        "Asc",
        "Atn",
        "Beep",
        "Begin",
        "BeginProperty",
        "ChDir",
        "ChDrive",
        "Choose",
        "Chr",
        "Clear",
        "Collection",
        "Command",
        "Cos",
        "CreateObject",
        "CurDir",
        "DateAdd",
        "DateDiff",
        "DatePart",
        "DateSerial",
        "DateValue",
        "Day",
        "DDB",
        "DeleteSetting",
        "Dir",
        "DoEvents",
        "EndProperty",
        "Environ",
        "EOF",
        "Err",
        "Exp",
        "FileAttr",
        "FileCopy",
        "FileDateTime",
        "FileLen",
        "Fix",
        "Format",
        "FV",
        "GetAllSettings",
        "GetAttr",
        "GetObject",
        "GetSetting",
        "Hex",
        "Hide",
        "Hour",
        "InputBox",
        "InStr",
        "Int",
        "IPmt",
        "IRR",
        "IsArray",
        "IsDate",
        "IsEmpty",
        "IsError",
        "IsMissing",
        "IsNull",
        "IsNumeric",
        "IsObject",
        "Item",
        "Kill",
        "LCase",
        "Left",
        "Len",
        "Load",
        "Loc",
        "LOF",
        "Log",
        "LTrim",
        "Me",
        "Mid",
        "Minute",
        "MIRR",
        "MkDir",
        "Month",
        "Now",
        "NPer",
        "NPV",
        "Oct",
        "Pmt",
        "PPmt",
        "PV",
        "QBColor",
        "Raise",
        "Randomize",
        "Rate",
        "Remove",
        "RemoveItem",
        "Reset",
        "RGB",
        "Right",
        "RmDir",
        "Rnd",
        "RTrim",
        "SaveSetting",
        "Second",
        "SendKeys",
        "SetAttr",
        "Sgn",
        "Shell",
        "Sin",
        "SLN",
        "Space",
        "Sqr",
        "Str",
        "StrComp",
        "StrConv",
        "Switch",
        "SYD",
        "Tan",
        "Text",
        "Time",
        "Timer",
        "TimeSerial",
        "TimeValue",
        "Trim",
        "TypeName",
        "UCase",
        "Unload",
        "Val",
        "VarType",
        "WeekDay",
        "Width",
        "Year",
    });
    return list;
}

const std::string& ColorKeywordList() {
    static const std::string list = starList({
        "#Const",   "#Else",   "#ElseIf",  "#End If", "#If",     "Alias",  "And",     "As",       "Base",     "Binary",
        "Boolean",  "Byte",    "ByVal",    "Call",    "Case",    "CBool",  "CByte",   "CCur",     "CDate",    "CDbl",
        "CDec",     "CInt",    "CLng",     "Close",   "Compare", "Const",  "CSng",    "CStr",     "Currency", "CVar",
        "CVErr",    "Decimal", "Declare",  "DefBool", "DefByte", "DefCur", "DefDate", "DefDbl",   "DefDec",   "DefInt",
        "DefLng",   "DefObj",  "DefSng",   "DefStr",  "DefVar",  "Dim",    "Do",      "Double",   "Each",     "Else",
        "ElseIf",   "End",     "Enum",     "Eqv",     "Erase",   "Error",  "Exit",    "Explicit", "False",    "For",
        "Function", "Get",     "Global",   "GoSub",   "GoTo",    "If",     "Imp",     "In",       "Input",    "Integer",
        "Is",       "LBound",  "Let",      "Lib",     "Like",    "Line",   "Lock",    "Long",     "Loop",     "LSet",
        "Name",     "New",     "Next",     "Not",     "Object",  "On",     "Open",    "Option",   "Or",       "Output",
        "Print",    "Private", "Property", "Public",  "Put",     "Random", "Read",    "ReDim",    "Resume",   "Return",
        "RSet",     "Seek",    "Select",   "Set",     "Single",  "Spc",    "Static",  "String",   "Stop",     "Sub",
        "Tab",      "Then",    "True",     "Type",    "UBound",  "Unlock", "Variant", "Wend",     "While",    "With",
        "Xor",      "Nothing", "To",
    });
    return list;
}

std::string_view FunctionListed(std::string_view word) {
    static const ColorizeWordIndex index = colorizeWordIndex(ColorFunctionList());
    return colorizeListed(index, word);
}

std::string_view KeywordListed(std::string_view word) {
    static const ColorizeWordIndex index = colorizeWordIndex(ColorKeywordList());
    return colorizeListed(index, word);
}

void ColorizeCode(ui::RichTextBox& box) {
    Scanner(box).run();
}

}  // namespace quorvix::Colorize
