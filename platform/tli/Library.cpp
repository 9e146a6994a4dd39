// Reading library descriptions: the JSON is parsed with line numbers kept for
// every value, then each type and member is checked and put in the in-memory
// form; a fault names the file and line. Also the two ways a library file's
// path finds its description.

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/core/Machine.h"
#include "platform/core/ScopeGuard.h"
#include "platform/tli/LibraryData.h"
#include "platform/tli/Tli.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vb/Nesting.h"

namespace tli {

std::filesystem::path LibraryFolder() {
    return std::filesystem::path(QV_TLI_LIBRARIES);
}

namespace detail {

bool iequal(const std::string& a, const std::string& b) {
    return vb::textEquals(a, b);
}

namespace {

// Names and keywords as keys: VB's text compare.
std::string lower(const std::string& s) {
    return vb::textFold(s);
}

[[noreturn]] void fail(const std::string& file, int line, const std::string& what) {
    throw vb::Error(tliErrCantLoadLibrary, file + ":" + std::to_string(line) + ": " + what, "TLI");
}

// ---- JSON with lines --------------------------------------------------------------

struct JMember;

struct JNode {
    enum Kind { Null, Bool, Int, Float, Str, Obj, Arr } kind = Null;
    bool b = false;
    long long i = 0;
    double f = 0;
    std::string s;
    std::vector<JMember> members;  // in file order
    std::vector<JNode> items;
    int line = 0;
    const char* kindName() const {
        static const char* names[] = {"null", "a Boolean", "a number", "a number", "a text", "an object", "a list"};
        return names[kind];
    }
};

// An object's member: key and value (a struct, not a std::pair, which would
// need JNode complete inside JNode itself).
struct JMember {
    std::string first;
    JNode second;
};

// Counts the characters the JSON reader has taken, so each value's line is
// known when the reader reports it.
struct CountingIt {
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;
    const char* p = nullptr;
    std::size_t* taken = nullptr;
    reference operator*() const { return *p; }
    CountingIt& operator++() {
        ++p;
        ++*taken;
        return *this;
    }
    CountingIt operator++(int) {
        CountingIt old = *this;
        ++*this;
        return old;
    }
    bool operator==(const CountingIt& o) const { return p == o.p; }
    bool operator!=(const CountingIt& o) const { return p != o.p; }
};

class LocatedSax {
public:
    using json = nlohmann::json;
    LocatedSax(const std::string& text, const std::size_t* taken) : m_taken(taken) {
        for (std::size_t k = 0; k < text.size(); ++k)
            if (text[k] == '\n') m_newlines.push_back(k);
    }
    JNode root;
    int errorLine = 0;
    std::string errorText;
    bool tooDeep = false;  // the text is JSON, nested deeper than a description goes

    int lineAt(std::size_t taken) const {
        // The last character taken is the value's last (or, after a number,
        // the one that ended it); a newline there still belongs to the line.
        std::size_t pos = taken == 0 ? 0 : taken - 1;
        return 1 + static_cast<int>(std::lower_bound(m_newlines.begin(), m_newlines.end(), pos) - m_newlines.begin());
    }

