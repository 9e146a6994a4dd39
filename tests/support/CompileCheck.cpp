#include "tests/support/CompileCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "tests/support/BlockCheck.h"

namespace qvtest {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

bool isIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

namespace {

bool isIdentStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

bool endsWithContinuation(const std::string& s) {
    const std::string t = trim(s);
    return t == "_" || (t.size() >= 2 && t.compare(t.size() - 2, 2, " _") == 0);
}

// The reserved identifiers of the language, lower-cased. Kept here, apart from
// the product's own list, so that the tests check the product against an
// independent reading of the language's rules.
const std::set<std::string>& reservedWords() {
    static const std::set<std::string> words = [] {
        const char* list[] = {
            // statement keywords
            "call", "case", "close", "const", "declare", "defbool", "defbyte", "defcur", "defdate", "defdbl", "defint",
            "deflng", "deflnglng", "deflngptr", "defobj", "defsng", "defstr", "defvar", "dim", "do", "else", "elseif",
            "end", "endif", "enum", "erase", "event", "exit", "for", "friend", "function", "get", "global", "gosub",
            "goto", "if", "implements", "input", "let", "lock", "loop", "lset", "next", "on", "open", "option", "print",
            "private", "property", "public", "put", "raiseevent", "redim", "resume", "return", "rset", "seek", "select",
            "set", "static", "stop", "sub", "type", "unlock", "wend", "while", "with", "write",
            // Rem
            "rem",
            // marker keywords
            "any", "as", "byref", "byval", "each", "in", "new", "shared", "until", "withevents", "optional",
            "paramarray", "preserve", "spc", "tab", "then", "to",
            // operators
            "addressof", "and", "eqv", "imp", "is", "like", "mod", "not", "or", "typeof", "xor",
            // reserved names
            "abs", "cbool", "cbyte", "ccur", "cdate", "cdbl", "cdec", "cint", "clng", "clnglng", "clngptr", "csng",
            "cstr", "cvar", "cverr", "date", "debug", "doevents", "fix", "int", "len", "lenb", "me", "pset", "scale",
            "sgn", "string",
            // special forms
            "array", "circle", "inputb", "lbound", "ubound",
            // reserved type names
            "boolean", "byte", "currency", "double", "integer", "long", "longlong", "longptr", "single", "variant",
            // literal names
            "true", "false", "nothing", "empty", "null",
            // kept for the implementation and for the future
            "attribute", "lineinput", "cdecl", "decimal", "defdec"};
        return std::set<std::string>(std::begin(list), std::end(list));
    }();
    return words;
}

// The reserved type names that stay forbidden as members of a user type (the
// other reserved words may name a member there).
bool isReservedTypeOnly(const std::string& low) {
    static const std::set<std::string> types = {"boolean", "byte",     "currency", "double", "integer",
                                                "long",    "longlong", "longptr",  "single", "variant"};
    return types.count(low) > 0;
}

// Words that make a complete statement alone, so that "Else:" or "Loop:" at
// the start of a line is that statement, not a label.
bool isStandaloneStatement(const std::string& low) {
    static const std::set<std::string> words = {"else", "end",    "endif",  "loop", "next", "wend",
                                                "stop", "return", "resume", "do",   "close"};
    return words.count(low) > 0;
}

// ---- reading the text ---------------------------------------------------------------

// DefBool ... DefVar: the default type of names by their first letter.
bool isDefStatement(const std::string& low) {
    static const char* const defs[] = {"defbool", "defbyte", "defint", "deflng",  "deflnglng", "deflngptr", "defcur",
                                       "defsng",  "defdbl",  "defdec", "defdate", "defstr",    "defobj",    "defvar"};
    for (const char* d : defs)
        if (low == d) return true;
    return false;
}

struct Token {
    enum Kind { Ident, Number, Bracket, String, Punct } kind;
    std::string text;  // identifiers without their type suffix
    std::string low;
};

std::vector<Token> tokenize(const std::string& s) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (isIdentStart(c)) {
            size_t b = i;
            while (i < s.size() && isIdentChar(s[i])) ++i;
            std::string word = s.substr(b, i - b);
            // A type suffix (Dim s$, Function Left$) belongs to the name.
            if (i < s.size() && std::string("%&^!#@$").find(s[i]) != std::string::npos &&
                (i + 1 == s.size() || !isIdentChar(s[i + 1])))
                ++i;
            out.push_back({Token::Ident, word, lower(word)});
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            size_t b = i;
            while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.')) ++i;
            out.push_back({Token::Number, s.substr(b, i - b), s.substr(b, i - b)});
        } else if (c == '[') {
            size_t e = s.find(']', i);
            if (e == std::string::npos) e = s.size() - 1;
            out.push_back({Token::Bracket, s.substr(i, e - i + 1), lower(s.substr(i, e - i + 1))});
            i = e + 1;
        } else if (c == '"') {
            size_t e = s.find('"', i + 1);
            if (e == std::string::npos) e = s.size() - 1;
            out.push_back({Token::String, s.substr(i, e - i + 1), ""});
            i = e + 1;
        } else {
            out.push_back({Token::Punct, std::string(1, c), std::string(1, c)});
            ++i;
        }
    }
    return out;
}

