#include "src/model/basGlobal_parse.h"

#include <algorithm>
#include <cctype>

#include "platform/vb/Lexer.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBE.h"
#include "platform/win/System.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/model/SharedModuleReads.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/clsConstant.h"
#include "src/model/clsEnum.h"
#include "src/model/clsType.h"
#include "src/model/modelText.h"

namespace quorvix::basGlobal {

using namespace modelText;

namespace {

// The name of the editor's active project (91 when there is no editor or project).
std::string activeProjectName() {
    const auto& vbe = globals().gVBE;
    if (!vbe) throw vb::Error(91);
    auto project = vbe->ActiveVBProject();
    if (!project) throw vb::Error(91);
    return project->Name();
}

// Runs one step of a routine whose trap ignores error 457 and goes on.
template <class Fn>
void skippingDuplicate(Fn&& fn) {
    try {
        fn();
    } catch (const vb::Error& e) {
        if (e.Number() != 457) throw;
    }
}

// Adds the statements of a pending declaration text.
void statementsAdd(const std::string& pending, StatementList& statements) {
    std::vector<std::string> parts;
    LineDisjunction(pending, parts);
    for (auto& part : parts)
        if (!part.empty()) statements.Add(part);
}

}  // namespace

void SplitPartAdd(int& count, std::string& piece, std::vector<std::string>& parts) {
    ++count;
    parts.resize(static_cast<std::size_t>(count));
    parts.back() = trim(piece);
    piece.clear();
}

int LineDisjunction(const std::string& line, std::vector<std::string>& parts) {
    parts.clear();
    int count = 0;
    try {
        std::string piece;
        if (line.find(": ") == std::string::npos) {
            piece = line;
            SplitPartAdd(count, piece, parts);
            return count;
        }
        // The statements as VBA's lexer finds them: a ":" inside a string,
        // a date or a bracketed name separates nothing, nor does ":=";
        // the comment is left out.
        for (const vb::lex::Span& span : vb::lex::statementSpans(line)) {
            piece = line.substr(span.at, span.length);
            SplitPartAdd(count, piece, parts);
        }
        if (!piece.empty()) SplitPartAdd(count, piece, parts);
    } catch (const vb::Error& e) {
        basErrHandler::ErrorReport(e, 0, "basGlobal.LineDisjunction");
    }
    return count;
}

int CommaSplit(const std::string& list, std::vector<std::string>& parts) {
    parts.clear();
    int count = 0;
    try {
        if (list.empty()) return 0;
        // Split at each "," VBA's lexer reads as one (none inside a string,
        // a date or a bracketed name).
        std::string piece;
        std::size_t from = 0;
        vb::lex::Lexer lx(list);
        for (vb::lex::Token t = lx.next(); t.kind != vb::lex::Kind::End; t = lx.next()) {
            if (!t.isMark(list, ",")) continue;
            piece = list.substr(from, t.at - from);
            SplitPartAdd(count, piece, parts);
            from = t.end();
        }
        piece = list.substr(from);
        if (!piece.empty()) SplitPartAdd(count, piece, parts);
    } catch (const vb::Error& e) {
        basErrHandler::ErrorReport(e, 0, "basGlobal.CommaSplit");
        return 0;
    }
    return count;
}

long CompiledDeclarationLines(const vbide::CodeModule& module) {
    const long editorCount = module.CountOfDeclarationLines();
    const auto& lines = module.lineVector();
    if (editorCount < 0 || static_cast<std::size_t>(editorCount) >= lines.size()) return editorCount;
    const auto shared = ModuleCompiledStates(module);
    const std::vector<LineCompiled>& states = *shared;
    bool inBlock = false, continued = false;
    for (std::size_t i = static_cast<std::size_t>(editorCount); i < lines.size(); ++i) {
        const bool continuation = continued;
        continued = modelText::endsInContinuation(lines[i]);
        if (states[i] != LineCompiled::yes || continuation) continue;
        std::string_view text = trimView(lines[i]);
        if (text.empty() || text[0] == '\'' || modelText::startsWithKeyword(text, "Rem")) continue;
        if (inBlock) {
            inBlock =
                !modelText::startsWithKeyword(text, "End Enum") && !modelText::startsWithKeyword(text, "End Type");
            continue;
        }
        for (bool more = true; more;) {
            more = false;
            for (std::string_view word : {"Public", "Private", "Friend", "Global", "Static"})
                if (const std::size_t length = keywordLength(text, word); length > 0) {
                    text = trimView(text.substr(length));
                    more = true;
                }
        }
        // The first procedure VBA compiles ends the section.
        if (modelText::beginsWithAnyKeyword(text, {"Sub", "Function", "Property"})) return static_cast<long>(i);
        inBlock = modelText::beginsWithAnyKeyword(text, {"Enum", "Type"});
    }
    return static_cast<long>(lines.size());
}

namespace {

// The one walk over a module's lines that joins a statement's continued
// lines (comments cut as the lexer reads them) and splits it at its colons:
// `code(i)` says whether line i (0-based, of the first `count`) is a line of
// a statement; one that is not ends the statement above it, and is then
// handed to `other(i)`. `begins(i)` is told each statement's first line,
// `emit(text)` each clean statement (never empty).
template <class Code, class Other, class Begins, class Emit>
void joinedStatementsWalk(const std::vector<std::string>& lines, std::size_t count, Code code, Other other,
                          Begins begins, Emit emit) {
    std::string pending;
    bool open = false;  // a statement continues on the next line
    const auto flush = [&] {
        StatementList statements;
        const std::string joined = blankTrimmed(pending);
        if (!joined.empty()) statementsAdd(joined, statements);
        for (auto& text : statements) emit(std::move(text));
        pending.clear();
        open = false;
    };
    for (std::size_t i = 0; i < count && i < lines.size(); ++i) {
        if (!code(i)) {
            if (open) flush();
            other(i);
            continue;
        }
        std::string line = blankTrimmed(std::string(vb::lex::codeOf(blankTrimmed(lines[i]))));
        if (!open) begins(i);
        if (!pending.empty()) pending += ' ';
        open = true;
        if (endsWith(line, "_")) {
            line.pop_back();
            pending += blankTrimmed(line);
            continue;
        }
        pending += line;
        flush();
    }
    if (open) flush();
}

// The clean statements of the first `count` of `lines` (comments cut,
// continuations joined, colons split, never empty), appended in order.
void statementsOfLines(const std::vector<std::string>& lines, long count, StatementList& statements) {
    joinedStatementsWalk(
        lines, static_cast<std::size_t>(std::max<long>(count, 0)), [](std::size_t) { return true; }, [](std::size_t) {},
        [](std::size_t) {}, [&](std::string text) { statements.Add(std::move(text)); });
}

}  // namespace

void DeclarationStatementsGet(const std::shared_ptr<vbide::CodeModule>& module, StatementList& statements,
                              UndecidedLines undecided) {
    try {
        // A command's gathering asks for them three times (the tables, its
        // module's scan, the module's public names): read once for its text.
        ModuleStatementsShared(*module, static_cast<int>(undecided), statements, [&](StatementList& into) {
            const long count = CompiledDeclarationLines(*module);
            const auto& all = module->lineVector();
            // The section's lines as VBA compiles them: what stands below them
            // decides none of their branches. A module of declarations only
            // (every line a comment, say) is read in place.
            const CompileArguments arguments = ModuleCompileArguments(*module);
            const std::vector<std::string> lines =
                count >= static_cast<long>(all.size())
                    ? CompiledText(all, undecided, arguments)
                    : CompiledText(std::vector<std::string>(all.begin(), all.begin() + std::max<long>(count, 0)),
                                   undecided, arguments);
            statementsOfLines(lines, count, into);
        });
    } catch (const vb::Error& e) {
        basErrHandler::ErrorReport(e, 0, "basGlobal.DeclarationStatementsGet");
    }
}

ModuleStatements ModuleStatementsRead(const std::vector<std::string>& lines, const CompileArguments& arguments) {
    ModuleStatements out;
    std::vector<LineCompiled> states;
    const auto choices = UndecidedChoicesRead(lines, &states, arguments);
    // Each line's choice and branch, and whether it is the branch's own.
    struct Place {
        int choice = -1, branch = -1;
        bool own = false;
    };
    std::vector<Place> places(lines.size());
    for (std::size_t c = 0; c < choices.size(); ++c) {
        out.branchCounts.push_back(choices[c].branches.size());
        for (std::size_t b = 0; b < choices[c].branches.size(); ++b) {
            const auto [first, end] = choices[c].spans[b];
            for (std::size_t k = first; k < end && k < lines.size(); ++k)
                places[k] = {static_cast<int>(c), static_cast<int>(b), false};
            for (std::size_t k : choices[c].branches[b]) places[k].own = true;
        }
    }
    long first = 0;
    Place place;
    joinedStatementsWalk(
        lines, lines.size(),
        [&](std::size_t i) { return states[i] == LineCompiled::yes || states[i] == LineCompiled::undecided; },
        [](std::size_t) {},
        [&](std::size_t i) {
            first = static_cast<long>(i) + 1;
            place = places[i];
            // A line VBA surely compiles declares; an undecided line of no
            // choice does not.
            if (states[i] == LineCompiled::yes) place.own = true;
        },
        [&](std::string text) {
            out.statements.push_back({std::move(text), first, place.choice, place.branch, place.own});
        });
    return out;
}

std::vector<PlacedStatement> ModuleStatementsPlaced(const std::vector<std::string>& lines,
                                                    const std::vector<LineCompiled>& states) {
    std::vector<PlacedStatement> out;
    std::size_t first = 0;
    bool compiled = false;
    joinedStatementsWalk(
        lines, states.size(), [&](std::size_t i) { return states[i] != LineCompiled::directive; },
        [&](std::size_t i) {
            // The first line of a directive names it; its continued lines follow.
            std::string_view text = trimView(lines[i]);
            if (text.empty() || text[0] != '#') return;
            text = trimView(text.substr(1));
            PlacedStatement turn;
            turn.line = i;
            if (keywordLength(text, "If") > 0)
                turn.turn = PlacedStatement::Turn::blockOpens;
            else if (keywordLength(text, "ElseIf") > 0 || keywordLength(text, "Else") > 0)
                turn.turn = PlacedStatement::Turn::branchTurns;
            else if (keywordLength(text, "End If") > 0 || keywordLength(text, "EndIf") > 0)
                turn.turn = PlacedStatement::Turn::blockCloses;
            else
                return;
            out.push_back(std::move(turn));
        },
        [&](std::size_t i) {
            first = i;
            compiled = states[i] == LineCompiled::yes;
        },
        [&](std::string text) {
            out.push_back({std::move(text), first, PlacedStatement::Turn::none, compiled});
        });
    return out;
}

namespace {
// Takes a keyword off the front of `rest` (and the blanks after it).
bool keywordTaken(std::string_view& rest, std::string_view keyword) {
    const std::size_t length = keywordLength(rest, keyword);
    if (length == 0) return false;
    rest = trimView(rest.substr(length));
    return true;
}
}  // namespace

std::string ProcedureOpenedBy(const std::string& statement) {
    std::string_view rest = trimView(statement);
    for (bool more = true; more;)
        more = keywordTaken(rest, "Public") || keywordTaken(rest, "Private") || keywordTaken(rest, "Friend") ||
               keywordTaken(rest, "Static");
    if (!keywordTaken(rest, "Sub") && !keywordTaken(rest, "Function") &&
        !(keywordTaken(rest, "Property") &&
          (keywordTaken(rest, "Get") || keywordTaken(rest, "Let") || keywordTaken(rest, "Set"))))
        return {};
    std::size_t end = 0;
    while (end < rest.size() && isNameByte(rest[end])) ++end;
    return std::string(rest.substr(0, end));
}

bool ProcedureClosedBy(const std::string& statement) {
    std::string_view rest = trimView(statement);
    return keywordTaken(rest, "End") &&
           (keywordTaken(rest, "Sub") || keywordTaken(rest, "Function") || keywordTaken(rest, "Property"));
}

std::string TypeCharTypeGet(const std::string& character) {
    if (character == "!") return "Single";
    if (character == "#") return "Double";
    if (character == "$") return "String";
    if (character == "%") return "Integer";
    if (character == "&") return "Long";
    if (character == "@") return "Currency";
    return {};
}

bool BlockLineHoldsNoMember(const std::string& trimmed) {
    if (trimmed.empty() || trimmed[0] == '\'') return true;
    return trimmed.size() >= 3 && vb::textEquals(trimmed.substr(0, 3), "Rem") &&
           (trimmed.size() == 3 || trimmed[3] == ' ' || trimmed[3] == '\t');
}

bool BlockMemberSplit(const std::string& line, std::string& name, std::string& rest) {
    name.clear();
    rest.clear();
    const std::string trimmed = blankTrimmed(line);
    if (BlockLineHoldsNoMember(trimmed)) return false;
    // The code up to a comment.
    const std::string code = blankTrimmed(std::string(vb::lex::codeOf(trimmed)));
    std::size_t stop = std::string::npos;
    if (!code.empty() && code[0] == '[') {
        const std::size_t close = code.find(']');
        stop = close == std::string::npos ? std::string::npos : close + 1;
    } else {
        stop = code.find_first_of(" \t(=");
    }
    name = code.substr(0, stop);
    if (stop != std::string::npos) rest = blankTrimmed(code.substr(stop));
    return true;
}

bool EnumMemberRead(const std::string& line, std::string& name) {
    std::string rest;
    if (!BlockMemberSplit(line, name, rest) || name.empty()) return false;
    const auto first = static_cast<unsigned char>(name[0]);
    // A letter first (bytes beyond ASCII read as letters, as isNameByte
    // reads them), or a name in brackets: "#If" and "#End" are directives.
    const bool nameShaped =
        name[0] == '[' ? name.size() > 2 && name.back() == ']' : (first >= 0x80 || std::isalpha(first) != 0);
    // Only "= value" may follow: "Dim Red" is a statement.
    const bool member = nameShaped && (rest.empty() || rest[0] == '=');
    if (!member) name.clear();
    return member;
}

void EnumAdd(const std::string& text, const StatementList& statements, long position, EnumList& enums,
             ConstantList& constants, const std::string& moduleName, bool isPrivate) {
    try {
        auto en = std::make_shared<clsEnum>();
        en->Name(text.substr(0, text.find(' ')));
        en->Project(activeProjectName());
        if (!moduleName.empty()) en->Module(moduleName);
        en->IsPrivate(isPrivate);

        for (long i = position + 1; i <= statements.Count(); ++i) {
            const std::string& statement = statements.Item(i);
            if (startsWithNoCase(statement, "End Enum")) break;
            // Only members are members: a directive or a statement in the
            // block ("#If False Then", "Dim Red") and a line without a name
            // ("= 5") are not.
            std::string memberName;
            if (!EnumMemberRead(statement, memberName)) continue;
            auto member = std::make_shared<clsConstant>();
            member->Name(memberName);
            member->EnumName(en->Name());
            member->Project(en->Project());
            member->Type_("Long");
            skippingDuplicate([&] { en->Add(member, en->Name() + "." + member->Name()); });
            skippingDuplicate([&] { constants.Add(member, member->Name()); });
        }
        skippingDuplicate([&] { enums.Add(en, en->Name()); });
    } catch (const vb::Error& e) {
        basErrHandler::ErrorReport(e, 0, "basGlobal.EnumAdd");
    }
}

bool StatementInBlock(const std::string& statement, DeclarationBlock& in) {
    std::string_view rest = trimView(statement);
    const auto take = [&rest](std::string_view keyword) {
        const std::size_t length = keywordLength(rest, keyword);
        if (length == 0) return false;
        rest = trimView(rest.substr(length));
        return true;
    };
    if (in != DeclarationBlock::none) {
        if (take("End") && take(in == DeclarationBlock::enumBlock ? "Enum" : "Type")) in = DeclarationBlock::none;
        return true;
    }
    if (!(take("Public") || take("Private"))) take("Global");
    if (take("Enum"))
        in = DeclarationBlock::enumBlock;
    else if (take("Type"))
        in = DeclarationBlock::typeBlock;
    // A header names its block: "Type As Long" is a member's line, wherever
    // it stands.
    if (rest.empty() || keywordLength(rest, "As") > 0) in = DeclarationBlock::none;
    return false;
}

void TypeAdd(const std::string& text, TypeList& types, const std::string& moduleName, bool isPrivate) {
    try {
        auto type = std::make_shared<clsType>();
        type->Name(text.substr(0, text.find(' ')));
        type->Project(activeProjectName());
        if (!moduleName.empty()) type->Module(moduleName);
        type->IsPrivate(isPrivate);
        skippingDuplicate([&] { types.Add(type, type->Name()); });
    } catch (const vb::Error& e) {
        basErrHandler::ErrorReport(e, 0, "basGlobal.TypeAdd");
    }
}

void DeclaredProcAdd(const std::string& text, ProcDefList& procs, const std::string& moduleName, bool isPublic) {
    try {
        std::vector<std::string> words = vb::Split(text, " ");
        // Declarations for 64-bit hosts carry the word PtrSafe before the kind.
        if (!words.empty() && equalsNoCase(words[0], "PtrSafe")) words.erase(words.begin());
        // A statement without a name is not a declaration that can be called.
        if (words.size() < 2 || words[1].empty()) return;
        std::string name = words[1];
        std::string typeChar;
        if (isTypeChar(name.back())) {
            typeChar = name.substr(name.size() - 1);
            name.pop_back();
        }
        // A type character alone ("Function $ Lib ...") names nothing either.
        if (name.empty()) return;

        auto def = std::make_shared<Vx_ProcDef>();
        const std::string project = activeProjectName();
        def->Name(name);
        def->Project(project);
        def->GroupName(project);
        def->ModuleName(moduleName);
        def->ProcIsFunction(equalsNoCase(words[0], "Function"));
        def->ProcIsPublic(isPublic);
        if (def->ProcIsFunction()) {
            const std::size_t at = rfindNoCase(text, ") As ");
            if (at != std::string::npos) def->ProcReturnType(typeNameCased(from(text, at + 5)));
            if (def->ProcReturnType().empty() && !typeChar.empty()) def->ProcReturnType(TypeCharTypeGet(typeChar));
        }
        skippingDuplicate([&] { def->ProcArguments()->init(text); });
        skippingDuplicate([&] { procs.Add(def, project + "." + name); });
    } catch (const vb::Error& e) {
        basErrHandler::ErrorReport(e, 0, "basGlobal.DeclaredProcAdd");
    }
}

std::string KindNameGet(const std::string& kindWord, const std::string& line) {
    std::string result;
    try {
        static const char* const kinds[] = {"Dim", "Const", "Property", "Enum", "Type", "Sub", "Function"};
        bool known = false;
        for (const char* k : kinds)
            if (equalsNoCase(kindWord, k)) known = true;
        if (!known) return {};
        const std::size_t at = findNoCase(line, kindWord + " ");
        if (at == std::string::npos) return {};
        // Name characters by the ANSI classification: letters, digits and "_".
        std::size_t i = at + kindWord.size() + 1;
        while (i < line.size()) {
            std::size_t len = 1;
            const auto lead = static_cast<unsigned char>(line[i]);
            if (lead >= 0xC0) {
                while (i + len < line.size() && (static_cast<unsigned char>(line[i + len]) & 0xC0) == 0x80) ++len;
            }
            const std::string ch = line.substr(i, len);
            if (ch != "_" && !win::IsCharAlphaNumericA(vb::Asc(ch))) break;
            result += ch;
            i += len;
        }
    } catch (const vb::Error& e) {
        basErrHandler::ErrorReport(e, 0, "basGlobal.KindNameGet");
    }
    return result;
}

}  // namespace quorvix::basGlobal
