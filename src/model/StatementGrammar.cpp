#include "src/model/StatementGrammar.h"

#include <algorithm>
#include <vector>

#include "platform/vb/Encoding.h"
#include "platform/vb/Lexer.h"
#include "platform/vb/ReservedWords.h"

namespace quorvix::basGlobal {
namespace {

using vb::lex::Kind;
using vb::lex::Token;

// Reserved words that stand for a value or name one (literals, Me, the
// functions the language reserves, the forms of special syntax).
bool reservedOperand(std::string_view w) {
    for (std::string_view k :
         {"True",   "False", "Nothing",  "Empty",  "Null",     "Me",     "Abs",     "CBool",   "CByte",
          "CCur",   "CDate", "CDbl",     "CDec",   "CInt",     "CLng",   "CLngLng", "CLngPtr", "CSng",
          "CStr",   "CVar",  "CVErr",    "Debug",  "DoEvents", "Fix",    "Int",     "Len",     "LenB",
          "PSet",   "Sgn",   "Array",    "Circle", "InputB",   "LBound", "Scale",   "UBound",  "Date",
          "String", "Input", "Property", "Spc",    "Tab"})
        if (vb::textEquals(w, k)) return true;
    return false;
}

// The methods drawn with their coordinates' own syntax ("Line (0, 0)-(9, 9), , BF",
// "Circle Step (1, 2), 3"): their arguments are not judged here.
bool drawingMethod(std::string_view w) {
    for (std::string_view k : {"Line", "Circle", "PSet", "Scale"})
        if (vb::textEquals(w, k)) return true;
    return false;
}

struct Parser {
    std::string_view s;
    std::vector<Token> t;
    std::size_t i = 0;
    int lineIf = 0;  // one-line Ifs open around the statement read
    std::string why;
    std::vector<std::string> declared;  // the names Dim, Static and Const declare

    explicit Parser(std::string_view text) : s(text) {
        vb::lex::Lexer lx(text);
        for (Token tok = lx.next();; tok = lx.next()) {
            if (tok.kind == Kind::Continuation) continue;
            if (tok.kind == Kind::Comment) tok.kind = Kind::End;
            if (tok.kind == Kind::LineBreak) tok.kind = Kind::Separator;
            t.push_back(tok);
            if (tok.kind == Kind::End) break;
        }
    }

    const Token& cur() const { return t[i]; }
    const Token& ahead(std::size_t k) const { return t[std::min(i + k, t.size() - 1)]; }
    std::string_view text(const Token& tok) const { return tok.text(s); }
    void advance() {
        if (i + 1 < t.size()) ++i;
    }
    bool isWord(std::string_view w, std::size_t k = 0) const {
        const Token& tok = ahead(k);
        return tok.kind == Kind::Word && tok.typeChar == 0 && vb::textEquals(text(tok), w);
    }
    bool isMark(std::string_view m, std::size_t k = 0) const { return ahead(k).isMark(s, m); }
    bool accept(std::string_view w) {
        if (!isWord(w)) return false;
        advance();
        return true;
    }
    bool acceptMark(std::string_view m) {
        if (!isMark(m)) return false;
        advance();
        return true;
    }
    bool atStatementEnd() const {
        return cur().kind == Kind::End || cur().kind == Kind::Separator || (lineIf > 0 && isWord("Else"));
    }
    std::size_t statementAt = 0;  // the first token of the statement read

