#include "src/commands/basQuorvan_enum.h"

#include <functional>
#include <optional>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/vb/Collection.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Lexer.h"
#include "platform/vb/ReservedWords.h"
#include "platform/vb/Resources.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "platform/win/Clipboard.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_lists.h"
#include "src/base/basGlobal_pane.h"
#include "src/base/basGlobal_shell.h"
#include "src/commands/basQuorvan.h"
#include "src/commands/basQuorvan_declare.h"
#include "src/commands/basQuorvan_insert.h"
#include "src/editor/basGlobal_checks.h"
#include "src/editor/basGlobal_decl.h"
#include "src/editor/basGlobal_names.h"
#include "src/model/CompiledLines.h"
#include "src/model/SharedModuleReads.h"
#include "src/model/basGlobal_area.h"
#include "src/model/basGlobal_literal.h"
#include "src/model/basGlobal_parse.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsConstant.h"
#include "src/model/clsEnum.h"
#include "src/model/clsType.h"
#include "src/model/clsVariable.h"
#include "src/model/modelText.h"

namespace quorvix::basQuorvan {

namespace {

std::string enumBlockWord(bool isEnum) {
    return isEnum ? "Enum" : "Type";
}

// What VBA says to a member line that is not of the member's form.
constexpr const char* kEnumMemberForm = "An Enum member is a name, or a name followed by \"= value\".";
constexpr const char* kTypeMemberForm = "A Type member is a name followed by \"As\" and a type, as \"Count As Long\".";

// Why VBA would refuse what follows a Type member's name, "" when it is
// "[(bounds)] As [New ]type[ * length]" with bounds it reads (ArrayBoundsAreValid),
// a type name (TypeNameIsValid) and, for a fixed-length String, a length
// (StringLengthIsValid): the checks of the Variable Builder's boxes.
std::string enumTypeMemberTailRefusal(std::string rest, const basGlobal::BoundsConstantKnown& constantKnown,
                                      const basGlobal::ConstantLongOf& constantValue) {
    if (!rest.empty() && rest[0] == '(') {
        int depth = 0;
        std::size_t close = std::string::npos;
        for (std::size_t i = 0; i < rest.size() && close == std::string::npos; ++i) {
            if (rest[i] == '(') ++depth;
            if (rest[i] == ')' && --depth == 0) close = i;
        }
        if (close == std::string::npos) return kTypeMemberForm;
        const std::string bounds = modelText::blankTrimmed(rest.substr(1, close - 1));
        if (!basGlobal::ArrayBoundsAreValid(bounds, constantKnown, constantValue))
            return basGlobal::ArrayBoundsRefusal(bounds, constantKnown, constantValue);
        rest = modelText::blankTrimmed(rest.substr(close + 1));
    }
    if (rest.size() <= 3 || !vb::textEquals(rest.substr(0, 2), "As") || (rest[2] != ' ' && rest[2] != '\t'))
        return kTypeMemberForm;
    std::string type = modelText::blankTrimmed(rest.substr(3));
    // "As New Collection": VBA takes a member that makes its object on first
    // use, of a class (no type of its own: "New Long" is none).
    if (const std::size_t isNew = modelText::keywordLength(type, "New"); isNew > 0) {
        type = modelText::blankTrimmed(type.substr(isNew));
        if (type.empty() || vb::isReservedWord(type)) return kTypeMemberForm;
    }
    if (const std::size_t star = type.find('*'); star != std::string::npos) {
        const std::string length = modelText::blankTrimmed(type.substr(star + 1));
        type = modelText::blankTrimmed(type.substr(0, star));
        if (!vb::textEquals(type, "String")) return "\"" + type + " * " + length + "\": only a String takes a length.";
        // A length is a number or a constant the module sees (MAX_PATH).
        if (std::string why = basGlobal::StringLengthRefusalOf(length, constantValue, constantKnown); !why.empty())
            return why;
    }
    if (type.empty()) return kTypeMemberForm;
    if (!basGlobal::TypeNameIsValid(type)) return basGlobal::TypeNameRefusal(type);
    return {};
}

// The check of constant names given, else the project's and the libraries'
// constants.
basGlobal::BoundsConstantKnown constantKnownOrProject(const basGlobal::BoundsConstantKnown& constantKnown) {
    if (constantKnown) return constantKnown;
    return [](const std::string& constant) { return basGlobal::ConstantIsKnown(constant, nullptr, nullptr); };
}

// The last part of a qualified name, without square brackets.
std::string enumNameBare(const std::string& name) {
    return basGlobal::ConstantNameBare(name);
}

// What the builders say of a member's value past a Long: `what` is the value
// as typed, or the value a member without one takes.
std::string enumPastLong(const std::string& what) {
    return basGlobal::ConstantPastTypeSaid(what, "Long", true);
}

// Why VBA would refuse the value of the Enum member `name`, "" when it takes
// it: the one check of a whole-number constant's value
// (basGlobal::ConstantValueRefusal), a member being a Long; a value that is
// one name must be a constant code there sees (`known`).
std::string enumValueRefusal(const std::string& name, const std::string& value,
                             const basGlobal::BoundsConstantKnown& known, const basGlobal::ConstantLongOf& values) {
    return basGlobal::ConstantValueRefusal(name, value, "Long", values, true, known);
}

// An item line with the prefix put after its leading blanks: the blanks are
// only layout, and "cl  Red" would not be a name. A comment keeps its
// apostrophe first.
// Each member of a line of several ("A = 1: B = 2") takes it; a directive
// ("#If Win64 Then") takes none.
std::string enumItemPrefixed(const std::string& part, const std::string& prefix) {
    const std::size_t start = part.find_first_not_of(" \t");
    if (start == std::string::npos || prefix.empty()) return part;
    if (basGlobal::BlockLineHoldsNoMember(modelText::blankTrimmed(part)) || part[start] == '#') return part;
    // Where each statement begins, up to a comment.
    std::vector<std::size_t> starts{start};
    for (const vb::lex::Span& statement : vb::lex::statementSpans(part))
        if (statement.at > start) starts.push_back(statement.at);
    std::string out = part;
    for (auto at = starts.rbegin(); at != starts.rend(); ++at)
        if (!vb::textStartsWith(out.substr(*at), prefix)) out.insert(*at, prefix);
    return out;
}

std::string enumActiveProjectName() {
    const auto& vbe = basGlobal::globals().gVBE;
    auto project = vbe ? vbe->ActiveVBProject() : nullptr;
    return project ? project->Name() : std::string();
}

template <class Record, class List>
void enumRecordAdd(std::shared_ptr<List>& table, const std::string& name, const std::string& module, bool isPrivate) {
    auto record = std::make_shared<Record>();
    record->Name(name);
    record->Module(module);
    record->Project(enumActiveProjectName());
    record->IsPrivate(isPrivate);
    if (!table) table = std::make_shared<List>();
    addSkippingDuplicate(*table, record, name);
}

// AddToCollection: the Name of every record under itself; a name already
// there is skipped.
template <class List>
void enumNamesAdd(const std::shared_ptr<List>& source, vb::Collection<std::string>& target) {
    vb::trapReport("basQuorvan.AddToCollection", basErrHandler::reporter(), [&] {
        if (!source) return;
        for (const auto& record : *source) addSkippingDuplicate(target, record->Name(), record->Name());
    });
}

// The member list of a block's record, checked for a key.
template <class Record>
bool enumRecordHolds(const Record& record, const std::string& key) {
    return record.Items().contains(key);
}

// A directive among an Enum's members ("#If Win64 Then", "#End If"): VBA
// reads the members of the branch it compiles.
bool enumIsDirective(const std::string& trimmed) {
    return !trimmed.empty() && trimmed[0] == '#';
}

// Why VBA would refuse a directive line of an Enum block, "" for #If ...
// Then, #ElseIf ... Then, #Else, #End If and #Const.
std::string enumDirectiveRefusal(const std::string& trimmed) {
    const std::string code = trimmed.substr(0, trimmed.find('\''));
    const std::vector<std::string> statements = basGlobal::LineStatements(code);
    const std::string directive = statements.empty() ? code : statements.front();
    const bool conditional =
        modelText::startsWithKeyword(directive, "#If") || modelText::startsWithKeyword(directive, "#ElseIf");
    const std::size_t lastBlank = directive.find_last_of(" \t");
    const bool condition =
        lastBlank != std::string::npos && vb::textEquals(directive.substr(lastBlank + 1), "Then") &&
        modelText::blankTrimmed(directive.substr(0, lastBlank)).find_first_of(" \t") != std::string::npos;
    if (statements.size() <= 1 &&
        ((conditional && condition) || modelText::startsWithKeyword(directive, "#Else") ||
         modelText::startsWithKeyword(directive, "#End If") || modelText::startsWithKeyword(directive, "#Const")))
        return {};
    return "\"" + modelText::blankTrimmed(code) +
           "\" is no directive VBA reads: #If ... Then, #ElseIf ... Then, #Else and #End If, each on a line of its "
           "own.";
}

// The statements of a members box line where it holds more than one
// ("A = 1: B = 2"), else the line as it is.
std::vector<std::string> enumLineStatements(const std::string& line) {
    std::vector<std::string> statements = basGlobal::LineStatements(line);
    if (statements.size() <= 1) return {line};
    return statements;
}

}  // namespace

std::string MemberLineRefusal(const std::string& line, bool isEnum, std::string& name,
                              const basGlobal::BoundsConstantKnown& constantKnown,
                              const basGlobal::ConstantLongOf& constantValue) {
    std::string rest;
    // A comment line of the box is written too.
    if (std::string why = basGlobal::UnwritableCharacterRefusal(line); !why.empty()) {
        name.clear();
        return why;
    }
    // A line longer than VBA takes is not read on.
    if (modelText::lineOverLimits(line) != std::string::npos) {
        name.clear();
        return "the line is longer than VBA takes on a line (" + std::to_string(modelText::kMaxLineChars) +
               " characters).";
    }
    const std::string trimmed = modelText::blankTrimmed(line);
    if (isEnum && enumIsDirective(trimmed)) {
        name.clear();
        return enumDirectiveRefusal(trimmed);
    }
    if (!basGlobal::BlockMemberSplit(line, name, rest)) return {};
    // The member is a name as a whole: "a'b" would be read as the member a
    // and the comment 'b, which is not what was typed.
    if (const std::string typed = trimmed.substr(0, trimmed.find_first_of(" \t(="));
        typed.find('\'') != std::string::npos)
        name = typed;
    // An Enum's member may be a name in square brackets ("[_Last]"); a Type's
    // member may be a reserved word VBA takes there ("Type As Long"): the
    // builders ask about it as about any keyword.
    if (!(isEnum && basGlobal::BracketedNameIsValid(name)))
        if (std::string why = basGlobal::NameRefusal(name, !isEnum); !why.empty()) return why;
    const basGlobal::BoundsConstantKnown known = constantKnownOrProject(constantKnown);
    if (isEnum) {
        // An Enum member takes a value, never a type.
        if (rest.empty()) return {};
        const std::string value = rest[0] == '=' ? modelText::blankTrimmed(rest.substr(1)) : std::string();
        if (value.empty()) return kEnumMemberForm;
        return enumValueRefusal(name, value, known, constantValue);
    }
    // A Type member always names its type.
    return enumTypeMemberTailRefusal(rest, known, constantValue);
}

std::string EnumValuesRefusal(const std::vector<std::string>& lines, long& refusedLine,
                              const basGlobal::ConstantLongOf& outside) {
    refusedLine = -1;
    struct Member {
        std::string name, value;  // value "" for a member that takes the one after the member above
        std::size_t line = 0;
        bool afterUnknown = false;  // a directive or a continued line stands between it and the member above
    };
    std::vector<Member> members;
    bool unknownAbove = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string trimmed = modelText::blankTrimmed(lines[i]);
        std::string name, rest;
        // A continued line or a directive ("#If" branches each holding
        // members) leaves the value of the member below it to VBA.
        if (modelText::endsInContinuation(lines[i]) || (!trimmed.empty() && trimmed[0] == '#')) {
            unknownAbove = true;
            continue;
        }
        // Each member of a line of several ("A = 1: B = 2").
        for (const std::string& statement : enumLineStatements(lines[i])) {
            if (!basGlobal::EnumMemberRead(statement, name) || !basGlobal::BlockMemberSplit(statement, name, rest))
                continue;
            Member member{name, {}, i, unknownAbove};
            if (!rest.empty() && rest[0] == '=') member.value = modelText::blankTrimmed(rest.substr(1));
            members.push_back(std::move(member));
            unknownAbove = false;
        }
    }
    enum class Work { todo, busy, done };
    std::vector<Work> work(members.size(), Work::todo);
    std::vector<std::optional<long>> values(members.size());
    std::vector<std::string> faults(members.size());
    // The member a value names: one of the block's, named once.
    const auto memberNamed = [&](const std::string& name) -> std::optional<std::size_t> {
        std::optional<std::size_t> found;
        for (std::size_t k = 0; k < members.size(); ++k) {
            if (!vb::textEquals(enumNameBare(members[k].name), enumNameBare(name))) continue;
            if (found) return std::nullopt;
            found = k;
        }
        return found;
    };
    // Members that name members that name ... are followed so deep only: a
    // thread's stack holds no deeper a reader that calls itself.
    constexpr int kDeepest = 64;
    int depth = 0;
    std::function<std::optional<long>(std::size_t)> valueOf = [&](std::size_t k) -> std::optional<long> {
        if (work[k] == Work::done) return values[k];
        if (work[k] == Work::busy || depth > kDeepest) return std::nullopt;  // a ring: BlockItemsRefusal says it
        work[k] = Work::busy;
        ++depth;
        Member& member = members[k];
        std::optional<long> value;
        if (!member.value.empty()) {
            const basGlobal::ConstantLong worked = basGlobal::ConstantExpressionLong(
                member.value, [&](const std::string& name) -> std::optional<basGlobal::ConstantNumber> {
                    const auto named = name.find('.') == std::string::npos ? memberNamed(name) : std::nullopt;
                    // Another constant the module sees: worked out where it is declared.
                    if (!named) return outside ? outside(name) : std::nullopt;
                    const std::optional<long> namedValue = valueOf(*named);
                    if (!namedValue) return std::nullopt;
                    return basGlobal::ConstantNumber(*namedValue);  // a member is a Long
                });
            // A member's own line is MemberLineRefusal's to read: one the
            // reader cannot read is no fault of the block's.
            if (worked.state != basGlobal::ConstantLong::State::unreadable)
                faults[k] = basGlobal::ConstantWorkedOutRefusal(member.value, worked, true);
            if (worked.state == basGlobal::ConstantLong::State::value) value = worked.value;
        } else if (!member.afterUnknown) {
            // The first member is 0, each other one more than the member above.
            const std::optional<long> above = k == 0 ? std::optional<long>(-1) : valueOf(k - 1);
            if (above && *above == 2147483647L)
                faults[k] = enumPastLong("2147483648 (one more than the member above)");
            else if (above)
                value = *above + 1;
        }
        values[k] = value;
        work[k] = Work::done;
        --depth;
        return value;
    };
    for (std::size_t k = 0; k < members.size(); ++k) {
        valueOf(k);
        if (faults[k].empty()) continue;
        refusedLine = static_cast<long>(members[k].line);
        return "\"" + modelText::blankTrimmed(lines[members[k].line]) + "\": " + faults[k];
    }
    return {};
}

