#include "src/editor/basGlobal_names.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "platform/core/Machine.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Lexer.h"
#include "platform/vb/ReservedWords.h"
#include "platform/vb/Resources.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "platform/win/System.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_shell.h"
#include "src/editor/basGlobal_decl.h"
#include "src/model/SharedModuleReads.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/Vx_ProcDefs.h"
#include "src/model/basGlobal_parse.h"
#include "src/model/basGlobal_procs.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsConstant.h"
#include "src/model/clsScanProc.h"
#include "src/model/clsScanProject.h"
#include "src/model/clsVariable.h"
#include "src/model/modelText.h"

namespace quorvix::basGlobal {

namespace {

constexpr long kMaxNameLength = 255;

// The code page's classification of one character. A character Windows-1252
// lacks has no ANSI code at all: it is neither a letter nor a digit. (Taking
// its wide code instead would not fit the byte the classification wants.)
bool isAnsiLetter(char32_t c) {
    const int code = vb::cp1252FromCodePoint(c);
    return code >= 0 && win::IsCharAlphaA(code) == 1;
}

bool isAnsiLetterOrDigit(char32_t c) {
    const int code = vb::cp1252FromCodePoint(c);
    return code >= 0 && win::IsCharAlphaNumericA(code) == 1;
}

bool isIdentifierChar(char32_t c) {
    return c == U'_' || isAnsiLetterOrDigit(c);
}

// One name a module declares at its level; an Enum's member with its Enum,
// a Type's member (its Type's own name, none of the module's) with its Type.
struct ScopeName {
    std::string name;
    std::string memberOf;  // "" for no block's member
    bool ofType = false;
};

// The names one statement of a declarations section declares at module
// level, appended to `names`: its variables and constants (of any
// accessibility, WithEvents included), an Enum's or Type's name and every
// member of an Enum (VBA reads an Enum's members as constants of the
// module: a variable or a procedure of a member's name is ambiguous), a
// Declare statement's procedure, an Event. A Type's members are the Type's
// own. Option, Implements and Def statements declare none. `in` follows the
// blocks, `enumName` the Enum whose block is open.
void namesScopeDeclared(const std::string& statement, DeclarationBlock& in, std::string& enumName,
                        std::vector<ScopeName>& names) {
    std::string_view rest = modelText::trimView(statement);
    if (const DeclarationBlock was = in; StatementInBlock(statement, in)) {
        // "Red", "Green = 5", "[_Last]", "dPtr() As LongPtr": the name as
        // the block's member reads it.
        std::string member, after;
        if (was == in && BlockMemberSplit(statement, member, after) && !member.empty()) {
            // "[_Last]" is the member _Last.
            if (member.size() > 2 && member.front() == '[' && member.back() == ']')
                member = member.substr(1, member.size() - 2);
            names.push_back({member, enumName, in == DeclarationBlock::typeBlock});
        }
        return;
    }
    const auto take = [&rest](std::string_view keyword) {
        const std::size_t length = modelText::keywordLength(rest, keyword);
        if (length == 0) return false;
        rest = modelText::trimView(rest.substr(length));
        return true;
    };
    const bool access = take("Public") || take("Private") || take("Global") || take("Friend");
    const auto nameFirst = [&rest, &names] {
        std::size_t end = 0;
        while (end < rest.size() && modelText::isNameByte(rest[end])) ++end;
        if (end > 0) names.push_back({std::string(rest.substr(0, end)), {}});
    };
    if (take("Const")) {
        for (const auto& item : modelText::declarationItems(rest)) {
            clsConstant constant;
            constant.init(item);
            if (!constant.Name().empty()) names.push_back({constant.Name(), {}});
        }
    } else if (take("Enum") || take("Type")) {
        nameFirst();
        if (in != DeclarationBlock::none && !names.empty()) enumName = names.back().name;
    } else if (take("Declare")) {
        take("PtrSafe");
        if (take("Sub") || take("Function")) nameFirst();
    } else if (take("Event")) {
        nameFirst();
    } else if (take("Dim") || take("Static") ||
               (access && !take("Sub") && !take("Function") && !take("Property") && !take("Implements"))) {
        for (const auto& item : modelText::declarationItems(withoutWithEvents(std::string(rest)))) {
            clsVariable variable;
            variable.init(item);
            if (!variable.Name().empty()) names.push_back({variable.Name(), {}});
        }
    }
}

// Every name a module declares at its level, with the line of its
// declaration, and the #If blocks over its lines (the project's conditional
// arguments with them): its declarations section's (namesScopeDeclared),
// the blocks' members with their block, and its procedures, in whichever
// branches they stand. A procedure's body declares nothing of the module's.
struct ModuleDeclared {
    CompiledPlaces places;
    std::vector<std::pair<ScopeName, std::size_t>> names;