    // The statement's text, from its first token to the separator or line end behind it.
    std::string statementText() const {
        std::size_t last = statementAt;
        for (std::size_t k = statementAt; k < t.size() && t[k].kind != Kind::End && t[k].kind != Kind::Separator; ++k)
            last = k;
        if (statementAt >= t.size() || t[statementAt].kind == Kind::End) return {};
        return std::string(s.substr(t[statementAt].at, t[last].end() - t[statementAt].at));
    }
    std::string shown() const {
        if (cur().kind == Kind::End || cur().kind == Kind::Separator) return "the statement's end";
        return "\"" + std::string(text(cur())) + "\"";
    }
    bool fail(const std::string& detail) {
        if (why.empty()) why = "\"" + statementText() + "\" is no statement VBA takes: " + detail + ".";
        return false;
    }
    bool expected(const std::string& what) {
        // An operator with nothing behind it: the expression is cut short.
        if (what == "an expression" && why.empty() && atStatementEnd() && i > 0) {
            const Token& before = t[i - 1];
            bool op = before.kind == Kind::Operator;
            for (std::string_view w : {"And", "Or", "Xor", "Eqv", "Imp", "Mod", "Like", "Is", "Not"})
                op = op || (before.kind == Kind::Word && vb::textEquals(text(before), w));
            if (op) {
                const std::string mark(text(before) == ":=" ? std::string_view("=") : text(before));
                why = "\"" + statementText() + "\" ends in \"" + mark +
                      "\" with no value behind it, and VBA takes no expression cut short (\"Expected: expression\").";
                return false;
            }
        }
        return fail("VBA expects " + what + " where " + shown() + " stands");
    }

    // A name a declaration gives: a word no keyword, or a bracketed name.
    bool name() {
        const Token& tok = cur();
        if ((tok.kind == Kind::Word && !vb::isReservedWord(vb::lex::nameOf(s, tok))) ||
            (tok.kind == Kind::Word && vb::isReservedWordTakenAsName(vb::lex::nameOf(s, tok))) ||
            tok.kind == Kind::Bracketed) {
            advance();
            return true;
        }
        return expected("a name");
    }

    // A type: a name, a reserved type name, "Lib.Class", "String * 10".
    bool typeName() {
        if (cur().kind != Kind::Word && cur().kind != Kind::Bracketed) return expected("a type");
        advance();
        while (isMark(".")) {
            advance();
            if (cur().kind != Kind::Word && cur().kind != Kind::Bracketed) return expected("a type's name");
            advance();
        }
        if (acceptMark("*")) return operand();
        return true;
    }

    bool binaryOperator() const {
        const Token& tok = cur();
        if (tok.kind == Kind::Operator) return text(tok) != ":=";
        if (tok.kind != Kind::Word || tok.typeChar) return false;
        for (std::string_view w : {"And", "Or", "Xor", "Eqv", "Imp", "Mod", "Like", "Is"})
            if (vb::textEquals(text(tok), w)) return true;
        return false;
    }

    bool expression() {
        if (!operand()) return false;
        while (binaryOperator()) {
            advance();
            if (!operand()) return false;
        }
        return true;
    }

    bool operand() {
        const Token& tok = cur();
        if (tok.kind == Kind::Operator && (text(tok) == "-" || text(tok) == "+")) {
            advance();
            return operand();
        }
        if (accept("Not")) return operand();
        if (accept("AddressOf")) return target();
        if (accept("New")) return typeName();
        if (accept("TypeOf")) {
            if (!target()) return false;
            if (!accept("Is")) return expected("Is");
            return typeName();
        }
        if (tok.kind == Kind::Number || tok.kind == Kind::String || tok.kind == Kind::Date) {
            advance();
            return true;
        }
        if (isMark("(")) {
            advance();
            if (!expression()) return false;
            if (!acceptMark(")")) return expected("\")\"");
            return postfix();
        }
        return target();
    }

    // The members and arguments behind a value: ".b", "!c", "(1, 2)".
    bool postfix(std::size_t* lastParen = nullptr) {
        for (;;) {
            if (isMark(".") || isMark("!")) {
                advance();
                if (cur().kind != Kind::Word && cur().kind != Kind::Bracketed) return expected("a member's name");
                advance();
                if (lastParen) *lastParen = 0;
            } else if (isMark("(")) {
                if (lastParen) *lastParen = i;
                advance();
                if (!arguments(")")) return false;
            } else {
                return true;
            }
        }
    }