    bool null() { return add(JNode{}); }
    bool boolean(bool v) {
        JNode n;
        n.kind = JNode::Bool;
        n.b = v;
        return add(std::move(n));
    }
    bool number_integer(json::number_integer_t v) {
        JNode n;
        n.kind = JNode::Int;
        n.i = v;
        return add(std::move(n));
    }
    bool number_unsigned(json::number_unsigned_t v) {
        JNode n;
        n.kind = JNode::Int;
        n.i = static_cast<long long>(v);
        return add(std::move(n));
    }
    bool number_float(json::number_float_t v, const json::string_t&) {
        JNode n;
        n.kind = JNode::Float;
        n.f = v;
        return add(std::move(n));
    }
    bool string(json::string_t& v) {
        JNode n;
        n.kind = JNode::Str;
        n.s = v;
        return add(std::move(n));
    }
    bool binary(json::binary_t&) { return false; }
    bool start_object(std::size_t) {
        JNode n;
        n.kind = JNode::Obj;
        return open(std::move(n));
    }
    bool key(json::string_t& k) {
        m_key = k;
        return true;
    }
    bool end_object() {
        m_stack.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        JNode n;
        n.kind = JNode::Arr;
        return open(std::move(n));
    }
    bool end_array() {
        m_stack.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        errorLine = lineAt(position);
        errorText = ex.what();
        // The reader's own text carries its position; the line says it better.
        auto cut = errorText.find("] ");
        if (cut != std::string::npos) errorText = errorText.substr(cut + 2);
        return false;
    }

private:
    JNode* place(JNode n) {
        n.line = lineAt(*m_taken);
        if (m_stack.empty()) {
            root = std::move(n);
            return &root;
        }
        JNode* top = m_stack.back();
        if (top->kind == JNode::Arr) {
            top->items.push_back(std::move(n));
            return &top->items.back();
        }
        top->members.push_back(JMember{m_key, std::move(n)});
        return &top->members.back().second;
    }
    bool add(JNode n) {
        place(std::move(n));
        return true;
    }
    bool open(JNode n) {
        // A description nests its lists a few levels; the tree it is read
        // into is taken down by recursion, so deeper text is refused.
        if (m_stack.size() >= vb::kMaxNesting) {
            errorLine = lineAt(*m_taken);
            errorText = vb::nestingTooDeepText();
            tooDeep = true;
            return false;
        }
        m_stack.push_back(place(std::move(n)));
        return true;
    }
    const std::size_t* m_taken;
    std::vector<std::size_t> m_newlines;
    std::vector<JNode*> m_stack;
    std::string m_key;
};

JNode parseJson(const std::string& text, const std::string& fileName) {
    std::size_t taken = 0;
    LocatedSax sax(text, &taken);
    CountingIt first{text.data(), &taken};
    CountingIt last{text.data() + text.size(), &taken};
    bool ok = nlohmann::json::sax_parse(first, last, &sax);
    if (!ok) fail(fileName, sax.errorLine ? sax.errorLine : 1, (sax.tooDeep ? "" : "not valid JSON: ") + sax.errorText);
    return std::move(sax.root);
}

// ---- member declarations ------------------------------------------------------------

struct Token {
    enum Kind { End, Ident, Number, String, Punct } kind = End;
    std::string text;
};

class Tokens {
public:
    explicit Tokens(const std::string& s) {
        std::size_t k = 0;
        while (k < s.size()) {
            char c = s[k];
            if (c == ' ' || c == '\t') {
                ++k;
            } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
                std::size_t b = k;
                while (k < s.size() && (std::isalnum(static_cast<unsigned char>(s[k])) || s[k] == '_')) ++k;
                m_t.push_back({Token::Ident, s.substr(b, k - b)});
            } else if (std::isdigit(static_cast<unsigned char>(c)) || (c == '&' && k + 1 < s.size())) {
                std::size_t b = k;
                if (c == '&') {
                    k += 2;
                    while (k < s.size() && std::isxdigit(static_cast<unsigned char>(s[k]))) ++k;
                    if (k < s.size() && (s[k] == '&')) ++k;  // &H...& (Long suffix)
                } else {
                    while (k < s.size() &&
                           (std::isdigit(static_cast<unsigned char>(s[k])) || s[k] == '.' || s[k] == 'E' ||
                            s[k] == 'e' || ((s[k] == '-' || s[k] == '+') && (s[k - 1] == 'E' || s[k - 1] == 'e'))))
                        ++k;
                }
                m_t.push_back({Token::Number, s.substr(b, k - b)});
            } else if (c == '"') {
                std::string v;
                ++k;
                bool closed = false;
                while (k < s.size()) {
                    if (s[k] == '"') {
                        if (k + 1 < s.size() && s[k + 1] == '"') {
                            v += '"';
                            k += 2;
                            continue;
                        }
                        ++k;
                        closed = true;
                        break;
                    }
                    v += s[k++];
                }
                if (!closed) throw std::runtime_error("a text literal is not closed");
                m_t.push_back({Token::String, v});
            } else if (std::string("()[],=.-").find(c) != std::string::npos) {
                m_t.push_back({Token::Punct, std::string(1, c)});
                ++k;
            } else {
                throw std::runtime_error(std::string("unexpected character '") + c + "'");
            }
        }
    }
    const Token& peek(std::size_t ahead = 0) const {
        static const Token end;
        return m_pos + ahead < m_t.size() ? m_t[m_pos + ahead] : end;
    }
    Token next() {
        Token t = peek();
        if (m_pos < m_t.size()) ++m_pos;
        return t;
    }
    bool isWord(const char* w, std::size_t ahead = 0) const {
        return peek(ahead).kind == Token::Ident && iequal(peek(ahead).text, w);
    }
    bool isPunct(char c, std::size_t ahead = 0) const {
        return peek(ahead).kind == Token::Punct && peek(ahead).text[0] == c;
    }
    bool acceptWord(const char* w) {
        if (!isWord(w)) return false;
        ++m_pos;
        return true;
    }
    bool acceptPunct(char c) {
        if (!isPunct(c)) return false;
        ++m_pos;
        return true;
    }
    void expectPunct(char c) {
        if (!acceptPunct(c)) throw std::runtime_error(std::string("'") + c + "' expected" + where());
    }
    std::string ident(const char* what) {
        if (peek().kind != Token::Ident) throw std::runtime_error(std::string(what) + " expected" + where());
        return next().text;
    }
    bool atEnd() const { return m_pos >= m_t.size(); }
    std::string where() const { return atEnd() ? " at the end" : " before '" + peek().text + "'"; }

private:
    std::vector<Token> m_t;
    std::size_t m_pos = 0;
};

// A type as written: a built-in name, a type of this library or Lib.Type,
// then "()" for an array.
struct WrittenType {
    std::string name;
    std::string library;
    bool isArray = false;
    bool given = false;
};

int builtinVarType(const std::string& name) {
    static const std::map<std::string, int> builtins = {
        {"byte", VT_UI1},        {"integer", VT_I2},   {"long", VT_I4},         {"single", VT_R4},
        {"double", VT_R8},       {"currency", VT_CY},  {"date", VT_DATE},       {"string", VT_BSTR},
        {"object", VT_DISPATCH}, {"boolean", VT_BOOL}, {"variant", VT_VARIANT}, {"unknown", VT_UNKNOWN},
        {"decimal", VT_DECIMAL}, {"any", VT_VOID},     {"hresult", VT_HRESULT}, {"error", VT_ERROR},
    };
    auto it = builtins.find(lower(name));
    return it == builtins.end() ? 0 : it->second;
}

WrittenType readWrittenType(Tokens& t) {
    WrittenType w;
    w.given = true;
    w.name = t.ident("a type name");
    if (t.acceptPunct('.')) {
        w.library = w.name;
        w.name = t.ident("a type name");
    }
    if (t.acceptPunct('(')) {
        t.expectPunct(')');
        w.isArray = true;
    }
    return w;
}

struct WrittenLiteral {
    bool given = false;
    vb::Variant value;
    std::string name;  // an enumeration member or constant, found later
    std::string text;
};

vb::Variant numberValue(const std::string& text, bool negative) {
    if (text[0] == '&') {
        int base = (text[1] == 'H' || text[1] == 'h') ? 16 : (text[1] == 'O' || text[1] == 'o') ? 8 : 0;
        if (base == 0 || text.size() < 3) throw std::runtime_error("bad number '" + text + "'");
        std::string digits = text.substr(2);
        if (!digits.empty() && digits.back() == '&') digits.pop_back();
        unsigned long long u = std::stoull(digits, nullptr, base);
        long long v = u <= 0xFFFFull ? static_cast<int16_t>(u) : static_cast<int32_t>(static_cast<uint32_t>(u));
        if (u <= 0xFFFFull && text.back() == '&') v = static_cast<long long>(u);
        return vb::Variant(static_cast<int>(negative ? -v : v));
    }
    if (text.find_first_of(".eE") != std::string::npos) {
        double d = std::stod(text);
        return vb::Variant(negative ? -d : d);
    }
    long long v = std::stoll(text);
    if (negative) v = -v;
    if (v >= INT32_MIN && v <= INT32_MAX) return vb::Variant(static_cast<int>(v));
    return vb::Variant(static_cast<double>(v));
}

WrittenLiteral readLiteral(Tokens& t) {
    WrittenLiteral l;
    l.given = true;
    bool negative = t.acceptPunct('-');
    Token tok = t.next();
    l.text = (negative ? "-" : "") + tok.text;
    if (tok.kind == Token::Number) {
        l.value = numberValue(tok.text, negative);
    } else if (negative) {
        throw std::runtime_error("a number expected after '-'");
    } else if (tok.kind == Token::String) {
        l.value = vb::Variant(tok.text);
    } else if (tok.kind == Token::Ident && iequal(tok.text, "True")) {
        l.value = vb::Variant(true);
    } else if (tok.kind == Token::Ident && iequal(tok.text, "False")) {
        l.value = vb::Variant(false);
    } else if (tok.kind == Token::Ident) {
        l.name = tok.text;
    } else {
        throw std::runtime_error("a value expected" + std::string(tok.kind == Token::End ? " at the end" : ""));
    }
    return l;
}

struct WrittenParam {
    detail::Param p;
    WrittenType type;
    WrittenLiteral def;
};

struct WrittenMember {
    detail::Member m;
    WrittenType type;  // result, field or constant type
    std::vector<WrittenParam> params;
    WrittenLiteral value;
    bool explicitId = false;
    std::string keyword;  // Function, Sub, Property, Const, Dim, or "" for an enumeration member
};

WrittenParam readParam(Tokens& t) {
    WrittenParam w;
    bool bracket = t.acceptPunct('[');
    if (bracket) w.p.optional = true;
    // A word is a modifier only when a name follows it (a parameter may well
    // be called String, as Left's first one is).
    for (;;) {
        if (t.peek(1).kind != Token::Ident) break;
        if (t.acceptWord("Optional")) {
            w.p.optional = true;
        } else if (t.acceptWord("ByVal")) {
            w.p.byVal = true;
        } else if (t.acceptWord("ByRef")) {
            w.p.byVal = false;
        } else if (t.acceptWord("ParamArray")) {
            w.p.paramArray = true;
        } else {
            break;
        }
    }
    w.p.name = t.ident("a parameter name");
    if (t.acceptPunct('(')) {
        t.expectPunct(')');
        w.type.isArray = true;
    }
    if (t.acceptWord("As")) {
        bool arr = w.type.isArray;
        w.type = readWrittenType(t);
        w.type.isArray = w.type.isArray || arr;
    }
    if (t.acceptPunct('=')) w.def = readLiteral(t);
    if (bracket) t.expectPunct(']');
    if (w.p.paramArray) {
        if (w.p.optional) throw std::runtime_error("a ParamArray cannot be Optional");
        if (!w.type.isArray) throw std::runtime_error("a ParamArray must be an array: " + w.p.name + "()");
    }
    if (w.def.given && !w.p.optional) throw std::runtime_error("only an Optional parameter has a default");
    w.p.hasDefault = w.def.given;
    return w;
}

std::vector<WrittenParam> readParams(Tokens& t, bool lastIsValue = false) {
    std::vector<WrittenParam> ps;
    t.expectPunct('(');
    if (t.acceptPunct(')')) return ps;
    do {
        ps.push_back(readParam(t));
    } while (t.acceptPunct(','));
    t.expectPunct(')');
    bool optionalSeen = false;
    for (std::size_t k = 0; k < ps.size(); ++k) {
        if (ps[k].p.paramArray && k + 1 != ps.size()) throw std::runtime_error("a ParamArray must come last");
        if (ps[k].p.optional) optionalSeen = true;
        // A property put's last parameter is the value assigned; it may follow optional ones.
        bool value = lastIsValue && k + 1 == ps.size();
        if (optionalSeen && !ps[k].p.optional && !ps[k].p.paramArray && !value)
            throw std::runtime_error("'" + ps[k].p.name + "' must be Optional: an Optional parameter comes before it");
    }
    return ps;
}

void readAttributes(Tokens& t, WrittenMember& w) {
    do {
        std::string a = lower(t.ident("an attribute"));
        if (a == "hidden") {
            w.m.attributes |= FUNCFLAG_FHIDDEN;  // the same bit as VARFLAG_FHIDDEN
        } else if (a == "restricted") {
            w.m.attributes |= 0x10000;  // placed by kind below
        } else if (a == "nonbrowsable") {
            w.m.attributes |= FUNCFLAG_FNONBROWSABLE;
        } else if (a == "id" || a == "helpcontext" || a == "helpstring") {
            t.expectPunct('(');
            WrittenLiteral l = readLiteral(t);
            t.expectPunct(')');
            if (a == "helpstring") {
                if (!l.value.isString()) throw std::runtime_error("helpstring takes a text");
                w.m.help = l.value.str();
            } else {
                if (!l.value.isNumber()) throw std::runtime_error(a + " takes a number");
                long n = vb::CLng(l.value);
                if (a == "id") {
                    w.m.memberId = n;
                    w.explicitId = true;
                } else {
                    w.m.helpContext = n;
                }
            }
        } else {
            throw std::runtime_error("unknown attribute '" + a + "'");
        }
    } while (t.acceptPunct(','));
    t.expectPunct(']');
}

WrittenMember readMember(const std::string& text, int typeKind) {
    Tokens t(text);
    WrittenMember w;
    if (t.acceptPunct('[')) readAttributes(t, w);
    auto& m = w.m;
    if (typeKind == TKIND_ENUM) {
        m.name = t.ident("a constant name");
        t.expectPunct('=');
        w.value = readLiteral(t);
        if (!w.value.value.isNumber() || w.value.value.varType() == vb::vbBoolean)
            throw std::runtime_error("an enumeration constant's value must be a whole number");
        m.invokeKind = INVOKE_CONST;
        m.descKind = DESCKIND_VARDESC;
    } else if (t.acceptWord("Function")) {
        w.keyword = "Function";
        m.name = t.ident("a name");
        if (t.isPunct('(')) w.params = readParams(t);
        if (t.acceptWord("As")) w.type = readWrittenType(t);
        m.invokeKind = INVOKE_FUNC;
    } else if (t.acceptWord("Sub")) {
        w.keyword = "Sub";
        m.name = t.ident("a name");
        if (t.isPunct('(')) w.params = readParams(t);
        m.invokeKind = INVOKE_FUNC;
        m.returnType.vt = VT_VOID;
    } else if (t.acceptWord("Property")) {
        w.keyword = "Property";
        if (t.acceptWord("Get")) {
            m.invokeKind = INVOKE_PROPERTYGET;
        } else if (t.acceptWord("Let")) {
            m.invokeKind = INVOKE_PROPERTYPUT;
        } else if (t.acceptWord("Set")) {
            m.invokeKind = INVOKE_PROPERTYPUTREF;
        } else {
            throw std::runtime_error("Get, Let or Set expected after Property");
        }
        m.name = t.ident("a name");
        if (t.isPunct('(')) w.params = readParams(t, m.invokeKind != INVOKE_PROPERTYGET);
        if (m.invokeKind == INVOKE_PROPERTYGET) {
            if (t.acceptWord("As")) w.type = readWrittenType(t);
        } else {
            if (w.params.empty()) throw std::runtime_error("a Property Let or Set takes the new value as a parameter");
            m.returnType.vt = VT_VOID;
        }
    } else if (t.acceptWord("Const")) {
        w.keyword = "Const";
        m.name = t.ident("a name");
        if (t.acceptWord("As")) w.type = readWrittenType(t);
        t.expectPunct('=');
        w.value = readLiteral(t);
        if (!w.value.name.empty()) throw std::runtime_error("a constant's value must be a literal");
        m.invokeKind = INVOKE_CONST;
        m.descKind = DESCKIND_VARDESC;
        m.attributes |= VARFLAG_FREADONLY;
    } else if (t.acceptWord("Dim")) {
        w.keyword = "Dim";
        m.name = t.ident("a name");
        if (t.acceptPunct('(')) {
            t.expectPunct(')');
            w.type.isArray = true;
        }
        if (!t.acceptWord("As")) throw std::runtime_error("'As' and a type expected");
        bool arr = w.type.isArray;
        w.type = readWrittenType(t);
        w.type.isArray = w.type.isArray || arr;
        m.invokeKind = INVOKE_PROPERTYGET | INVOKE_PROPERTYPUT;
        m.descKind = DESCKIND_VARDESC;
    } else {
        throw std::runtime_error("Function, Sub, Property, Const or Dim expected");
    }
    if (!t.atEnd()) throw std::runtime_error("unexpected '" + t.peek().text + "'");
    if (m.attributes & 0x10000) {
        m.attributes &= ~0x10000;
        m.attributes |= m.descKind == DESCKIND_VARDESC ? int(VARFLAG_FRESTRICTED) : int(FUNCFLAG_FRESTRICTED);
    }
    for (auto& p : w.params) {
        p.p.flags = PARAMFLAG_FIN | (p.p.optional ? PARAMFLAG_FOPT : 0) | (p.p.hasDefault ? PARAMFLAG_FHASDEFAULT : 0);
    }
    return w;
}

// ---- types -------------------------------------------------------------------------

struct TypeKindWord {
    const char* word;
    int kind;
};
const TypeKindWord kKindWords[] = {
    {"enum", TKIND_ENUM},         {"record", TKIND_RECORD},   {"module", TKIND_MODULE}, {"interface", TKIND_INTERFACE},
    {"dispatch", TKIND_DISPATCH}, {"coclass", TKIND_COCLASS}, {"alias", TKIND_ALIAS},   {"union", TKIND_UNION},
};

int typeFlag(const std::string& word) {
    static const std::map<std::string, int> flags = {
        {"appobject", TYPEFLAG_FAPPOBJECT},
        {"cancreate", TYPEFLAG_FCANCREATE},
        {"licensed", TYPEFLAG_FLICENSED},
        {"predeclid", TYPEFLAG_FPREDECLID},
        {"hidden", TYPEFLAG_FHIDDEN},
        {"control", TYPEFLAG_FCONTROL},
        {"dual", TYPEFLAG_FDUAL},
        {"nonextensible", TYPEFLAG_FNONEXTENSIBLE},
        {"oleautomation", TYPEFLAG_FOLEAUTOMATION},
        {"restricted", TYPEFLAG_FRESTRICTED},
        {"aggregatable", TYPEFLAG_FAGGREGATABLE},
        {"replaceable", TYPEFLAG_FREPLACEABLE},
        {"dispatchable", TYPEFLAG_FDISPATCHABLE},
        {"reversebind", TYPEFLAG_FREVERSEBIND},
        {"proxy", TYPEFLAG_FPROXY},
    };
    auto it = flags.find(lower(word));
    return it == flags.end() ? -1 : it->second;
}

class Reader {
public:
    Reader(std::string fileName) : m_file(std::move(fileName)) {}

