#include "src/editor/basGlobal_checks_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/tli/Tli.h"
#include "platform/ui/Controls.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Lexer.h"
#include "platform/vb/ReservedWords.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/Enums.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_lists.h"
#include "src/base/basGlobal_pane.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/basGlobal_text.h"
#include "src/editor/basGlobal_names.h"
#include "src/editor/basGlobal_templates.h"
#include "src/model/StatementGrammar.h"
#include "src/model/StatementPlace.h"
#include "src/model/Vx_ProcArguments.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/Vx_ProcDefs.h"
#include "src/model/basGlobal_area.h"
#include "src/model/basGlobal_literal.h"
#include "src/model/basGlobal_parse.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsConstant.h"
#include "src/model/clsEnum.h"
#include "src/model/colEnums.h"
#include "src/model/modelText.h"

#include "src/editor/basGlobal_checks_shared.h"

namespace quorvix::basGlobal {

std::string checksLineShown(const std::string& line) {
    constexpr long kShown = 60;
    return TextCut(vb::Trim(line), kShown);
}

namespace {

// The first character of text the editor's code page, Windows-1252, has no
// byte for (an emoji, a CJK ideograph ...): a module holds its code in that
// code page, and its save or export refuses the whole module over one such
// character. npos when there is none; else its byte offset.
std::size_t unwritableAt(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            ++i;
            continue;
        }
        const std::string_view one = vb::nthChar(text.substr(i), 0);
        const std::u32string chars = vb::toU32(one);
        if (!chars.empty() && vb::cp1252FromCodePoint(chars.front()) < 0) return i;
        i += std::max<std::size_t>(one.size(), 1);
    }
    return std::string_view::npos;
}

}  // namespace

std::string UnwritableCharacterRefusal(const std::string& text) {
    const std::size_t at = unwritableAt(text);
    if (at == std::string::npos) return {};
    const std::string one(vb::nthChar(std::string_view(text).substr(at), 0));
    const std::u32string chars = vb::toU32(one);
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(chars.empty() ? 0 : chars.front()));
    return "The character \"" + one + "\" (" + code +
           ") cannot be written into a module: VBA keeps its code in the Windows-1252 code page, which has no such "
           "character.";
}

std::string LibraryCallArgumentsRefusal(const std::string& line, const std::vector<std::string>& names) {
    // Without a session no library is described: nothing is judged.
    if (!platform::Machine::tryCurrent()) return {};
    const auto& t = symbolTables();
    if (!t.gLibProcs) return {};
    using vb::lex::Kind;
    for (const vb::lex::Span& span : vb::lex::statementSpans(line)) {
        const std::string_view statement = std::string_view(line).substr(span.at, span.length);
        std::vector<vb::lex::Token> tokens;
        vb::lex::Lexer lx(statement);
        for (vb::lex::Token tok = lx.next(); tok.kind != Kind::End && tokens.size() < 4; tok = lx.next())
            if (tok.kind != Kind::Continuation) tokens.push_back(tok);
        std::size_t k = 0;
        if (!tokens.empty() && tokens[0].kind == Kind::Number && tokens[0].typeChar == 0) ++k;  // a line number
        const bool withCall =
            k < tokens.size() && tokens[k].kind == Kind::Word && vb::textEquals(tokens[k].text(statement), "Call");
        if (withCall) ++k;
        if (k + 1 >= tokens.size() || tokens[k].kind != Kind::Word || tokens[k].typeChar != 0) continue;
        const vb::lex::Token& next = tokens[k + 1];
        // A member, an assignment, an empty pair of brackets or the Else of a
        // one-line If gives the procedure no argument.
        if (next.isMark(statement, ".") || next.isMark(statement, "!") || next.isMark(statement, "=") ||
            (next.kind == Kind::Word && vb::textEquals(next.text(statement), "Else")) ||
            (next.isMark(statement, "(") && k + 2 < tokens.size() && tokens[k + 2].isMark(statement, ")")))
            continue;
        if (withCall && !next.isMark(statement, "(")) continue;
        const std::string name(tokens[k].text(statement));
        if (!t.gLibProcs->Items()->contains("VBA." + name)) continue;
        const auto def = t.gLibProcs->Items()->Item("VBA." + name);
        if (!def || !def->ProcArguments() || def->ProcArguments()->Count() != 0) continue;
        if (std::any_of(names.begin(), names.end(), [&](const std::string& n) { return vb::textEquals(n, name); }))
            continue;
        return "\"" + std::string(statement) + "\" calls " + def->Name() + " of VBA's library with arguments, and " +
               def->Name() + " takes none (\"Wrong number of arguments or invalid property assignment\").";
    }
    return {};
}