    // A name and its members and arguments: "a", "a.b(1)!c", ".d" in a With, "[A1:B2].Count".
    bool target(std::size_t* lastParen = nullptr) {
        const Token& tok = cur();
        if (isMark(".") || isMark("!")) {
            // A member of the With's object.
        } else if (tok.kind == Kind::Bracketed) {
            advance();
        } else if (tok.kind == Kind::Word) {
            const std::string_view w = vb::lex::nameOf(s, tok);
            if (vb::isReservedWord(w) && !reservedOperand(w)) return expected("an expression");
            advance();
        } else {
            return expected("an expression");
        }
        return postfix(lastParen);
    }

    // The arguments up to the closing bracket: each may be left out ("f(1, , 3)"), named
    // ("x:=1"), passed ByVal, or a bound ("1 To 3").
    bool arguments(std::string_view close) {
        if (acceptMark(close)) return true;
        for (;;) {
            if (!isMark(",") && !isMark(close)) {
                if (!argument(true)) return false;
            }
            if (acceptMark(close)) return true;
            if (!acceptMark(",")) return expected("\",\" or \"" + std::string(close) + "\"");
        }
    }

    bool argument(bool bounds) {
        if (cur().kind == Kind::Word && isMark(":=", 1)) {
            advance();
            advance();
            return expression();
        }
        accept("ByVal");
        accept("ByRef");
        acceptMark("#");  // a file number ("Input(1, #f)", "EOF(#1)")
        if (!expression()) return false;
        if (bounds && accept("To")) return expression();
        return true;
    }

    // A call's arguments without brackets, to the statement's end.
    bool callArguments() {
        if (atStatementEnd()) return true;
        for (;;) {
            if (!isMark(",")) {
                if (!argument(false)) return false;
            }
            if (atStatementEnd()) return true;
            if (!acceptMark(",")) return expected("\",\" or the statement's end");
            if (atStatementEnd()) return expected("an argument");
        }
    }

    // Print's list: values, Spc(n) and Tab(n), with "," or ";" between and behind them.
    bool outputList() {
        while (!atStatementEnd()) {
            if (acceptMark(",") || acceptMark(";")) continue;
            if (!expression()) return false;
        }
        return true;
    }

    // "#1" of the file statements ("#" may be left out).
    bool fileNumber() {
        acceptMark("#");
        return expression();
    }

    bool fileNumberThenComma() {
        if (!fileNumber()) return false;
        if (!acceptMark(",")) return expected("\",\"");
        return true;
    }

    bool declarationList(bool constant) {
        do {
            if (!constant) accept("WithEvents");
            if (cur().kind == Kind::Word) declared.emplace_back(vb::lex::nameOf(s, cur()));
            if (cur().kind == Kind::Bracketed && !cur().unclosed)
                declared.emplace_back(s.substr(cur().at + 1, cur().length - 2));
            if (!name()) return false;
            if (!constant && isMark("(")) {
                advance();
                if (!arguments(")")) return false;
            }
            if (accept("As")) {
                if (!constant) accept("New");
                if (!typeName()) return false;
            }
            if (constant) {
                if (!acceptMark("=")) return expected("\"=\" and the constant's value");
                if (!expression()) return false;
            }
        } while (acceptMark(","));
        return true;
    }

    bool label() {
        const Token& tok = cur();
        if ((tok.kind == Kind::Word && !vb::isReservedWord(vb::lex::nameOf(s, tok))) ||
            (tok.kind == Kind::Number && tok.typeChar == 0)) {
            advance();
            return true;
        }
        return expected("a label or line number");
    }

    bool assignment() {
        if (!target()) return false;
        if (!acceptMark("=")) return expected("\"=\"");
        return expression();
    }

