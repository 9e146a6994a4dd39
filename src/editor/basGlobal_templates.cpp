#include "src/editor/basGlobal_templates.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <iterator>
#include <optional>
#include <unordered_map>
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
#include "src/model/basGlobal_procs.h"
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

// A placeholder and how its value is got: at most once a fill, and only
// when the text holds it (the value may ask the editor for the caret).
struct Placeholder {
    std::string text;
    std::function<std::string()> value;
    std::optional<std::string> got = std::nullopt;
};

// The table as the check of fields left fills it: every value "", so that
// only the template's own text is judged and nothing is asked of the project.
void valuesEmptied(std::vector<Placeholder>& table) {
    for (Placeholder& p : table) p.value = [] { return std::string(); };
}

// How much a filled text may still grow: characters and lines. A text from
// templates goes into one module, and the module holds no more (see
// kModuleRoom); filling stops as soon as either is passed, so that a fan-out
// of includes costs no more than a module's worth of text.
struct Room {
    std::size_t chars;
    std::size_t lines;
    // What is left of this room once text holding that many characters and
    // line breaks is in.
    Room less(std::size_t usedChars, std::size_t usedLines) const {
        return {chars > usedChars ? chars - usedChars : 0, lines > usedLines ? lines - usedLines : 0};
    }
    // Whether text of that many characters and line breaks passes the room.
    bool passedBy(std::size_t textChars, std::size_t textLines) const { return textChars > chars || textLines > lines; }
};

std::size_t lineBreaks(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// What an "{INCLUDE name}" field becomes: the included text, or nothing when
// the field stays as it is. room: what the text may still grow by.
using IncludeFill = std::function<std::optional<std::string>(const std::string& fileName, Room room)>;

bool startsNoCase(const std::string& text, std::size_t at, const std::string& word) {
    if (text.size() - at < word.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(text[at + k])) != std::tolower(static_cast<unsigned char>(word[k])))
            return false;
    return true;
}

// The files whose text is being filled right now, outermost first (folded
// full paths). A file that includes itself, directly or through others, must
// not be read again while it is on this chain. Once a chain went too deep, or
// the text grew past what a module holds, the call is refused once: no
// further field is expanded in it, and nothing more is said.
struct IncludeChain {
    std::vector<std::string> files;
    std::vector<std::string> paths;
    bool stopped = false;
    // The text grew past what a module holds: no included text of the call
    // goes in, the fields stay as written.
    bool tooLarge = false;
    // The included files whose text ends in a line continuation, each with
    // that line: VBA reads the line written below it as part of it.
    std::vector<std::pair<std::string, std::string>> continued;
};

// Reads the text once, from its start: each placeholder of the table (letter
// case ignored) becomes its value, each "{INCLUDE name}" field what include
// gives for it (nothing: the field stays), and with fourSpaces each run of
// four spaces one indent unit. What is put in is never read again: a value
// is text, whatever braces it holds, and an included text comes filled
// already. A text growing past room (in characters or in line breaks)
// raises tooLarge's error at once. On an error the text keeps the
// replacements made so far.
void fillOnce(std::string& code, std::vector<Placeholder>& table, bool fourSpaces, const IncludeFill& include,
              Room room, const std::function<void()>& tooLarge) {
    std::string out;
    std::size_t outLines = 0;
    std::size_t i = 0;
    platform::FailureGuard keep([&] { code = out + code.substr(std::min(i, code.size())); });
    std::optional<std::string> indent;
    auto put = [&](const std::string& text, std::size_t from) {
        out += text;
        outLines += lineBreaks(text);
        i = from;
        if (room.passedBy(out.size(), outLines)) tooLarge();
    };
    while (i < code.size()) {
        const char c = code[i];
        if (c == ' ' && fourSpaces && code.compare(i, 4, "    ") == 0) {
            if (!indent) indent = IndentUnitGet();
            put(*indent, i + 4);
            continue;
        }
        if (c != '{') {
            // Plain text up to the next place where something may be filled.
            const std::size_t next = code.find_first_of(fourSpaces ? "{ " : "{", i + 1);
            const std::size_t stop = next == std::string::npos ? code.size() : next;
            put(code.substr(i, stop - i), stop);
            continue;
        }
        if (include && startsNoCase(code, i, kInclude)) {
            const std::size_t nameStart = i + kInclude.size();
            const std::size_t close = code.find('}', nameStart);
            if (close != std::string::npos) {
                if (auto text = include(code.substr(nameStart, close - nameStart), room.less(out.size(), outLines))) {
                    put(*text, close + 1);
                    continue;
                }
            }
        }
        bool filled = false;
        for (Placeholder& p : table) {
            if (!startsNoCase(code, i, p.text)) continue;
            if (!p.got) p.got = p.value();
            put(*p.got, i + p.text.size());
            filled = true;
            break;
        }
        if (!filled) put("{", i + 1);
    }
    code = std::move(out);
}