std::string StatementGrammarRefusal(const std::string& statement) {
    return LineGrammarRefusal(statement);
}

std::string BodyLineRefusal(const std::string& line, const BodyLinePlace& place) {
    if (line.find_first_of("\r\n") != std::string::npos)
        return "it holds more than one line, and it goes into the code as one line.";
    if (const std::string why = ModuleTextRefusal(line); !why.empty()) return why + ".";
    if (modelText::lineOverLimits(line) != std::string_view::npos || modelText::endsInContinuation(line))
        return "it is longer than VBA takes on a line (" + std::to_string(modelText::kMaxLineChars) +
               " characters), or it ends in a line continuation (\" _\") that would join the line below it.";
    // The statements of the line, its comment left out, with their blocks.
    const std::vector<LineStatement> statements = LineStatementsRead(line);
    // Read by VBA's lexer: a literal not closed on the line, and a " _"
    // inside the line, which continues nothing (VBA takes it only at a
    // line's end).
    for (const vb::lex::Token& token : vb::lex::tokenize(line)) {
        if (token.kind == vb::lex::Kind::String && token.unclosed)
            return "a string literal of it is not closed: VBA takes no line without its closing quote.";
        if (token.kind == vb::lex::Kind::Invalid && line[token.at] == '_' &&
            (token.at == 0 || line[token.at - 1] == ' ' || line[token.at - 1] == '\t'))
            return "its \" _\" stands inside the line, and VBA takes a line continuation only at a line's end.";
    }
    if (const std::string statement = codeTextModuleOnly(line); !statement.empty())
        return "\"" + statement + "\" stands only outside every procedure, and the line goes into a procedure's body.";
    // Each statement read by VBA's statement grammar.
    if (std::string why = LineGrammarRefusal(line); !why.empty()) return why;
    if (place.known) {
        std::vector<std::string> names = place.declared;
        names.insert(names.end(), place.names.begin(), place.names.end());
        if (std::string why = LibraryCallArgumentsRefusal(line, names); !why.empty()) return why;
    }
    // The line's own blocks pair on the line ("For i = 1 To 2: Next",
    // "Select Case a: Case 1: End Select"): a block it opens it closes, and
    // it closes none it did not open; Case stands only in its Select, Else
    // and ElseIf only in their If.
    std::vector<std::pair<BlockKind, std::string>> open;
    std::vector<std::string> openNames;  // each open block's For variable (LineStatement::opensName)
    const auto unpaired = [](const std::string& statement, bool ends) {
        return "\"" + statement + "\" " + (ends ? "ends" : "opens") +
               " a block or the procedure, and VBA would find the blocks around the line unpaired.";
    };
    const auto blockOpen = [&](BlockKind kind) {
        return std::any_of(open.begin(), open.end(), [kind](const auto& b) { return b.first == kind; }) ||
               std::find(place.blocks.begin(), place.blocks.end(), kind) != place.blocks.end();
    };
    for (const LineStatement& statement : statements) {
        const std::string& text = statement.text;
        // A directive pairs with the module's other directives and stands
        // only at a line's start: "#End If" or "#Else" written into a Select
        // block closes or splits whatever #If the lines around it stand in.
        if (!text.empty() && text.front() == '#')
            return "\"" + text + "\" is a directive of conditional compilation, which is no statement of a Case Else.";
        // "End" alone is the End statement; with a word behind it that
        // closes no block, it ends the procedure (End Sub) or a module's
        // block (End Type).
        const bool endsProcedure = statement.closes.empty() && modelText::startsWithKeyword(text, "End") &&
                                   text.size() > 3 && modelText::isNameByte(modelText::blankTrimmed(text.substr(3))[0]);
        const bool opensProcedure = modelText::beginsWithAnyKeyword(text, {"Sub", "Function", "Property"});
        if (endsProcedure || opensProcedure) return unpaired(text, endsProcedure);
        if (statement.within != BlockKind::None && (open.empty() || open.back().first != statement.within))
            return unpaired(text, true);
        if (place.known) {
            for (const auto& [at, word] : StatementExits(text)) {
                const std::string exit = "Exit " + word;
                if (modelText::equalsNoCase(word, "Sub") || modelText::equalsNoCase(word, "Function") ||
                    modelText::equalsNoCase(word, "Property")) {
                    if (!modelText::equalsNoCase(word, place.kindWord))
                        return "\"" + exit + "\" leaves a " + word + ", and the line goes into a " + place.kindWord +
                               ": VBA takes only \"Exit " + place.kindWord + "\" there.";
                } else if (modelText::equalsNoCase(word, "For") || modelText::equalsNoCase(word, "Do")) {
                    if (!blockOpen(modelText::equalsNoCase(word, "For") ? BlockKind::For : BlockKind::Do))
                        return "\"" + exit + "\" leaves a " + (modelText::equalsNoCase(word, "For") ? "For" : "Do") +
                               " loop, and the line goes into none: VBA takes it only inside one.";
                }
            }
        }
        for (std::size_t c = 0; c < statement.closes.size(); ++c) {
            if (open.empty() || open.back().first != statement.closes[c]) return unpaired(text, true);
            // "For i = 1 To 2: Next j": a Next names the loop it closes.
            const std::string& named = statement.closesNames[c];
            if (!named.empty() && !openNames.back().empty() && !modelText::equalsNoCase(named, openNames.back()))
                return "\"" + text + "\" names " + named + ", and the loop it closes counts with " + openNames.back() +
                       ": VBA takes no Next of another loop's variable.";
            open.pop_back();
            openNames.pop_back();
        }
        if (statement.opens != BlockKind::None) {
            // "For i = 1 To 2" inside a loop that counts with i: VBA's "For
            // control variable already in use".
            if (statement.opens == BlockKind::For && !statement.opensName.empty()) {
                const auto same = [&](const std::string& name) {
                    return modelText::equalsNoCase(name, statement.opensName);
                };
                if (std::any_of(openNames.begin(), openNames.end(), same) ||
                    std::any_of(place.forNames.begin(), place.forNames.end(), same))
                    return "\"" + text + "\" counts with " + statement.opensName +
                           ", and a For loop around it counts with it already: VBA takes no For of a control "
                           "variable in use (\"For control variable already in use\").";
            }
            open.emplace_back(statement.opens, text);
            openNames.push_back(statement.opensName);
        }
    }
    if (!open.empty()) return unpaired(open.back().second, false);
    // A name declared twice in the procedure's scope.
    const std::vector<std::string> declared = LineDeclaredNames(line);
    for (std::size_t k = 0; k < declared.size(); ++k) {
        const auto same = [&](const std::string& other) { return vb::textEquals(other, declared[k]); };
        if (std::any_of(declared.begin(), declared.begin() + static_cast<long>(k), same) ||
            std::any_of(place.declared.begin(), place.declared.end(), same))
            return "it declares " + declared[k] +
                   ", a name the procedure declares already, and VBA takes a name once in a procedure (\"Duplicate "
                   "declaration in current scope\").";
    }
    if (!place.known) return {};
    // The labels of the line and those its jumps go to.
    const std::vector<std::string> lineLabels = codeLabels({line});
    if (place.behindColon && !lineLabels.empty())
        return "\"" + lineLabels.front() +
               "\" stands behind \"Case Else:\", and VBA takes a line number or label only "
               "at a line's start.";
    for (const std::string& label : lineLabels)
        for (const std::string& own : place.labels)
            if (codeLabelEquals(label, own))
                return "the procedure has the label \"" + own + "\" already, and VBA takes a label once a procedure.";
    const auto labelKnown = [&](const std::string& target) {
        const auto equal = [&](const std::string& label) { return codeLabelEquals(target, label); };
        return std::any_of(place.labels.begin(), place.labels.end(), equal) ||
               std::any_of(lineLabels.begin(), lineLabels.end(), equal);
    };
    for (const std::string& target : codeJumpTargets({line}))
        if (!labelKnown(target)) return "it jumps to \"" + target + "\", a label the procedure does not have.";
    return {};
}