// The code of a physical line without its comment; comment tells whether it
// had one.
std::string stripComment(const std::string& line, bool& comment) {
    bool inString = false;
    comment = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"') inString = !inString;
        if (inString) continue;
        if (c == '\'') {
            comment = true;
            return line.substr(0, i);
        }
        if ((i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t' || line[i - 1] == ':') &&
            lower(line.substr(i, 3)) == "rem" && (i + 3 == line.size() || line[i + 3] == ' ' || line[i + 3] == '\t')) {
            const std::string before = trim(line.substr(0, i));
            // Rem starts a statement: at the start of the line, after a
            // colon, or after a line number or label.
            bool label = !before.empty() &&
                         std::all_of(before.begin(), before.end(), [](unsigned char ch) { return std::isdigit(ch); });
            if (before.empty() || before.back() == ':' || label) {
                comment = true;
                return line.substr(0, i);
            }
        }
    }
    return line;
}

// String literals blanked out (the quotes kept) so that their contents are
// never read as code, and the tests' caret markers taken away.
std::string blankStrings(const std::string& code) {
    std::string out = code;
    bool inString = false;
    for (char& c : out) {
        if (c == '"') {
            inString = !inString;
            continue;
        }
        if (inString)
            c = 'x';
        else if (c == '|')
            c = ' ';
    }
    return out;
}

}  // namespace

std::vector<CodeStatement> codeStatements(const std::string& code) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= code.size()) {
        size_t end = code.find('\n', start);
        std::string line = code.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    std::vector<CodeStatement> out;
    std::string logical;
    int firstLine = 0;
    bool commentGoesOn = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (commentGoesOn) {
            // A comment whose line ends in " _" takes the next line too.
            commentGoesOn = endsWithContinuation(lines[i]);
            if (!commentGoesOn && !logical.empty()) {
                lines[i].clear();
            } else {
                continue;
            }
        }
        bool comment = false;
        std::string code1 = blankStrings(stripComment(lines[i], comment));
        if (comment && endsWithContinuation(lines[i])) commentGoesOn = true;
        if (logical.empty()) firstLine = static_cast<int>(i) + 1;
        if (!comment && endsWithContinuation(code1)) {
            std::string t = trim(code1);
            logical += t.substr(0, t.size() - 1) + " ";
            continue;
        }
        logical += code1;
        // Split at ":" (strings are blanked already), but not at ":=".
        std::string part;
        bool first = true;
        for (size_t k = 0; k < logical.size(); ++k) {
            char c = logical[k];
            if (c == ':' && (k + 1 == logical.size() || logical[k + 1] != '=')) {
                out.push_back({trim(part), firstLine, first, true});
                first = false;
                part.clear();
            } else {
                part += c;
            }
        }
        out.push_back({trim(part), firstLine, first, false});
        logical.clear();
    }
    return out;
}

