#include "src/editor/basGlobal_checks_seen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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
#include "src/model/CompiledLines.h"
#include "src/model/SharedModuleReads.h"
#include "src/model/StatementPlace.h"
#include "src/model/basGlobal_area.h"
#include "src/model/basGlobal_literal.h"
#include "src/model/basGlobal_parse.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsConstant.h"
#include "src/model/clsEnum.h"
#include "src/model/clsVariable.h"
#include "src/model/colEnums.h"
#include "src/model/modelText.h"

#include "src/editor/basGlobal_checks_shared.h"

namespace quorvix::basGlobal {

namespace {

// Whether a constant's value holds a string literal (a quote in a bracketed
// name is the name's).
bool seenValueHoldsString(std::string_view value) {
    if (value.find('"') == std::string_view::npos) return false;
    vb::lex::Lexer lx(value);
    for (vb::lex::Token t = lx.next(); t.kind != vb::lex::Kind::End; t = lx.next())
        if (t.kind == vb::lex::Kind::String) return true;
    return false;
}

// ---- the constants a module sees ------------------------------------------------------

// A name as a key: without square brackets and a type character, in lower
// case (VBA compares names without regard to case).
std::string seenKey(std::string name) {
    name = modelText::blankTrimmed(name);
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
    if (!name.empty() && std::string_view("%&!#@$").find(name.back()) != std::string_view::npos) name.pop_back();
    return vb::LCase(name);
}

// One name some module declares at its level: a Const (of any
// accessibility) or an Enum's member, with what its value is worked out of;
// or a variable or a procedure (a Declare too), which no constant expression
// takes.
struct SeenConstant {
    std::string module;  // key of the declaring module
    bool isPublic = false;
    bool enumMember = false;
    bool isConstant = true;     // false: a variable or a procedure
    std::string type;           // as declared ("" without one)
    std::string value;          // as written; "" for a member one more than the member above
    long above = -1;            // a member's: the member above it in its block, -1 for the first
    bool afterUnknown = false;  // a member below a directive: its value is VBA's to know
    int declarations = 1;       // more than one: #If branches, of no one value here
    std::string enumName;       // a member's Enum (its key)
    bool ambiguous = false;     // the name alone: members of two Enums of the module
    int work = 0;               // 0 to do, 1 working, 2 done
    std::optional<ConstantNumber> result;
};

struct SeenEnum {
    std::string module;
    bool isPublic = true;
    std::unordered_map<std::string, std::size_t> members;
};

// The constants of the active project, read from its modules'
// declarations sections.
class ConstantsSeen {
public:
    ConstantsSeen(const std::string& module, const ConstantList* narrower, const VariableList* variables)
        : m_module(seenKey(module)), m_narrower(narrower), m_variables(variables) {
        vb::trapSilent([&] { read(); });
    }