std::string ModuleLinesRefusal(const std::string& moduleName, std::size_t moduleLines, std::size_t addedLines,
                               const std::string& written) {
    const std::size_t total = moduleLines + addedLines;
    if (total <= modelText::kMaxModuleLines) return {};
    const std::string module = moduleName.empty() ? std::string("The module") : "Module " + moduleName;
    return module + " would hold " + std::to_string(total) + " lines, and VBA holds at most 65,534 lines in a module." +
           TemplateLinesSaid(total - modelText::kMaxModuleLines, written);
}

std::string CodeLinesRefusal(const std::string& code, const std::string& advice, const std::string& intoModule) {
    // The bound first: a text past it is not worth reading line by line.
    std::size_t moduleLines = 0;
    if (!intoModule.empty())
        vb::trapSilent([&] {
            if (const auto component = ComponentFind(intoModule))
                moduleLines = static_cast<std::size_t>(component->CodeModule()->CountOfLines());
        });
    if (std::string why = ModuleLinesRefusal(intoModule, moduleLines, modelText::lineCount(code), code); !why.empty())
        return why + vb::vbCrLf + (advice.empty() ? std::string("Nothing was written.") : advice);
    auto lines = vb::Split(code, "\n");
    for (auto& each : lines)
        if (!each.empty() && each.back() == '\r') each.pop_back();
    for (const auto& each : lines) {
        const std::string why = UnwritableCharacterRefusal(each);
        if (why.empty()) continue;
        return why + " This line would hold it:" + vb::vbCrLf + checksLineShown(each) + vb::vbCrLf +
               (advice.empty() ? std::string("Please leave that character out of the text.") : advice);
    }
    const std::size_t number = modelText::lineOverLimits(code);
    if (number == std::string::npos) return {};
    std::string line = number < lines.size() ? lines[number] : std::string();
    std::string message;
    std::string cause = advice;
    if (vb::charCount(line) > modelText::kMaxLineChars) {
        message = "VBA takes at most 1023 characters on a line; this line would hold " +
                  std::to_string(vb::charCount(line)) + ":";
        // Indented by a tab width far past the usual, the line would fit at
        // four spaces a level: the names are not what is too long.
        constexpr std::size_t kUsualUnit = 4;
        const std::size_t unit = static_cast<std::size_t>(vb::Len(IndentUnitGet()));
        const std::size_t blanks =
            line.find_first_not_of(' ') == std::string::npos ? line.size() : line.find_first_not_of(' ');
        if (unit > kUsualUnit && blanks >= unit &&
            vb::charCount(line) - blanks + blanks / unit * kUsualUnit <= modelText::kMaxLineChars)
            cause = "The editor's tab width, " + std::to_string(unit) + ", puts " + std::to_string(blanks) +
                    " spaces in front of it. Please set a smaller tab width in the editor's options.";
    } else {
        // The statement's first line names it.
        std::size_t first = number;
        while (first > 0 && modelText::endsInContinuation(lines[first - 1])) --first;
        line = lines[first];
        message = "VBA takes at most 24 line continuations in one statement; this statement would need more:";
    }
    return message + vb::vbCrLf + checksLineShown(line) + vb::vbCrLf +
           (cause.empty() ? std::string("Please make the names, types or texts that go into it shorter.") : cause);
}