    // Whether a declaration of `name` (`member` selects which) compiles
    // together with a new one on line `place`.
    template <class Member>
    bool holds(const std::string& name, std::size_t place, Member member) const {
        for (const auto& [each, line] : names)
            if (vb::textEquals(each.name, name) && member(each) && DeclarationsConflict(places, place, line))
                return true;
        return false;
    }
};

ModuleDeclared moduleNamesDeclared(const vbide::CodeModule& module) {
    struct State {
        DeclarationBlock in = DeclarationBlock::none;
        std::string blockName;
        bool inProcedure = false;
    };
    ModuleDeclared out;
    const auto& lines = module.lineVector();
    const CompileArguments arguments = ModuleCompileArguments(module);
    out.places = CompiledPlaces(lines, arguments);
    out.names = PlacedDeclaredNames<State, ScopeName>(
        ModuleStatementsPlaced(lines, *ModuleCompiledStates(module)), State{},
        [](const PlacedStatement& statement, State& state, std::vector<ScopeName>& names) {
            if (state.inProcedure) {
                state.inProcedure = !ProcedureClosedBy(statement.text);
                return;
            }
            if (state.in == DeclarationBlock::none) {
                if (auto name = ProcedureOpenedBy(statement.text); !name.empty()) {
                    names.push_back({std::move(name), {}});
                    state.inProcedure = true;
                    return;
                }
            }
            namesScopeDeclared(statement.text, state.in, state.blockName, names);
        });
    return out;
}

}  // namespace

NamesGlobals& namesGlobals() {
    return platform::Machine::current().state<NamesGlobals>();
}

namespace {

// clang-format off
constexpr std::string_view kKeywordTable[] = {
    "As", "Binary", "ByRef", "ByVal", "Date", "Else", "Empty", "Error", "False", "For",
    "Friend", "Get", "Input", "Is", "Len", "Let", "Lock", "Me", "Mid", "New",
    "Next", "Nothing", "Null", "On", "Option", "Optional", "ParamArray", "Print", "Private", "Property",
    "Public", "Resume", "Seek", "Set", "Static", "Step", "String", "Then", "Time", "To",
    "True", "WithEvents", "Declare", "Enum", "Type", "Byte", "Long", "Collection", "Boolean", "Double",
    "Single", "Integer", "Object", "Variant", "Dim", "Const", "Function", "Sub", "With", "Select",
    "If", "ElseIf", "End", "Exit", "While", "GoTo", "Each", "Loop", "And", "Or",
    "Case", "Erase", "Redim", "Until", "Wend", "Debug", "Rem",
};
// clang-format on

}  // namespace

std::span<const std::string_view> KeywordTableWords() {
    return kKeywordTable;
}

void KeywordsInit() {
    // The table's words, then the language's reserved words it lacks (the
    // list the editor's procedure index reads too): a generated name passes
    // here only when VBA takes it, and never as a word of the table.
    auto& keywords = namesGlobals().gKeywords;
    keywords.assign(std::begin(kKeywordTable), std::end(kKeywordTable));
    for (std::string_view word : vb::reservedWords()) {
        const bool listed = std::any_of(std::begin(kKeywordTable), std::end(kKeywordTable),
                                        [&](std::string_view k) { return vb::textEquals(k, word); });
        if (!listed) keywords.emplace_back(word);
    }
}

void NameSyntaxCheck(const std::string& name) {
    if (name.empty()) throw vb::Error(kNameMissing);
    const std::u32string chars = vb::toU32(name);
    bool valid = static_cast<long>(chars.size()) <= kMaxNameLength && isAnsiLetter(chars[0]);
    for (std::size_t i = 1; valid && i < chars.size(); ++i) valid = isIdentifierChar(chars[i]);
    if (!valid) throw vb::Error(kNameInvalid, vb::LoadResString(1001));
}

void NameIsKeywordCheck(const std::string& name) {
    // The one list of the language's reserved words, whatever ran first: a
    // name made before the connection filled the table is held to it too.
    if (namesGlobals().gKeywords.empty()) KeywordsInit();
    bool reserved = false;
    vb::trapSilent([&] {
        for (const auto& word : namesGlobals().gKeywords) {
            if (vb::textEquals(name, word)) {
                reserved = true;
                return;
            }
        }
    });
    if (reserved) throw vb::Error(kNameIsKeyword, vb::LoadResString(1003));
}

void NameIsUsedCheck(const std::string& name, bool checkProjectName, bool checkComponents,
                     const std::vector<NameList>& lists) {
    auto used = [&] {
        bool hit = false;
        if (checkProjectName) {
            vb::trapSilent([&] {
                auto vbe = globals().gVBE;
                if (!vbe) throw vb::Error(91);
                auto project = vbe->ActiveVBProject();
                if (!project) throw vb::Error(91);
                hit = project->Name() == name;
            });
            if (hit) return true;
        }
        for (const auto& list : lists)
            if (list.holds(name)) return true;
        if (checkComponents) {
            vb::trapSilent([&] {
                auto vbe = globals().gVBE;
                if (!vbe) throw vb::Error(91);
                auto project = vbe->ActiveVBProject();
                if (!project) throw vb::Error(91);
                for (const auto& component : *project->VBComponents()) {
                    if (component->Name() == name) {
                        hit = true;
                        return;
                    }
                }
            });
        }
        return hit;
    };
    if (used()) throw vb::Error(kNameUsed, vb::LoadResString(1002));
}

void ComponentNameCheck(const std::string& name, const std::vector<std::string>& alsoTaken) {
    NameSyntaxCheck(name);
    if (vb::toU32(name).size() > kMaxComponentNameLength) throw vb::Error(kNameInvalid, vb::LoadResString(1001));
    // The editor refuses the reserved words; a keyword of the table it takes
    // as a name (Time, Step) names a module too.
    if (vb::isReservedWord(name)) NameIsKeywordCheck(name);
    bool taken = false;
    for (const auto& other : alsoTaken) taken = taken || vb::textEquals(other, name);
    const auto& vbe = globals().gVBE;
    if (auto project = vbe ? vbe->ActiveVBProject() : nullptr; project && !taken) {
        taken = vb::textEquals(project->Name(), name);
        for (const auto& component : *project->VBComponents()) taken = taken || vb::textEquals(component->Name(), name);
        for (const auto& reference : *project->References()) taken = taken || vb::textEquals(reference->Name(), name);
    }
    if (taken) throw vb::Error(kNameUsed, vb::LoadResString(1002));
}

bool ComponentNameRefused(const std::string& name, const std::vector<std::string>& alsoTaken) {
    try {
        ComponentNameCheck(name, alsoTaken);
        return false;
    } catch (const vb::Error& e) {
        const long number = e.Number();
        if (number != kNameInvalid && number != kNameUsed && number != kNameIsKeyword) throw;
        vb::MsgBox(e.Description() + vb::vbCrLf + "The editor does not take \"" + name +
                       "\" as the name of a module: nothing was written.",
                   vb::vbExclamation | vb::vbOKOnly);
        return true;
    }
}

namespace {

// The module's level without the members of Enums other than `ownEnum`
// (all of them for an Enum's member, with `forMember`), as it stands for a
// new declaration on line `place`.
NameScope moduleLevelNames(const std::string& moduleName, bool forMember, const std::string& ownEnum,
                           std::size_t place) {
    NameScope scope;
    scope.where = "module " + moduleName;
    std::shared_ptr<vbide::VBComponent> component;
    vb::trapSilent([&] {
        if (moduleName.empty() || moduleName == kNewModuleEntry) return;
        const auto& vbe = globals().gVBE;
        auto project = vbe ? vbe->ActiveVBProject() : nullptr;
        if (!project || project->Protection() == vbide::vbext_pp_locked) return;
        component = ComponentFind(moduleName);
    });
    if (!component) return scope;
    auto declared = std::make_shared<ModuleDeclared>();
    vb::trapSilent([&] {
        // What VBA compiles together with the new line: a declaration in an
        // #If branch VBA never compiles ("#If False Then / Const shLight =
        // 1", which only keeps the case of the Enum's member), or in another
        // branch of the place's own block, declares nothing here. A Type's
        // members are its own.
        *declared = moduleNamesDeclared(*component->CodeModule());
        std::erase_if(declared->names, [](const auto& n) { return n.first.ofType; });
    });
    scope.lists = {NameList::matching([declared, forMember, ownEnum, place](const std::string& name) {
        return declared->holds(name, place, [&](const ScopeName& each) {
            return !forMember || each.memberOf.empty() || vb::textEquals(each.memberOf, ownEnum);
        });
    })};
    scope.declaredApart = [declared, place](const std::string& name) {
        const auto any = [](const ScopeName&) { return true; };
        return declared->holds(name, kPlaceOutsideBlocks, any) && !declared->holds(name, place, any);
    };
    return scope;
}

}  // namespace

NameScope ModuleLevelScope(const std::string& moduleName, std::size_t place) {
    return moduleLevelNames(moduleName, false, {}, place);
}

NameScope EnumMemberScope(const std::string& moduleName, const std::string& enumName, std::size_t place) {
    return moduleLevelNames(moduleName, true, enumName, place);
}

bool BlockMemberDeclared(const std::string& moduleName, bool isEnum, const std::string& blockName,
                         const std::string& member, std::size_t place) {
    std::string bare = member;
    if (bare.size() > 2 && bare.front() == '[' && bare.back() == ']') bare = bare.substr(1, bare.size() - 2);
    bool declared = false;
    vb::trapSilent([&] {
        const auto component = ComponentFind(moduleName);
        if (!component || bare.empty()) return;
        declared = moduleNamesDeclared(*component->CodeModule()).holds(bare, place, [&](const ScopeName& each) {
            return each.ofType == !isEnum && vb::textEquals(each.memberOf, blockName);
        });
    });
    return declared;
}

ModuleLevelName ModuleLevelNameOf(const std::string& moduleName, const std::string& name) {
    ModuleLevelName found;
    const NameScope scope = moduleLevelNames(moduleName, false, {}, kPlaceOutsideBlocks);
    if (name.empty() || !NameList(scope.lists).holds(name)) return found;
    found.kind = ModuleLevelName::Kind::other;
    vb::trapSilent([&] {
        const auto component = ComponentFind(moduleName);
        if (!component) return;
        StatementList statements;
        DeclarationStatementsGet(component->CodeModule(), statements);
        DeclarationBlock in = DeclarationBlock::none;
        for (const auto& statement : statements) {
            // A block's member declares nothing of the module's.
            if (StatementInBlock(statement, in)) continue;
            std::string_view rest = modelText::trimView(statement);
            const auto take = [&rest](std::string_view keyword) {
                const std::size_t length = modelText::keywordLength(rest, keyword);
                if (length == 0) return false;
                rest = modelText::trimView(rest.substr(length));
                return true;
            };
            const bool isPublic = take("Public") || take("Global");
            const bool access = isPublic || take("Private");
            if (take("Const")) {
                for (const auto& item : modelText::declarationItems(rest)) {
                    clsConstant constant;
                    constant.init(item);
                    if (vb::textEquals(constant.Name(), name)) {
                        found.kind = ModuleLevelName::Kind::constant;
                        found.isPublic = isPublic;
                        return;
                    }
                }
            } else if (take("Dim") || take("Static") ||
                       (access && !take("Event") && !take("Sub") && !take("Function") && !take("Property") &&
                        !take("Declare") && !take("Enum") && !take("Type") && !take("Implements"))) {
                for (const auto& item : modelText::declarationItems(withoutWithEvents(std::string(rest)))) {
                    clsVariable variable;
                    variable.init(item);
                    if (vb::textEquals(variable.Name(), name)) {
                        found.kind = ModuleLevelName::Kind::variable;
                        found.type = variable.Type_();
                        found.isArray = variable.IsArray();
                        found.isPublic = isPublic;
                        return;
                    }
                }
            }
        }
        // Not a variable or constant: a procedure is public by its own
        // declaration (the procedure index reads it).
        auto procComponent = component;
        if (const auto procedures = ModuleProperProcsGet(procComponent, true))
            for (const auto& procedure : *procedures)
                if (vb::textEquals(procedure->Name(), name)) found.isPublic = procedure->ProcIsPublic();
    });
    return found;
}

NameScope ProcedureScope(const std::string& procName, const std::vector<NameList>& lists, bool returnsValue) {
    // A procedure still being built may have no name yet.
    NameScope scope;
    scope.where = procName.empty() ? std::string("this procedure") : "procedure " + procName;
    scope.lists = lists;
    if (returnsValue && !procName.empty())
        scope.lists.push_back(
            NameList::matching([procName](const std::string& name) { return vb::textEquals(name, procName); }));
    return scope;
}

NameScope CaretProcedureScope(const std::vector<NameList>& alsoDeclared) {
    auto scan = std::make_shared<clsScanProc>();
    vb::trapSilent([&] { scan->init(true); });
    NameScope scope = ProcedureScope(scan->ProcName(), alsoDeclared);
    scope.lists.insert(scope.lists.end(), {scan->ProcVars, scan->ProcConsts});
    return scope;
}

namespace {

// Whether VBA takes the keyword as a name where the scope declares it: a
// keyword of the table that is no reserved word, Property (an argument's or
// a variable's, never a procedure's, an Enum's or a Type's), and among a
// Type's members any but a type's name.
bool keywordTaken(const std::string& name, const NameScope& scope) {
    if (scope.typeMembers) return vb::namesTypeMember(name);
    if (scope.procedureOrBlock) return !vb::isReservedWord(name);
    return !vb::isReservedWord(name) || vb::isReservedWordTakenAsName(name);
}

// Whether the name is one of the 77 words of the keyword table, the words
// the add-in asks about; a reserved word beyond them that VBA takes where
// the name goes (UBound, Call, Not as a Type's member) is no question.
bool keywordOfTheTable(const std::string& name) {
    const auto table = KeywordTableWords();
    return std::any_of(table.begin(), table.end(), [&](std::string_view word) { return vb::textEquals(word, name); });
}

}  // namespace

long CheckNewNameIsOK(const std::string& name, bool checkProjectName, bool checkComponents,
                      const std::vector<NameList>& lists, const NameScope& scope) {
    // No answer makes VBA take a name longer than it reads: that one is
    // refused outright, and the caller stays in its dialog as after No.
    if (const std::size_t length = vb::toU32(name).size(); static_cast<long>(length) > kMaxNameLength) {
        vb::MsgBox(vb::LoadResString(1001) + " VBA takes at most 255 characters in a name; this one has " +
                       std::to_string(length) + ".",
                   vb::vbExclamation + vb::vbOKOnly, AppTitleGet());
        return vb::vbNo;
    }
    long outcome = 0;
    bool declaredInScope = false;
    // An Enum's member in square brackets: VBA takes what they hold, and
    // it names the member with or without them ("[Red]" is Red).
    const bool bracketed = scope.enumMembers && BracketedNameIsValid(name);
    std::vector<std::string> forms{name};
    if (bracketed) forms.push_back(name.substr(1, name.size() - 2));
    std::string declaredForm = name;
    const std::function<void()> checks[] = {
        [&] {
            if (!bracketed) NameSyntaxCheck(name);
        },
        [&] {
            if (!bracketed) NameIsKeywordCheck(name);
        },
        [&] {
            for (const auto& form : forms)
                for (const auto& list : scope.lists)
                    if (!declaredInScope && list.holds(form)) {
                        declaredInScope = true;
                        declaredForm = form;
                    }
            if (declaredInScope) throw vb::Error(kNameUsed, vb::LoadResString(1002));
        },
        [&] {
            // An Enum's member is held to its scope alone, at every door that
            // writes one: a member of another Enum of the module, or a name
            // another module declares, VBA takes beside it (shared or
            // shadowed), so no question about it.
            static const std::vector<NameList> none;
            for (const auto& form : forms)
                if (!(scope.declaredApart && scope.declaredApart(form)))
                    NameIsUsedCheck(form, checkProjectName, checkComponents, scope.enumMembers ? none : lists);
        },
    };
    try {
        for (const auto& check : checks) {
            try {
                check();
            } catch (const vb::Error& e) {
                const long number = e.Number();
                if (number == kNameMissing) {
                    vb::MsgBox("Name is missing.", vb::vbExclamation + vb::vbOKOnly, AppTitleGet());
                    return kNameMissing;
                }
                if (number != kNameInvalid && number != kNameUsed && number != kNameIsKeyword) throw;
                // A name that is no identifier, or a reserved word, never
                // compiles, whatever the user answers: it is refused and the
                // caller stays in its dialog as after No. A used name may be
                // one the user means to shadow in a narrower scope, and a
                // keyword VBA takes as a name somewhere (Step, Time, Error,
                // Property; a Type's member "Type") the user may keep.
                if (declaredInScope) {
                    vb::MsgBox(NameDeclaredRefusal(declaredForm, scope), vb::vbExclamation + vb::vbOKOnly,
                               AppTitleGet());
                    return vb::vbNo;
                }
                if (number == kNameInvalid || (number == kNameIsKeyword && !keywordTaken(name, scope))) {
                    const std::string why =
                        number == kNameInvalid ? " A name begins with a letter and holds only letters, digits and _."
                        : scope.typeMembers
                            ? " VBA names no member of a Type by Rem, End, EndIf or a type's name: it reads End "
                              "there as the block's End Type."
                            : " VBA takes no reserved word as a name.";
                    vb::MsgBox(e.Description() + why + vb::vbCrLf + "Please choose another name.",
                               vb::vbExclamation + vb::vbOKOnly, AppTitleGet());
                    return vb::vbNo;
                }
                // The question is for the table's words: a reserved word
                // beyond it that VBA takes here passes, as it always has.
                if (number == kNameIsKeyword && !keywordOfTheTable(name)) continue;
                const std::string question =
                    e.Description() + " " + vb::LoadResString(1004) + vb::vbCrLf + vb::LoadResString(1005);
                outcome = vb::MsgBox(question, vb::vbYesNoCancel + vb::vbExclamation, AppTitleGet());
                if (outcome != vb::vbYes) return outcome;
            }
        }
    } catch (const vb::Error& e) {
        basErrHandler::ErrorReport(e, 0, "basGlobal.CheckNewNameIsOK");
    }
    return outcome;
}

bool BracketedNameIsValid(const std::string& name) {
    if (name.size() < 3 || name.front() != '[' || name.back() != ']') return false;
    for (std::size_t i = 1; i + 1 < name.size(); ++i)
        if (name[i] == '[' || name[i] == ']' || static_cast<unsigned char>(name[i]) < 0x20) return false;
    return true;
}

std::string NameDeclaredRefusal(const std::string& name, const NameScope& scope) {
    if (!NameList(scope.lists).holds(name)) return {};
    return "Name " + name + " is already declared in " + scope.where + "." + vb::vbCrLf +
           "VBA takes no second declaration of a name in one scope: please choose another name.";
}

std::string NameRefusal(const std::string& name, bool typeMember) {
    // The table is filled as the add-in connects; the first start's Settings
    // dialog comes before that.
    if (namesGlobals().gKeywords.empty()) KeywordsInit();
    try {
        NameSyntaxCheck(name);
        // Only the words VBA refuses: a keyword of the table it takes as a
        // name (Step, Mid) passes, and so does a Type's member of a reserved
        // word VBA takes there.
        if (vb::isReservedWord(name) && !(typeMember && vb::namesTypeMember(name))) NameIsKeywordCheck(name);
    } catch (const vb::Error& e) {
        if (e.Number() == kNameMissing) return "Name is missing.";
        if (e.Number() == kNameInvalid || e.Number() == kNameIsKeyword) return e.Description();
        throw;
    }
    return {};
}

void NameUsedInModuleSay(const std::string& name, const std::string& module, const std::string& advice) {
    // A class still without a name (the class builder's) is no module to name.
    vb::MsgBox("Name " + name + " is already used" + (module.empty() ? "" : " in module " + module) + "." + vb::vbCrLf +
                   advice,
               vb::vbExclamation | vb::vbOKOnly);
}

void ValidateVarName(std::string& name, bool checkLibrary, const std::vector<NameList>& lists) {
    vb::trapReport("basGlobal.ValidateVarName", basErrHandler::reporter(), [&] {
        const std::string original = name;
        std::string candidate = original;
        std::int16_t counter = 1;
        for (;;) {
            try {
                NameIsKeywordCheck(candidate);
                if (checkLibrary) NameIsUsedCheck("VBA." + candidate, false, false, {symbolTables().gLibProcs});
                NameIsUsedCheck(candidate, false, false, lists);
                break;
            } catch (const vb::Error& e) {
                if (e.Number() != kNameUsed && e.Number() != kNameIsKeyword) throw;
                candidate = original + std::to_string(counter);
                if (counter == INT16_MAX) throw vb::Error(6);  // the 16-bit counter overflows
                ++counter;
            }
        }
        name = candidate;
    });
}

namespace {

// The statements of VBA whose first word is no reserved word, so that a
// user's procedure may bear it ("Public Sub Reset(ByVal n As Long)", "Sub
// Name(s)"), and when a statement that begins with that word is VBA's own
// statement rather than a call of the procedure. A statement is one the
// language's grammar lists (with Load and Unload, the forms' statements);
// the reserved ones (Close, Open, Put, Get, Seek, Lock, Unlock, Print,
// Write, Input, LSet, RSet, Erase, Stop, Date ...) name no procedure at all
// and need no row. Time is no row either: its statement is "Time = t", an
// assignment, which a call never is. Procedures of VBA's library (SendKeys,
// Kill, FileCopy, MkDir, Beep, Randomize, SaveSetting ...) are no
// statements: "Kill s" calls the project's Kill where there is one, as any
// call, and names its arguments.
// clang-format off
constexpr CallStatementWord kCallStatementWords[] = {
    {"Error", CallReadWhen::always},            // Error number
    {"Line", CallReadWhen::beforeInput},        // Line Input #n, v
    {"Load", CallReadWhen::always},             // Load object
    {"Mid", CallReadWhen::beforeBracket},       // Mid(s, start[, length]) = text
    {"MidB", CallReadWhen::beforeBracket},      // MidB(s, start[, length]) = text
    {"Name", CallReadWhen::always},             // Name old As new
    {"Reset", CallReadWhen::always},            // Reset
    {"Unload", CallReadWhen::always},           // Unload object
    {"Width", CallReadWhen::beforeHash},        // Width #n, width
};
// clang-format on

}  // namespace

std::span<const CallStatementWord> CallStatementWords() {
    return kCallStatementWords;
}

bool CallReadAsStatement(std::string_view name, std::string_view rest) {
    rest = modelText::trimView(rest);
    // "Name = mName" inside Property Get Name is an assignment, no call.
    if (!rest.empty() && rest.front() == '=') return false;
    for (const CallStatementWord& row : kCallStatementWords) {
        if (!vb::textEquals(name, row.word)) continue;
        switch (row.when) {
            case CallReadWhen::always:
                return true;
            case CallReadWhen::beforeBracket:
                return !rest.empty() && rest.front() == '(';
            case CallReadWhen::beforeHash:
                return !rest.empty() && rest.front() == '#';
            case CallReadWhen::beforeInput:
                return modelText::startsWithKeyword(rest, "Input");
        }
    }
    return false;
}

std::string CallStatementWritten(std::string_view statement, std::string_view procName) {
    std::size_t start = 0;
    while (start < statement.size() && (statement[start] == ' ' || statement[start] == '\t')) ++start;
    const std::string_view body = statement.substr(start);
    if (procName.empty() || !vb::textStartsWith(body, procName) ||
        (body.size() > procName.size() && modelText::isNameByte(body[procName.size()])))
        return std::string(statement);
    // The arguments up to a comment (an apostrophe outside string literals).
    const std::string_view rest = body.substr(procName.size());
    const std::size_t commentInBody = vb::lex::commentStart(body);
    const std::size_t comment = commentInBody == std::string_view::npos
                                    ? rest.size()
                                    : std::max(commentInBody, procName.size()) - procName.size();
    std::string_view arguments = rest.substr(0, comment);
    if (!CallReadAsStatement(procName, arguments)) return std::string(statement);
    std::size_t codeEnd = arguments.size();
    while (codeEnd > 0 && (arguments[codeEnd - 1] == ' ' || arguments[codeEnd - 1] == '\t')) --codeEnd;
    const std::string_view blanksBeforeComment = arguments.substr(codeEnd);
    arguments = modelText::trimView(arguments.substr(0, codeEnd));
    // Arguments in one pair of brackets right behind the name ("Error(s)")
    // keep them; behind a blank ("Error (s)") the brackets are the first
    // argument's own (passed by value) and stay inside the call's.
    bool bracketed = !rest.empty() && rest.front() == '(';
    if (bracketed) {
        int depth = 0;
        bool quoted = false;
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            if (arguments[i] == '"') quoted = !quoted;
            if (quoted) continue;
            if (arguments[i] == '(') ++depth;
            if (arguments[i] == ')' && --depth == 0 && i + 1 < arguments.size()) bracketed = false;
        }
    }
    std::string written(statement.substr(0, start));
    written += "Call ";
    written += body.substr(0, procName.size());
    if (!arguments.empty()) {
        if (!bracketed) written += '(';
        written += arguments;
        if (!bracketed) written += ')';
    }
    written += blanksBeforeComment;
    written += rest.substr(comment);
    return written;
}