std::string EnumMemberPlacedRefusal(const std::vector<std::string>& moduleLines, long at, const std::string& memberLine,
                                    const std::string& module) {
    // The member's own line, with the constants its module sees.
    const basGlobal::ConstantLongOf seen = ModuleConstantValues(module);
    {
        std::string name;
        if (std::string why = MemberLineRefusal(memberLine, true, name, ModuleConstantKnown(module), seen);
            !why.empty())
            return "\"" + modelText::blankTrimmed(memberLine) + "\": " + why;
    }
    const long count = static_cast<long>(moduleLines.size());
    const auto text = [&](long line) { return moduleLines[static_cast<std::size_t>(line - 1)]; };
    const auto isHeader = [](const std::string& line) {
        for (const char* scope : {"Public ", "Private ", ""})
            if (modelText::startsWithKeyword(modelText::blankTrimmed(line), std::string(scope) + "Enum")) return true;
        return false;
    };
    const auto isEnd = [](const std::string& line) {
        return modelText::startsWithKeyword(modelText::blankTrimmed(line), "End Enum");
    };
    if (at < 1 || at > count) return {};
    long header = at;
    while (header >= 1 && !isHeader(text(header))) {
        if (header < at && isEnd(text(header))) return {};
        --header;
    }
    if (header < 1) return {};
    long end = header + 1;
    while (end <= count && !isEnd(text(end))) ++end;
    if (end > count || at >= end) return {};
    // The member goes onto a blank line, or onto a line of its own name
    // alone, else below the line.
    std::string memberName, rest;
    basGlobal::BlockMemberSplit(memberLine, memberName, rest);
    // The block's members as VBA compiles them: one in an #If branch that is
    // off counts for nothing, one in a branch it cannot decide is VBA's.
    const std::vector<std::string> compiled = CompiledText(moduleLines, UndecidedLines::kept);
    std::vector<std::string> block;
    if (at == header) block.push_back(memberLine);
    for (long line = header + 1; line < end; ++line) {
        const std::string trimmed = modelText::blankTrimmed(text(line));
        const bool replaced = line == at && (trimmed.empty() || vb::textEquals(trimmed, memberName));
        block.push_back(replaced ? memberLine : compiled[static_cast<std::size_t>(line - 1)]);
        if (line == at && !replaced) block.push_back(memberLine);
    }
    long refusedLine = -1;
    return EnumValuesRefusal(block, refusedLine, seen);
}

