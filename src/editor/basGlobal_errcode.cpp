#include "src/editor/basGlobal_errcode.h"

#include <algorithm>
#include <memory>

#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Lexer.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "platform/win/FileSystem.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/basGlobal_text.h"
#include "src/base/clsFile.h"
#include "src/base/modCodeFolders.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/editor/basGlobal_fragment.h"
#include "src/editor/basGlobal_names.h"
#include "src/editor/basGlobal_templates.h"
#include "src/model/modelText.h"

namespace quorvix::basGlobal {

namespace {

using modIniVarsQuorvan::settingText;

// Replaces every occurrence (letter case ignored) of `find` whose name part
// stands as a whole word: the name is the part of `find` without its quote,
// and the character on its other side must not continue it. A procedure B
// then leaves "basMain" alone, and a module Calc leaves "Calculate".
std::string wholeNameReplace(const std::string& code, const std::string& find, bool quoteFirst,
                             const std::string& with) {
    std::string out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = modelText::findNoCase(code, find, from);
        if (at == std::string::npos) break;
        const std::size_t end = at + find.size();
        const bool whole = quoteFirst ? end >= code.size() || !modelText::isNameByte(code[end])
                                      : at == 0 || !modelText::isNameByte(code[at - 1]);
        out += code.substr(from, at - from) + (whole ? with : code.substr(at, find.size()));
        from = end;
    }
    return out + code.substr(from);
}

// A name at the start or the end of a string literal becomes a
// concatenation with the constant that holds it:
//   "name.rest"  ->  "" & constant & ".rest"
//   "rest.name"  ->  "rest." & constant & ""
void nameToConstant(std::string& code, const std::string& name, const std::string& constant) {
    code = wholeNameReplace(code, "\"" + name, true, "\"\" & " + constant + " & \"");
    code = wholeNameReplace(code, name + "\"", false, "\" & " + constant + " & \"\"");
}

bool isLeadByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// Whether the 1-based character position p of the line stands in live
// code as VBA's lexer reads the line: behind no comment (' or Rem) and in
// no string literal, date literal or bracketed name (an unclosed literal
// runs to the line's end).
bool liveBefore(const std::string& line, long p) {
    const std::size_t n = line.size();
    // The byte where character p starts.
    std::size_t stop = n;
    long chars = 0;
    for (std::size_t b = 0; b < n; ++b) {
        if (!isLeadByte(line[b])) continue;
        if (++chars == p) {
            stop = b;
            break;
        }
    }
    vb::lex::Lexer lx(line);
    for (vb::lex::Token t = lx.next(); t.kind != vb::lex::Kind::End && t.at < stop; t = lx.next()) {
        if (t.kind == vb::lex::Kind::Comment) return false;
        if ((t.kind == vb::lex::Kind::String || t.kind == vb::lex::Kind::Date || t.kind == vb::lex::Kind::Bracketed) &&
            (t.unclosed || t.end() > stop))
            return false;
    }
    return true;
}

bool isLabelChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool isLabelStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The label a line begins with ("HandleError" of "HandleError:"), "" for
// none (a named argument's ":=" is no label).
std::string lineLabel(const std::string& line) {
    const std::string t = vb::LTrim(line);
    if (t.empty() || !isLabelStart(t[0])) return {};
    std::size_t at = 0;
    while (at < t.size() && isLabelChar(t[at])) ++at;
    if (at < t.size() && t[at] == ':' && (at + 1 == t.size() || t[at + 1] != '=')) return t.substr(0, at);
    return {};
}

// The first jump of a handler's code (GoTo, On Error GoTo, Resume) to a
// label the code does not define: its statement ("On Error GoTo HandleErr"),
// or "". The handler brings its labels with it; a jump to one it lacks does
// not compile in the procedure it goes into.
std::string jumpWithoutLabel(const std::string& code) {
    const std::vector<std::string> lines = vb::Split(code, vb::vbCrLf);
    std::vector<std::string> labels;
    for (const auto& line : lines)
        if (std::string label = lineLabel(line); !label.empty()) labels.push_back(vb::textFold(label));
    for (const auto& line : lines) {
        for (const char* word : {"GoTo ", "Resume "}) {
            for (long p = vb::InStr(line, word, vb::vbTextCompare); p > 0;
                 p = vb::InStr(p + 1, line, word, vb::vbTextCompare)) {
                const std::size_t at = static_cast<std::size_t>(p - 1);
                if ((at > 0 && isLabelChar(line[at - 1])) || !liveBefore(line, p)) continue;
                std::size_t from = at + std::string(word).size();
                while (from < line.size() && line[from] == ' ') ++from;
                std::size_t end = from;
                while (end < line.size() && isLabelChar(line[end])) ++end;
                const std::string target = line.substr(from, end - from);
                if (target.empty() || !isLabelStart(target[0]) || vb::textEquals(target, "Next")) continue;
                if (std::find(labels.begin(), labels.end(), vb::textFold(target)) != labels.end()) continue;
                std::size_t start = at;
                if (std::string(word) == "GoTo ") {
                    const long onError = vb::InStrRev(vb::Left(line, p), "On Error", -1, vb::vbTextCompare);
                    if (onError > 0) start = static_cast<std::size_t>(onError - 1);
                }
                return line.substr(start, end - start);
            }
        }
    }
    return {};
}

}  // namespace