    std::optional<ConstantNumber> lookup(const std::string& name, const std::string& from, int depth) {
        std::vector<std::string> parts;
        for (std::size_t start = 0;;) {
            const std::size_t dot = name.find('.', start);
            parts.push_back(seenKey(name.substr(start, dot == std::string::npos ? std::string::npos : dot - start)));
            if (dot == std::string::npos) break;
            start = dot + 1;
        }
        if (parts.size() > 1 && parts.front() == m_project) parts.erase(parts.begin());
        const std::string& last = parts.back();
        if (parts.size() == 2) {
            // A module of the project or one of its Enums names what it
            // declares: a name it does not declare, or does not let this
            // module see, is none VBA finds there.
            const std::string& qualifier = parts.front();
            if (const auto module = m_modules.find(qualifier); module != m_modules.end()) {
                if (const auto found = module->second.find(last); found != module->second.end()) {
                    SeenConstant& constant = m_all[found->second];
                    if (qualifier == from || constant.isPublic) return valueOf(found->second, depth);
                }
                return noConstant();
            }
            if (const auto en = m_enums.find(qualifier); en != m_enums.end()) {
                if (en->second.module != from && !en->second.isPublic) return noConstant();
                const auto member = en->second.members.find(last);
                return member == en->second.members.end() ? noConstant() : valueOf(member->second, depth);
            }
            // A library's or a library enumeration's member: by its name below.
        }
        if (parts.size() == 1 && m_narrower && from == m_module) {
            std::shared_ptr<clsConstant> local;
            vb::trapSilent([&] {
                for (const auto& each : *m_narrower)
                    if (each && seenKey(each->Name()) == last) local = each;
            });
            if (local) {
                SeenConstant constant;
                constant.module = m_module;
                constant.type = local->TypeDeclared() ? local->Type_() : std::string();
                constant.value = local->Value();
                return workedOut(constant, depth);
            }
        }
        if (parts.size() == 1 && m_variables && from == m_module) {
            // A local variable or an argument of the procedure hides what the
            // module declares of that name, and is no constant.
            bool variable = false;
            vb::trapSilent([&] {
                for (const auto& each : *m_variables)
                    if (each && seenKey(each->Name()) == last) variable = true;
            });
            if (variable) return noConstant();
        }
        if (parts.size() == 1) {
            // VBA looks in the module first, then at what the project's other
            // modules make Public, then in the referenced libraries.
            if (const auto module = m_modules.find(from); module != m_modules.end())
                if (const auto found = module->second.find(last); found != module->second.end()) {
                    if (m_all[found->second].ambiguous) return ConstantNumber::of(ConstantNumber::Is::ambiguous);
                    return valueOf(found->second, depth);
                }
            if (const auto found = m_public.find(last); found != m_public.end()) {
                // Two modules' Public names alike: VBA's to choose.
                if (found->second.size() > 1) return std::nullopt;
                return valueOf(found->second.front(), depth);
            }
        }
        if (last == "vbobjecterror") return ConstantNumber(-2147221504L, false);
        if (VbaStringConstant(last)) return ConstantNumber::of(ConstantNumber::Is::string);
        if (std::optional<ConstantNumber> library; libraryValue(last, library)) return library;
        // Declared where this module does not see it (another module's
        // Private name, a member of a class, a procedure's constant): no
        // library lists it, so VBA finds nothing of that name.
        if (parts.size() == 1 && m_hidden.count(last) > 0) return noConstant();
        // No declaration of the project explains the name, and no library
        // the platform describes lists it: where the project references
        // only libraries the add-in describes whole, it is none VBA finds;
        // otherwise a library described in part (Excel's, Office's) or not
        // at all (DAO) may hold it, and its value is VBA's to know.
        if (m_referencesDescribed) return noConstant();
        return std::nullopt;
    }

private:
    static std::optional<ConstantNumber> noConstant() { return ConstantNumber::of(ConstantNumber::Is::noConstant); }

    // A referenced library's enumeration member: true when one has that
    // name, value its value where it reads as a whole number.
    static bool libraryValue(const std::string& key, std::optional<ConstantNumber>& value) {
        bool found = false;
        vb::trapSilent([&] {
            const auto& enums = symbolTables().gLibEnums;
            if (!enums) return;
            for (const auto& item : *enums) {
                if (!item) continue;
                for (const auto& member : item->Items()) {
                    if (!member || vb::LCase(member->Name()) != key) continue;
                    const ConstantLong worked = ConstantExpressionLong(member->Value());
                    if (worked.state == ConstantLong::State::value) value = ConstantNumber(worked.value, false);
                    found = true;
                    return;
                }
            }
        });
        return found;
    }

    std::optional<ConstantNumber> valueOf(std::size_t index, int depth) {
        SeenConstant& constant = m_all[index];
        if (constant.work == 2) return constant.result;
        if (constant.work == 1) return std::nullopt;  // names that come back to themselves: VBA says so
        constant.work = 1;
        constant.result = workedOut(constant, depth);
        constant.work = 2;
        return constant.result;
    }