    LibraryPtr read(const JNode& root) {
        auto lib = std::make_shared<Library>();
        lib->descriptionFile = m_file;
        if (root.kind != JNode::Obj) fail(m_file, root.line, "the description must be a JSON object");
        const JNode* types = nullptr;
        bool named = false;
        for (const auto& [key, v] : root.members) {
            if (key == "library") {
                lib->name = text(v, key);
                named = true;
            } else if (key == "guid") {
                lib->guid = text(v, key);
            } else if (key == "version") {
                std::string ver = text(v, key);
                auto dot = ver.find('.');
                try {
                    if (dot == std::string::npos) throw std::invalid_argument("no dot");
                    lib->majorVersion = std::stoi(ver.substr(0, dot));
                    lib->minorVersion = std::stoi(ver.substr(dot + 1));
                } catch (const std::exception&) {
                    fail(m_file, v.line, "\"version\" must read major.minor, as \"4.2\"");
                }
            } else if (key == "lcid") {
                lib->lcid = static_cast<long>(number(v, key));
            } else if (key == "helpString") {
                lib->helpString = text(v, key);
            } else if (key == "helpFile") {
                lib->helpFile = text(v, key);
            } else if (key == "helpContext") {
                lib->helpContext = static_cast<long>(number(v, key));
            } else if (key == "types") {
                if (v.kind != JNode::Arr) fail(m_file, v.line, "\"types\" must be a list");
                types = &v;
            } else {
                fail(m_file, v.line, "unknown key \"" + key + "\"");
            }
        }
        if (!named || lib->name.empty()) fail(m_file, root.line, "the library has no \"library\" name");
        if (types)
            for (const JNode& t : types->items) readType(t, *lib);
        resolve(*lib);
        return lib;
    }

private:
    std::string text(const JNode& v, const std::string& key) {
        if (v.kind != JNode::Str) fail(m_file, v.line, "\"" + key + "\" must be a text, not " + v.kindName());
        return v.s;
    }
    long long number(const JNode& v, const std::string& key) {
        if (v.kind != JNode::Int) fail(m_file, v.line, "\"" + key + "\" must be a whole number");
        return v.i;
    }
    bool boolean(const JNode& v, const std::string& key) {
        if (v.kind != JNode::Bool) fail(m_file, v.line, "\"" + key + "\" must be true or false");
        return v.b;
    }