std::string BlockItemsRefusal(const std::string& items, const std::string& prefix, bool isEnum, long& refusedLine,
                              const basGlobal::NameScope& moduleScope,
                              const basGlobal::BoundsConstantKnown& constantKnown,
                              const basGlobal::ConstantLongOf& constantValue) {
    refusedLine = -1;
    std::vector<std::string> names;
    const auto parts = vb::Split(items, "\r\n");
    // Checked as TypeEnumCodeInsert writes them: with the prefix.
    std::vector<std::string> written;
    for (const auto& part : parts) written.push_back(enumItemPrefixed(part, prefix));
    // Each member of an Enum's line of several ("A = 1: B = 2") on its own,
    // with the line it stands on.
    struct Item {
        std::string text;
        std::size_t line;
    };
    std::vector<Item> itemsRead;
    for (std::size_t i = 0; i < written.size(); ++i)
        for (const std::string& statement : isEnum ? enumLineStatements(written[i]) : std::vector{written[i]})
            itemsRead.push_back({statement, i});
    // An Enum member's value may name any other member of its block, one
    // below it too.
    std::vector<std::string> blockNames;
    std::vector<std::string> values;  // each item's value, "" for none
    for (const auto& item : itemsRead) {
        std::string name, rest;
        basGlobal::BlockMemberSplit(item.text, name, rest);
        if (isEnum && enumIsDirective(modelText::blankTrimmed(item.text))) name.clear();
        blockNames.push_back(name);
        values.push_back(!rest.empty() && rest[0] == '=' ? modelText::blankTrimmed(rest.substr(1)) : std::string());
    }
    const auto isBlockMember = [&](const std::string& constant) {
        for (const auto& member : blockNames)
            if (!member.empty() && vb::textEquals(enumNameBare(member), enumNameBare(constant))) return true;
        return false;
    };
    const basGlobal::BoundsConstantKnown outside = constantKnownOrProject(constantKnown);
    const basGlobal::BoundsConstantKnown known = [&](const std::string& constant) {
        return isBlockMember(constant) || outside(constant);
    };
    // The block's own members are worked out with the block (EnumValuesRefusal).
    const basGlobal::ConstantLongOf seen =
        [&](const std::string& constant) -> std::optional<basGlobal::ConstantNumber> {
        if (constant.find('.') == std::string::npos && isBlockMember(constant)) return std::nullopt;
        return constantValue ? constantValue(constant) : std::nullopt;
    };
    int directives = 0;  // #If open
    for (std::size_t k = 0; k < itemsRead.size(); ++k) {
        const std::size_t i = itemsRead[k].line;
        std::string name;
        const std::string why = MemberLineRefusal(itemsRead[k].text, isEnum, name, isEnum ? known : constantKnown,
                                                  isEnum ? seen : constantValue);
        refusedLine = static_cast<long>(i);
        if (!why.empty()) return "\"" + modelText::blankTrimmed(itemsRead[k].text) + "\": " + why;
        const std::string trimmed = modelText::blankTrimmed(itemsRead[k].text);
        if (isEnum && enumIsDirective(trimmed)) {
            if (modelText::startsWithKeyword(trimmed, "#If")) ++directives;
            const bool closes = modelText::startsWithKeyword(trimmed, "#End If");
            const bool inside = closes || modelText::startsWithKeyword(trimmed, "#Else") ||
                                modelText::startsWithKeyword(trimmed, "#ElseIf");
            if (inside && directives == 0)
                return "\"" + trimmed + "\" has no #If above it: VBA pairs each #End If with an #If.";
            if (closes) --directives;
            continue;
        }
        if (name.empty()) continue;
        // A member in one branch of an #If and again in another is VBA's.
        if (directives == 0)
            for (const auto& other : names)
                if (vb::textEquals(other, name)) return "\"" + name + "\": " + vb::LoadResString(1002);
        if (isEnum)
            if (std::string taken = basGlobal::NameDeclaredRefusal(name, moduleScope); !taken.empty()) return taken;
        names.push_back(name);
    }
    if (directives > 0) {
        refusedLine = static_cast<long>(parts.size()) - 1;
        return "An #If among the members has no #End If: VBA pairs each #If with an #End If.";
    }
    // Members whose values name each other in a ring ("A = B", "B = A") have
    // no value VBA could work out.
    if (isEnum) {
        const auto valueOf = [&](const std::string& member) -> const std::string* {
            for (std::size_t k = 0; k < blockNames.size(); ++k)
                if (!blockNames[k].empty() && vb::textEquals(blockNames[k], member)) return &values[k];
            return nullptr;
        };
        for (std::size_t k = 0; k < itemsRead.size(); ++k) {
            if (blockNames[k].empty() || values[k].empty()) continue;
            std::string step = values[k];
            for (std::size_t hops = 0; hops < blockNames.size(); ++hops) {
                if (vb::textEquals(step, blockNames[k])) {
                    refusedLine = static_cast<long>(itemsRead[k].line);
                    return "\"" + modelText::blankTrimmed(itemsRead[k].text) + "\": the value of " + blockNames[k] +
                           " comes back to " + blockNames[k] + " through the members it names: VBA takes no such ring.";
                }
                const std::string* next = valueOf(step);
                if (!next || next->empty()) break;
                step = *next;
            }
        }
    }
    // The values as VBA works them out: none past a Long.
    if (isEnum)
        if (std::string why = EnumValuesRefusal(written, refusedLine, seen); !why.empty()) return why;
    refusedLine = -1;
    if (!names.empty()) return {};
    return std::string(isEnum ? "An Enum" : "A Type") +
           " needs at least one member: type the members under Items, one a line.";
}