// What a text filled from templates may hold: what a module holds, 65,534
// lines of at most 1,023 characters and their line breaks.
constexpr std::size_t kMaxFilledChars = modelText::kMaxModuleLines * (modelText::kMaxLineChars + 2);
constexpr Room kModuleRoom{kMaxFilledChars, modelText::kMaxModuleLines};

// Which file made the text too large: the outermost file of the chain
// (the field the text holds) and the one being put in when it grew past.
std::string tooLargeText(const IncludeChain& chain, const std::string& lastPath = {}) {
    std::vector<std::string> paths = chain.paths;
    if (!lastPath.empty()) paths.push_back(lastPath);
    std::string what = paths.empty() ? std::string("The text")
                                     : "The text included from " + paths.front() +
                                           (paths.size() > 1 ? " (through " + paths.back() + ")" : std::string());
    return what +
           " would be larger than a module holds (65,534 lines of 1,023 characters): its includes were not "
           "put in";
}

// The reporter of a fill made only to check a template: its refusal is
// said in words, no error is reported beside it.
vb::Reporter silentReporter() {
    return [](const vb::Error&, long, const std::string&) {};
}

// neutral: every placeholder is filled with "" and nothing is asked of the
// editor: what is left then in braces is left by the template itself, not
// by a value filled in (a setting that holds braces is text).
bool substituteIn(std::string& code, std::string& moduleName, std::string& procName, std::string& procType,
                  IncludeChain& chain, bool neutral, Room room);

// The include fill of one text: each file read and filled once for all its
// fields in that text, relative to the add-in's folder.
IncludeFill includeFill(std::string& moduleName, std::string& procName, std::string& procType, IncludeChain& chain,
                        bool neutral) {
    auto done = std::make_shared<std::unordered_map<std::string, std::optional<std::string>>>();
    return [&, done, neutral](const std::string& fileName, Room room) -> std::optional<std::string> {
        std::optional<std::string> result;
        // A fill made to check the template (neutral) says nothing: the
        // refusal says why in words (IncludeFieldRefusal).
        vb::trapReport("basGlobal.FileSubstitute", neutral ? silentReporter() : basErrHandler::reporter(), [&] {
            if (chain.stopped) return;
            const std::string path = modCodeFolders::PathCombine({modCodeFolders::AppFolder(), fileName});
            const std::string key = vb::LCase(path);
            if (std::find(chain.files.begin(), chain.files.end(), key) != chain.files.end()) return;
            if (auto known = done->find(key); known != done->end()) {
                if (known->second && room.passedBy(known->second->size(), lineBreaks(*known->second))) {
                    chain.stopped = chain.tooLarge = true;
                    throw vb::Error(7, tooLargeText(chain, path));
                }
                result = known->second;
                return;
            }
            // Each file includes the next by recursion: a chain of files
            // deeper than any template goes is refused, once a call.
            if (chain.files.size() >= vb::kMaxNesting) {
                chain.stopped = true;
                throw vb::Error(321, vb::nestingTooDeepText() + ": {INCLUDE " + fileName + "}");
            }
            // A file that is no text a module holds stays out: its field
            // stays, and is said where the text is refused.
            std::string unreadable;
            std::string text = readAsModuleText(path, unreadable);
            if (!text.empty()) {
                chain.files.push_back(key);
                chain.paths.push_back(path);
                platform::ScopeGuard off([&] {
                    chain.files.pop_back();
                    chain.paths.pop_back();
                });
                substituteIn(text, moduleName, procName, procType, chain, neutral, room);
                std::string_view last(text);
                while (!last.empty() && (last.back() == '\r' || last.back() == '\n')) last.remove_suffix(1);
                last = last.substr(last.rfind('\n') == std::string_view::npos ? 0 : last.rfind('\n') + 1);
                if (modelText::endsInContinuation(last))
                    chain.continued.emplace_back(path, modelText::blankTrimmed(last));
                if (!chain.tooLarge) result = std::move(text);
            }
            (*done)[key] = result;
        });
        return result;
    };
}