std::vector<std::string> ErrorHandlersList() {
    std::vector<std::string> names;
    bool ok = vb::trapReport("basGlobal.ErrorHandlersList", basErrHandler::reporter(), [&] {
        std::string name = vb::Dir(modCodeFolders::PathCombine({modCodeFolders::ErrorHandlersFolder(), "*.bas"}));
        while (!name.empty()) {
            names.push_back(vb::Left(name, vb::Len(name) - 4));
            name = vb::Dir();
        }
    });
    if (!ok) names.clear();
    return names;
}

std::string ErrorHandlerTextGet(const std::string& handlerName) {
    std::string fileName = handlerName;
    if (vb::StrComp(vb::Right(fileName, 4), ".bas", vb::vbTextCompare) != 0) fileName += ".bas";
    auto file = std::make_shared<clsFile>();
    file->FullName(modCodeFolders::PathCombine({modCodeFolders::ErrorHandlersFolder(), fileName}));
    return file->Contents();
}

std::string ErrorHandlerMissingMessage(const std::string& handlerName) {
    return "The error handler \"" + handlerName +
           "\" is missing or empty: there is nothing to add. Choose another one.";
}

std::string ErrorHandlerRefusal(const std::string& handlerName) {
    std::string refusal;
    const bool checked = vb::trapSilent([&] {
        std::string fileName = handlerName;
        if (vb::StrComp(vb::Right(fileName, 4), ".bas", vb::vbTextCompare) != 0) fileName += ".bas";
        const std::string path = modCodeFolders::PathCombine({modCodeFolders::ErrorHandlersFolder(), fileName});
        const std::string what = "The error handler \"" + handlerName + "\" (" + path + ")";
        // A library folder a file has taken the place of is said as such;
        // a handler that is not there is the message Add Error Handling has
        // always given.
        if (const std::string why = FilePathRefusal(path); !why.empty()) {
            refusal = vb::InStr(why, " is a f", vb::vbBinaryCompare) > 0 ? TextUnusableMessage(what, why)
                                                                         : ErrorHandlerMissingMessage(handlerName);
            return;
        }
        clsFile file;
        file.FullName(path);
        file.Silent(true);
        std::string text = file.Contents();
        if (file.Error() != 0) {
            refusal = TextUnusableMessage(what, "it cannot be read (" + vb::standardErrorText(file.Error()) + ")");
            return;
        }
        if (vb::Trim(vb::Replace(vb::Replace(text, "\r", ""), "\n", "")).empty()) {
            refusal = ErrorHandlerMissingMessage(handlerName);
            return;
        }
        if (const std::string why = ModuleTextRefusal(text); !why.empty()) {
            refusal = TextUnusableMessage(what, why);
            return;
        }
        // Filled as for any procedure: what the template leaves in braces
        // then is left in every procedure (a setting's braces are text), and
        // its lines, its includes' too, go into every procedure as they are.
        // Filled for real only once the check passed: an include the check
        // refused is said in words, not reported again as the fill's error.
        if (const std::string why = SubstituteTemplateRefusal(text); !why.empty()) {
            refusal = TextUnusableMessage(what, why);
            return;
        }
        NormalizeErrorHandlerCode(text, "Module", "Procedure", "Sub", false, false);
        if (const std::string edge = FragmentEdgeRefusal(text); !edge.empty()) {
            refusal = TextUnusableMessage(what, edge);
            return;
        }
        if (const std::string jump = jumpWithoutLabel(text); !jump.empty())
            refusal = TextUnusableMessage(
                what, "its line \"" + vb::Trim(jump) + "\" jumps to a label the handler does not have");
    });
    if (!checked && refusal.empty()) refusal = ErrorHandlerMissingMessage(handlerName);
    return refusal;
}