    // A constant's value as VBA types it.
    std::optional<ConstantNumber> workedOut(const SeenConstant& constant, int depth) {
        using Is = ConstantNumber::Is;
        constexpr int kDeepest = 64;  // constants named by constants named by ...: VBA's to work out
        if (constant.declarations > 1 || depth > kDeepest) return std::nullopt;
        if (!constant.isConstant) return noConstant();
        const std::string type = vb::LCase(constant.type);
        if (type == "string") return ConstantNumber::of(Is::string);
        if (constant.enumMember && constant.value.empty()) {
            if (constant.afterUnknown) return std::nullopt;
            if (constant.above < 0) return ConstantNumber(0, false);
            const auto above = valueOf(static_cast<std::size_t>(constant.above), depth + 1);
            if (!above || above->is != Is::number || above->value == 2147483647L) return std::nullopt;
            return ConstantNumber(above->value + 1, false);
        }
        if (seenValueHoldsString(constant.value))
            return constant.enumMember || !(type.empty() || type == "variant")
                       ? std::nullopt
                       : std::optional(ConstantNumber::of(Is::string));
        const std::string module = constant.module;
        const ConstantLong worked = ConstantExpressionLong(
            constant.value, [this, module, depth](const std::string& name) { return lookup(name, module, depth + 1); });
        if (worked.state == ConstantLong::State::stringConstant && !constant.enumMember &&
            (type.empty() || type == "variant"))
            return ConstantNumber::of(Is::string);
        if (worked.state != ConstantLong::State::value || worked.isDouble) return std::nullopt;
        if (constant.enumMember || type == "long") return ConstantNumber(worked.value, false);
        if (type == "integer") return ConstantNumber(worked.value, true);
        if (type == "byte") return ConstantNumber::byteOf(worked.value);
        if (type == "boolean") return ConstantNumber(worked.value != 0 ? -1 : 0, true);
        if (type.empty() || type == "variant") return ConstantNumber(worked.value, worked.isInteger);
        return std::nullopt;  // a Double, a Currency, a LongPtr ...: of no whole value here
    }

    void add(SeenConstant constant, const std::string& name,
             std::unordered_map<std::string, std::size_t>* enumMembers) {
        const std::string key = seenKey(name);
        if (key.empty()) return;
        auto& own = m_modules[constant.module];
        if (const auto there = own.find(key); there != own.end()) {
            const SeenConstant& first = m_all[there->second];
            if (enumMembers && !(first.enumMember && first.enumName == constant.enumName)) {
                // A member of this Enum of a name the module declares
                // elsewhere: its Enum names it ("eB.x1", "eB.[_Last]").
                // Alone, the name two Enums declare is ambiguous to VBA;
                // beside a constant it is of no one value here.
                if (first.enumMember) {
                    SeenConstant alone = first;
                    alone.ambiguous = true;
                    m_all.push_back(std::move(alone));
                    own[key] = m_all.size() - 1;
                } else {
                    ++m_all[there->second].declarations;
                }
                m_all.push_back(std::move(constant));
                (*enumMembers)[key] = m_all.size() - 1;
                return;
            }
            ++m_all[there->second].declarations;
            return;
        }
        const std::size_t index = m_all.size();
        const bool isPublic = constant.isPublic;
        m_all.push_back(std::move(constant));
        own[key] = index;
        if (enumMembers) (*enumMembers)[key] = index;
        if (isPublic)
            m_public[key].push_back(index);
        else
            m_hidden.insert(key);
    }

    void read() {
        const auto& vbe = globals().gVBE;
        const auto project = vbe ? vbe->ActiveVBProject() : nullptr;
        if (!project) return;
        m_project = vb::LCase(project->Name());
        m_referencesDescribed = ReferencesDescribedWhole(*project);
        for (const auto& component : *project->VBComponents()) {
            vb::trapSilent([&] { readModule(*component); });
        }
    }

    // The statements of a module's lines as VBA reads them: continued lines
    // joined, comments cut, split at colons.
    static std::vector<std::string> moduleLevelStatements(const std::vector<std::string>& lines) {
        std::vector<std::string> statements;
        std::string logical;
        for (const std::string& line : lines) {
            if (modelText::endsInContinuation(line)) {
                const std::string kept = modelText::blankTrimmed(line);
                logical += kept.substr(0, kept.size() - 1) + " ";
                continue;
            }
            logical += line;
            for (std::string& statement : LineStatements(logical))
                if (!statement.empty()) statements.push_back(std::move(statement));
            logical.clear();
        }
        return statements;
    }

