#include "src/fragments/Colorize.h"

#include <string_view>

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

// The scan over the box's text; positions are 0-based character indexes.
class Scanner {
public:
    explicit Scanner(ui::RichTextBox& box) : m_box(box), m_text(vb::toU32(box.Text())) {}

    void run() {
        const long n = static_cast<long>(m_text.size());
        m_box.SelStart(0);
        m_box.SelLength(n);
        m_box.SelColor(kBlack);
        m_box.SelLength(0);
        long i = 0;
        while (i < n) {
            const char32_t c = m_text[static_cast<size_t>(i)];
            if (isWordChar(c)) {
                if (m_word.empty()) m_wordStart = i;
                m_word += c;
                ++i;
                continue;
            }
            if (!m_word.empty()) {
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
                select(i, end);
                m_box.SelColor(kCommentColor);
                // The CR is passed over; the scan goes on with the line feed.
                i = end + 1;
            } else if (c == U'{') {
                const long close = fieldEnd(i);
                if (close >= 0) {
                    select(i, close + 1);
                    m_box.SelColor(kFieldColor);
                    i = close + 1;
                } else {
                    ++i;
                }
            } else {
                ++i;
            }
        }
        if (!m_word.empty()) wordEnd(n);
        m_box.SelStart(0);
        m_box.SelLength(0);
    }

private:
    void select(long start, long end) {
        m_box.SelStart(start);
        m_box.SelLength(end - start);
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
    // The closing brace of a field opening at i, skipping string literals; -1
    // when the line or the text ends first.
    long fieldEnd(long i) const {
        const long n = static_cast<long>(m_text.size());
        for (long j = i + 1; j < n; ++j) {
            const char32_t c = m_text[static_cast<size_t>(j)];
            if (c == U'"') {
                j = stringEnd(j);
            } else if (c == U'}') {
                return j;
            } else if (c == U'\r' && j + 1 < n && m_text[static_cast<size_t>(j) + 1] == U'\n') {
                return -1;
            }
        }
        return -1;
    }

    // Handles the pending word that ends before e. Returns where the scan
    // goes on when the word opened a "Rem" comment, else -1.
    long wordEnd(long e) {
        const std::string word = vb::fromU32(m_word);
        const long s = m_wordStart;
        m_word.clear();
        long resume = -1;
        select(s, e);
        if (const std::string listed = ListedForm(ColorFunctionList(), word); !listed.empty()) {
            m_box.SelColor(kBlack);
            m_box.SelText(listed);
        }
        if (const std::string listed = ListedForm(ColorKeywordList(), word); !listed.empty()) {
            select(s, e);
            m_box.SelColor(kKeywordColor);
            m_box.SelText(listed);
        }
        const std::string lower = vb::LCase(word);
        if (lower == "rem") {
            // The comment runs to the line's end. Its text stays as the user
            // wrote it; only its colour changes.
            const long end = lineEnd(s);
            select(s, end);
            m_box.SelColor(kCommentColor);
            resume = end + 1;
        }
        if (lower == "end_of_top" || lower == "cursor" || lower == "begin_of_bottom") {
            const long from = s - 1;
            const long to = e + 1;
            if (from >= 0 && to <= static_cast<long>(m_text.size())) {
                const std::string around = vb::fromU32(
                    std::u32string_view(m_text).substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
                if (vb::LCase(around) == "<" + lower + ">") {
                    select(from, to);
                    m_box.SelProtected(true);
                }
            }
        }
        return resume;
    }

    ui::RichTextBox& m_box;
    std::u32string m_text;
    std::u32string m_word;
    long m_wordStart = 0;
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

std::string ListedForm(const std::string& list, const std::string& word) {
    if (word.empty()) return {};
    const long at = vb::InStr(1, list, "*" + word + "*", vb::vbTextCompare);
    if (at <= 0) return {};
    return list.substr(static_cast<size_t>(at), word.size());
}

void ColorizeCode(ui::RichTextBox& box) {
    Scanner(box).run();
}

}  // namespace quorvix::Colorize