// Fills a text's placeholders and "{INCLUDE name}" fields (fillOnce), the
// included files with the same names; a text growing past room stops the
// chain and raises error 7 naming the file that made it too large.
void fillWithIncludes(std::string& code, std::vector<Placeholder>& table, bool fourSpaces, std::string& moduleName,
                      std::string& procName, std::string& procType, IncludeChain& chain, bool neutral, Room room) {
    fillOnce(code, table, fourSpaces, includeFill(moduleName, procName, procType, chain, neutral), room, [&] {
        chain.stopped = chain.tooLarge = true;
        throw vb::Error(7, tooLargeText(chain));
    });
}

// A template's placeholders: those every template fills from the settings
// and the clock, then its own.
std::vector<Placeholder> withAuthorPlaceholders(std::vector<Placeholder> own) {
    auto setting = [](int slot) { return [slot] { return settingText(slot); }; };
    std::vector<Placeholder> table = {
        {"{AUTHOR}", setting(kDeveloper)},
        {"{INITIALS}", setting(kInitials)},
        {"{COMPANYNAME}", setting(kOrganization)},
        {"{COPYRIGHT}", setting(kCopyright)},
        {"{DATE}", today},
        {"{TIME}", timeNow},
    };
    std::move(own.begin(), own.end(), std::back_inserter(table));
    return table;
}