bool CodeLinesFit(const std::string& code, const std::string& advice, const std::string& intoModule) {
    const std::string why = CodeLinesRefusal(code, advice, intoModule);
    if (why.empty()) return true;
    vb::MsgBox(why, vb::vbExclamation | vb::vbOKOnly, AppTitleGet());
    return false;
}

CodeLinesGuard::CodeLinesGuard() {
    std::shared_ptr<vbide::CodePane> pane;
    try {
        pane = activeCodePane();
        if (pane) watch(pane->CodeModule());
    } catch (const vb::Error&) {
        // No pane to read: nothing is watched, and nothing held back.
    }
}

CodeLinesGuard::CodeLinesGuard(std::shared_ptr<vbide::CodeModule> module) {
    try {
        if (module) watch(std::move(module));
    } catch (const vb::Error&) {
    }
}

CodeLinesGuard::~CodeLinesGuard() {
    stop();
}

namespace {

// The names of the active project's modules.
std::vector<std::string> guardComponents() {
    std::vector<std::string> names;
    vb::trapSilent([&] {
        const auto& vbe = globals().gVBE;
        const auto project = vbe ? vbe->ActiveVBProject() : nullptr;
        if (!project) return;
        for (const auto& component : *project->VBComponents()) names.push_back(component->Name());
    });
    return names;
}

}  // namespace