    // The statement after its first word, trimmed ("" for none).
    static std::string seenAfterWord(const std::string& statement) {
        const std::size_t blank = statement.find_first_of(" \t");
        return blank == std::string::npos ? std::string() : modelText::blankTrimmed(statement.substr(blank));
    }

    // Whether a statement begins a procedure: Sub, Function or Property,
    // after a scope word and Static; name receives the procedure's name.
    static bool seenProcedureStarts(std::string statement, std::string& name) {
        while (modelText::beginsWithAnyKeyword(statement, {"Public", "Private", "Friend", "Static", "Global"}))
            statement = seenAfterWord(statement);
        if (!modelText::beginsWithAnyKeyword(statement, {"Sub", "Function", "Property"})) return false;
        const bool property = modelText::startsWithKeyword(statement, "Property");
        statement = seenAfterWord(statement);
        if (property) statement = seenAfterWord(statement);  // Get, Let or Set
        name = statement.substr(0, statement.find_first_of(" \t("));
        return true;
    }

    // The name a Declare statement gives its procedure ("" for none).
    static std::string seenDeclareName(std::string statement) {
        statement = seenAfterWord(statement);  // Declare
        if (modelText::startsWithKeyword(statement, "PtrSafe")) statement = seenAfterWord(statement);
        if (!modelText::beginsWithAnyKeyword(statement, {"Sub", "Function"})) return {};
        statement = seenAfterWord(statement);
        return statement.substr(0, statement.find_first_of(" \t("));
    }

    // A variable or procedure the module declares, which VBA takes in no
    // constant expression.
    void addNoConstant(const std::string& module, bool isPublic, const std::string& name) {
        SeenConstant declared;
        declared.module = module;
        declared.isPublic = isPublic;
        declared.isConstant = false;
        add(std::move(declared), name, nullptr);
    }