    // A statement that begins with a name: an assignment ("a(1).b = 2") or a call without
    // Call ("Debug.Print x;", "obj.Method 1, , 3", "MsgBox (s) & t").
    bool nameStatement() {
        const std::size_t first = i;
        std::size_t lastParen = 0;
        const std::string_view firstWord = cur().kind == Kind::Word ? text(cur()) : std::string_view();
        if (!target(&lastParen)) return false;
        const std::string_view lastWord = i > 0 && t[i - 1].kind == Kind::Word ? text(t[i - 1]) : std::string_view();
        if (drawingMethod(firstWord) || drawingMethod(lastWord) ||
            (lastParen > first && i > 0 && t[i - 1].isMark(s, ")") && lastParen > 0 &&
             t[lastParen - 1].kind == Kind::Word && drawingMethod(text(t[lastParen - 1])))) {
            while (!atStatementEnd()) advance();
            return true;
        }
        if (acceptMark("=")) return expression();
        if (atStatementEnd()) return true;
        if (vb::textEquals(lastWord, "Print") && i >= 2 && t[i - 2].isMark(s, ".")) return outputList();
        // "MsgBox (s), 1" and "MsgBox (s) & t": the brackets were the first argument's.
        if (lastParen > first && t[i - 1].isMark(s, ")") && (binaryOperator() || isMark(",")) &&
            t[lastParen].at > t[lastParen - 1].end())
            i = lastParen;
        if (t[i].kind == Kind::Word && vb::textEquals(text(t[i]), "Print") && t[i - 1].isMark(s, "."))
            return outputList();
        return callArguments();
    }