void CodeLinesGuard::watch(std::shared_ptr<vbide::CodeModule> module) {
    m_components = guardComponents();
    m_before = module->lineVector();
    m_written.assign(m_before.size(), 0);
    m_module = std::move(module);
    m_shadow = m_before;
    m_connection = m_module->changed().connect([this](const vbide::LineChange& change) {
        // The lines as they were before this edit are the shadow's; a line
        // put back as it was (a range rewritten whole) counts as unwritten.
        const std::size_t at =
            static_cast<std::size_t>(std::clamp<long>(change.line - 1, 0, static_cast<long>(m_shadow.size())));
        const std::size_t removed = std::min<std::size_t>(std::max(change.removed, 0L), m_shadow.size() - at);
        const std::size_t inserted = static_cast<std::size_t>(std::max(change.inserted, 0L));
        const std::vector<std::string>& now = m_module->lineVector();
        const std::size_t arrived = at < now.size() ? std::min(inserted, now.size() - at) : 0;
        // A line replaced by one is changed where it stands: a command that
        // rewrites every line of a long module one by one takes no longer
        // for each line than for the first.
        const std::size_t replaced = std::min(removed, arrived);
        for (std::size_t k = 0; k < replaced; ++k) {
            if (m_shadow[at + k] == now[at + k]) continue;
            m_shadow[at + k] = now[at + k];
            m_written[at + k] = 1;
        }
        const auto from = static_cast<long>(at + replaced);
        m_shadow.erase(m_shadow.begin() + from, m_shadow.begin() + static_cast<long>(at + removed));
        m_written.erase(m_written.begin() + from, m_written.begin() + static_cast<long>(at + removed));
        m_shadow.insert(m_shadow.begin() + from, now.begin() + from, now.begin() + static_cast<long>(at + arrived));
        m_written.insert(m_written.begin() + from, arrived - replaced, char{1});
    });
    if (auto pane = activeCodePane(); pane && pane->CodeModule() == m_module) {
        m_pane = pane;
        pane->GetSelection(m_selection[0], m_selection[1], m_selection[2], m_selection[3]);
    }
}

void CodeLinesGuard::stop() {
    if (m_module && m_connection) m_module->changed().disconnect(m_connection);
    m_connection = 0;
}