    void readType(const JNode& node, Library& lib) {
        if (node.kind != JNode::Obj) fail(m_file, node.line, "each type must be a JSON object");
        Type t;
        t.line = node.line;
        int kinds = 0;
        const JNode* members = nullptr;
        const JNode* interfaces = nullptr;
        const JNode* aliasType = nullptr;
        const JNode* events = nullptr;
        std::vector<int> interfaceLines;
        for (const auto& [key, v] : node.members) {
            bool isKind = false;
            for (const auto& kw : kKindWords)
                if (key == kw.word) {
                    t.kind = kw.kind;
                    t.name = text(v, key);
                    ++kinds;
                    isKind = true;
                }
            if (isKind) continue;
            if (key == "guid") {
                t.guid = text(v, key);
            } else if (key == "help") {
                t.help = text(v, key);
            } else if (key == "helpContext") {
                t.helpContext = static_cast<long>(number(v, key));
            } else if (key == "hidden") {
                if (boolean(v, key)) t.flags |= TYPEFLAG_FHIDDEN;
            } else if (key == "flags") {
                if (v.kind != JNode::Arr) fail(m_file, v.line, "\"flags\" must be a list of texts");
                for (const JNode& f : v.items) {
                    int bit = typeFlag(text(f, key));
                    if (bit < 0) fail(m_file, f.line, "unknown type flag \"" + f.s + "\"");
                    t.flags |= bit;
                }
            } else if (key == "members") {
                if (v.kind != JNode::Arr) fail(m_file, v.line, "\"members\" must be a list of texts");
                members = &v;
            } else if (key == "interfaces") {
                if (v.kind != JNode::Arr) fail(m_file, v.line, "\"interfaces\" must be a list of type names");
                interfaces = &v;
            } else if (key == "events") {
                events = &v;
            } else if (key == "type") {
                aliasType = &v;
            } else {
                fail(m_file, v.line, "unknown key \"" + key + "\"");
            }
        }
        if (kinds != 1)
            fail(m_file, node.line,
                 "a type needs exactly one of \"enum\", \"record\", \"module\", \"interface\", \"dispatch\", "
                 "\"coclass\", \"alias\", \"union\" with its name");
        checkName(t.name, node.line, "type");
        for (const Type& other : lib.types)
            if (iequal(other.name, t.name)) fail(m_file, node.line, "a second type named \"" + t.name + "\"");
        if (interfaces && t.kind != TKIND_COCLASS) fail(m_file, interfaces->line, "only a coclass has \"interfaces\"");
        if (events && t.kind != TKIND_COCLASS) fail(m_file, events->line, "only a coclass has \"events\"");
        if (aliasType && t.kind != TKIND_ALIAS) fail(m_file, aliasType->line, "only an alias has a \"type\"");
        if (t.kind == TKIND_ALIAS && !aliasType) fail(m_file, node.line, "an alias needs the \"type\" it stands for");
        if (members && (t.kind == TKIND_COCLASS || t.kind == TKIND_ALIAS))
            fail(m_file, members->line, "a coclass or alias has no members of its own");
        if (interfaces)
            for (const JNode& i : interfaces->items) {
                t.implementsNames.push_back(text(i, "interfaces"));
                interfaceLines.push_back(i.line);
            }
        if (events) t.eventsName = text(*events, "events");
        Pending pending;
        pending.interfaceLines = std::move(interfaceLines);
        pending.line = node.line;
        pending.eventsLine = events ? events->line : node.line;
        pending.interfacesLine = interfaces ? interfaces->line : node.line;
        if (aliasType) {
            try {
                Tokens tk(text(*aliasType, "type"));
                pending.alias = readWrittenType(tk);
                if (!tk.atEnd()) throw std::runtime_error("unexpected '" + tk.peek().text + "'");
            } catch (const std::runtime_error& e) {
                fail(m_file, aliasType->line, "bad alias type: " + std::string(e.what()));
            }
            pending.aliasLine = aliasType->line;
        }
        if (members)
            for (const JNode& mn : members->items) {
                std::string s = text(mn, "members");
                WrittenMember w;
                try {
                    w = readMember(s, t.kind);
                } catch (const std::exception& e) {
                    fail(m_file, mn.line, "\"" + s + "\": " + e.what());
                }
                w.m.line = mn.line;
                checkMemberPlace(w, t.kind, s);
                for (const auto& other : pending.members)
                    if (iequal(other.m.name, w.m.name) && other.m.invokeKind == w.m.invokeKind)
                        fail(m_file, mn.line, "\"" + s + "\": a second member named \"" + w.m.name + "\"");
                pending.members.push_back(std::move(w));
            }
        m_pending.push_back(std::move(pending));
        lib.types.push_back(std::move(t));
    }