namespace {

// ---- the check ----------------------------------------------------------------------

// The kind a module file's header tells (VERSION ... CLASS, a form's Begin
// block, a class's Attribute lines); Unknown for a text without one.
ModuleKind kindOfHeader(const std::string& code) {
    const std::string head = lower(code.substr(0, 2000));
    if (head.rfind("version ", 0) == 0 && head.find(" class") != std::string::npos &&
        head.find(" class") < head.find('\n'))
        return ModuleKind::Class;
    if (head.find("begin {c62a69f0-16dc-11ce-9e98-00aa00574a4f}") != std::string::npos) return ModuleKind::UserForm;
    if (head.find("attribute vb_predeclaredid") != std::string::npos ||
        head.find("attribute vb_exposed") != std::string::npos)
        return ModuleKind::Class;
    return ModuleKind::Unknown;
}

// The number of arguments of an event a module of this kind raises and its
// own handler (Object_Event) takes, or -1 for a name that handles none of
// them. Only the object's own events: a control's, a WithEvents variable's or
// an interface's declaration lies in another module.
int fixedEventArguments(ModuleKind kind, const std::string& low) {
    static const std::map<std::string, int> classEvents = {{"class_initialize", 0}, {"class_terminate", 0}};
    static const std::map<std::string, int> userFormEvents = {
        {"userform_initialize", 0}, {"userform_terminate", 0}, {"userform_activate", 0},   {"userform_deactivate", 0},
        {"userform_click", 0},      {"userform_dblclick", 1},  {"userform_queryclose", 2}, {"userform_resize", 0}};
    // An Access form's and report's own events.
    static const std::map<std::string, int> documentEvents = {
        {"form_load", 0},        {"form_open", 1},     {"form_close", 0},      {"form_current", 0},
        {"form_unload", 1},      {"form_activate", 0}, {"form_deactivate", 0}, {"form_beforeupdate", 1},
        {"form_afterupdate", 0}, {"form_resize", 0},   {"form_timer", 0},      {"form_error", 2},
        {"report_open", 1},      {"report_close", 0},  {"report_activate", 0}, {"report_deactivate", 0},
        {"report_nodata", 1},    {"report_error", 2}};
    const auto& table = kind == ModuleKind::Class      ? classEvents
                        : kind == ModuleKind::UserForm ? userFormEvents
                        : kind == ModuleKind::Document ? documentEvents
                                                       : classEvents;
    if (kind == ModuleKind::Unknown || kind == ModuleKind::Standard) return -1;
    const auto it = table.find(low);
    if (it != table.end()) return it->second;
    // A form or a report is a class too.
    const auto cls = classEvents.find(low);
    return kind != ModuleKind::Class && cls != classEvents.end() ? cls->second : -1;
}

// Where a definition stands among the #If branches: one (#If, branch) pair per
// enclosing #If.
using Branches = std::vector<std::pair<int, int>>;

// Two definitions can both be compiled unless they lie in different branches
// of one #If.
bool exclusive(const Branches& a, const Branches& b) {
    for (size_t k = 0; k < a.size() && k < b.size(); ++k) {
        if (a[k].first != b[k].first) return false;
        if (a[k].second != b[k].second) return true;
    }
    return false;
}

struct Definition {
    std::string name;  // as written
    std::string what;  // "variable", "Sub", "Property Get" ...
    int line;
    Branches branches;
    std::string memberOf = {};  // an enumeration member's enumeration (lower case)
};

// One scope's names: a second definition of a name already there (and not in
// another #If branch) is a problem, except a property's procedures of other
// kinds.
class Scope {
public:
    // The clash, or "" when there is none.
    std::string add(const Definition& d) {
        auto& list = m_names[lower(d.name)];
        for (const auto& other : list) {
            if (exclusive(other.branches, d.branches)) continue;
            // Members of two enumerations: ambiguous only where code names
            // one without its enumeration, which VBA takes.
            if (!other.memberOf.empty() && !d.memberOf.empty() && other.memberOf != d.memberOf) continue;
            const bool bothProperty = other.what.rfind("Property ", 0) == 0 && d.what.rfind("Property ", 0) == 0;
            if (bothProperty && other.what != d.what) continue;
            std::string clash = "\"" + d.name + "\" (" + d.what + ") is already defined on line " +
                                std::to_string(other.line) + " (" + other.what + ")";
            list.push_back(d);
            return clash;
        }
        list.push_back(d);
        return "";
    }
    bool has(const std::string& name) const { return m_names.count(lower(name)) > 0; }

private:
    std::map<std::string, std::vector<Definition>> m_names;
};

struct Jump {
    std::string target;
    int line;
};

struct Procedure {
    std::string name;
    Scope names;   // arguments, locals, constants
    Scope labels;  // line labels and line numbers
    std::vector<Jump> jumps;
    std::map<std::string, int> used;  // lower-cased names the statements read, with their first line
};

class Checker {
public:
    std::vector<CompileProblem> run(const std::string& code, ModuleKind kind) {
        m_kind = kind == ModuleKind::Unknown ? kindOfHeader(code) : kind;
        lineLimits(code);
        for (const auto& st : codeStatements(code)) {
            statement(st);
            nameLengths(st);
        }
        for (const auto& v : m_publicTyped)
            if (m_typeNames.count(v.type))
                problem(
                    v.line, "object-module",
                    "the Public variable \"" + v.name + "\" of the user type \"" + v.type + "\" in an object module");
        for (const IfFrame& open : m_ifs) problem(open.line, "directives", "#If without its #End If");
        std::stable_sort(m_problems.begin(), m_problems.end(),
                         [](const CompileProblem& a, const CompileProblem& b) { return a.line < b.line; });
        return std::move(m_problems);
    }

private:
    enum class Mode { Declarations, InProcedure, AfterProcedures, InEnum, InType };

    struct IfFrame {
        int id;
        int branch;
        Mode mode;  // at the #If: each branch starts from it
        std::shared_ptr<Procedure> procedure;
        int line;
    };

    void problem(int line, const char* rule, const std::string& reason) { m_problems.push_back({line, rule, reason}); }

    // The first character of the line that Windows-1252 has no byte for (0
    // when none): the editor keeps a module in that code page, and the
    // module is not saved with one. Read here from the UTF-8 on its own.
    static char32_t outsideCodePage(const std::string& line) {
        static const std::set<char32_t> extras = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x017D, 0x2018,
                                                  0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC,
                                                  0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
        for (size_t i = 0; i < line.size();) {
            const auto b = static_cast<unsigned char>(line[i]);
            int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
            if (i + static_cast<size_t>(length) > line.size()) length = 1;
            char32_t c = length == 1 ? b : b & (0x3F >> (length - 1));
            for (int k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(line[i + k]) & 0x3F);
            i += static_cast<size_t>(length);
            if (length == 1 || c <= 0xFF || extras.count(c)) continue;
            return c;
        }
        return 0;
    }
    static std::string hex(char32_t c) {
        static const char* digits = "0123456789ABCDEF";
        std::string out;
        for (int shift = c > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4) out += digits[(c >> shift) & 0xF];
        return out;
    }