bool substituteIn(std::string& code, std::string& moduleName, std::string& procName, std::string& procType,
                  IncludeChain& chain, bool neutral, Room room) {
    // The procedure at the caret, when the name is wanted and not given.
    bool nameFromCaret = false;
    long caretKind = 0, caretBodyLine = 0;
    auto caretProcedure = [&] {
        bool onDeclaration = false;
        CursorProcGet(true, procName, caretBodyLine, onDeclaration, caretKind);
        nameFromCaret = true;
    };
    auto setting = [](int slot) { return [slot] { return settingText(slot); }; };
    std::vector<Placeholder> table = withAuthorPlaceholders({
        {"{DESCRIPTION}", [] { return std::string(); }},
        {"{HANDLEEXITLABEL}", setting(kExitLabel)},
        {"{HANDLEERRORLABEL}", setting(kErrorLabel)},
        // Only the name: the module that holds the procedure comes into the
        // project when code calling it is written (ErrorHandleModuleEnsureFor),
        // never while a builder merely renders or previews its text.
        {"{ERRORHANDLEPROCEDURE}", setting(modIniVarsQuorvan::kSettingErrorHandleProcedure)},
        {"{MODULENAME}",
         [&] {
             if (moduleName.empty()) moduleName = activeModuleName();
             return moduleName;
         }},
        {"{PROCEDURENAME}",
         [&] {
             if (procName.empty()) caretProcedure();
             return procName;
         }},
        {"{PROCEDURETYPE}",
         [&] {
             if (procType.empty()) {
                 if (procName.empty()) caretProcedure();
                 if (!procName.empty()) {
                     const auto& vbe = globals().gVBE;
                     auto pane = vbe ? vbe->ActiveCodePane() : nullptr;
                     if (!pane) throw vb::Error(91);
                     auto module = pane->CodeModule();
                     // The caret's procedure by its lines; a name the caller
                     // gave is taken as a Sub or Function.
                     const long body =
                         nameFromCaret && caretBodyLine > 0 ? caretBodyLine : module->ProcBodyLine(procName, 0);
                     const std::string line = module->Lines(body, 1);
                     procType = ProcedureTypeGet(line);
                 }
             }
             return procType;
         }},
    });
    if (neutral) valuesEmptied(table);
    return vb::trapReport("basGlobal.Substitute", neutral ? silentReporter() : basErrHandler::reporter(), [&] {
        fillWithIncludes(code, table, true, moduleName, procName, procType, chain, neutral, room);
    });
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
                                 std::string& what, std::string& why) {
    what.clear();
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
        if (!why.empty()) what = "The " + headerKindWords(itemKind) + " template";
        return {};
    }
    // Includes are filled as any template's (Substitute), with the item's
    // name for the module and the procedure.
    // kept: with neutral, the one developer placeholder filled with its
    // setting ("" for none).
    auto filled = [&](std::string out, bool neutral, const std::string& kept = {}) {
        std::vector<Placeholder> table = withAuthorPlaceholders({
            {"{MODULENAME}", [&] { return name; }},
            {"{PROCEDURENAME}", [&] { return name; }},
            {"{DESCRIPTION}", [&] { return description; }},
        });
        if (neutral) {
            std::vector<Placeholder> real = table;
            valuesEmptied(table);
            for (std::size_t k = 0; k < table.size(); ++k)
                if (table[k].text == kept) table[k].value = real[k].value;
        }
        std::string moduleName = name, procName = name, procType;
        IncludeChain chain;
        fillWithIncludes(out, table, false, moduleName, procName, procType, chain, neutral, kModuleRoom);
        return out;
    };
    // Only the template is looked at for fields left: a value filled in (a
    // setting, the user's description) is text, whatever braces it holds.
    // So are its lines, included ones as well, as they are written: a line
    // VBA refuses or more lines than a module holds keep the header out.
    const std::string neutralText = filled(text, true);
    if (why = TemplateTextRefusal(neutralText + IndentUnitGet() + vb::vbCrLf); !why.empty()) {
        what = "The " + headerKindWords(itemKind) + " template " + path;
        return {};
    }
    // The developer's settings go into the header as they are kept: one
    // holding a character no module holds, or too long for the template's
    // line that holds it, is the setting's fault, said with its name (the
    // template is sound). Each is looked at alone.
    for (const auto& [slot, field] :
         {std::pair{kDeveloper, "{AUTHOR}"}, std::pair{kInitials, "{INITIALS}"},
          std::pair{kOrganization, "{COMPANYNAME}"}, std::pair{kCopyright, "{COPYRIGHT}"}}) {
        const std::string value = settingText(slot);
        if (value.empty()) continue;
        const std::string one = filled(text, true, field);
        if (one == neutralText) continue;
        std::string settingWhy = ModuleTextRefusal(value, "its text");
        if (settingWhy.empty() && !FilledLinesRefusal(one + IndentUnitGet() + vb::vbCrLf).empty())
            settingWhy = "its text (" + std::to_string(vb::charCount(value)) +
                         " characters) is too long for a line of the " + headerKindWords(itemKind) + " template " +
                         path + ", and VBA takes at most " + std::to_string(modelText::kMaxLineChars) +
                         " characters on a line";
        if (!settingWhy.empty()) {
            what = "The setting " + modIniVarsQuorvan::Item2Name(slot) + " (Settings, Developer)";
            why = settingWhy;
            return {};
        }
    }
    text = filled(text, false);
    return text + IndentUnitGet() + vb::vbCrLf;
}

}  // namespace

std::string HeaderTemplateGet(long itemKind, const std::string& name, const std::string& description) {
    std::string result;
    vb::trapSilent([&] {
        std::string what, why;
        result = headerTemplateFilled(itemKind, name, description, what, why);
    });
    return result;
}

std::string HeaderTemplateRefusal(long itemKind) {
    std::string what, why;
    vb::trapSilent([&] { headerTemplateFilled(itemKind, "Name", "", what, why); });
    return why.empty() ? std::string() : TextUnusableMessage(what, why);
}

void HeaderTemplateDroppedSay(long itemKind, const std::string& moduleName) {
    std::string what, why;
    vb::trapSilent([&] { headerTemplateFilled(itemKind, moduleName, "", what, why); });
    if (why.empty()) return;
    const bool setting = what.rfind("The setting ", 0) == 0;
    vb::MsgBox(what + " cannot be used: " + why + ". The module " + moduleName +
                   " was made without a header: mend the " + (setting ? "setting" : "template") + " for the next one.",
               vb::vbExclamation | vb::vbOKOnly);
}