basGlobal::BoundsConstantKnown ModuleConstantKnown(const std::string&) {
    // What is no constant there, ModuleConstantValues says so: a name it
    // gives no value is one VBA is left to work out.
    return [](const std::string&) { return true; };
}

basGlobal::ConstantLongOf ModuleConstantValues(const std::string& module) {
    return basGlobal::ModuleConstantsSeen(module == basGlobal::kNewModuleEntry ? std::string() : module);
}

std::string PrefixAdd(const std::string& name, const std::string& prefix) {
    if (prefix.empty()) return name;
    if (vb::textStartsWith(name, prefix)) return name;
    return prefix + name;
}

bool TypeEnumCodeInsert(const std::string& name, bool isEnum, const std::string& items, const std::string& module,
                        const std::string& prefix, const std::string& accessibility) {
    bool written = false;
    vb::trapReport("basQuorvan.TypeEnumCodeInsert", basErrHandler::reporter(), [&] {
        const std::string word = enumBlockWord(isEnum);
        const std::string blockName = PrefixAdd(name, prefix);
        const std::string indent = basGlobal::IndentUnitGet();
        std::string block = (accessibility.empty() ? "" : accessibility + " ") + word + " " + blockName + "\r\n";
        if (!items.empty()) {
            for (const auto& part : vb::Split(items, "\r\n")) {
                if (vb::Trim(part).empty()) continue;
                block += indent + enumItemPrefixed(part, prefix) + "\r\n";
            }
            block += "End " + word;
        } else {
            block += indent + "\r\nEnd " + word;
        }
        // A block that could not be written leaves no name behind in the
        // tables: a phantom would block the name and show in the lists.
        if (!AddCodeLine(block, "", true, 0, module)) return;
        written = true;
        auto& tables = basGlobal::symbolTables();
        if (isEnum)
            enumRecordAdd<clsEnum>(tables.gProjEnums, blockName, module, accessibility == "Private");
        else
            enumRecordAdd<clsType>(tables.gProjTypes, blockName, module, accessibility == "Private");
    });
    return written;
}

