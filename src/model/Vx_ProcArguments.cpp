#include "src/model/Vx_ProcArguments.h"

#include <string_view>

#include "platform/vb/Lexer.h"
#include "src/model/basGlobal_parse.h"
#include "src/model/modelText.h"

namespace quorvix {

namespace {

// The byte offsets of the argument list's "(" and ")" in a definition, or
// false when it has none. The list opens at the first "(" of the code (none
// inside a literal, a bracketed name or the comment) and closes at the ")"
// that balances it, so a trailing comment with brackets or an array return
// type ("As String()") stays outside it; a definition whose brackets never
// balance closes at its last ")".
bool argumentBrackets(const std::string& def, std::size_t& open, std::size_t& close) {
    open = std::string::npos;
    std::size_t last = std::string::npos;
    int depth = 0;
    vb::lex::Lexer lx(def);
    for (vb::lex::Token t = lx.next(); t.kind != vb::lex::Kind::End; t = lx.next()) {
        if (t.isMark(def, "(")) {
            if (open == std::string::npos) open = t.at;
            ++depth;
        } else if (t.isMark(def, ")") && open != std::string::npos) {
            last = t.at;
            if (--depth == 0) {
                close = t.at;
                return true;
            }
        }
    }
    if (open == std::string::npos || last == std::string::npos) return false;
    close = last;
    return true;
}

}  // namespace

void Vx_ProcArguments::init(const std::string& procDefText) {
    std::size_t open = 0, close = 0;
    if (argumentBrackets(procDefText, open, close) && close > open + 1)
        StringOfArguments = procDefText.substr(open + 1, close - open - 1);

    std::vector<std::string> pieces;
    const int count = ArgumentsSplit(pieces);
    for (int i = 0; i < count; ++i) {
        // An empty piece ("a, , b") names no argument.
        if (pieces[static_cast<std::size_t>(i)].empty()) continue;
        auto arg = std::make_shared<Vx_ProcArgument>();
        arg->init(pieces[static_cast<std::size_t>(i)]);
        m_items->Add(arg, arg->Name());
    }

    std::string shortString;
    for (const auto& arg : *m_items) {
        shortString += arg->IsOptional() ? "[" + arg->Name() + "]" : arg->Name();
        shortString += ", ";
    }
    if (!shortString.empty()) shortString.resize(shortString.size() - 2);
    ShortStringOfArguments = shortString;
}

void Vx_ProcArguments::Add(const std::shared_ptr<Vx_ProcArgument>& arg) {
    m_items->Add(arg, arg->Name());
}

int Vx_ProcArguments::ArgumentsSplit(std::vector<std::string>& pieces) const {
    // Each piece trimmed, as SplitPartAdd leaves it; a last piece only when
    // it is not blank.
    pieces.clear();
    const std::string_view text = StringOfArguments;
    std::size_t start = 0;
    vb::lex::Lexer lx(text);
    for (vb::lex::Token t = lx.next(); t.kind != vb::lex::Kind::End; t = lx.next()) {
        if (t.isMark(text, ",")) {
            pieces.push_back(modelText::trim(text.substr(start, t.at - start)));
            start = t.end();
        }
    }
    if (std::string last = modelText::trim(text.substr(start)); !last.empty()) pieces.push_back(std::move(last));
    return static_cast<int>(pieces.size());
}

}  // namespace quorvix