    void readModule(vbide::VBComponent& component) {
        const std::string module = vb::LCase(component.Name());
        m_modules[module];
        const bool standard = component.Type() == vbide::vbext_ct_StdModule;
        SeenEnum* en = nullptr;
        std::string enumKey;
        long above = -1;
        bool afterUnknown = false;
        bool inProcedure = false;
        for (std::string statement :
             moduleLevelStatements(CompiledText(component.CodeModule()->lineVector(), UndecidedLines::kept,
                                                ModuleCompileArguments(*component.CodeModule())))) {
            // What a procedure declares is its own; the module's level may go
            // on below one (an #If branch of placeholder procedures).
            if (inProcedure) {
                inProcedure = !modelText::beginsWithAnyKeyword(statement, {"End Sub", "End Function", "End Property"});
                // A procedure's constant: seen only there (through
                // `narrower`), by nothing at the module's level.
                if (modelText::startsWithKeyword(statement, "Const"))
                    for (const std::string& item : modelText::declarationItems(statement.substr(5))) {
                        clsConstant record;
                        record.init(item);
                        if (const std::string key = seenKey(record.Name()); !key.empty()) m_hidden.insert(key);
                    }
                continue;
            }
            if (std::string procedure; !en && seenProcedureStarts(statement, procedure)) {
                inProcedure = true;
                // A standard module's procedure is Public unless declared
                // Private; an object module's is a member of its objects.
                addNoConstant(module, standard && !modelText::startsWithKeyword(statement, "Private"), procedure);
                continue;
            }
            if (en) {
                if (modelText::startsWithKeyword(statement, "End Enum")) {
                    en = nullptr;
                    continue;
                }
                if (!statement.empty() && statement[0] == '#') {
                    afterUnknown = true;
                    continue;
                }
                std::string name, rest;
                if (!EnumMemberRead(statement, name) || !BlockMemberSplit(statement, name, rest)) continue;
                SeenConstant member;
                member.module = module;
                member.isPublic = en->isPublic;
                member.enumMember = true;
                member.enumName = enumKey;
                member.type = "Long";
                if (!rest.empty() && rest[0] == '=') member.value = modelText::blankTrimmed(rest.substr(1));
                member.above = above;
                member.afterUnknown = afterUnknown;
                const std::size_t before = m_all.size();
                add(std::move(member), name, &en->members);
                if (m_all.size() == before)
                    above = -1, afterUnknown = true;  // a member twice: #If branches
                else
                    above = static_cast<long>(en->members[seenKey(name)]), afterUnknown = false;
                continue;
            }
            bool isPublic = false, isPrivate = false;
            for (;;) {
                if (modelText::startsWithKeyword(statement, "Public") ||
                    modelText::startsWithKeyword(statement, "Global"))
                    isPublic = true;
                else if (modelText::startsWithKeyword(statement, "Private"))
                    isPrivate = true;
                else
                    break;
                statement = modelText::blankTrimmed(statement.substr(statement.find_first_of(" \t")));
            }
            if (modelText::startsWithKeyword(statement, "Enum")) {
                const std::string name = seenKey(modelText::blankTrimmed(statement.substr(4)));
                enumKey = name;
                en = &m_enums[name];
                en->module = module;
                en->isPublic = !isPrivate;
                above = -1;
                afterUnknown = false;
                continue;
            }
            if (modelText::startsWithKeyword(statement, "Declare")) {
                addNoConstant(module, standard && !isPrivate, seenDeclareName(statement));
                continue;
            }
            // A variable: "Dim", or a scope word alone, before its names.
            const bool dim = modelText::startsWithKeyword(statement, "Dim");
            if (dim || ((isPublic || isPrivate) && !modelText::beginsWithAnyKeyword(
                                                       statement, {"Const", "Type", "Event", "Implements", "Enum"}))) {
                std::string names = dim ? seenAfterWord(statement) : statement;
                if (modelText::startsWithKeyword(names, "WithEvents")) names = seenAfterWord(names);
                for (const std::string& item : modelText::declarationItems(names)) {
                    std::string variable = modelText::blankTrimmed(item);
                    if (modelText::startsWithKeyword(variable, "WithEvents")) variable = seenAfterWord(variable);
                    addNoConstant(module, isPublic && standard, variable.substr(0, variable.find_first_of(" \t(")));
                }
                continue;
            }
            if (!modelText::startsWithKeyword(statement, "Const")) continue;
            for (const std::string& item : modelText::declarationItems(statement.substr(5))) {
                clsConstant record;
                record.init(item);
                SeenConstant constant;
                constant.module = module;
                constant.isPublic = isPublic && standard;
                constant.type = record.TypeDeclared() ? record.Type_() : std::string();
                constant.value = record.Value();
                add(std::move(constant), record.Name(), nullptr);
            }
        }
    }

    std::string m_module;
    bool m_referencesDescribed = false;
    const ConstantList* m_narrower;
    const VariableList* m_variables;
    std::string m_project;
    std::vector<SeenConstant> m_all;
    std::unordered_map<std::string, std::unordered_map<std::string, std::size_t>> m_modules;
    std::unordered_map<std::string, std::vector<std::size_t>> m_public;
    // Names a module declares that the other modules do not see: a Private
    // name, a member of a class or form.
    std::unordered_set<std::string> m_hidden;
    std::unordered_map<std::string, SeenEnum> m_enums;
};

}  // namespace

bool ReferencesDescribedWhole(const vbide::VBProject& project) {
    bool whole = true;
    vb::trapSilent([&] {
        for (const auto& reference : *project.References())
            // The one library whose whole description the platform holds
            // (its constants, enumerations and procedures): VBA's own.
            whole = whole && !reference->IsBroken() && vb::textEquals(reference->Name(), "VBA");
    });
    return whole;
}

ConstantLongOf ModuleConstantsSeen(const std::string& module, const ConstantList* narrower,
                                   const VariableList* variables) {
    auto seen = std::make_shared<ConstantsSeen>(module, narrower, variables);
    const std::string from = seenKey(module);
    return [seen, from](const std::string& name) { return seen->lookup(name, from, 0); };
}

}  // namespace quorvix::basGlobal
