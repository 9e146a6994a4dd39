#include "src/editor/basGlobal_templates.h"

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "platform/core/ScopeGuard.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Nesting.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/ModuleFiles.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Shell.h"
#include "platform/win/System.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_pane.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/basGlobal_text.h"
#include "src/base/clsFile.h"
#include "src/base/modCodeFolders.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/editor/basGlobal_errcode.h"
#include "src/editor/basGlobal_fragment.h"
#include "src/editor/basGlobal_names.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/basGlobal_area.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/modelText.h"

namespace quorvix::basGlobal {

namespace {

constexpr int kDeveloper = 0;
constexpr int kInitials = 1;
constexpr int kOrganization = 2;
constexpr int kCopyright = 3;
constexpr int kErrorLabel = 7;
constexpr int kExitLabel = 8;

const std::string kInclude = "{INCLUDE ";

using modIniVarsQuorvan::settingText;

std::string headerKindWords(long itemKind) {
    return itemKind == kItemKindProcedure ? "procedure header" : "module header";
}

// Placeholders are found without regard to letter case, every occurrence.
void fill(std::string& text, const std::string& placeholder, const std::string& value) {
    text = vb::Replace(text, placeholder, value, 1, -1, vb::vbTextCompare);
}

bool holds(const std::string& text, const std::string& placeholder) {
    return vb::InStr(text, placeholder, vb::vbTextCompare) > 0;
}

std::string today() {
    return vb::CStr(vb::Variant(vb::Today()));
}

std::string timeNow() {
    return vb::CStr(vb::Variant(vb::Time()));
}

// The text of a template or included file, "" when it cannot be read or is
// no text a module holds (why says which); a missing file reads as "".
std::string readAsModuleText(const std::string& path, std::string& why) {
    why.clear();
    clsFile file;
    file.FullName(path);
    file.Silent(true);
    std::string text = file.Contents();
    if (file.Error() != 0) {
        why = path + " cannot be read (" + vb::standardErrorText(file.Error()) + ")";
        return {};
    }
    if (const std::string refusal = ModuleTextRefusal(text); !refusal.empty()) {
        why = path + ": " + refusal;
        return {};
    }
    return text;
}

// The files whose text is being filled right now, outermost first (folded
// full paths). A file that includes itself, directly or through others, must
// not be read again while it is on this chain.
// Once a chain went too deep, the call is refused once: every later field
// (the same chain met again through the text an outer level put in) stays
// as it is without another report.
struct IncludeChain {
    std::vector<std::string> files;
    bool tooDeep = false;
};

bool substituteIn(std::string& code, std::string& moduleName, std::string& procName, std::string& procType,
                  IncludeChain& chain);

bool fileSubstituteIn(std::string& code, std::string& moduleName, std::string& procName, std::string& procType,
                      IncludeChain& chain) {
    return vb::trapReport("basGlobal.FileSubstitute", basErrHandler::reporter(), [&] {
        // Files this level has put in already: a field of one of them found
        // later can only come from text put in here (its own includes were
        // expanded before, so such a field is one the inner level left on
        // purpose), and expanding it again would never end.
        std::set<std::string> expanded;
        long at = vb::InStr(code, kInclude, vb::vbTextCompare);
        while (at > 0) {
            const long nameStart = at + vb::Len(kInclude);
            const long close = vb::InStr(nameStart, code, "}");
            if (close > 0) {
                const std::string fileName = vb::Mid(code, nameStart, close - nameStart);
                const std::string path = modCodeFolders::PathCombine({modCodeFolders::AppFolder(), fileName});
                const std::string key = vb::LCase(path);
                const bool busy =
                    std::find(chain.files.begin(), chain.files.end(), key) != chain.files.end() || expanded.count(key);
                // Each file includes the next by recursion: a chain of files
                // deeper than any template goes is refused, once a call.
                // Once refused, no field of this call is expanded any more:
                // the outer levels would otherwise meet the refused field in
                // the text they put in and go one level deeper each.
                if (!busy && !chain.tooDeep && chain.files.size() >= vb::kMaxNesting) {
                    chain.tooDeep = true;
                    throw vb::Error(321, vb::nestingTooDeepText() + ": " + vb::Mid(code, at, close - at + 1));
                }
                if (!busy && !chain.tooDeep) {
                    // A file that is no text a module holds stays out: its
                    // field stays, and is said where the text is refused.
                    std::string unreadable;
                    std::string text = readAsModuleText(path, unreadable);
                    if (!text.empty()) {
                        chain.files.push_back(key);
                        substituteIn(text, moduleName, procName, procType, chain);
                        chain.files.pop_back();
                        const std::string field = vb::Mid(code, at, close - at + 1);
                        code = vb::Replace(code, field, text, 1, -1, vb::vbTextCompare);
                        expanded.insert(key);
                    }
                }
            }
            if (at + 1 > vb::Len(code)) break;
            at = vb::InStr(at + 1, code, kInclude, vb::vbTextCompare);
        }
    });
}

bool substituteIn(std::string& code, std::string& moduleName, std::string& procName, std::string& procType,
                  IncludeChain& chain) {
    bool ranToEnd = vb::trapReport("basGlobal.Substitute", basErrHandler::reporter(), [&] {
        fill(code, "{AUTHOR}", settingText(kDeveloper));
        fill(code, "{INITIALS}", settingText(kInitials));
        fill(code, "{COMPANYNAME}", settingText(kOrganization));
        fill(code, "{COPYRIGHT}", settingText(kCopyright));
        fill(code, "{DATE}", today());
        fill(code, "{TIME}", timeNow());
        fill(code, "{DESCRIPTION}", "");
        code = vb::Replace(code, "    ", IndentUnitGet());
        fill(code, "{HANDLEEXITLABEL}", settingText(kExitLabel));
        fill(code, "{HANDLEERRORLABEL}", settingText(kErrorLabel));

        // Only the name: the module that holds the procedure comes into the
        // project when code calling it is written (ErrorHandleModuleEnsureFor),
        // never while a builder merely renders or previews its text.
        fill(code, "{ERRORHANDLEPROCEDURE}", settingText(modIniVarsQuorvan::kSettingErrorHandleProcedure));

        if (holds(code, "{MODULENAME}")) {
            if (moduleName.empty()) moduleName = activeModuleName();
            fill(code, "{MODULENAME}", moduleName);
        }

        // The procedure at the caret, when the name is wanted and not given.
        bool nameFromCaret = false;
        long caretKind = 0;
        auto caretProcedure = [&] {
            long bodyLine = 0;
            bool onDeclaration = false;
            CursorProcGet(true, procName, bodyLine, onDeclaration, caretKind);
            nameFromCaret = true;
        };
        if (holds(code, "{PROCEDURENAME}")) {
            if (procName.empty()) caretProcedure();
            fill(code, "{PROCEDURENAME}", procName);
        }

        if (holds(code, "{PROCEDURETYPE}")) {
            if (procType.empty()) {
                if (procName.empty()) caretProcedure();
                if (!procName.empty()) {
                    const auto& vbe = globals().gVBE;
                    auto pane = vbe ? vbe->ActiveCodePane() : nullptr;
                    if (!pane) throw vb::Error(91);
                    auto module = pane->CodeModule();
                    // A name the caller gave is taken as a Sub or Function.
                    const long kind = nameFromCaret ? caretKind : 0;
                    const std::string line = module->Lines(module->ProcBodyLine(procName, kind), 1);
                    procType = ProcedureTypeGet(procName, line);
                }
            }
            fill(code, "{PROCEDURETYPE}", procType);
        }
    });
    if (!ranToEnd) return false;
    // Includes come last, with the names found above.
    if (holds(code, kInclude)) fileSubstituteIn(code, moduleName, procName, procType, chain);
    return true;
}

// Writes text into a file no other program can have made: GetTempFileNameA
// creates it, new and empty, in the user's own temp folder.
std::string freshTempFile(const std::string& text) {
    std::array<char, win::MAX_PATH> name{};
    if (win::GetTempFileNameA(TempPathGet(), "qvx", 0, name.data()) == 0) throw vb::Error(75);
    std::string path(name.data());
    platform::FailureGuard removed([&] { vb::trapSilent([&] { vb::Kill(path); }); });
    vb::writeTextFile(path, text);
    return path;
}

}  // namespace

namespace {

// The header template of the kind filled for one item; why says what keeps
// it out of code (it is then ""). No template, or an empty one, is no
// header and no refusal.
std::string headerTemplateFilled(long itemKind, const std::string& name, const std::string& description,
                                 std::string& why) {
    why.clear();
    std::string path;
    if (itemKind == kItemKindProcedure) {
        path = modCodeFolders::ProcedureHeaderFile();
    } else if (itemKind == kItemKindModule) {
        path = modCodeFolders::ModuleHeaderFile();
    } else {
        return {};
    }
    if (path.empty() || !FileExists(path)) return {};
    std::string text = readAsModuleText(path, why);
    if (text.empty()) {
        if (!why.empty()) why = TextUnusableMessage("The " + headerKindWords(itemKind) + " template", why);
        return {};
    }
    fill(text, "{AUTHOR}", settingText(kDeveloper));
    fill(text, "{INITIALS}", settingText(kInitials));
    fill(text, "{COMPANYNAME}", settingText(kOrganization));
    fill(text, "{COPYRIGHT}", settingText(kCopyright));
    fill(text, "{MODULENAME}", name);
    fill(text, "{PROCEDURENAME}", name);
    fill(text, "{DATE}", today());
    fill(text, "{TIME}", timeNow());
    // The description is the user's own text, put in last as it stands: only
    // the template is looked at for fields left.
    std::string fieldWhy;
    if (const std::string field =
            TemplateFieldLeft(vb::Replace(text, "{DESCRIPTION}", "", 1, -1, vb::vbTextCompare), fieldWhy);
        !field.empty()) {
        why = TextUnusableMessage("The " + headerKindWords(itemKind) + " template " + path,
                                  FieldLeftRefusal(field, fieldWhy));
        return {};
    }
    fill(text, "{DESCRIPTION}", description);
    return text + IndentUnitGet() + vb::vbCrLf;
}

}  // namespace

std::string HeaderTemplateGet(long itemKind, const std::string& name, const std::string& description) {
    std::string result;
    vb::trapSilent([&] {
        std::string why;
        result = headerTemplateFilled(itemKind, name, description, why);
    });
    return result;
}

std::string HeaderTemplateRefusal(long itemKind) {
    std::string why;
    vb::trapSilent([&] { headerTemplateFilled(itemKind, "Name", "", why); });
    return why;
}

bool HeaderTemplateRefused(long itemKind) {
    const std::string why = HeaderTemplateRefusal(itemKind);
    if (why.empty()) return false;
    vb::MsgBox(why + vb::vbCrLf + "Mend the template, or leave the header out.", vb::vbExclamation | vb::vbOKOnly);
    return true;
}

std::string IncludeFieldRefusal(const std::string& fileName) {
    const std::string path = modCodeFolders::PathCombine({modCodeFolders::AppFolder(), fileName});
    if (const std::string why = FilePathRefusal(path); !why.empty()) return why;
    std::string why;
    const std::string text = readAsModuleText(path, why);
    if (!why.empty()) return why;
    if (text.empty()) return path + " is empty";
    return path + " includes itself, directly or through other files, or its includes go deeper than " +
           std::to_string(vb::kMaxNesting) + " files";
}

std::string TextUnusableMessage(const std::string& what, const std::string& why) {
    return what + " cannot be used: " + why + ". Nothing was written.";
}

bool Substitute(std::string& code, std::string& moduleName, std::string& procName, std::string& procType) {
    IncludeChain chain;
    return substituteIn(code, moduleName, procName, procType, chain);
}

bool FileSubstitute(std::string& code, std::string& moduleName, std::string& procName, std::string& procType) {
    IncludeChain chain;
    return fileSubstituteIn(code, moduleName, procName, procType, chain);
}

std::string WrapText(const std::string& text) {
    constexpr long kWidth = 50;
    const std::string commentStart = "'   ";
    std::string result;
    bool ok = vb::trapReport("basGlobal.WrapText", basErrHandler::reporter(), [&] {
        if (text.empty()) return;
        for (std::string line : vb::Split(text, vb::vbCrLf)) {
            while (vb::Len(line) > kWidth) {
                const long space = vb::InStr(kWidth, line, " ");
                if (space == 0) break;
                result += commentStart + vb::Left(line, space - 1) + vb::vbCrLf;
                line = vb::Mid(line, space + 1);
            }
            result += commentStart + line + vb::vbCrLf;
        }
    });
    return ok ? result : std::string();
}

namespace {

// Whether a line of module code declares a procedure of that name the whole
// project can call: a Sub or Function, Public or without a word of scope.
bool declaresPublicProcedure(const std::string& line, const std::string& name) {
    std::string rest = vb::Trim(line);
    const auto take = [&](const char* word) {
        const std::string w = word;
        if (vb::textEquals(vb::Left(rest, vb::Len(w)), w)) {
            rest = vb::LTrim(vb::Mid(rest, vb::Len(w) + 1));
            return true;
        }
        return false;
    };
    take("Public ");
    take("Static ");
    if (!take("Sub ") && !take("Function ")) return false;
    if (!vb::textEquals(vb::Left(rest, vb::Len(name)), name)) return false;
    const std::string after = vb::Mid(rest, vb::Len(name) + 1);
    return after.empty() || after[0] == '(' || after[0] == ' ';
}

// The error-handling module's text as it is imported: its template (setting
// 51) with {MODULENAME}, {PROCEDURENAME}, {PROJECTNAME} and {MODULEHEADER}
// filled and four spaces made an indent unit. "" and why (words that follow
// "cannot be added: ") where that text could not bring the procedure the
// error handlers call into the project under the module's name.
std::string errorHandleModuleText(std::string& why) {
    why.clear();
    const std::string path = modCodeFolders::ErrorHandleFile();
    const std::string moduleName = settingText(modIniVarsQuorvan::kSettingErrorHandleModule);
    const std::string procName = settingText(modIniVarsQuorvan::kSettingErrorHandleProcedure);
    const std::string its = "its template " + path;
    if (vb::Trim(path).empty()) {
        why = "no template is named for it (Settings, Global ErrorHandle File)";
        return {};
    }
    if (const std::string refusal = FilePathRefusal(path); !refusal.empty()) {
        why = "its template cannot be read: " + refusal;
        return {};
    }
    std::string text = readAsModuleText(path, why);
    if (!why.empty()) {
        why = "its template " + why;
        return {};
    }
    if (vb::Trim(vb::Replace(vb::Replace(vb::Replace(text, "\r", ""), "\n", ""), "\t", "")).empty()) {
        why = its + " is empty";
        return {};
    }
    std::string projectName;
    vb::trapSilent([&] {
        const auto& vbe = globals().gVBE;
        if (auto project = vbe ? vbe->ActiveVBProject() : nullptr) projectName = project->Name();
    });
    fill(text, "{MODULENAME}", moduleName);
    fill(text, "{PROCEDURENAME}", procName);
    fill(text, "{PROJECTNAME}", projectName);
    text = vb::Replace(text, "    ", IndentUnitGet());
    if (holds(text, "{MODULEHEADER}")) fill(text, "{MODULEHEADER}", HeaderTemplateGet(kItemKindModule, moduleName, ""));
    std::string fieldWhy;
    if (const std::string field = TemplateFieldLeft(text, fieldWhy); !field.empty()) {
        why = its + ": " + FieldLeftRefusal(field, fieldWhy);
        return {};
    }
    if (const std::size_t number = modelText::lineOverLimits(text); number != std::string::npos) {
        const auto lines = vb::Split(vb::Replace(text, "\r\n", "\n"), "\n");
        const long chars = number < lines.size() ? vb::Len(lines[number]) : 0;
        why = its + ": its line " + std::to_string(number + 1) +
              (chars > static_cast<long>(modelText::kMaxLineChars)
                   ? " holds " + std::to_string(chars) + " characters, and VBA takes at most 1023 on a line"
                   : " continues a statement more often than the 24 times VBA takes");
        return {};
    }
    vbide::ModuleFileData data;
    try {
        data = vbide::parseModuleText(text);
    } catch (const vb::Error& e) {
        why = its + " is no module file (" + e.Description() + ")";
        return {};
    }
    if (data.type != vbide::vbext_ct_StdModule) {
        why = its + " is no standard module";
        return {};
    }
    if (!vb::textEquals(data.name, moduleName)) {
        why = its +
              (data.name.empty() ? std::string(" names no module (Attribute VB_Name)")
                                 : " names its module \"" + data.name + "\"") +
              ", not " + moduleName + " (Settings, ErrorHandle Module)";
        return {};
    }
    if (std::none_of(data.code.begin(), data.code.end(),
                     [&](const std::string& line) { return declaresPublicProcedure(line, procName); })) {
        why = its + " declares no Public procedure " + procName;
        return {};
    }
    return text;
}

}  // namespace

bool ErrorHandleProcedurePresent() {
    bool present = false;
    vb::trapSilent([&] {
        const std::string procName = settingText(modIniVarsQuorvan::kSettingErrorHandleProcedure);
        if (const auto& procs = symbolTables().gProjProcs) {
            vb::trapSilent([&] {
                (void)procs->Item(procName)->Name();
                present = true;
            });
            if (present) return;
        }
        // Added to the error-handling module since the tables were built.
        const ModuleLevelName declared =
            ModuleLevelNameOf(settingText(modIniVarsQuorvan::kSettingErrorHandleModule), procName);
        present = declared.kind == ModuleLevelName::Kind::other && declared.isPublic;
    });
    return present;
}

std::string ErrorHandleModuleRefusal() {
    std::string why;
    errorHandleModuleText(why);
    if (!why.empty()) return why;
    // The editor would import the module under another name ("basText1"),
    // where the calls reach it by chance and every check takes it for
    // someone else's.
    const std::string moduleName = settingText(modIniVarsQuorvan::kSettingErrorHandleModule);
    vb::trapSilent([&] {
        const auto& vbe = globals().gVBE;
        auto project = vbe ? vbe->ActiveVBProject() : nullptr;
        if (!project) return;
        for (const auto& component : *project->VBComponents())
            if (vb::textEquals(component->Name(), moduleName))
                why = "the project has a module " + component->Name() +
                      " of its own, which holds no Public procedure of that name";
    });
    return why;
}

std::string ErrorHandleModuleMessage(const std::string& why) {
    return "The error handler calls " + settingText(modIniVarsQuorvan::kSettingErrorHandleProcedure) +
           " (Settings, ErrorHandle Procedure) of module " + settingText(modIniVarsQuorvan::kSettingErrorHandleModule) +
           ", which the project does not have, and the error-handling module cannot be added: " + why +
           ". Mend that, or name another procedure or module in the Settings.";
}

bool ErrorHandleModuleAdd() {
    bool added = false;
    vb::trapReport("basGlobal.ErrorHandleModuleAdd", basErrHandler::reporter(), [&] {
        const auto& vbe = globals().gVBE;
        auto project = vbe ? vbe->ActiveVBProject() : nullptr;
        if (!project) throw vb::Error(91);
        // A module that cannot come, or not under its name, leaves calls of
        // nothing behind: said, and nothing is imported.
        if (const std::string why = ErrorHandleModuleRefusal(); !why.empty()) {
            vb::MsgBox(ErrorHandleModuleMessage(why) + vb::vbCrLf + "Nothing was written.",
                       vb::vbExclamation | vb::vbOKOnly);
            return;
        }
        std::string why;
        const std::string text = errorHandleModuleText(why);
        const std::string moduleName = settingText(modIniVarsQuorvan::kSettingErrorHandleModule);
        const std::string procName = settingText(modIniVarsQuorvan::kSettingErrorHandleProcedure);

        moduleTextImport(*project->VBComponents(), text);

        // Later checks must find the procedure before the tables are rebuilt.
        auto& tables = symbolTables();
        if (!tables.gProjProcs) tables.gProjProcs = std::make_shared<ProcDefList>();
        auto def = std::make_shared<Vx_ProcDef>();
        def->Name(procName);
        def->ModuleName(moduleName);
        addSkippingDuplicate(*tables.gProjProcs, def, procName);
        added = true;
    });
    return added;
}

bool ErrorHandleModuleEnsure() {
    bool present = false;
    vb::trapSilent([&] {
        present = ErrorHandleProcedurePresent();
        if (!present) present = ErrorHandleModuleAdd();
    });
    return present;
}

bool ErrorHandleModuleEnsureFor(const std::string& code) {
    bool ready = true;
    vb::trapSilent([&] {
        if (CodeCallsErrorHandle(code)) ready = ErrorHandleModuleEnsure();
    });
    return ready;
}

std::string TempPathGet() {
    std::string buffer(1024, '\0');
    win::GetTempPathA(1024, buffer.data());
    return buffer.substr(0, buffer.find('\0'));
}

vb::Ref<vbide::VBComponent> moduleTextImport(vbide::VBComponents& components, const std::string& text) {
    const std::string path = freshTempFile(text);
    platform::ScopeGuard removed([&] { vb::trapSilent([&] { vb::Kill(path); }); });
    return components.Import(path);
}

}  // namespace quorvix::basGlobal