void NormalizeErrorHandlerCode(std::string& code, const std::string& moduleName, const std::string& procName,
                               const std::string& procType, bool moduleConst, bool procConst) {
    vb::trapReport("basGlobal.NormalizeErrorHandlerCode", basErrHandler::reporter(), [&] {
        std::string module = moduleName;
        std::string procedure = procName;
        std::string kind = procType;
        Substitute(code, module, procedure, kind);
        // A handler calls its procedure at a statement's start: a name VBA
        // reads there as its own statement (Reset, Name) is called with Call.
        code = CallStatementsWritten(code, settingText(modIniVarsQuorvan::kSettingErrorHandleProcedure));
        if (moduleConst && !moduleName.empty())
            nameToConstant(code, moduleName, settingText(modIniVarsQuorvan::kSettingModuleNameConstant));
        if (procConst && !procName.empty())
            nameToConstant(code, procName, settingText(modIniVarsQuorvan::kSettingProcedureNameConstant));
        code = vb::Replace(code, "\"\" & ", "");
        code = vb::Replace(code, " & \"\"", "");
    });
}

std::string ErrorHandleNameRefusal(const std::string& name, const std::string& moduleName) {
    if (name.empty()) return {};
    // The name constants the builders declare beside their code: the
    // module's at its level, the procedure's in the procedure itself.
    for (const int constant :
         {modIniVarsQuorvan::kSettingModuleNameConstant, modIniVarsQuorvan::kSettingProcedureNameConstant})
        if (const std::string constName = settingText(constant); vb::textEquals(name, constName))
            return name + " is the name of the constant the add-in declares for the " +
                   (constant == modIniVarsQuorvan::kSettingModuleNameConstant ? "module's" : "procedure's") +
                   " name (Settings): a procedure of that name would be a second declaration of it.";
    const std::string handlerProcedure = settingText(modIniVarsQuorvan::kSettingErrorHandleProcedure);
    if (!vb::textEquals(name, handlerProcedure)) return {};
    if (vb::textEquals(moduleName, settingText(modIniVarsQuorvan::kSettingErrorHandleModule))) return {};
    return name + " is the name of the procedure the error handlers call (module " +
           settingText(modIniVarsQuorvan::kSettingErrorHandleModule) + "): every error handler of module " +
           moduleName + " would call this one instead.";
}

bool ErrorHandleNameRefused(const std::string& name, const std::string& moduleName) {
    const std::string why = ErrorHandleNameRefusal(name, moduleName);
    if (why.empty()) return false;
    vb::MsgBox(why + vb::vbCrLf + "Please choose another name.", vb::vbExclamation | vb::vbOKOnly);
    return true;
}

bool CodeCallsErrorHandle(const std::string& code) {
    const std::string name = settingText(modIniVarsQuorvan::kSettingErrorHandleProcedure);
    if (name.empty() || !CodeHasToken(code, name)) return false;
    for (std::size_t at = modelText::findNoCase(code, name); at != std::string::npos;
         at = modelText::findNoCase(code, name, at + 1)) {
        const std::size_t end = at + name.size();
        if ((at == 0 || !modelText::isNameByte(code[at - 1])) &&
            (end >= code.size() || !modelText::isNameByte(code[end])))
            return true;
    }
    return false;
}

