#include "src/editor/basGlobal_prefix.h"

#include <memory>

#include "platform/ui/Controls.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Strings.h"
#include "src/base/DefaultFiles.h"
#include "src/base/Vx_IniFile.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_lists.h"
#include "src/base/basGlobal_pane.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/clsPrefix.h"
#include "src/base/modCodeFolders.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/editor/basGlobal_settingcheck.h"

namespace quorvix::basGlobal {

namespace {

// Setting slots read here.
constexpr int kPrefixModule = 11;
constexpr int kPrefixGlobal = 12;
constexpr int kPrefixByRef = 13;
constexpr int kPrefixByVal = 14;
constexpr int kPickedUpNameUcase = 21;
constexpr int kConstTag = 22;
constexpr int kConstTagBeforeType = 23;
constexpr int kAutoPrefixMode = 46;

constexpr const char* kPrefixSection = "Prefix";
// The types whose constants get prefix-map entries (each name followed by a comma).
constexpr const char* kSimpleTypes = "Byte,Boolean,Integer,Long,Single,Double,Currency,Date,String,";

const vb::Variant& setting(int slot) {
    return globals().gSettings[static_cast<std::size_t>(slot)];
}

using modIniVarsQuorvan::settingText;

// A yes/no setting, stored as a Boolean, as -1/0 or as its text.
bool settingIsYes(int slot) {
    return BoolFromText(settingText(slot)) != 0;
}

// Setting 46 holds 0, 1 or 2, as a number or (after the Settings dialog
// saved it) as its decimal text. A text that is no number equals neither 0
// nor 2, which leaves prefixing on for every name.
long autoPrefixMode() {
    long mode = 1;
    vb::trapSilent([&] { mode = vb::CLng(setting(kAutoPrefixMode)); });
    return mode;
}

std::string scopePrefix(long scope) {
    switch (scope) {
        case 1:
            return settingText(kPrefixGlobal);
        case 2:
            return settingText(kPrefixModule);
        case 4:
            return settingText(kPrefixByRef);
        case 5:
            return settingText(kPrefixByVal);
        default:
            return {};
    }
}

bool isLowerCaseChar(char32_t c) {
    return vb::toUpperChar(c) != c;
}

// The number of characters of the name's leading run that upper-casing changes.
std::size_t lowerRunLength(const std::u32string& chars) {
    std::size_t n = 0;
    while (n < chars.size() && isLowerCaseChar(chars[n])) ++n;
    return n;
}

// The type name of a row of the section "Prefix": the key without the word
// "Prefix" ("String Prefix", "Prefix String" -> "String"; "Long Prefix Var"
// -> "LongVar"), or the whole key when it lacks the word.
std::string typeNameFromKey(const std::string& key) {
    const long at = vb::InStr(key, kPrefixSection, vb::vbTextCompare);
    if (at == 0) return key;
    return vb::Trim(vb::Left(key, at - 1)) + vb::Trim(vb::Mid(key, at + vb::Len(kPrefixSection)));
}

void addEntry(PrefixMap& map, const std::string& key, long scope, const std::string& dataType) {
    // An empty cell has no key of its own: it would never be looked up.
    if (key.empty()) return;
    auto entry = std::make_shared<clsPrefix>();
    entry->Scope = scope;
    entry->datatype = dataType;
    entry->Key = key;
    try {
        map.Add(entry, key);
    } catch (const vb::Error& e) {
        // The first entry of a key stays.
        if (e.Number() != 457) basErrHandler::ErrorReport(e, 0, "basGlobal.PrefixesCollectionsCreate");
    }
}

// The first entry whose key is one of the name's leading lower-case runs,
// longest first; 0 characters when none is. A key of no type (a bare scope
// prefix "m", the bare constant tag "c") is no prefix of a name of lower-case
// letters alone: so many words begin with one of these letters that "count"
// or "max" would otherwise lose theirs ("count" read as "c" and "ount"
// becomes "clngOUNT"). Where a capital, a digit or "_" follows the run
// ("cName", "cvarName") the run is prefixes.
std::size_t longestPrefixLength(const PrefixMap* map, const std::u32string& chars, std::shared_ptr<clsPrefix>& entry) {
    if (!map) return 0;
    const std::size_t run = lowerRunLength(chars);
    for (std::size_t len = run; len > 0; --len) {
        std::shared_ptr<clsPrefix> found;
        if (!KeyedItemGet(vb::fromU32(chars.substr(0, len)), map, found)) continue;
        if (found->datatype.empty() && run == chars.size() && len < chars.size()) continue;
        entry = found;
        return len;
    }
    return 0;
}

}  // namespace

void TypePrefixFromIniFile() {
    vb::trapReport("basGlobal.TypePrefixFromIniFile", basErrHandler::reporter(), [] {
        auto ini = std::make_shared<Vx_IniFile>();
        if (modCodeFolders::PrefixStandardsFileGiven()) ini->Name(modCodeFolders::PrefixStandardsFile());
        if (ini->Name().empty()) ini.reset();
        auto& table = prefixGlobals().gTypePrefixes;
        table.Clear();
        auto& read = prefixGlobals().typePrefixLinesRead;
        read.clear();
        if (!ini || !ini->SectionExists(kPrefixSection)) return;
        auto section = ini->Sections().Item(kPrefixSection);
        bool mended = false;
        if (IniItems* items = section->Items()) {
            // A line of no type ("=x") names no type a prefix could be
            // proposed for: left out and said, and the file written back
            // without it once the file as it was is kept beside it; the
            // Settings dialog refuses to store it (one check of a line).
            for (long i = items->Count(); i >= 1; --i) {
                const auto item = items->Item(i);
                if (!vb::Trim(item->Name()).empty()) continue;
                const std::string why = TypePrefixLineRefusal(item->Name(), item->Value());
                std::string after;
                if (!ini->readFailed()) {
                    if (const std::string copy = ini->DamagedCopyKeep(); !copy.empty()) {
                        items->Remove(i);
                        mended = true;
                        after = "The line is left out there; the file as it was is kept as " + copy + ".";
                    }
                }
                StoredValueSay("section [" + std::string(kPrefixSection) + "] of " + ini->Name(), item->Name(),
                               item->Value(), "which stands on a line with " + vb::Left(why, vb::Len(why) - 1), "",
                               "basGlobal.TypePrefixFromIniFile", after);
            }
            for (const auto& item : *items) {
                if (vb::Trim(item->Name()).empty()) continue;
                TypePrefixTable::Row row{};
                row[0] = typeNameFromKey(item->Name());
                const std::string stored = item->Value();
                const auto parts = vb::Split(stored, ",");
                std::string refusal;
                std::vector<std::string> kept;
                for (std::size_t i = 0; i < parts.size(); ++i) {
                    const std::string prefix = vb::Trim(parts[i]);
                    if (i >= kTypePrefixesRead) {
                        kept.push_back(prefix);
                        continue;
                    }
                    // A prefix no name can start with ("l'ng") would go into
                    // every name proposed for the type: it is left out, said.
                    if (const std::string why = PrefixRefusal(prefix); !why.empty()) {
                        if (refusal.empty())
                            refusal = "whose prefix " + QuotedValue(prefix) +
                                      " the add-in cannot take: " + vb::Left(why, vb::Len(why) - 1);
                        continue;
                    }
                    kept.push_back(prefix);
                    row[i + 1] = prefix;
                }
                table.AddRow(row);
                if (refusal.empty()) continue;
                // The file keeps the type's other prefixes (the usual ones of
                // the type when none is left), once the file as it was is
                // kept beside it: the next start finds nothing to say.
                std::string value = vb::Join(kept, ", ");
                if (kept.empty())
                    for (const auto& [key, usual] : DefaultFiles::defaultTypePrefixes())
                        if (vb::StrComp(key, item->Name(), vb::vbTextCompare) == 0) value = usual;
                std::string after;
                if (!ini->readFailed()) {
                    if (const std::string copy = ini->DamagedCopyKeep(); !copy.empty()) {
                        item->Value(value);
                        mended = true;
                        after = QuotedValue(value) + " is written there; the file as it was is kept as " + copy + ".";
                    }
                }
                StoredValueSay("section [" + std::string(kPrefixSection) + "] of " + ini->Name(), item->Name(), stored,
                               refusal, "no such prefix", "basGlobal.TypePrefixFromIniFile", after);
            }
        }
        if (mended) section->Save();
        if (const IniItems* items = section->Items())
            for (const auto& item : *items) read.emplace_back(item->Name(), item->Value());
        PrefixesCollectionsCreate();
    });
}

void PrefixesCollectionsCreate() {
    auto& pg = prefixGlobals();
    pg.gVarPrefixMap = std::make_shared<PrefixMap>();
    pg.gConstPrefixMap = std::make_shared<PrefixMap>();
    PrefixMap& vars = *pg.gVarPrefixMap;
    PrefixMap& consts = *pg.gConstPrefixMap;
    const std::string s11 = settingText(kPrefixModule);
    const std::string s12 = settingText(kPrefixGlobal);
    const std::string s13 = settingText(kPrefixByRef);
    const std::string s14 = settingText(kPrefixByVal);
    const std::string tag = settingText(kConstTag);
    const bool tagFirst = settingIsYes(kConstTagBeforeType);
    const auto& table = pg.gTypePrefixes;
    for (long row = 0; row <= table.LastRow(); ++row) {
        const std::string& type = table.Cell(row, 1);
        const bool simple = vb::InStr(kSimpleTypes, type + ",") > 0;
        for (int column = 2; column <= 5; ++column) {
            const std::string& p = table.Cell(row, column);
            addEntry(vars, p, 3, type);
            const bool constant = simple && !tag.empty();
            const std::string c = tagFirst ? tag + p : p + tag;
            if (constant) addEntry(consts, c, 3, type);
            if (!s11.empty()) {
                addEntry(vars, s11 + p, 2, type);
                if (constant) addEntry(consts, s11 + c, 2, type);
            }
            if (!s12.empty()) {
                addEntry(vars, s12 + p, 1, type);
                if (constant) addEntry(consts, s12 + c, 1, type);
            }
            if (!s13.empty()) addEntry(vars, s13 + p, 4, type);
            if (!s14.empty()) addEntry(vars, s14 + p, 5, type);
        }
    }
}

void PrefixesCheck(const std::string& name, std::string& dataType, long& scope, std::string& prefix, bool isConstant,
                   std::string& rest) {
    const auto& pg = prefixGlobals();
    const PrefixMap* map = isConstant ? pg.gConstPrefixMap.get() : pg.gVarPrefixMap.get();
    const std::u32string chars = vb::toU32(name);
    std::shared_ptr<clsPrefix> entry;
    const std::size_t len = longestPrefixLength(map, chars, entry);
    if (len == 0) return;
    prefix = vb::fromU32(chars.substr(0, len));
    rest = vb::fromU32(chars.substr(len));
    scope = entry->Scope;
    dataType = entry->datatype;
}

bool WordHasTypePrefix(const std::string& word, std::string& typeName, std::string& prefix, bool simpleTypesOnly) {
    static const std::string kSimpleBetweenCommas = ",Byte,Boolean,Integer,Long,Single,Double,Currency,Date,String,";
    bool found = false;
    std::string best;
    std::string bestType;
    const bool anyType = typeName.empty();
    const bool finished = vb::trapReport("basGlobal.WordHasTypePrefix", basErrHandler::reporter(), [&] {
        const auto& table = prefixGlobals().gTypePrefixes;
        const long wordLength = vb::Len(word);
        for (long row = 1; row <= table.LastRow(); ++row) {
            const std::string& rowType = table.Cell(row, 1);
            const bool typeMatches = vb::StrComp(rowType, typeName, vb::vbTextCompare) == 0;
            if (typeMatches) best = table.Cell(row, 2);
            if (word.empty()) continue;
            for (int column = 2; column <= 5; ++column) {
                const std::string& p = table.Cell(row, column);
                if (p.empty()) break;
                const long length = vb::Len(p);
                if (wordLength < length || vb::Left(word, length) != p) continue;
                if (anyType) {
                    if (simpleTypesOnly && vb::InStr(kSimpleBetweenCommas, "," + rowType + ",", vb::vbTextCompare) == 0)
                        continue;
                    if (length > vb::Len(best)) {
                        best = p;
                        bestType = rowType;
                        found = true;
                    }
                } else if (typeMatches) {
                    best = p;
                    found = true;
                }
            }
        }
    });
    if (finished) {
        prefix = best;
        if (anyType) typeName = bestType;
    }
    return found;
}

std::string NameHead(const std::string& name) {
    return vb::Left(name, 5);
}

bool NameHeadKept(const std::string& name, const std::string& head) {
    return !head.empty() && vb::Len(name) > 5 && NameHead(name) == head;
}

std::string NameWithPrefix(const std::string& name, const std::string& typeName, ui::Control* listControl, long& scope,
                           bool isConstant, std::string& prefixFound) {
    std::string result = name;
    vb::trapReport("basGlobal.NameWithPrefix", basErrHandler::reporter(), [&] {
        const long mode = autoPrefixMode();
        if (mode == 0) return;
        if (name.empty() && typeName.empty()) return;

        std::string oldPrefix;
        std::string rest = name;
        std::string detectedType;
        if (!name.empty()) {
            std::string type, prefix, after;
            long recognisedScope = 0;
            PrefixesCheck(name, type, recognisedScope, prefix, isConstant, after);
            if (!prefix.empty()) {
                rest = after;
                if (scope >= 1) {
                    oldPrefix = prefix;
                } else {
                    scope = recognisedScope;
                    prefixFound = prefix;
                    detectedType = type;
                }
            }
        }
        if (isConstant && settingIsYes(kPickedUpNameUcase)) rest = vb::UCase(rest);
        if (mode == 2 && vb::Left(rest, 1) != vb::UCase(vb::Left(rest, 1))) return;

        if (listControl) {
            if (typeName.empty() && !detectedType.empty()) {
                const long index = ListFindString(*listControl, detectedType);
                if (index >= 0) {
                    auto* list = dynamic_cast<ui::ListControl*>(listControl);
                    if (!list) throw vb::Error(438);
                    list->ListIndex(static_cast<int>(index));
                }
            }
            return;
        }
        // Without a type there is nothing to apply: the name stays as typed.
        if (typeName.empty()) return;

        std::string typePrefix;
        std::string type = typeName;
        if (!WordHasTypePrefix(oldPrefix, type, typePrefix, false)) typePrefix = TypePrefixGet(typeName);
        std::string built;
        if (isConstant) {
            const std::string tag = settingText(kConstTag);
            built = settingIsYes(kConstTagBeforeType) ? tag + typePrefix + rest : typePrefix + tag + rest;
        } else {
            built = typePrefix + rest;
        }
        result = scopePrefix(scope) + built;
    });
    return result;
}

std::string NameWithPrefix(const std::string& name, const std::string& typeName, ui::Control* listControl, long scope,
                           bool isConstant) {
    std::string prefixFound;
    return NameWithPrefix(name, typeName, listControl, scope, isConstant, prefixFound);
}

std::string StrTrimToken(const std::string& text, const std::string& token, long mode) {
    // An empty token would never stop matching.
    if (token.empty()) return text;
    std::string result = text;
    if (mode == 0 || mode == 1) {
        std::size_t start = 0;
        while (result.compare(start, token.size(), token) == 0 && start + token.size() <= result.size())
            start += token.size();
        if (start < result.size()) result.erase(0, start);
    }
    if (mode == 1 || mode == 2) {
        std::size_t end = result.size();
        while (end >= token.size() && result.compare(end - token.size(), token.size(), token) == 0) end -= token.size();
        if (end > 0) result.erase(end);
    }
    return result;
}

std::string LowerPrefixStrip(const std::string& name, int maxPrefix) {
    const std::u32string chars = vb::toU32(name);
    const std::size_t run = lowerRunLength(chars);
    if (static_cast<long>(run) > maxPrefix) return name;
    return vb::fromU32(chars.substr(run));
}

}  // namespace quorvix::basGlobal