    void checkName(const std::string& name, int line, const char* what) {
        bool ok = !name.empty();
        for (char c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') ok = false;
        if (!ok) fail(m_file, line, std::string("bad ") + what + " name \"" + name + "\"");
    }

    void checkMemberPlace(const WrittenMember& w, int kind, const std::string& s) {
        const std::string& k = w.keyword;
        bool ok = true;
        switch (kind) {
            case TKIND_RECORD:
            case TKIND_UNION:
                ok = k == "Dim";
                break;
            case TKIND_INTERFACE:
            case TKIND_DISPATCH:
                ok = k != "Const";
                break;
            default:
                break;
        }
        if (!ok) fail(m_file, w.m.line, "\"" + s + "\": a " + (k.empty() ? "constant" : k) + " cannot stand here");
    }

    // Type names, default values, ids and pointer levels, once every type is known.
    void resolve(Library& lib) {
        for (std::size_t ti = 0; ti < lib.types.size(); ++ti) {
            Type& t = lib.types[ti];
            Pending& p = m_pending[ti];
            for (std::size_t k = 0; k < t.implementsNames.size(); ++k) {
                const std::string& name = t.implementsNames[k];
                int idx = findType(lib, name);
                if (idx < 0 || (lib.types[idx].kind != TKIND_INTERFACE && lib.types[idx].kind != TKIND_DISPATCH))
                    fail(m_file, p.interfaceLines[k], "\"" + name + "\" is no interface of this library");
                t.implementsIndex.push_back(idx);
            }
            if (!t.eventsName.empty()) {
                t.eventsIndex = findType(lib, t.eventsName);
                if (t.eventsIndex < 0 || (lib.types[t.eventsIndex].kind != TKIND_INTERFACE &&
                                          lib.types[t.eventsIndex].kind != TKIND_DISPATCH))
                    fail(m_file, p.eventsLine, "\"" + t.eventsName + "\" is no interface of this library");
            }
            if (t.kind == TKIND_ALIAS) t.aliasOf = typeRef(lib, p.alias, p.aliasLine, false, false);
        }
        for (std::size_t ti = 0; ti < lib.types.size(); ++ti) {
            Type& t = lib.types[ti];
            Pending& p = m_pending[ti];
            std::map<std::string, long> ids;
            long nextId = (t.kind == TKIND_INTERFACE || t.kind == TKIND_DISPATCH) ? 0x60020000 : 0x60000000;
            for (WrittenMember& w : p.members) {
                Member m = w.m;
                std::string key = lower(m.name);
                if (w.explicitId) {
                    ids[key] = m.memberId;
                } else if (auto it = ids.find(key); it != ids.end()) {
                    m.memberId = it->second;
                } else {
                    m.memberId = ids[key] = nextId++;
                }
                if (w.keyword == "Function" || w.keyword == "Property") {
                    if (m.invokeKind == INVOKE_FUNC || m.invokeKind == INVOKE_PROPERTYGET) {
                        WrittenType rt = w.type;
                        if (!rt.given) rt.name = "Variant";
                        m.returnType = typeRef(lib, rt, m.line, false, true);
                    }
                } else if (w.keyword == "Dim" || w.keyword == "Const") {
                    if (w.type.given || w.keyword == "Dim") m.returnType = typeRef(lib, w.type, m.line, false, true);
                }
                if (t.kind == TKIND_ENUM) {
                    m.value = vb::Variant(static_cast<int>(vb::CLng(w.value.value)));
                    m.returnType.vt = VT_I4;
                } else if (w.keyword == "Const") {
                    m.value = coerce(w.value.value, m.returnType, m.line);
                    if (!w.type.given) m.returnType.vt = w.value.value.isString() ? VT_BSTR : constVt(m.value);
                }
                for (WrittenParam& wp : w.params) {
                    Param prm = wp.p;
                    WrittenType pt = wp.type;
                    if (!pt.given) {
                        pt.name = "Variant";
                        pt.given = true;
                    }
                    prm.type = typeRef(lib, pt, m.line, !prm.byVal || prm.paramArray, false);
                    if (wp.def.given) {
                        prm.defaultText = wp.def.text;
                        prm.defaultValue =
                            wp.def.name.empty() ? coerce(wp.def.value, prm.type, m.line) : namedValue(lib, wp, m.line);
                    }
                    m.params.push_back(std::move(prm));
                }
                t.members.push_back(std::move(m));
            }
        }
    }

    static int constVt(const vb::Variant& v) {
        switch (v.varType()) {
            case vb::vbInteger:
                return VT_I2;
            case vb::vbLong:
                return VT_I4;
            case vb::vbSingle:
                return VT_R4;
            case vb::vbDouble:
                return VT_R8;
            case vb::vbBoolean:
                return VT_BOOL;
            case vb::vbString:
                return VT_BSTR;
            default:
                return VT_VARIANT;
        }
    }

    vb::Variant coerce(const vb::Variant& v, const TypeRef& t, int line) {
        if (t.isArray) return v;
        int vt = t.vt;
        if (t.described()) vt = VT_I4;  // an enumeration's value
        try {
            switch (vt) {
                case VT_UI1:
                    return vb::Variant(vb::CByte(v));
                case VT_I2:
                    return vb::Variant(vb::CInt(v));
                case VT_I4:
                    return vb::Variant(static_cast<int>(vb::CLng(v)));
                case VT_R4:
                    return vb::Variant(vb::CSng(v));
                case VT_R8:
                    return vb::Variant(vb::CDbl(v));
                case VT_CY:
                    return vb::Variant(vb::CCur(v));
                case VT_BOOL:
                    return vb::Variant(vb::CBool(v));
                case VT_BSTR:
                    if (!v.isString()) throw vb::Error(13);
                    return v;
                default:
                    return v;
            }
        } catch (const vb::Error&) {
            fail(m_file, line, "the value " + vb::CStr(v) + " does not fit its type");
        }
    }

    vb::Variant namedValue(const Library& lib, const WrittenParam& wp, int line) {
        const std::string& name = wp.def.name;
        // The parameter's own enumeration first, then any of the library.
        if (!wp.type.library.empty()) {
            LibraryPtr other = libraryByName(wp.type.library);
            if (other) {
                int idx = findType(*other, wp.type.name);
                if (idx >= 0)
                    for (const Member& m : other->types[idx].members)
                        if (iequal(m.name, name)) return m.value;
            }
        } else {
            int idx = findType(lib, wp.type.name);
            if (idx >= 0)
                for (const WrittenMember& w : m_pending[idx].members)
                    if (iequal(w.m.name, name) && w.value.given) return w.value.value;
        }
        for (std::size_t ti = 0; ti < lib.types.size(); ++ti)
            if (lib.types[ti].kind == TKIND_ENUM || lib.types[ti].kind == TKIND_MODULE)
                for (const WrittenMember& w : m_pending[ti].members)
                    if (w.value.given && iequal(w.m.name, name)) return w.value.value;
        fail(m_file, line, "default value \"" + name + "\" is no constant known here");
    }

    static int findType(const Library& lib, const std::string& name) {
        for (std::size_t k = 0; k < lib.types.size(); ++k)
            if (iequal(lib.types[k].name, name)) return static_cast<int>(k);
        return -1;
    }

    // The kind a type comes to once aliases are followed (-1: unknown).
    static int finalKind(const Library& lib, int idx, int depth = 0) {
        if (idx < 0 || depth > 16) return -1;
        const Type& t = lib.types[idx];
        if (t.kind != TKIND_ALIAS) return t.kind;
        if (t.aliasOf.typeIndex >= 0) return finalKind(lib, t.aliasOf.typeIndex, depth + 1);
        return t.aliasOf.vt ? TKIND_ALIAS : -1;
    }

    TypeRef typeRef(const Library& lib, const WrittenType& w, int line, bool byRef, bool isResult) {
        TypeRef r;
        r.isArray = w.isArray;
        bool object = false;
        if (w.library.empty()) {
            r.vt = builtinVarType(w.name);
            if (!r.vt) {
                r.typeIndex = findType(lib, w.name);
                if (r.typeIndex < 0) fail(m_file, line, "unknown type \"" + w.name + "\"");
                int k = lib.types[r.typeIndex].kind;
                if (k == TKIND_ALIAS) k = finalKind(lib, r.typeIndex);
                object = k == TKIND_INTERFACE || k == TKIND_DISPATCH || k == TKIND_COCLASS;
            }
        } else {
            r.extLibrary = w.library;
            r.extType = w.name;
            // The other library tells whether the type is an object; one that
            // cannot be read now is taken for an object library's class.
            object = true;
            if (LibraryPtr other = libraryByName(w.library)) {
                int idx = findType(*other, w.name);
                if (idx < 0) fail(m_file, line, "library " + w.library + " has no type \"" + w.name + "\"");
                int k = finalKind(*other, idx);
                object = k == TKIND_INTERFACE || k == TKIND_DISPATCH || k == TKIND_COCLASS;
            }
        }
        if (r.vt == VT_VOID && !isResult) byRef = true;  // As Any: a pointer to anything
        r.pointerLevel = (object ? 1 : 0) + (byRef && !isResult ? 1 : 0);
        if (r.isArray) r.pointerLevel = byRef && !isResult ? 1 : 0;
        return r;
    }

    struct Pending {
        std::vector<WrittenMember> members;
        WrittenType alias;
        int line = 0;
        int aliasLine = 0;
        int eventsLine = 0;
        int interfacesLine = 0;
        std::vector<int> interfaceLines;
    };
    std::string m_file;
    std::vector<Pending> m_pending;
};

// ---- where descriptions come from -------------------------------------------------------

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw vb::Error(tliErrCantLoadLibrary, "Cannot read the library description " + file.string(), "TLI");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The shipped descriptions: index.json names, for each library, its
// description file and the file names the library is installed under.
struct Shipped {
    std::string name;
    std::string description;
    std::vector<std::string> files;
};

struct Catalog {
    std::recursive_mutex lock;
    bool indexRead = false;
    std::vector<Shipped> entries;
    std::map<std::string, LibraryPtr> loaded;  // by description file name
    std::set<std::string> loading;             // being read now (a library naming its reader)
};

Catalog& catalog() {
    static Catalog c;
    return c;
}

void readIndex(Catalog& c) {
    if (c.indexRead) return;
    std::filesystem::path file = LibraryFolder() / "index.json";
    std::string text = readFile(file);
    JNode root = parseJson(text, "index.json");
    const JNode* list = nullptr;
    if (root.kind == JNode::Obj)
        for (const auto& [k, v] : root.members)
            if (k == "libraries" && v.kind == JNode::Arr) list = &v;
    if (!list) fail("index.json", root.line, "\"libraries\" must be a list");
    for (const JNode& e : list->items) {
        Shipped s;
        if (e.kind != JNode::Obj) fail("index.json", e.line, "each library must be a JSON object");
        for (const auto& [k, v] : e.members) {
            if (k == "library" && v.kind == JNode::Str) {
                s.name = v.s;
            } else if (k == "description" && v.kind == JNode::Str) {
                s.description = v.s;
            } else if (k == "files" && v.kind == JNode::Arr) {
                for (const JNode& f : v.items)
                    if (f.kind == JNode::Str) s.files.push_back(f.s);
            } else {
                fail("index.json", v.line, "unknown or bad key \"" + k + "\"");
            }
        }
        if (s.name.empty() || s.description.empty())
            fail("index.json", e.line, "a library needs a name and a description");
        c.entries.push_back(std::move(s));
    }
    c.indexRead = true;
}

LibraryPtr loadShipped(Catalog& c, const Shipped& s) {
    auto it = c.loaded.find(s.description);
    if (it != c.loaded.end()) return it->second;
    if (c.loading.count(s.description)) return nullptr;
    c.loading.insert(s.description);
    LibraryPtr lib;
    {
        platform::ScopeGuard loaded([&] { c.loading.erase(s.description); });
        lib = loadDescription(LibraryFolder() / s.description);
    }
    if (!iequal(lib->name, s.name))
        fail(s.description, 1, "the index names this library " + s.name + ", the file " + lib->name);
    c.loaded[s.description] = lib;
    return lib;
}

// Libraries read from a Machine's drives, by name, so that one such library
// can name the types of another read the same way.
struct MachineLibraries {
    std::map<std::string, LibraryPtr> byName;
};

// "C:\...\VBE6.DLL" -> "VBE6.DLL"; "C:\...\MSVBVM60.DLL\3" (a library kept as
// the third resource of its file) -> "MSVBVM60.DLL".
std::string libraryFileName(const std::string& path) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    while (!parts.empty() && parts.back().empty()) parts.pop_back();
    if (parts.empty()) return {};
    const std::string& last = parts.back();
    bool digits = !last.empty() && std::all_of(last.begin(), last.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits && parts.size() >= 2) return parts[parts.size() - 2];
    return last;
}

}  // namespace

int TypeRef::varType() const {
    return (described() ? 0 : vt) | (isArray ? VT_ARRAY : 0);
}

LibraryPtr parseDescription(const std::string& text, const std::string& fileName) {
    JNode root = parseJson(text, fileName);
    return Reader(fileName).read(root);
}

LibraryPtr loadDescription(const std::filesystem::path& file) {
    return parseDescription(readFile(file), file.filename().string());
}

LibraryPtr libraryForPath(const std::string& winPath) {
    if (winPath.empty()) throw vb::Error(tliErrCantLoadLibrary, "No type library file given", "TLI");
    if (platform::Machine* m = platform::Machine::tryCurrent()) {
        auto local = m->resolveLibrary(winPath);
        std::error_code ec;
        if (local && std::filesystem::is_regular_file(*local, ec)) {
            LibraryPtr lib = loadDescription(*local);
            m->state<MachineLibraries>().byName[lower(lib->name)] = lib;
            return lib;
        }
    }
    std::string name = libraryFileName(winPath);
    Catalog& c = catalog();
    std::lock_guard<std::recursive_mutex> guard(c.lock);
    readIndex(c);
    for (const Shipped& s : c.entries)
        for (const std::string& f : s.files)
            if (iequal(f, name))
                if (LibraryPtr lib = loadShipped(c, s)) return lib;
    throw vb::Error(tliErrCantLoadLibrary, "Error loading type library " + winPath, "TLI");
}

LibraryPtr libraryByName(const std::string& name) {
    if (platform::Machine* m = platform::Machine::tryCurrent()) {
        if (m->hasState<MachineLibraries>()) {
            auto& by = m->state<MachineLibraries>().byName;
            auto it = by.find(lower(name));
            if (it != by.end()) return it->second;
        }
    }
    Catalog& c = catalog();
    std::lock_guard<std::recursive_mutex> guard(c.lock);
    readIndex(c);
    for (const Shipped& s : c.entries)
        if (iequal(s.name, name)) return loadShipped(c, s);
    return nullptr;
}

}  // namespace detail
}  // namespace tli