std::string ErrorHandleCallRefusal(const std::string& code, const std::string& moduleName,
                                   const std::vector<NameList>& procedureNames) {
    if (!CodeCallsErrorHandle(code)) return {};
    const std::string name = settingText(modIniVarsQuorvan::kSettingErrorHandleProcedure);
    const std::string handlerModule = settingText(modIniVarsQuorvan::kSettingErrorHandleModule);
    const std::string what =
        "The error handler calls " + name + " (Settings, ErrorHandle Procedure) of module " + handlerModule + ", but ";
    const std::string advice =
        ": the call would not reach the error-handling procedure. Rename that one, or name "
        "another procedure in the Settings.";
    // A call by the bare name at a statement's start that VBA reads as its
    // own statement ("Mid(Err.Number)" is the Mid statement) calls nothing.
    for (const std::string& line : vb::Split(vb::Replace(code, "\r\n", "\n"), "\n")) {
        const std::string_view statement = modelText::trimView(line);
        if (modelText::startsWithKeyword(statement, name) && CallReadAsStatement(name, statement.substr(name.size())))
            return what + "VBA reads \"" + std::string(statement) + "\" as its own " + name +
                   " statement: the call would not reach the error-handling procedure. Write the call in the "
                   "template as Call " +
                   name + "(...), or name another procedure in the Settings.";
    }
    if (NameList(procedureNames).holds(name))
        return what + "the procedure declares " + name + " itself, as an argument or a variable" + advice;
    const auto kindWord = [](const ModuleLevelName& declared) -> std::string {
        switch (declared.kind) {
            case ModuleLevelName::Kind::variable:
                return "a variable";
            case ModuleLevelName::Kind::constant:
                return "a constant";
            default:
                return "a procedure or another declaration";
        }
    };
    // The error-handling module itself: its own procedure is the one meant.
    if (!vb::textEquals(moduleName, handlerModule)) {
        const ModuleLevelName own = ModuleLevelNameOf(moduleName, name);
        if (own.kind != ModuleLevelName::Kind::none)
            return what + "module " + moduleName + " declares " + name + " itself, as " + kindWord(own) + advice;
    }
    // A Public one of another standard module is seen project-wide: it is
    // called in place of the error-handling module's one when that module is
    // missing, and beside it ("Ambiguous name detected") when it is there.
    std::string other;
    vb::trapSilent([&] {
        const auto& vbe = globals().gVBE;
        auto project = vbe ? vbe->ActiveVBProject() : nullptr;
        if (!project) return;
        for (const auto& component : *project->VBComponents()) {
            const std::string componentName = component->Name();
            if (component->Type() != vbide::vbext_ct_StdModule || vb::textEquals(componentName, handlerModule) ||
                vb::textEquals(componentName, moduleName))
                continue;
            const ModuleLevelName declared = ModuleLevelNameOf(componentName, name);
            if (declared.kind == ModuleLevelName::Kind::none || !declared.isPublic) continue;
            other = what + "module " + componentName + " has a Public " + name + " of its own, as " +
                    kindWord(declared) + advice;
            return;
        }
    });
    if (!other.empty()) return other;
    // The procedure comes with the error-handling module when the code is
    // written; where it cannot come, a call of it would call nothing.
    if (ErrorHandleProcedurePresent()) return {};
    if (const std::string why = ErrorHandleModuleRefusal(); !why.empty()) return ErrorHandleModuleMessage(why);
    return {};
}

bool ErrorHandleCallRefused(const std::string& code, const std::string& moduleName,
                            const std::vector<NameList>& procedureNames) {
    const std::string why = ErrorHandleCallRefusal(code, moduleName, procedureNames);
    if (why.empty()) return false;
    vb::MsgBox(why + vb::vbCrLf + "Nothing was written.", vb::vbExclamation | vb::vbOKOnly);
    return true;
}

long OccurrenceCount(const std::string& text, const std::string& part) {
    if (text.empty()) return 0;
    return static_cast<long>(vb::Split(text, part).size()) - 1;
}

bool IsInsideString(const std::string& line, long position) {
    if (position < 1) return false;
    long quotes = 0;
    const std::string upTo = vb::Left(line, position);
    for (char c : upTo)
        if (c == '"') ++quotes;
    if (quotes % 2 == 0) return false;
    return position <= vb::Len(line) && vb::InStr(position, line, "\"") > 0;
}

bool CodeHasToken(const std::string& code, const std::string& token) {
    bool found = false;
    vb::trapSilent([&] {
        if (code.empty() || vb::InStr(code, token, vb::vbTextCompare) == 0) return;
        for (const std::string& line : vb::Split(code, vb::vbCrLf)) {
            const long p = vb::InStr(line, token, vb::vbTextCompare);
            if (p > 0 && liveBefore(line, p)) {
                found = true;
                return;
            }
        }
    });
    return found;
}

}  // namespace quorvix::basGlobal