    bool statement() {
        statementAt = i;
        const Token& tok = cur();
        if (tok.kind == Kind::Punct && text(tok) == "#") {
            // A directive: the checks of conditional compilation judge it.
            while (cur().kind != Kind::End) advance();
            return true;
        }
        if (tok.kind != Kind::Word || tok.typeChar != 0) {
            if (tok.kind == Kind::Word || tok.kind == Kind::Bracketed || isMark(".") || isMark("!"))
                return nameStatement();
            return expected("a statement");
        }
        for (std::string_view w : {"Sub", "Function", "Property", "Private", "Public", "Friend", "Global", "Declare",
                                   "Type", "Enum", "Option", "Event", "Implements", "Attribute"}) {
            if (isWord(w)) {
                // Outside procedures only: the checks of a body's line say so.
                while (cur().kind != Kind::End) advance();
                return true;
            }
        }
        if (isWord("Static") && (isWord("Sub", 1) || isWord("Function", 1) || isWord("Property", 1))) {
            while (cur().kind != Kind::End) advance();
            return true;
        }
        if (accept("Dim") || accept("Static")) return declarationList(false);
        if (accept("Const")) return declarationList(true);
        if (accept("ReDim")) {
            accept("Preserve");
            do {
                std::size_t lastParen = 0;
                if (!target(&lastParen)) return false;
                if (lastParen == 0 || !t[i - 1].isMark(s, ")")) return expected("the array's bounds in brackets");
                if (accept("As") && !typeName()) return false;
            } while (acceptMark(","));
            return true;
        }
        if (accept("Erase")) {
            do
                if (!target()) return false;
            while (acceptMark(","));
            return true;
        }
        if (accept("Set")) {
            if (!target()) return false;
            if (!acceptMark("=")) return expected("\"=\"");
            if (accept("New")) return typeName();
            return expression();
        }
        if (accept("Let") || accept("LSet") || accept("RSet")) return assignment();
        if (accept("Call")) {
            if (cur().kind != Kind::Word && cur().kind != Kind::Bracketed && !isMark(".") && !isMark("!"))
                return expected("the name of the procedure to call");
            return target();
        }
        if (accept("If")) {
            if (!expression()) return false;
            if (!accept("Then")) return expected("Then");
            if (cur().kind == Kind::End) return true;  // a block If
            return lineIfBody();
        }
        if (accept("ElseIf")) {
            if (!expression()) return false;
            if (!accept("Then")) return expected("Then");
            return atStatementEnd() || statement();
        }
        if (accept("Else")) return atStatementEnd() || statement();
        if (accept("End")) {
            for (std::string_view w : {"If", "Select", "With", "Sub", "Function", "Property", "Type", "Enum"})
                if (accept(w)) return true;
            return true;
        }
        if (accept("Select")) {
            if (!accept("Case")) return expected("Case");
            return expression();
        }
        if (accept("Case")) {
            if (accept("Else")) return true;
            do {
                if (accept("Is")) {
                    const std::string_view op = cur().kind == Kind::Operator ? text(cur()) : std::string_view();
                    if (op != "=" && op != "<>" && op != "<" && op != ">" && op != "<=" && op != ">=")
                        return expected("a comparison");
                    advance();
                    if (!expression()) return false;
                } else {
                    if (!expression()) return false;
                    if (accept("To") && !expression()) return false;
                }
            } while (acceptMark(","));
            return true;
        }
        if (accept("For")) {
            if (accept("Each")) {
                if (!target()) return false;
                if (!accept("In")) return expected("In");
                return expression();
            }
            if (!target()) return false;
            if (!acceptMark("=")) return expected("\"=\"");
            if (!expression()) return false;
            if (!accept("To")) return expected("To");
            if (!expression()) return false;
            if (accept("Step")) return expression();
            return true;
        }
        if (accept("Next")) {
            if (atStatementEnd()) return true;
            do
                if (!target()) return false;
            while (acceptMark(","));
            return true;
        }
        if (accept("Do") || accept("Loop")) {
            if (accept("While") || accept("Until")) return expression();
            return true;
        }
        if (accept("While") || accept("With")) return expression();
        if (accept("Wend") || accept("Stop") || accept("Return") || accept("Reset")) return true;
        if (accept("Exit")) {
            for (std::string_view w : {"Sub", "Function", "Property", "For", "Do"})
                if (accept(w)) return true;
            return expected("Sub, Function, Property, For or Do");
        }
        if (accept("GoTo") || accept("GoSub")) return label();
        if (accept("On")) {
            accept("Local");
            if (accept("Error")) {
                if (accept("Resume")) {
                    if (!accept("Next")) return expected("Next");
                    return true;
                }
                if (!accept("GoTo")) return expected("GoTo or Resume Next");
                if (acceptMark("-")) {
                    if (cur().kind != Kind::Number) return expected("1");
                    advance();
                    return true;
                }
                return label();
            }
            if (!expression()) return false;
            if (!accept("GoTo") && !accept("GoSub")) return expected("GoTo or GoSub");
            do
                if (!label()) return false;
            while (acceptMark(","));
            return true;
        }
        if (accept("Resume")) {
            if (atStatementEnd() || accept("Next")) return true;
            return label();
        }
        if (isWord("Error") && !isMark("=", 1) && !isMark(".", 1) && !isMark("(", 1)) {
            advance();
            return expression();
        }
        if (accept("RaiseEvent")) {
            if (!name()) return false;
            if (isMark("(")) {
                advance();
                return arguments(")");
            }
            return true;
        }
        if (isWord("Name") && !isMark("=", 1) && !isMark(".", 1) && !isMark("(", 1)) {
            advance();
            if (!expression()) return false;
            if (!accept("As")) return expected("As");
            return expression();
        }
        if (accept("Open")) {
            if (!expression()) return false;
            while (!atStatementEnd() && !isWord("As")) advance();
            if (!accept("As")) return expected("As and the file number");
            if (!fileNumber()) return false;
            if (isWord("Len")) {
                advance();
                if (!acceptMark("=")) return expected("\"=\"");
                return expression();
            }
            return true;
        }
        if (accept("Close")) {
            if (atStatementEnd()) return true;
            do
                if (!fileNumber()) return false;
            while (acceptMark(","));
            return true;
        }
        // A form's own Print method ("Print \"x\"; y") takes what Debug.Print takes.
        if (isWord("Print") && !isMark("#", 1)) {
            advance();
            return outputList();
        }
        if (accept("Print") || accept("Write")) {
            if (!isMark("#")) return expected("\"#\" and the file number");
            if (!fileNumber()) return false;
            if (atStatementEnd()) return true;
            if (!acceptMark(",")) return expected("\",\"");
            return outputList();
        }
        if (isWord("Line") && isWord("Input", 1)) {
            advance();
            advance();
            if (!fileNumberThenComma()) return false;
            return target();
        }
        if (accept("Input")) {
            if (!fileNumberThenComma()) return false;
            do
                if (!target()) return false;
            while (acceptMark(","));
            return true;
        }
        if (accept("Get") || accept("Put")) {
            if (!fileNumberThenComma()) return false;
            if (!isMark(",") && !expression()) return false;
            if (!acceptMark(",")) return expected("\",\"");
            return target();
        }
        if (accept("Seek") || accept("Width")) {
            if (!fileNumberThenComma()) return false;
            return expression();
        }
        if (accept("Lock") || accept("Unlock")) {
            if (!fileNumber()) return false;
            if (acceptMark(",")) {
                if (!expression()) return false;
                if (accept("To")) return expression();
            }
            return true;
        }
        return nameStatement();
    }