bool HeaderTemplateRefused(long itemKind) {
    const std::string why = HeaderTemplateRefusal(itemKind);
    if (why.empty()) return false;
    const bool setting = why.rfind("The setting ", 0) == 0;
    vb::MsgBox(why + vb::vbCrLf + (setting ? "Mend the setting" : "Mend the template") + ", or leave the header out.",
               vb::vbExclamation | vb::vbOKOnly);
    return true;
}

std::string IncludeFieldRefusal(const std::string& fileName) {
    const std::string path = modCodeFolders::PathCombine({modCodeFolders::AppFolder(), fileName});
    if (const std::string why = FilePathRefusal(path); !why.empty()) return why;
    std::string why;
    const std::string text = readAsModuleText(path, why);
    if (!why.empty()) return why;
    if (text.empty()) return path + " is empty";
    // Filled alone, as the template filled it, to tell which of the three it is.
    std::string filled = text, moduleName, procName, procType;
    IncludeChain chain;
    chain.files.push_back(vb::LCase(path));
    chain.paths.push_back(path);
    substituteIn(filled, moduleName, procName, procType, chain, true, kModuleRoom);
    if (chain.tooLarge)
        return path + ", with the files it includes, is larger than a module holds (65,534 lines of 1,023 characters)";
    if (chain.stopped) return path + " includes files deeper than " + std::to_string(vb::kMaxNesting) + " files go";
    if (modelText::findNoCase(filled, "{INCLUDE") != std::string::npos)
        return path + " includes itself, directly or through other files";
    return path + " would make the text it goes into larger than a module holds (65,534 lines of 1,023 characters)";
}

std::string TextUnusableMessage(const std::string& what, const std::string& why) {
    return what + " cannot be used: " + why + ". Nothing was written.";
}

bool Substitute(std::string& code, std::string& moduleName, std::string& procName, std::string& procType) {
    IncludeChain chain;
    return substituteIn(code, moduleName, procName, procType, chain, false, kModuleRoom);
}

std::string SubstituteTemplateRefusal(const std::string& text) {
    std::string filled = text, moduleName, procName, procType;
    IncludeChain chain;
    substituteIn(filled, moduleName, procName, procType, chain, true, kModuleRoom);
    if (const std::string why = TemplateTextRefusal(filled); !why.empty()) return why;
    // An included text whose last line goes on to the template's next line
    // of code: VBA reads that line (a label the handler jumps to) as part of
    // it, comment text behind an apostrophe. At a part's edge (a marker, the
    // text's end) the code written below is what it joins, which the
    // fragment's edge check says.
    if (chain.continued.empty()) return {};
    std::vector<std::string> lines;
    for (std::size_t from = 0;;) {
        const std::size_t end = filled.find('\n', from);
        std::string line = filled.substr(from, end == std::string::npos ? std::string::npos : end - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string::npos) break;
        from = end + 1;
    }
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (!modelText::endsInContinuation(lines[i])) continue;
        const std::string next = modelText::blankTrimmed(lines[i + 1]);
        if (next.empty() || (next.front() == '<' && next.back() == '>')) continue;
        const std::string line = modelText::blankTrimmed(lines[i]);
        for (const auto& [path, last] : chain.continued)
            if (line == last)
                return "its line \"" + last + "\", the last of " + path +
                       " it includes, ends in a line continuation (\" _\"), so VBA would read the template's next "
                       "line of code as part of that line";
    }
    return {};
}