std::string CallStatementsWritten(const std::string& code, std::string_view procName) {
    if (procName.empty() || modelText::findNoCase(code, std::string(procName)) == std::string::npos) return code;
    const std::vector<std::string> lines = vb::Split(code, "\r\n");
    std::string written;
    std::string statement;
    bool first = true;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!statement.empty()) statement += "\r\n";
        statement += lines[i];
        // A line ending with " _" goes on in the next one.
        const std::string_view trimmed = modelText::trimView(lines[i]);
        const bool continued = trimmed.size() >= 2 && trimmed.back() == '_' &&
                               (trimmed[trimmed.size() - 2] == ' ' || trimmed[trimmed.size() - 2] == '\t');
        if (continued && i + 1 < lines.size()) continue;
        if (!first) written += "\r\n";
        first = false;
        written += CallStatementWritten(statement, procName);
        statement.clear();
    }
    return written;
}

namespace {

std::string identifierOfText(const std::string& text, bool fromLetter) {
    const std::u32string chars = vb::toU32(text);
    std::u32string result;
    for (const char32_t c : chars) {
        const bool keep = result.empty() && fromLetter ? isAnsiLetter(c) : isIdentifierChar(c);
        if (keep) result += c;
    }
    if (static_cast<long>(result.size()) > kMaxNameLength) result.resize(kMaxNameLength);
    return vb::fromU32(result);
}

}  // namespace

std::string IdentifierFromText(const std::string& text) {
    // A name begins with a letter: everything before the first one goes
    // ("12ab" is "ab", not "2ab", which VBA would refuse).
    return identifierOfText(text, true);
}

std::string IdentifierTailFromText(const std::string& text) {
    return identifierOfText(text, false);
}

}  // namespace quorvix::basGlobal