    // VBA reads at most 1,023 characters on a physical line (a UTF-8
    // continuation byte is no character) and 24 continuations in a statement.
    void lineLimits(const std::string& code) {
        int number = 0, continued = 0;
        for (size_t start = 0; start <= code.size();) {
            const size_t end = code.find('\n', start);
            std::string line = code.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            ++number;
            const auto chars = std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; });
            if (chars > 1023)
                problem(number, "line-limits", "a line of " + std::to_string(chars) + " characters (VBA takes 1023)");
            if (continued == 25) problem(number, "line-limits", "a statement of more than 24 line continuations");
            if (const char32_t c = outsideCodePage(line))
                problem(number, "code-page",
                        "the character U+" + hex(c) + ", which a module's code page (Windows-1252) lacks");
            continued = endsWithContinuation(line) ? continued + 1 : 0;
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }

    // No name of the statement (outside literals and comments) is longer than
    // VBA's 255 characters.
    void nameLengths(const CodeStatement& st) {
        const std::string& text = st.text;
        bool inString = false;  // a literal's text, blanked to x's, is no name
        for (size_t i = 0; i < text.size();) {
            if (text[i] == '"') inString = !inString;
            if (inString || !isIdentStart(text[i]) || (i > 0 && isIdentChar(text[i - 1]))) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < text.size() && isIdentChar(text[j])) ++j;
            if (j - i > 255)
                problem(st.line, "line-limits",
                        "the name \"" + text.substr(i, 20) + "...\" of " + std::to_string(j - i) +
                            " characters (VBA takes 255)");
            i = j;
        }
    }

    // A declared name: not a keyword (a bracketed name never is).
    void checkName(const Token& t, int line, const std::string& what, bool typeMember = false) {
        if (t.kind != Token::Ident) return;
        const bool reserved = typeMember ? isReservedTypeOnly(t.low) : reservedWords().count(t.low) > 0;
        if (reserved) problem(line, "reserved-name", "the " + what + " \"" + t.text + "\" is a reserved word");
    }

    void define(Scope& scope, const Token& t, const std::string& what, int line, const std::string& memberOf = {}) {
        if (t.kind != Token::Ident && t.kind != Token::Bracket) return;
        std::string clash = scope.add({t.text, what, line, branches(), memberOf});
        if (!clash.empty()) problem(line, "duplicate-name", clash);
        // VBA reads a procedure from its top: a name used above its Dim or
        // Const is another (undeclared) one, which Option Explicit refuses and
        // which without it clashes with the declaration below.
        if (m_procedure && &scope == &m_procedure->names && what != "argument") {
            const auto use = m_procedure->used.find(t.low);
            if (use != m_procedure->used.end())
                problem(line, "declared-before-use",
                        "\"" + t.text + "\" is used on line " + std::to_string(use->second) + " above its " + what);
        }
    }

    // The names a statement of a procedure's body reads: not a member (behind
    // "." or "!"), an argument's name (before ":="), nor a jump's label.
    void uses(const std::vector<Token>& t, int line) {
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i].kind != Token::Ident) continue;
            if (i > 0 && (t[i - 1].text == "." || t[i - 1].text == "!")) continue;
            if (i + 2 < t.size() && t[i + 1].text == ":" && t[i + 2].text == "=") continue;
            if (i > 0 && (t[i - 1].low == "goto" || t[i - 1].low == "gosub" || t[i - 1].low == "resume")) continue;
            m_procedure->used.emplace(t[i].low, line);
        }
    }

    Branches branches() const {
        Branches b;
        for (const auto& f : m_ifs) b.emplace_back(f.id, f.branch);
        return b;
    }

    static std::vector<std::vector<Token>> splitTopLevel(const std::vector<Token>& tokens, size_t from, size_t to) {
        std::vector<std::vector<Token>> parts(1);
        int depth = 0;
        for (size_t i = from; i < to && i < tokens.size(); ++i) {
            const auto& t = tokens[i];
            if (t.kind == Token::Punct && t.text == "(") ++depth;
            if (t.kind == Token::Punct && t.text == ")") --depth;
            if (depth == 0 && t.kind == Token::Punct && t.text == ",") {
                parts.emplace_back();
                continue;
            }
            parts.back().push_back(t);
        }
        if (parts.size() == 1 && parts[0].empty()) parts.clear();
        return parts;
    }

    // Variables of Dim / Public / Private / Global / Static lists.
    void variables(const std::vector<Token>& t, size_t i, int line, Scope& scope, const char* what) {
        for (const auto& item : splitTopLevel(t, i, t.size())) {
            size_t k = 0;
            while (k < item.size() && (item[k].low == "withevents" || item[k].low == "shared")) ++k;
            if (k == item.size()) continue;
            checkName(item[k], line, what);
            define(scope, item[k], what, line);
        }
    }

    void constants(const std::vector<Token>& t, size_t i, int line, Scope& scope) {
        for (const auto& item : splitTopLevel(t, i, t.size())) {
            if (item.empty()) continue;
            checkName(item[0], line, "constant");
            define(scope, item[0], "constant", line);
            size_t k = 0;
            while (k < item.size() && item[k].text != "=") ++k;
            for (++k; k + 1 < item.size(); ++k) {
                const bool member = k > 0 && item[k - 1].text == ".";
                if (!member && item[k].kind == Token::Ident && item[k + 1].text == "(")
                    problem(line, "const-expression",
                            "the constant \"" + item[0].text + "\" calls \"" + item[k].text + "\"");
            }
        }
    }

    // The argument list between the parentheses at open (a token index):
    // names, and their order.
    void arguments(const std::vector<Token>& t, size_t open, int line, Scope& scope, bool valueLast) {
        if (open >= t.size() || t[open].text != "(") return;
        size_t close = open;
        for (int depth = 0; close < t.size(); ++close) {
            if (t[close].text == "(") ++depth;
            if (t[close].text == ")" && --depth == 0) break;
        }
        auto items = splitTopLevel(t, open + 1, close);
        bool anyOptional = false, anyParamArray = false;
        for (size_t n = 0; n < items.size(); ++n) {
            const auto& item = items[n];
            bool optional = false, paramArray = false;
            size_t k = 0;
            for (; k < item.size(); ++k) {
                if (item[k].low == "optional")
                    optional = true;
                else if (item[k].low == "paramarray")
                    paramArray = true;
                else if (item[k].low != "byval" && item[k].low != "byref")
                    break;
            }
            if (k == item.size()) continue;
            const Token& name = item[k];
            checkName(name, line, "argument");
            define(scope, name, "argument", line);
            const bool isValue = valueLast && n + 1 == items.size();
            if (paramArray && n + 1 != items.size())
                problem(line, "argument-order", "the ParamArray \"" + name.text + "\" is not the last argument");
            if (paramArray && anyOptional)
                problem(line, "argument-order", "the ParamArray \"" + name.text + "\" follows an Optional argument");
            if (optional && anyParamArray)
                problem(line, "argument-order", "the Optional \"" + name.text + "\" is in a list with a ParamArray");
            if (!optional && !paramArray && !isValue && anyOptional)
                problem(line, "argument-order", "the argument \"" + name.text + "\" follows an Optional one");
            anyOptional = anyOptional || optional;
            anyParamArray = anyParamArray || paramArray;
        }
    }

    static size_t findOpen(const std::vector<Token>& t, size_t from) {
        for (size_t i = from; i < t.size(); ++i)
            if (t[i].kind == Token::Punct && t[i].text == "(") return i;
        return t.size();
    }

    void closeProcedure() {
        if (m_procedure) {
            for (const auto& j : m_procedure->jumps)
                if (!m_procedure->labels.has(j.target))
                    problem(j.line, "jump-target",
                            "\"" + j.target + "\" is no label of " + m_procedure->name + " (a jump to nothing)");
        }
        m_procedure.reset();
    }

    // A procedure's jumps in a statement.
    void jumps(const std::vector<Token>& t, int line) {
        auto target = [&](size_t k) {
            if (k < t.size() && (t[k].kind == Token::Ident || t[k].kind == Token::Number))
                m_procedure->jumps.push_back({t[k].low, line});
        };
        for (size_t i = 0; i < t.size(); ++i) {
            const bool member = i > 0 && t[i - 1].text == ".";
            if (member || t[i].kind != Token::Ident) continue;
            const std::string& w = t[i].low;
            if (w == "goto" || w == "gosub") {
                const bool onError = i >= 2 && t[i - 1].low == "error" && t[i - 2].low == "on";
                if (onError && i + 1 < t.size() && (t[i + 1].text == "0" || t[i + 1].text == "-")) continue;
                // On x GoTo a, b, c: every target of the list.
                for (size_t k = i + 1; k < t.size(); k += 2) {
                    target(k);
                    if (k + 1 >= t.size() || t[k + 1].text != ",") break;
                }
            } else if (w == "resume") {
                if (i + 1 < t.size() && t[i + 1].low != "next" && t[i + 1].text != "0" && t[i + 1].low != "else")
                    target(i + 1);
            } else if ((w == "then" || w == "else") && i + 1 < t.size() && t[i + 1].kind == Token::Number &&
                       (i + 2 == t.size() || t[i + 2].low == "else")) {
                // If x Then 100: a line number after Then or Else is a GoTo.
                target(i + 1);
            }
        }
    }

    void directive(const std::vector<Token>& t, int line) {
        const std::string w = t.size() > 1 ? t[1].low : "";
        const bool middle = w == "elseif" || w == "else";
        const bool close = w == "endif" || w == "end";
        if ((middle || close) && m_ifs.empty()) {
            problem(line, "directives",
                    std::string(close ? "\"#End If\"" : "\"#" + t[1].text + "\"") + " without an open #If");
        } else if (w == "if") {
            m_ifs.push_back({++m_ifCount, 0, m_mode, m_procedure, line});
        } else if (middle) {
            // Each branch starts where the #If did.
            ++m_ifs.back().branch;
            m_mode = m_ifs.back().mode;
            m_procedure = m_ifs.back().procedure;
        } else if (close) {
            m_ifs.pop_back();
        }
    }

    bool objectModule() const {
        return m_kind == ModuleKind::Class || m_kind == ModuleKind::UserForm || m_kind == ModuleKind::Document;
    }

    // VBA takes no Public constant, fixed-length string, array, user type or
    // Declare as a member of an object module (a class, a form, a document),
    // and no Public user type there; a Declare or Type without Private is a
    // Public one. Events, WithEvents and Implements belong to object modules.
    void objectModuleMember(const std::string& access, const std::string& head, const std::vector<Token>& t, size_t i,
                            int line) {
        const bool isPublic = access == "public" || access == "global";
        if (objectModule()) {
            const bool bareIsPublic = head == "declare" || head == "type";
            if ((isPublic || (access.empty() && bareIsPublic)) &&
                (head == "const" || head == "declare" || head == "type")) {
                const std::string what = head == "const"     ? "the Public constant"
                                         : head == "declare" ? "the Public Declare"
                                                             : "the Public user type";
                size_t k = i + 1;
                while (k < t.size() && (t[k].low == "ptrsafe" || t[k].low == "sub" || t[k].low == "function")) ++k;
                const std::string name = k < t.size() ? t[k].text : "";
                problem(line, "object-module", what + " \"" + name + "\" in an object module");
            }
            if (isPublic && head != "const" && head != "declare" && head != "type" && head != "enum" &&
                head != "event" && head != "sub" && head != "function" && head != "property")
                publicVariables(t, i, line);
        } else if (m_kind == ModuleKind::Standard) {
            bool withEvents = false;
            for (const auto& token : t) withEvents = withEvents || token.low == "withevents";
            if (head == "event" || head == "implements" || withEvents)
                problem(line, "object-module",
                        "only an object module takes \"" + std::string(withEvents ? "WithEvents" : t[i].text) + "\"");
        }
    }

    // The Public variables of an object module: no array, no fixed-length
    // string, no user type (those the module declares are known at its end).
    void publicVariables(const std::vector<Token>& t, size_t i, int line) {
        for (const auto& item : splitTopLevel(t, i, t.size())) {
            size_t k = 0;
            while (k < item.size() && (item[k].low == "withevents" || item[k].low == "shared")) ++k;
            if (k >= item.size()) continue;
            const std::string& name = item[k].text;
            if (k + 1 < item.size() && item[k + 1].text == "(") {
                problem(line, "object-module", "the Public array \"" + name + "\" in an object module");
                continue;
            }
            size_t as = k + 1;
            while (as < item.size() && item[as].low != "as") ++as;
            if (as + 1 >= item.size()) continue;
            size_t type = as + 1;
            if (item[type].low == "new" && type + 1 < item.size()) ++type;
            if (item[type].low == "string" && type + 1 < item.size() && item[type + 1].text == "*")
                problem(line, "object-module", "the Public fixed-length string \"" + name + "\" in an object module");
            else if (type + 1 == item.size())
                m_publicTyped.push_back({name, item[type].low, line});
        }
    }

    // The declaration section's statements; true when the statement was one.
    bool declaration(const std::vector<Token>& t, size_t i, const std::string& access, int line) {
        const std::string head = i < t.size() ? t[i].low : "";
        const bool modifiers = !access.empty();
        if (head == "option") {
            if (!m_declared.empty())
                problem(line, "option-first",
                        "an Option statement below the declaration on line " + m_declared +
                            ": VBA takes Option statements only before every declaration");
            return true;
        }
        if (head.rfind("def", 0) == 0 && head.size() <= 9 && reservedWords().count(head) > 0) return true;
        if (m_declared.empty()) m_declared = std::to_string(line);
        objectModuleMember(access, head, t, i, line);
        if (head == "implements") return true;
        if (head == "const") {
            constants(t, i + 1, line, m_module);
            return true;
        }
        if (head == "dim" || (modifiers && head != "declare" && head != "enum" && head != "type" && head != "event")) {
            variables(t, head == "dim" ? i + 1 : i, line, m_module, "variable");
            return true;
        }
        if (head == "declare") {
            size_t k = i + 1;
            if (k < t.size() && t[k].low == "ptrsafe") ++k;
            if (k + 1 < t.size()) {
                const std::string what = t[k].low == "sub" ? "Declare Sub" : "Declare Function";
                checkName(t[k + 1], line, "procedure");
                define(m_module, t[k + 1], what, line);
                Scope args;
                arguments(t, findOpen(t, k + 2), line, args, false);
            }
            return true;
        }
        if (head == "event") {
            if (i + 1 < t.size()) {
                checkName(t[i + 1], line, "event");
                define(m_module, t[i + 1], "Event", line);
                Scope args;
                arguments(t, findOpen(t, i + 2), line, args, false);
            }
            return true;
        }
        if ((head == "enum" || head == "type") && i + 1 < t.size()) {
            const std::string what = head == "enum" ? "enumeration" : "user type";
            checkName(t[i + 1], line, what);
            // Types and enumerations share the module's one scope of names
            // with its variables, constants and procedures.
            define(m_module, t[i + 1], what, line);
            if (head == "type") m_typeNames.insert(t[i + 1].low);
            m_enumName = head == "enum" ? t[i + 1].low : std::string();
            m_members = Scope();
            m_mode = head == "enum" ? Mode::InEnum : Mode::InType;
            return true;
        }
        return false;
    }

    void statement(const CodeStatement& st) {
        auto t = tokenize(st.text);
        const int line = st.line;
        if (t.empty()) return;
        if (t[0].text == "#") {
            directive(t, line);
            return;
        }
        // The header of a module file: VERSION, BEGIN ... END (nested for the
        // controls of a form), Object lines; Attribute lines stand anywhere.
        if (m_headerDepth > 0) {
            if (t[0].low == "begin" || t[0].low == "beginproperty") ++m_headerDepth;
            if (t[0].low == "end" || t[0].low == "endproperty") --m_headerDepth;
            return;
        }
        if (t[0].low == "attribute") return;
        if (!m_started && (t[0].low == "version" || t[0].low == "object")) return;
        if (!m_started && t[0].low == "begin") {
            m_headerDepth = 1;
            return;
        }
        m_started = true;

        // A label or line number at the start of the line.
        size_t i = 0;
        if (st.lineStart && t[0].kind == Token::Number) {
            label(t[0], line);
            i = 1;
            if (i < t.size() && t[i].text == ":") ++i;
        } else if (st.lineStart && st.endsInColon && t.size() == 1 && t[0].kind == Token::Ident &&
                   !isStandaloneStatement(t[0].low)) {
            label(t[0], line);
            return;
        }
        if (i >= t.size()) return;
        std::vector<Token> rest(t.begin() + static_cast<long>(i), t.end());
        body(rest, line, st.text);
    }

    void label(const Token& t, int line) {
        if (m_mode != Mode::InProcedure || !m_procedure) {
            problem(line, "outside-procedure", "the label \"" + t.text + "\" stands outside a procedure");
            return;
        }
        checkName(t, line, "label");
        std::string name = t.kind == Token::Number ? std::to_string(std::stol(t.text)) : t.text;
        std::string clash = m_procedure->labels.add({name, "label", line, branches()});
        if (!clash.empty()) problem(line, "duplicate-name", clash);
    }

    void body(const std::vector<Token>& t, int line, const std::string& text) {
        const std::string first = t[0].low;
        if (m_mode == Mode::InEnum || m_mode == Mode::InType) {
            if (first == "end" && t.size() > 1 && (t[1].low == "enum" || t[1].low == "type")) {
                m_mode = m_procedures > 0 ? Mode::AfterProcedures : Mode::Declarations;
                return;
            }
            const bool isType = m_mode == Mode::InType;
            checkName(t[0], line, isType ? "member" : "enumeration member", isType);
            // An enumeration's members are names of the module (VBA finds
            // them without the enumeration's name); a type's are its own.
            define(isType ? m_members : m_module, t[0], isType ? "member" : "enumeration member", line,
                   isType ? std::string() : m_enumName);
            return;
        }
        // Modifiers in front of a declaration.
        size_t i = 0;
        std::string access;
        while (i < t.size() && (t[i].low == "public" || t[i].low == "private" || t[i].low == "friend" ||
                                t[i].low == "global" || t[i].low == "static")) {
            if (access.empty()) access = t[i].low;
            ++i;
        }
        const std::string head = i < t.size() ? t[i].low : "";
        if (head == "sub" || head == "function" || (head == "property" && i + 1 < t.size())) {
            procedureStart(t, i, line);
            return;
        }
        if (m_mode == Mode::InProcedure) {
            if (first == "end" && t.size() > 1 &&
                (t[1].low == "sub" || t[1].low == "function" || t[1].low == "property")) {
                closeProcedure();
                m_mode = Mode::AfterProcedures;
                return;
            }
            if (!m_procedure) return;
            // A scope word, Declare, Event, Implements, Option, a Def
            // statement or an Enum or Type block declares at module level
            // only: VBA's "Invalid attribute in Sub or Function" and
            // "Invalid inside procedure".
            if ((i > 0 && access != "static") || head == "declare" || head == "event" || head == "implements" ||
                head == "option" || head == "enum" || head == "type" || isDefStatement(head)) {
                problem(line, "in-procedure",
                        "a module-level statement inside " + m_procedure->name + ": \"" + text + "\"");
                return;
            }
            if (head == "const" && (i == 0)) {
                constants(t, i + 1, line, m_procedure->names);
            } else if (first == "dim" || (first == "static" && head != "sub")) {
                variables(t, 1, line, m_procedure->names, "local variable");
            } else {
                uses(t, line);
                jumps(t, line);
            }
            return;
        }
        if (m_mode == Mode::Declarations && declaration(t, i, access, line)) return;
        if (m_mode == Mode::AfterProcedures)
            problem(line, "outside-procedure", "only comments may follow the end of a procedure: \"" + text + "\"");
        else
            problem(line, "outside-procedure", "statement outside a procedure: \"" + text + "\"");
    }

    void procedureStart(const std::vector<Token>& t, size_t i, int line) {
        std::string what;
        size_t k = i + 1;
        bool valueLast = false;
        if (t[i].low == "property") {
            what = "Property " + t[k].text;
            valueLast = t[k].low == "let" || t[k].low == "set";
            ++k;
        } else {
            what = t[i].low == "sub" ? "Sub" : "Function";
        }
        if (k >= t.size()) return;
        // A procedure that was not ended is left to the block check.
        m_procedure = std::make_shared<Procedure>();
        m_procedure->name = t[k].text;
        ++m_procedures;
        m_mode = Mode::InProcedure;
        checkName(t[k], line, "procedure");
        define(m_module, t[k], what, line);
        // A Function's or Property Get's name is its return value, a name of
        // its own scope: an argument or local of that name is a second one.
        if (what == "Function" || what == "Property Get") define(m_procedure->names, t[k], "return value", line);
        const size_t open = findOpen(t, k + 1);
        arguments(t, open, line, m_procedure->names, valueLast);
        eventHandler(t, k, open, what, line);
    }

    // A handler of an event the module's kind raises keeps the event's
    // declaration: a Sub with the event's arguments, no more, no fewer.
    void eventHandler(const std::vector<Token>& t, size_t nameAt, size_t open, const std::string& what, int line) {
        const int expected = fixedEventArguments(m_kind, t[nameAt].low);
        if (expected < 0) return;
        size_t count = 0;
        if (open < t.size()) {
            size_t close = open;
            for (int depth = 0; close < t.size(); ++close) {
                if (t[close].text == "(") ++depth;
                if (t[close].text == ")" && --depth == 0) break;
            }
            count = splitTopLevel(t, open + 1, close).size();
        }
        if (what != "Sub" || static_cast<int>(count) != expected)
            problem(line, "event-handler",
                    "the event handler \"" + t[nameAt].text + "\" is not the event's declaration (a Sub of " +
                        std::to_string(expected) + " argument" + (expected == 1 ? "" : "s") + ")");
    }

    struct PublicTyped {
        std::string name, type;
        int line;
    };

    std::vector<CompileProblem> m_problems;
    ModuleKind m_kind = ModuleKind::Unknown;
    std::set<std::string> m_typeNames;       // the user types the module declares
    std::vector<PublicTyped> m_publicTyped;  // Public variables of an object module and their types
    Mode m_mode = Mode::Declarations;
    std::string m_declared;  // the line of the section's first declaration that is no Option statement
    int m_headerDepth = 0;
    bool m_started = false;
    int m_procedures = 0;
    Scope m_module;   // variables, constants, procedures, Declares, Events, types, enumerations and their members
    Scope m_members;  // of the user type being read
    std::string m_enumName;  // of the enumeration being read (lower case)
    std::shared_ptr<Procedure> m_procedure;
    std::vector<IfFrame> m_ifs;
    int m_ifCount = 0;
};

}  // namespace

std::vector<CompileProblem> compileCheck(const std::string& code, ModuleKind kind) {
    auto problems = Checker().run(code, kind);
    std::string blocks = blockCheck(code);
    if (!blocks.empty()) {
        int line = 0;
        if (blocks.rfind("line ", 0) == 0) line = std::atoi(blocks.c_str() + 5);
        problems.push_back({line, "blocks", blocks});
    }
    return problems;
}

std::string describe(const std::vector<CompileProblem>& problems) {
    std::string out;
    for (const auto& p : problems)
        out += "line " + std::to_string(p.line) + ": [" + p.rule + "] " +
               (p.rule == "blocks" ? p.reason.substr(p.reason.find(": ") + 2) : p.reason) + "\n";
    return out;
}

}  // namespace qvtest