std::string FilledLinesRefusal(const std::string& text) {
    if (const std::size_t lines = modelText::lineCount(text); lines > modelText::kMaxModuleLines)
        return "it makes " + std::to_string(lines) + " lines, and VBA holds at most 65,534 lines in a module";
    const std::size_t number = modelText::lineOverLimits(text);
    if (number == std::string::npos) return {};
    // The line itself, found without splitting a text of many lines.
    std::size_t start = 0;
    for (std::size_t k = 0; k < number; ++k) start = text.find('\n', start) + 1;
    std::string_view line(text);
    line = line.substr(start, line.find('\n', start) == std::string_view::npos ? std::string_view::npos
                                                                               : line.find('\n', start) - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t chars = vb::charCount(line);
    return "its line " + std::to_string(number + 1) +
           (chars > modelText::kMaxLineChars
                ? " holds " + std::to_string(chars) + " characters, and VBA takes at most 1023 on a line"
                : " continues a statement more often than the 24 times VBA takes");
}

std::string TemplateTextRefusal(const std::string& filled) {
    std::string why;
    if (const std::string field = TemplateFieldLeft(filled, why); !field.empty()) return FieldLeftRefusal(field, why);
    return FilledLinesRefusal(filled);
}

bool FileSubstitute(std::string& code, std::string& moduleName, std::string& procName, std::string& procType) {
    IncludeChain chain;
    std::vector<Placeholder> none;
    return vb::trapReport("basGlobal.FileSubstitute", basErrHandler::reporter(), [&] {
        fillWithIncludes(code, none, false, moduleName, procName, procType, chain, false, kModuleRoom);
    });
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

// A module template's text (the error-handling module, the collection class)
// as it is imported: the placeholders of table filled (values are text, never
// read again) and each run of four spaces made an indent unit, in one
// reading. Checked as every template is before anything is written: a field
// the template leaves (FieldLeftRefusal), lines VBA refuses or more than a
// module holds (FilledTemplateRefusal), and text the editor would not import
// as a module of that type. "" and why (words after "cannot be used: ")
// where refused; data gets the module file's parts.
std::string moduleTemplateFilled(const std::string& text, std::vector<Placeholder> table,
                                 vbide::vbext_ComponentType type, vbide::ModuleFileData& data, std::string& why) {
    why.clear();
    auto filled = [&](bool neutral) {
        std::vector<Placeholder> values = table;
        if (neutral) valuesEmptied(values);
        std::string out = text;
        fillOnce(out, values, true, nullptr, kModuleRoom, [] { throw vb::Error(7); });
        return out;
    };
    try {
        if (why = TemplateTextRefusal(filled(true)); !why.empty()) return {};
        std::string out = filled(false);
        // The values are in now: the lines as they are written.
        if (why = FilledLinesRefusal(out); !why.empty()) return {};
        data = vbide::parseModuleText(out);
        if (data.type != type) {
            why = type == vbide::vbext_ct_ClassModule
                      ? "it is no class module: it does not begin with \"VERSION 1.0 CLASS\", and the editor would "
                        "import it as a standard module"
                      : "it is no standard module";
            return {};
        }
        return out;
    } catch (const vb::Error& e) {
        why = e.Number() == 7 ? "it would be larger than a module holds (65,534 lines of 1,023 characters)"
                              : "it is no module file (" + e.Description() + ")";
    }
    return {};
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
    // The names and the module header are values: text, never read again
    // for placeholders, and no field the template leaves.
    vbide::ModuleFileData data;
    text =
        moduleTemplateFilled(text,
                             {
                                 {"{MODULENAME}", [&] { return moduleName; }},
                                 {"{PROCEDURENAME}", [&] { return procName; }},
                                 {"{PROJECTNAME}", [&] { return projectName; }},
                                 {"{MODULEHEADER}", [&] { return HeaderTemplateGet(kItemKindModule, moduleName, ""); }},
                             },
                             vbide::vbext_ct_StdModule, data, why);
    if (!why.empty()) {
        why = its + ": " + why;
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

std::string CollectionClassText(const std::string& className, const std::string& baseClassName,
                                const std::string& headerDescription, std::string& what, std::string& why) {
    what.clear();
    why.clear();
    const std::string path = modCodeFolders::CollectionClassTemplateFile();
    // None named, none there or nothing in it: no collection class.
    if (vb::Trim(path).empty() || !FileExists(path)) return {};
    what = "The collection-class template " + path;
    std::string text = readAsModuleText(path, why);
    if (!why.empty()) {
        what = "The collection-class template";
        return {};
    }
    if (vb::Trim(vb::Replace(vb::Replace(vb::Replace(text, "\r", ""), "\n", ""), "\t", "")).empty()) return {};
    vbide::ModuleFileData data;
    return moduleTemplateFilled(
        text,
        {
            {"{MODULENAME}", [&] { return className; }},
            {"{BASECLASSNAME}", [&] { return baseClassName; }},
            {"{MODULEHEADER}", [&] { return HeaderTemplateGet(kItemKindModule, className, headerDescription); }},
        },
        vbide::vbext_ct_ClassModule, data, why);
}

namespace {

// A line as it is compared: its blanks at both ends dropped, every run of
// blanks inside one blank (indents and tab widths differ from the file's).
std::string linesSquashed(std::string_view line) {
    std::string out;
    for (const char c : modelText::trimView(line)) {
        // The quotes and "&" of a literal around a name are left out: the
        // name constants take the place of a module's and procedure's name
        // in a literal ("{MODULENAME}.{PROCEDURENAME}" is written as
        // cstrModule & "." & cstrProcedure).
        if (c == '"' || c == '&') continue;
        const bool blank = c == ' ' || c == '\t';
        if (blank && !out.empty() && out.back() == ' ') continue;
        out += blank ? ' ' : c;
    }
    return out;
}

// Whether the template's lines stand in the written code: each line of its
// code (markers and blank lines aside) matches a written line, a field in
// braces matching any text; surely when one of them holds text of its own
// to tell it by.
enum class Written { no, weakly, surely };
Written templateWritten(const std::string& templateText, const std::vector<std::string>& written) {
    bool any = false;
    for (const std::string& raw : vb::Split(vb::Replace(templateText, "\r", ""), "\n")) {
        const std::string line = linesSquashed(raw);
        if (line.empty() || (line.front() == '<' && line.back() == '>')) continue;
        // The line's literal pieces between its fields, in their order.
        std::vector<std::string> pieces{""};
        for (std::size_t i = 0; i < line.size(); ++i) {
            const std::size_t close = line[i] == '{' ? line.find('}', i) : std::string::npos;
            if (close == std::string::npos) {
                pieces.back() += line[i];
                continue;
            }
            pieces.emplace_back();
            i = close;
        }
        const auto matches = [&](const std::string& code) {
            if (!vb::textEquals(code.substr(0, pieces.front().size()), pieces.front())) return false;
            std::size_t at = pieces.front().size();
            for (std::size_t k = 1; k < pieces.size(); ++k) {
                const bool last = k + 1 == pieces.size();
                if (last) {
                    return code.size() >= at + pieces[k].size() &&
                           vb::textEquals(code.substr(code.size() - pieces[k].size()), pieces[k]);
                }
                const std::size_t found = modelText::findNoCase(code, pieces[k], at);
                if (found == std::string::npos) return false;
                at = found + pieces[k].size();
            }
            return at == code.size();
        };
        if (std::none_of(written.begin(), written.end(), matches)) return Written::no;
        // A line of fields and a mark or two ("' {PROCEDURENAME}") matches
        // many a line: it tells no template from another.
        std::size_t literal = 0;
        for (const std::string& piece : pieces)
            for (const char c : piece) literal += c != ' ' ? 1 : 0;
        any = any || literal >= 3;
    }
    return any ? Written::surely : Written::weakly;
}

// A template's lines with every field as "{}": two templates of the same
// shapes read alike in code.
std::vector<std::string> templateShapes(const std::string& templateText) {
    std::vector<std::string> shapes;
    for (const std::string& raw : vb::Split(vb::Replace(templateText, "\r", ""), "\n")) {
        const std::string line = linesSquashed(raw);
        if (line.empty() || (line.front() == '<' && line.back() == '>')) continue;
        std::string shape;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const std::size_t close = line[i] == '{' ? line.find('}', i) : std::string::npos;
            shape += close == std::string::npos ? line.substr(i, 1) : std::string("{}");
            if (close != std::string::npos) i = close;
        }
        shapes.push_back(vb::LCase(shape));
    }
    std::sort(shapes.begin(), shapes.end());
    shapes.erase(std::unique(shapes.begin(), shapes.end()), shapes.end());
    return shapes;
}

}  // namespace

std::string TemplateLinesSaid(std::size_t atLeast, const std::string& written) {
    struct Made {
        std::string what;
        std::size_t lines;
    };
    std::vector<Made> made;
    std::vector<std::string> writtenLines;
    for (const std::string& line : vb::Split(vb::Replace(written, "\r", ""), "\n"))
        if (std::string squashed = linesSquashed(line); !squashed.empty()) writtenLines.push_back(std::move(squashed));
    // A template the write did not use is never named: those whose lines
    // surely stand in it, or, where none does, those whose lines may.
    const auto writtenAs = [&](const std::string& text) {
        return written.empty() ? Written::surely : templateWritten(text, writtenLines);
    };
    const auto fileText = [](const std::string& path) {
        std::string text;
        vb::trapSilent([&] {
            clsFile file;
            file.FullName(path);
            file.Silent(true);
            text = file.Contents();
        });
        return text;
    };
    std::vector<std::pair<Made, Written>> found;
    std::vector<std::vector<std::string>> handlerShapes;  // per handler of found, from its third
    vb::trapSilent([&] {
        const std::string procedureHeader = modCodeFolders::ProcedureHeaderFile();
        found.push_back({{"the procedure header template " + procedureHeader,
                          modelText::lineCount(HeaderTemplateGet(kItemKindProcedure, "Name", ""))},
                         writtenAs(fileText(procedureHeader))});
        const std::string moduleHeader = modCodeFolders::ModuleHeaderFile();
        found.push_back({{"the module header template " + moduleHeader,
                          modelText::lineCount(HeaderTemplateGet(kItemKindModule, "Name", ""))},
                         writtenAs(fileText(moduleHeader))});
        for (const std::string& handler : ErrorHandlersList()) {
            std::string text = ErrorHandlerTextGet(handler), moduleName, procName, procType;
            const Written how = writtenAs(text);
            handlerShapes.push_back(templateShapes(text));
            IncludeChain chain;
            substituteIn(text, moduleName, procName, procType, chain, true, kModuleRoom);
            found.push_back({{"the error handler \"" + handler + "\"", modelText::lineCount(text)}, how});
        }
    });
    // A handler whose lines are all lines of another one the write used
    // ("On Error GoTo ExitLabel" within "On Error GoTo HandleError") stands
    // in the code only as part of that one.
    const std::size_t handlers =
        written.empty() || found.size() < 2 ? 0 : std::min(handlerShapes.size(), found.size() - 2);
    for (std::size_t a = 0; a < handlers; ++a)
        for (std::size_t b = 0; b < handlers; ++b)
            if (a != b && found[a + 2].second != Written::no && found[b + 2].second == Written::surely &&
                handlerShapes[a].size() < handlerShapes[b].size() &&
                std::includes(handlerShapes[b].begin(), handlerShapes[b].end(), handlerShapes[a].begin(),
                              handlerShapes[a].end()))
                found[a + 2].second = Written::no;
    const bool anySure =
        std::any_of(found.begin(), found.end(), [](const auto& f) { return f.second == Written::surely; });
    for (const auto& [one, how] : found)
        if (how == Written::surely || (how == Written::weakly && !anySure)) made.push_back(one);
    // The largest first, as many as make up the lines past the bound. Where
    // the write is known, the templates it used are named even when they
    // make fewer (one written more than once): they are what can be
    // shortened.
    std::stable_sort(made.begin(), made.end(), [](const Made& a, const Made& b) { return a.lines > b.lines; });
    std::vector<const Made*> named;
    std::size_t covered = 0;
    for (std::size_t k = 0; k < made.size() && covered < atLeast && made[k].lines > 0; ++k) {
        covered += made[k].lines;
        named.push_back(&made[k]);
    }
    if (named.empty() || (covered < atLeast && written.empty())) return {};
    // "The a makes n lines, the b makes m lines and the c makes ..."
    std::string said;
    for (std::size_t k = 0; k < named.size(); ++k)
        said += std::string(k == 0                 ? " T"
                            : k + 1 < named.size() ? ", t"
                                                   : " and t") +
                named[k]->what.substr(1) + " makes " + std::to_string(named[k]->lines) + " lines";
    return said + " each time it is written: please make " + (named.size() == 1 ? "it" : "them") + " shorter.";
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