void ItemsAdd(long kind, ui::ComboBox& list) {
    vb::trapReport("basQuorvan.ItemsAdd", basErrHandler::reporter(), [&] {
        vb::Collection<std::string> names;
        const auto& tables = basGlobal::symbolTables();
        const auto& s = quorvanState();
        if (kind == kItemEnum) {
            enumNamesAdd(tables.gProjEnums, names);
            enumNamesAdd(s.mModuleEnums, names);
        } else if (kind == kItemType) {
            enumNamesAdd(tables.gProjTypes, names);
            enumNamesAdd(s.mModuleTypes, names);
        }
        basGlobal::ListFillSorted(names, list, 0, false, false, 1);
    });
}

std::string BlockModuleGet(const std::string& blockName, bool isEnum) {
    std::string module;
    vb::trapSilent([&] {
        const auto& s = quorvanState();
        const auto& tables = basGlobal::symbolTables();
        if (isEnum) {
            for (const auto& list : {s.mModuleEnums, tables.gProjEnums})
                if (list && list->contains(blockName)) return void(module = list->Item(blockName)->Module());
        } else {
            for (const auto& list : {s.mModuleTypes, tables.gProjTypes})
                if (list && list->contains(blockName)) return void(module = list->Item(blockName)->Module());
        }
    });
    return module;
}