bool CodeLinesGuard::check() {
    if (!m_module || !m_connection) return true;
    stop();
    // Each statement that holds a written line, read whole: a line written
    // behind a " _" may be the 25th of its statement.
    // The module's own lines, read in place: nothing below writes to them
    // before the last use of `after` (the put-back's counts are taken first).
    const std::vector<std::string>& after = m_module->lineVector();
    const std::size_t count = std::min(after.size(), m_written.size());
    std::string fault;
    // A module grown past what VBA holds: the whole write goes back.
    std::string tooMany;
    if (after.size() > m_before.size()) {
        // The lines written name the templates that made them.
        std::string written;
        for (std::size_t i = 0; i < count; ++i)
            if (m_written[i]) written += after[i] + "\r\n";
        tooMany = ModuleLinesRefusal(m_module->Name(), m_before.size(), after.size() - m_before.size(),
                                     written.empty() ? std::string("\r\n") : written);
    }
    for (std::size_t i = 0, checkedTo = 0; i < count && fault.empty() && tooMany.empty(); ++i) {
        if (!m_written[i] || i < checkedTo) continue;
        std::size_t first = i, last = i;
        while (first > 0 && modelText::endsInContinuation(after[first - 1])) --first;
        while (last + 1 < after.size() && modelText::endsInContinuation(after[last])) ++last;
        std::string statement;
        for (std::size_t l = first; l <= last; ++l) statement += (l > first ? "\r\n" : "") + after[l];
        if (modelText::lineOverLimits(statement) != std::string::npos) fault = statement;
        // A character the code page lacks, unless the module held it before
        // (a line of the user's own moved or commented).
        for (std::size_t l = first; l <= last && fault.empty(); ++l) {
            const std::size_t at = unwritableAt(after[l]);
            if (at == std::string::npos) continue;
            const std::string_view one = vb::nthChar(std::string_view(after[l]).substr(at), 0);
            const bool heldBefore = std::any_of(m_before.begin(), m_before.end(), [&](const std::string& old) {
                return old.find(one) != std::string::npos;
            });
            if (!heldBefore) fault = statement;
        }
        checkedTo = last + 1;
    }
    if (fault.empty() && tooMany.empty()) return true;
    // Back to the text it had: only the lines between the unchanged head
    // and tail are put back.
    std::size_t head = 0;
    while (head < after.size() && head < m_before.size() && after[head] == m_before[head]) ++head;
    std::size_t tail = 0;
    while (tail < after.size() - head && tail < m_before.size() - head &&
           after[after.size() - 1 - tail] == m_before[m_before.size() - 1 - tail])
        ++tail;
    const long line = static_cast<long>(head) + 1;
    if (after.size() > head + tail) m_module->DeleteLines(line, static_cast<long>(after.size() - head - tail));
    if (m_before.size() > head + tail) {
        std::string text;
        for (std::size_t l = head; l < m_before.size() - tail; ++l) text += (l > head ? "\r\n" : "") + m_before[l];
        m_module->InsertLines(line, text);
    }
    if (m_pane) m_pane->SetSelection(m_selection[0], m_selection[1], m_selection[2], m_selection[3]);
    // Only this module's lines go back: a module the command added to the
    // project before it wrote here (the error-handling module) stays, and
    // is said to stay.
    std::string added;
    for (const std::string& name : guardComponents())
        if (std::none_of(m_components.begin(), m_components.end(),
                         [&](const std::string& had) { return vb::textEquals(had, name); }))
            added += (added.empty() ? "" : ", ") + name;
    const std::string nothing =
        added.empty()
            ? std::string("Nothing was written.")
            : "Nothing was written into module " + m_module->Name() + ", which keeps the text it had; " +
                  (added.find(',') == std::string::npos ? "the module " + added + " the command added stays"
                                                        : "the modules " + added + " the command added stay") +
                  " in the project.";
    if (!tooMany.empty()) {
        vb::MsgBox(tooMany + vb::vbCrLf + nothing, vb::vbExclamation | vb::vbOKOnly, AppTitleGet());
        return false;
    }
    CodeLinesFit(fault, UnwritableCharacterRefusal(fault).empty() && added.empty()
                            ? "Nothing was written: the command would make the line longer than VBA takes."
                            : nothing);
    return false;
}

bool CodeLinesGuarded(const std::function<void()>& write) {
    CodeLinesGuard guard;
    write();
    return guard.check();
}

}  // namespace quorvix::basGlobal