    // Behind a one-line If's Then: a line number, or statements, and as much behind its Else.
    bool lineIfBody() {
        ++lineIf;
        const auto part = [&]() {
            if (cur().kind == Kind::Number && (ahead(1).kind == Kind::End || isWord("Else", 1))) {
                advance();
                return true;
            }
            return statements();
        };
        bool ok = part();
        if (ok && accept("Else")) ok = part();
        --lineIf;
        return ok;
    }

    bool statements() {
        bool any = false;
        for (;;) {
            if (cur().kind == Kind::End) return true;
            if (lineIf > 0 && isWord("Else")) return any || expected("a statement");
            if (acceptMark(":")) continue;
            if (!statement()) return false;
            any = true;
            if (!atStatementEnd()) return fail(shown() + " has no place there (VBA expects the statement's end)");
        }
    }

    bool bracketFault(const char* said) {
        why = "\"" + statementText() + said;
        return false;
    }

    bool line() {
        for (const Token& tok : t) {
            if (tok.kind == Kind::Invalid)
                return fail("VBA reads \"" + std::string(text(tok)) + "\" as no word, number or mark of its own");
            if (tok.unclosed) return fail("a string literal, date or bracketed name of it is not closed on its line");
        }
        int depth = 0;
        statementAt = 0;
        for (std::size_t k = 0; k < t.size(); ++k) {
            const Token& tok = t[k];
            if (tok.kind == Kind::Separator || tok.kind == Kind::End) {
                if (depth > 0)
                    return bracketFault("\" opens a bracket it does not close, and VBA takes only brackets that pair.");
                statementAt = k + 1;
                continue;
            }
            if (tok.isMark(s, "(")) ++depth;
            if (tok.isMark(s, ")") && --depth < 0)
                return bracketFault("\" closes a bracket it did not open, and VBA takes only brackets that pair.");
        }
        statementAt = 0;
        // A line number or label at the line's start.
        if (cur().kind == Kind::Number && cur().typeChar == 0) {
            advance();
            acceptMark(":");
        } else if (cur().kind == Kind::Word && cur().typeChar == 0 && isMark(":", 1) && ahead(1).at == cur().end() &&
                   !vb::isReservedWord(text(cur()))) {
            advance();
            advance();
        }
        return statements();
    }
};

}  // namespace

std::string LineGrammarRefusal(std::string_view line) {
    Parser parser(line);
    if (parser.line()) return {};
    return parser.why;
}

std::vector<std::string> LineDeclaredNames(std::string_view line) {
    Parser parser(line);
    parser.line();
    return parser.declared;
}

}  // namespace quorvix::basGlobal