bool EnumItemAdd(const std::string& blockName, const std::string& itemText, bool isEnum) {
    bool written = false;
    vb::trapReport("basQuorvan.EnumItemAdd", basErrHandler::reporter(), [&] {
        auto& s = quorvanState();
        auto& tables = basGlobal::symbolTables();
        const std::string word = enumBlockWord(isEnum);
        // The member's name, not the whole line: "Red = 1" is the member Red.
        std::string memberName, memberRest;
        basGlobal::BlockMemberSplit(itemText, memberName, memberRest);
        const std::string memberKey = blockName + "." + (memberName.empty() ? itemText : memberName);

        // 1-2. The block's record, from the active module's list first.
        std::string module;
        std::shared_ptr<clsEnum> enumRecord;
        bool fromProject = false;
        if (isEnum) {
            if (s.mModuleEnums && s.mModuleEnums->contains(blockName)) {
                enumRecord = s.mModuleEnums->Item(blockName);
            } else if (tables.gProjEnums && tables.gProjEnums->contains(blockName)) {
                enumRecord = tables.gProjEnums->Item(blockName);
                fromProject = true;
            } else {
                return;
            }
            if (enumRecordHolds(*enumRecord, memberKey)) {
                vb::MsgBox("Item exist.", vb::vbExclamation);
                return;
            }
            module = enumRecord->Module();
        } else {
            std::shared_ptr<clsType> typeRecord;
            if (s.mModuleTypes && s.mModuleTypes->contains(blockName))
                typeRecord = s.mModuleTypes->Item(blockName);
            else if (tables.gProjTypes && tables.gProjTypes->contains(blockName))
                typeRecord = tables.gProjTypes->Item(blockName);
            else
                return;
            if (enumRecordHolds(*typeRecord, memberKey)) {
                vb::MsgBox("Item exist.", vb::vbExclamation);
                return;
            }
            module = typeRecord->Module();
        }

        // 3. The module.
        const auto& vbe = basGlobal::globals().gVBE;
        if (!vbe) throw vb::Error(91);
        auto codeModule = basGlobal::notNothing(vbe->ActiveVBProject())->VBComponents()->Item(module)->CodeModule();
        if (codeModule->CountOfDeclarationLines() == 0) return;

        // 4-5. The block's header and End line, skipping hits that stand in
        // a comment, that name another block ("Enum Shade" in "Enum
        // Shades"), or that stand in an #If branch VBA does not compile. A
        // block every branch of an #If choice declares ("#If DEBUGX Then /
        // Enum Shade ... #Else / Enum Shade ...") is one block whichever
        // branch VBA takes: the member goes into each of them.
        const std::vector<LineCompiled> states = *basGlobal::ModuleCompiledStates(*codeModule);
        std::vector<std::pair<long, long>> blocks;  // header line, End line
        for (long startLine = 1; startLine < codeModule->CountOfLines();) {
            long sl = startLine, sc = 1, el = codeModule->CountOfLines(), ec = -1;
            if (!codeModule->Find(word + " " + blockName, sl, sc, el, ec, false, false, false)) break;
            // The next line is searched from its start.
            startLine = sl + 1;
            const std::string lineText = codeModule->Lines(sl, 1);
            const long apostrophe = vb::InStr(lineText, "'");
            if (apostrophe > 0 && apostrophe <= sc) continue;
            const auto after = static_cast<std::size_t>(sc - 1) + word.size() + 1 + blockName.size();
            if (after < lineText.size() && modelText::isNameByte(lineText[after])) continue;
            const LineCompiled state = states[static_cast<std::size_t>(sl - 1)];
            if (state != LineCompiled::yes && state != LineCompiled::undecided) continue;
            if (sl >= codeModule->CountOfLines()) break;
            long endLine = 0;
            for (long line = sl + 1; line <= codeModule->CountOfLines(); ++line) {
                if (vb::textEquals(vb::Left(vb::Trim(codeModule->Lines(line, 1)), 8), "End " + word)) {
                    endLine = line;
                    break;
                }
            }
            if (endLine == 0) break;
            // A block VBA surely compiles is the one.
            if (state == LineCompiled::yes) {
                blocks = {{sl, endLine}};
                break;
            }
            blocks.emplace_back(sl, endLine);
            startLine = endLine + 1;
        }
        if (blocks.empty()) return;

        // 6. The member line: at the caret when it stands in this block.
        const std::string memberLine = basGlobal::IndentUnitGet() + itemText;
        long target = 0;
        if (vb::textEquals(module, basGlobal::activeModuleName())) {
            std::string caretBlock;
            target = EnumOrTypeBlockFind(isEnum, caretBlock);
            if (!vb::textEquals(caretBlock, blockName)) target = 0;
        }
        // The line (0-based) the member will have in each block: over the
        // blank caret line, below a caret line of code, above the End line.
        const auto placeOf = [&](const std::pair<long, long>& block) {
            const long at = target > block.first && target < block.second ? target : 0;
            if (at <= 0) return static_cast<std::size_t>(block.second - 1);
            return static_cast<std::size_t>(vb::Trim(codeModule->Lines(at, 1)).empty() ? at - 1 : at);
        };
        for (const auto& block : blocks) {
            // A member the block holds already, also one the tables do not
            // know (a Type's members are not read), also behind a ":" ("dPtr()
            // As LongPtr:  dByte() As Byte"): VBA takes no name twice in a
            // block where it compiles both.
            if (!memberName.empty() &&
                basGlobal::BlockMemberDeclared(module, isEnum, blockName, memberName, placeOf(block))) {
                vb::MsgBox("Item exist.", vb::vbExclamation);
                return;
            }
            // An Enum's member is a constant of its module: VBA finds a second
            // name of the module's level ambiguous (a variable, a procedure),
            // but for a member of another Enum.
            if (isEnum) {
                if (const std::string taken = basGlobal::NameDeclaredRefusal(
                        memberName, basGlobal::EnumMemberScope(module, blockName, placeOf(block)));
                    !taken.empty()) {
                    vb::MsgBox(taken, vb::vbExclamation | vb::vbOKOnly);
                    return;
                }
            }
        }
        // A line the module cannot hold (a description of characters its
        // code page lacks, a line past VBA's length) is said before anything
        // is written, so the dialog keeps what was typed.
        if (!basGlobal::CodeLinesFit(memberLine)) return;
        // Where it goes in each block: at the caret in the block that holds
        // it, at the end of the others.
        const auto placeIn = [target](const std::pair<long, long>& block) {
            return target > block.first && target < block.second ? target : 0;
        };
        // Its value, and the values of the members below it, as VBA works
        // them out where it stands.
        if (isEnum) {
            for (const auto& block : blocks) {
                const long at = placeIn(block);
                if (const std::string why = EnumMemberPlacedRefusal(codeModule->lineVector(),
                                                                    at > 0 ? at : block.second - 1, memberLine, module);
                    !why.empty()) {
                    vb::MsgBox(why, vb::vbExclamation | vb::vbOKOnly);
                    return;
                }
            }
        }
        // From the last block up, so that the lines above keep their numbers.
        for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) {
            const long at = placeIn(*block);
            if (at <= 0)
                codeModule->InsertLines(block->second, memberLine);
            else if (vb::Trim(codeModule->Lines(at, 1)).empty())
                codeModule->ReplaceLine(at, memberLine);
            else
                codeModule->InsertLines(at + 1, memberLine);
        }
        written = true;

        // 7. A project enumeration learns its new constant.
        if (isEnum && fromProject) {
            auto constant = std::make_shared<clsConstant>();
            constant->Name(memberName);
            constant->EnumName(blockName);
            constant->Project(enumActiveProjectName());
            constant->Type_("Long");
            addSkippingDuplicate(enumRecord->Items(), constant, blockName + "." + memberName);
            if (!tables.gProjConstants) tables.gProjConstants = std::make_shared<ConstantList>();
            tables.gProjConstants->Add(constant);
        }

        // 8. With the caret in a procedure the new member is ready to paste.
        if (s.mCaretProcScan) {
            vb::Clipboard().Clear();
            if (isEnum) {
                if (!itemText.empty()) vb::Clipboard().SetText(itemText);
            } else if (!blockName.empty()) {
                vb::Clipboard().SetText(blockName + "." + memberName);
            }
        }
    });
    return written;
}

}  // namespace quorvix::basQuorvan
