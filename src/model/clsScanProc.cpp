#include "src/model/clsScanProc.h"

#include "src/model/SharedModuleReads.h"

#include <algorithm>
#include <vector>

#include "platform/vb/Lexer.h"
#include "platform/vb/Like.h"
#include "platform/vbide/VBE.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/model/CompiledLines.h"
#include "src/model/StatementPlace.h"
#include "src/model/Vx_ProcArgument.h"
#include "src/model/basGlobal_area.h"
#include "src/model/basGlobal_parse.h"
#include "src/model/basGlobal_procs.h"
#include "src/model/modelText.h"

namespace quorvix {

using namespace modelText;

namespace {

// A declaration text without its trailing comment: everything from the first
// apostrophe outside double quotes, so that a comma in a comment
// ("Dim i As Long ' rows, columns") does not make a further variable.
std::string commentCut(const std::string& text) {
    return trim(vb::lex::codeOf(text));
}

// The declaration text after a keyword that starts at `keywordAt` and is
// `skip` characters long with its blank.
std::string declaredText(const std::string& statement, std::size_t keywordAt, std::size_t skip) {
    return trim(from(statement, keywordAt + skip));
}

// The statement's first word after its line number, if any ("10 Dim x"
// gives "Dim"); words are separated by blanks, a run of blanks counting as
// one, as after a line number padded to a column ("10    Dim x").
std::string keywordOf(const std::string& statement) {
    const std::size_t keywordPos = vb::Like(statement, "#*") ? 2 : 1;
    std::vector<std::string> words = vb::Split(statement, " ");
    std::erase_if(words, [](const std::string& w) { return w.empty(); });
    return words.size() < keywordPos ? std::string() : words[keywordPos - 1];
}

// What a local declaration declares: the text after its Dim, Static or
// Const (WithEvents taken out), and whether it declares constants; no text
// for any other statement.
struct LocalDeclaration {
    std::string text;
    bool constants = false;
};
LocalDeclaration localDeclarationOf(const std::string& written) {
    const std::string statement = vb::Replace(written, "WithEvents ", "", 1, -1, vb::vbTextCompare);
    const std::string keyword = keywordOf(statement);
    for (const char* word : {"Dim", "Static", "Const"})
        if (equalsNoCase(keyword, word))
            return {declaredText(statement, findNoCase(statement, word), keyword.size() + 1),
                    equalsNoCase(keyword, "Const")};
    return {};
}

}  // namespace

long clsScanProc::CursorLineGet() const {
    try {
        auto pane = basGlobal::globals().gVBE->ActiveCodePane();
        if (!pane) return 0;
        long sl = 0, sc = 0, el = 0, ec = 0;
        pane->GetSelection(sl, sc, el, ec);
        return el;
    } catch (const vb::Error&) {
        return 0;
    }
}

void clsScanProc::init(bool addArguments) {
    ProcVars = std::make_shared<VariableList>();
    ProcConsts = std::make_shared<ConstantList>();
    ProcLabels = std::make_shared<LabelList>();
    try {
        const auto& vbe = basGlobal::globals().gVBE;
        if (!vbe || vbe->VBProjects()->Count() == 0) return;
        auto project = vbe->ActiveVBProject();
        if (!project || project->Protection() == vbide::vbext_pp_locked) return;

        const long caret = CursorLineGet();
        // Without a caret (no code pane) there is no procedure to scan.
        if (caret < 1) {
            m_procName.clear();
            return;
        }
        auto pane = vbe->ActiveCodePane();
        auto module = pane->CodeModule();
        // The procedure by the caret's lines: of two of one name (one in
        // each branch of an #If) the one the caret is in.
        const ProcLines at = procLinesAt(*module, caret);
        m_procName = at.name;
        m_procType = at.kind;
        if (m_procName.empty()) return;

        try {
            auto selected = vbe->SelectedVBComponent();
            if (!selected || selected->CodeModule()->Name() != module->Name()) pane->Show();
        } catch (const vb::Error&) {
        }

        m_procStartLine = at.start;
        m_procRealStartLine = at.body;
        m_procEndLine = at.end;

        const auto& lines = module->lineVector();
        auto line = [&](long n) -> const std::string& { return lines[static_cast<std::size_t>(n - 1)]; };
        // The End line ("End Sub", "end sub" ..., also behind a statement or
        // a label: "    Debug.Print 1: End Sub") as the placement rule reads
        // it. A procedure still without its End line ends at its last End-like
        // line, or at its declaration: the walk never goes above it.
        m_procRealEndLine = procFrameRead(lines, m_procRealStartLine, m_procEndLine).endLine;
        if (m_procRealEndLine < m_procRealStartLine) {
            m_procRealEndLine = m_procEndLine;
            while (m_procRealEndLine > m_procRealStartLine && !isProcedureEndLine(line(m_procRealEndLine)))
                --m_procRealEndLine;
        }

        // The statements from the declaration line to the end of the span,
        // as VBA compiles them: a Dim, a Const or a label in an #If branch
        // that is off or undecided declares nothing. A procedure VBA does not
        // compile (the other build's, which the user works on) is read as
        // written.
        // One pass over the module gives both the lines' states and the
        // #If choices (below): no copy of its lines.
        std::vector<LineCompiled> states;
        const std::vector<UndecidedChoice> choices =
            UndecidedChoicesRead(lines, &states, basGlobal::ModuleCompileArguments(*module));
        const bool headerCompiled = m_procRealStartLine >= 1 &&
                                    static_cast<std::size_t>(m_procRealStartLine) <= states.size() &&
                                    states[static_cast<std::size_t>(m_procRealStartLine - 1)] == LineCompiled::yes &&
                                    !blankTrimmed(line(m_procRealStartLine)).empty();
        // The statements of the span, of the lines `kept` keeps (0-based
        // numbers; the others read as blank).
        auto statementsOf = [&](const auto& kept) {
            std::vector<std::string> statements;
            std::string pending;
            std::vector<std::string> parts;
            auto flush = [&] {
                // A label with a statement or a comment behind it ("Done: s =
                // 1") is a label as one alone on its line: splitting at the colon
                // would leave its name without the colon that makes it one.
                if (const std::string label = lineLabel(pending); !label.empty()) {
                    statements.push_back(label + ":");
                    pending = blankTrimmed(pending.substr(pending.find(':') + 1));
                }
                basGlobal::LineDisjunction(pending, parts);
                for (auto& p : parts)
                    if (!p.empty()) statements.push_back(p);
                pending.clear();
            };
            for (long n = m_procRealStartLine; n <= m_procEndLine; ++n) {
                const auto k = static_cast<std::size_t>(n - 1);
                std::string t = kept(k) ? blankTrimmed(lines[k]) : std::string();
                if (t.empty()) {
                    if (!pending.empty()) flush();
                    continue;
                }
                if (!pending.empty()) pending += ' ';
                if (endsInContinuation(t)) {
                    t.pop_back();
                    pending += blankTrimmed(t);
                    continue;
                }
                pending += t;
                flush();
            }
            if (!pending.empty()) flush();
            return statements;
        };
        // A procedure VBA does not compile is read as written.
        const auto read = [&](std::size_t k) { return !headerCompiled || states[k] == LineCompiled::yes; };
        std::vector<std::string> statements = statementsOf(read);
        // An #If block of the procedure of which VBA compiles exactly one
        // branch, none the reader can tell (a project's conditional
        // argument): a local every branch declares is declared whichever it
        // is. The statements of the first branch that declare only such
        // names are read as compiled.
        if (headerCompiled) {
            auto localsOf = [](const std::string& statement) {
                std::vector<std::string> names;
                const auto local = localDeclarationOf(statement);
                if (local.text.empty()) return names;
                for (const auto& item : declarationItems(commentCut(local.text))) {
                    if (local.constants) {
                        clsConstant c;
                        c.init(trim(item));
                        names.push_back(c.Name());
                    } else {
                        clsVariable v;
                        v.init(trim(item));
                        names.push_back(v.Name());
                    }
                }
                return names;
            };
            for (const auto& choice : choices) {
                const long ifLine = static_cast<long>(choice.ifLine) + 1;
                if (ifLine <= m_procRealStartLine || ifLine >= m_procEndLine) continue;
                std::vector<std::vector<std::string>> branches;
                for (const auto& branch : choice.branches)
                    branches.push_back(statementsOf(
                        [&branch](std::size_t k) { return std::binary_search(branch.begin(), branch.end(), k); }));
                auto everyBranchDeclares = [&](const std::string& name) {
                    return !name.empty() && std::all_of(branches.begin() + 1, branches.end(), [&](const auto& b) {
                        return std::any_of(b.begin(), b.end(), [&](const std::string& st) {
                            const auto names = localsOf(st);
                            return std::any_of(names.begin(), names.end(),
                                               [&](const std::string& n) { return equalsNoCase(n, name); });
                        });
                    });
                };
                for (const auto& statement : branches.front()) {
                    const auto names = localsOf(statement);
                    if (!names.empty() && std::all_of(names.begin(), names.end(), everyBranchDeclares))
                        statements.push_back(statement);
                }
            }
        }

        if (!statements.empty()) m_procTypeStr = basGlobal::ProcedureTypeGet(statements.front());

        std::shared_ptr<clsLabel> current;
        // The first statement is the procedure's own declaration: it declares
        // no local ("Static Function F()" is not a Static variable).
        for (std::size_t s = 1; s < statements.size(); ++s) {
            const std::string& statement = statements[s];
            const std::string keyword = keywordOf(statement);
            if (keyword.empty()) continue;

            const auto local = localDeclarationOf(statement);
            const std::string& declaration = local.text;
            const bool constants = local.constants;
            std::string labelCandidate;
            if (!declaration.empty()) {
                // A local's declaration: read below.
            } else if (equalsNoCase(keyword, "RETURN")) {
                if (current) current->HasReturn = true;
            } else if (keyword.back() == ':' && !lineLabel(keyword).empty()) {
                // A name and its colon ("Done:"), no piece of a statement cut
                // at a colon ('="a:' of 'MsgBox Prompt:="a: b"'), no keyword.
                labelCandidate = keyword;
            }

            if (!declaration.empty()) {
                const std::vector<std::string> items = declarationItems(commentCut(declaration));
                for (const auto& item : items) {
                    const std::string text = trim(item);
                    if (constants) {
                        auto c = std::make_shared<clsConstant>();
                        c->init(text);
                        if (!c->Name().empty()) addSkippingDuplicate(*ProcConsts, c, c->Name());
                    } else {
                        auto v = std::make_shared<clsVariable>();
                        v->init(text);
                        if (!v->Name().empty()) addSkippingDuplicate(*ProcVars, v, v->Name());
                    }
                }
            }
            if (!labelCandidate.empty()) {
                if (current) addSkippingDuplicate(*ProcLabels, current, current->Name);
                current = std::make_shared<clsLabel>();
                current->Name = labelCandidate.substr(0, labelCandidate.size() - 1);
            }
        }
        if (current) addSkippingDuplicate(*ProcLabels, current, current->Name);

        if (addArguments) ArgsToVarsAdd();

        std::string text;
        m_procExitLine = basGlobal::ProcExitLineGet(m_procRealStartLine, m_procRealEndLine, m_procTypeStr, text, true);
        long areaStart = 0, areaEnd = 0, defLines = 0;
        std::string procText;
        basGlobal::ProcDeclAreaGet(areaStart, areaEnd, m_procRealStartLine, defLines, true, procText);
        m_areaStart = areaStart;
        m_areaEnd = areaEnd;
        m_defLineCount = defLines;
        m_areaLineCount = std::max(0L, areaEnd - areaStart + 1);
    } catch (const vb::Error& e) {
        basErrHandler::ErrorReport(e, 0, "clsScanProc.Init");
    }
}

void clsScanProc::ArgsToVarsAdd() {
    try {
        std::string functionName, returnType;
        auto args = basGlobal::qrnCurProcArgsGet(functionName, returnType);
        if (!args || args->Count() == 0) return;
        for (const auto& arg : *args) {
            auto v = std::make_shared<clsVariable>();
            v->Name(arg->Name());
            v->Type_(arg->Type_());
            v->IsArray(arg->IsArray());
            // As with the locals: an argument whose text gave no name (code
            // being typed, "(a) As Long") is no variable.
            if (!v->Name().empty()) addSkippingDuplicate(*ProcVars, v, v->Name());
        }
    } catch (const vb::Error& e) {
        basErrHandler::ErrorReport(e, 0, "clsScanProc.ArgsToVarsAdd");
    }
}

}  // namespace quorvix
