#include "tests/support/BlockCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

#include "tests/support/CompileCheck.h"
#include "tests/support/KnownCompileFaults.h"

namespace qvtest {

namespace {

// The words of a statement, lower-cased, after a leading line number.
std::vector<std::string> words(const std::string& statement) {
    std::vector<std::string> out;
    std::istringstream in(lower(statement));
    std::string w;
    while (in >> w) out.push_back(w);
    if (!out.empty() && std::all_of(out[0].begin(), out[0].end(), [](unsigned char c) { return std::isdigit(c); }))
        out.erase(out.begin());
    return out;
}

std::string firstWord(const std::string& w) {
    size_t n = 0;
    while (n < w.size() && isIdentChar(w[n])) ++n;
    return w.substr(0, n);
}

bool isProcWord(const std::string& w) {
    return w == "sub" || w == "function" || w == "property";
}

}  // namespace

std::string blockCheck(const std::string& code) {
    struct Open {
        std::string kind;
        int line;
    };
    std::vector<Open> stack;
    auto fault = [](int line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; };
    auto close = [&](const std::string& kind, int line, const std::string& statement) -> std::string {
        if (stack.empty() || stack.back().kind != kind)
            return fault(line, "\"" + statement + "\" without an open " + kind +
                                   (stack.empty() ? ""
                                                  : " (open: " + stack.back().kind + " of line " +
                                                        std::to_string(stack.back().line) + ")"));
        stack.pop_back();
        return "";
    };

    // Each branch of an #If starts from the blocks open at the #If (one
    // procedure may begin differently for 64 and for 32 bits); after the #End
    // If the last branch's blocks stay open.
    std::vector<std::vector<Open>> ifs;
    for (const auto& st : codeStatements(code)) {
        if (!st.text.empty() && st.text[0] == '#') {
            auto w = words(st.text.substr(1));
            const std::string d = w.empty() ? "" : firstWord(w[0]);
            if (d == "if") {
                ifs.push_back(stack);
            } else if ((d == "elseif" || d == "else") && !ifs.empty()) {
                stack = ifs.back();
            } else if ((d == "endif" || d == "end") && !ifs.empty()) {
                ifs.pop_back();
            }
            continue;
        }
        if (st.text.empty()) continue;
        auto w = words(st.text);
        if (w.empty()) continue;
        // Modifiers in front of a declaration.
        size_t i = 0;
        while (i < w.size() &&
               (w[i] == "public" || w[i] == "private" || w[i] == "friend" || w[i] == "static" || w[i] == "global"))
            ++i;
        if (i == w.size()) continue;
        const std::string head = firstWord(w[i]);
        const std::string next = i + 1 < w.size() ? firstWord(w[i + 1]) : "";
        std::string err;
        // A Type's or an Enum's member is no statement: VBA takes a reserved
        // word as a Type member's name ("Next As Long", "Public As String").
        if (!stack.empty() && (stack.back().kind == "type" || stack.back().kind == "enum") &&
            !(i == 0 && head == "end" && next == stack.back().kind))
            continue;
        if (head == "attribute" || head == "declare") continue;
        if (isProcWord(head)) {
            if (head == "property" && !(next == "get" || next == "let" || next == "set")) continue;
            for (const auto& o : stack)
                if (isProcWord(o.kind))
                    return fault(st.line, "a procedure inside " + o.kind + " of line " + std::to_string(o.line));
            stack.push_back({head, st.line});
        } else if (i == 0 && head == "end" && !next.empty()) {
            if (next == "if" || next == "with" || next == "select" || next == "sub" || next == "function" ||
                next == "property" || next == "enum" || next == "type")
                err = close(next, st.line, st.text);
        } else if (head == "enum" || (head == "type" && i + 1 < w.size())) {
            stack.push_back({head, st.line});
        } else if (i > 0) {
            continue;  // "Static x As Long" and the like
        } else if (head == "if") {
            size_t then = st.text.size();
            std::string low = lower(st.text);
            for (size_t p = low.find("then"); p != std::string::npos; p = low.find("then", p + 1)) {
                bool startOk = p == 0 || !isIdentChar(low[p - 1]);
                bool endOk = p + 4 == low.size() || !isIdentChar(low[p + 4]);
                if (startOk && endOk) then = p;
            }
            if (then == st.text.size()) return fault(st.line, "If without Then");
            if (trim(st.text.substr(then + 4)).empty()) stack.push_back({"if", st.line});
            // A one-line If: what follows Then is no block.
        } else if (head == "elseif" || head == "else") {
            if (stack.empty() || stack.back().kind != "if") return fault(st.line, "\"" + st.text + "\" outside an If");
        } else if (head == "for") {
            stack.push_back({"for", st.line});
        } else if (head == "next") {
            size_t count = 1 + static_cast<size_t>(std::count(st.text.begin(), st.text.end(), ','));
            for (size_t k = 0; k < count && err.empty(); ++k) err = close("for", st.line, st.text);
        } else if (head == "do") {
            stack.push_back({"do", st.line});
        } else if (head == "loop") {
            err = close("do", st.line, st.text);
        } else if (head == "while") {
            stack.push_back({"while", st.line});
        } else if (head == "wend") {
            err = close("while", st.line, st.text);
        } else if (head == "with") {
            stack.push_back({"with", st.line});
        } else if (head == "select") {
            stack.push_back({"select", st.line});
        } else if (head == "case") {
            if (stack.empty() || stack.back().kind != "select") return fault(st.line, "Case outside a Select Case");
        }
        if (!err.empty()) return err;
    }
    if (!stack.empty()) return fault(stack.back().line, stack.back().kind + " is not closed");
    return "";
}

void expectBlocksClosed(const std::string& code, const std::string& where, ModuleKind kind) {
    auto problems = compileCheck(code, kind);
    std::string place = where;
    if (place.empty()) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        if (test) place = std::string(test->test_suite_name()) + "." + test->name();
    }
    std::string stale;
    if (!where.empty()) {
        for (const auto& rule : knownCompileFaultRules(where))
            if (std::none_of(problems.begin(), problems.end(), [&](const CompileProblem& p) { return p.rule == rule; }))
                stale += "known fault [" + rule + "] no longer found: take its entry out of KnownCompileFaults.cpp\n";
    }
    std::erase_if(problems, [&](const CompileProblem& p) { return knownCompileFault(place, p.rule); });
    EXPECT_EQ(describe(problems) + stale, "") << (where.empty() ? "" : where + "\n") << "in:\n" << code;
}

}  // namespace qvtest
