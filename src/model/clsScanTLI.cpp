#include "src/model/clsScanTLI.h"

#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBE.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/model/Vx_ProcArgument.h"
#include "src/model/Vx_ProcArguments.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/Vx_ProcDefs.h"
#include "src/model/basGlobal_literal.h"
#include "src/model/clsConstant.h"
#include "src/model/clsEnum.h"
#include "src/model/colEnums.h"
#include "src/model/modelText.h"

namespace quorvix {

namespace {

constexpr int kArrayBits = tli::VT_ARRAY | tli::VT_VECTOR;

// Runs an Add that may find its key taken (457): the first entry of a name stays.
template <class Fn>
void addKeepingFirst(Fn fn) {
    try {
        fn();
    } catch (const vb::Error& e) {
        if (e.Number() != 457) throw;
    }
}

std::string dropLast2(const std::string& s) {
    return vb::Len(s) > 2 ? vb::Left(s, vb::Len(s) - 2) : std::string();
}

std::string builtInTypeName(const tli::VarTypeInfoPtr& vti) {
    return vb::TypeName(vti->TypedVariant());
}

// NUL characters at both ends of a name read from a library.
std::string trimNuls(std::string s) {
    while (!s.empty() && s.front() == '\0') s.erase(s.begin());
    while (!s.empty() && s.back() == '\0') s.pop_back();
    return s;
}

// An alias stands for another type; follow it to the type it names.
void resolveAliases(tli::TypeInfoPtr& typeInfo, tli::VarTypeInfoPtr& varType) {
    for (int hops = 0; typeInfo && typeInfo->TypeKind() == tli::TKIND_ALIAS && hops < 32; ++hops) {
        auto resolved = typeInfo->ResolvedType();
        if (!resolved) break;
        auto next = resolved->TypeInfo();
        if (!next) break;  // an alias of a built-in type keeps its own name
        varType = resolved;
        typeInfo = next;
    }
}

}  // namespace

clsScanTLI::clsScanTLI() : m_tli(std::make_shared<tli::TypeLibInfo>()) {}

std::string clsScanTLI::TypeKindTextGet(int typeKind) {
    static const char* const texts[] = {"Enum",         "Record",  "Module",     "Interface",
                                        "Dispatch (*)", "CoClass", "Alias (**)", "Union"};
    return typeKind >= 0 && typeKind <= 7 ? texts[typeKind] : "";
}

std::string clsScanTLI::helpFileAdjust(const std::string& referenceName, const std::string& helpFile) {
    const std::string name = vb::UCase(referenceName);
    if (name == "VBA") {
        // The library names its help file in the language-neutral folder; the
        // reference lives in the 1033 folder beside it.
        const long keep = vb::Len(helpFile) - 7;
        return (keep > 0 ? vb::Left(helpFile, keep) : std::string()) + "1033\\VBLR6.CHM";
    }
    if (name == "ACCESS" || name == "EXCEL" || name == "WORD" || name == "OFFICE") {
        const std::size_t slash = helpFile.rfind('\\');
        if (slash == std::string::npos) return "1033\\" + helpFile;
        return helpFile.substr(0, slash + 1) + "1033\\" + helpFile.substr(slash + 1);
    }
    return helpFile;
}

void clsScanTLI::MemberNameNormalize(std::string& name, std::string& helpStr) {
    const std::string old = name;
    if (modelText::startsWith(name, "_B_str_")) {
        name = vb::Replace(name, "_B_str_", "", 1, -1, vb::vbTextCompare) + "$";
        helpStr = vb::Replace(helpStr, old, name, 1, -1, vb::vbTextCompare);
    } else if (modelText::startsWith(name, "_B_var_")) {
        name = vb::Replace(name, "_B_var_", "", 1, -1, vb::vbTextCompare);
        helpStr = vb::Replace(helpStr, old, name, 1, -1, vb::vbTextCompare);
    }
    if (modelText::startsWith(name, "_")) name.clear();
}

void clsScanTLI::init(Vx_ProcDefs& procedures, GroupList& groups, colEnums& enumerations, LibClassList& classes,
                      TextList& references, const std::string& referenceName) {
    vb::ResumeNext skip;
    std::shared_ptr<vbide::References> refs;
    skip([&] {
        // Without an editor or an open project, VB's chain of calls raises 91
        // here (which is skipped); it must not reach through a null object.
        const auto& vbe = basGlobal::globals().gVBE;
        auto project = vbe ? vbe->ActiveVBProject() : nullptr;
        if (!project) throw vb::Error(91);
        refs = project->References();
    });
    if (!refs) return;
    if (referenceName.empty()) {
        for (const auto& reference : *refs)
            skip([&] { ReferenceScan(reference, procedures, groups, enumerations, classes, references); });
    } else {
        skip([&] { ReferenceScan(refs->Item(referenceName), procedures, groups, enumerations, classes, references); });
    }
    vb::Err().Clear();
}

void clsScanTLI::ReferenceScan(const std::shared_ptr<vbide::Reference>& reference, Vx_ProcDefs& procedures,
                               GroupList& groups, colEnums& enumerations, LibClassList& classes, TextList& references) {
    vb::trapSilent([&] {
        if (reference->IsBroken() || reference->FullPath().empty()) return;
        const std::string name = reference->Name();
        if (!references.contains(name)) references.Add(name, name);
        TLI_Get(reference, procedures, groups, enumerations, classes);
    });
}

void clsScanTLI::TLI_Get(const std::shared_ptr<vbide::Reference>& reference, Vx_ProcDefs& procedures, GroupList& groups,
                         colEnums& enumerations, LibClassList& classes) {
    try {
        const std::string refName = reference->Name();
        m_tli->AppObjString(refName + "_Unqualified");
        m_tli->ContainingFile(reference->FullPath());
        const std::string helpFile = helpFileAdjust(refName, trimNuls(m_tli->HelpFile()));
        const std::string appLabel = m_tli->AppObjString();

        m_tli->ResetSearchCriteria(tli::TYPEFLAG_NONE, true, true);
        const auto entries = m_tli->GetTypes(tli::tliStDefault);
        for (const auto& entry : *entries) {
            const int kind = entry->SearchType();
            const std::string entryName = entry->Name();
            if (kind == tli::tliStDeclarations || entryName == appLabel) {
                auto typeInfo = m_tli->GetTypeInfo(entry->TypeInfoNumber());
                auto group = std::make_shared<clsGroup>();
                group->Name = entryName;
                group->Project = refName;
                group->Number = static_cast<int16_t>(entry->TypeInfoNumber());
                group->TypeKind = static_cast<int16_t>(typeInfo->TypeKind());
                group->TypeKindStr = TypeKindTextGet(typeInfo->TypeKind());
                group->HelpStr = typeInfo->HelpString(0);
                addKeepingFirst([&] { groups.Add(group, refName + "." + entryName); });

                const auto members = m_tli->GetMembers(entry->SearchData(), true);
                for (const auto& member : *members) {
                    const int invoke = member->InvokeKinds();
                    if (invoke != tli::INVOKE_FUNC && invoke != tli::INVOKE_PROPERTYGET) continue;
                    auto info = m_tli->GetMemberInfo(entry->SearchData(), member->InvokeKinds(), -1, member->Name());
                    auto def = std::make_shared<Vx_ProcDef>();
                    def->Name(info->Name());
                    def->Project(refName);
                    def->ModuleName(entryName);
                    def->GroupName(entryName);
                    const auto returnType = info->ReturnType();
                    const int vt = returnType->VarType();
                    def->ProcIsFunction(vt != tli::VT_VOID && vt != tli::VT_HRESULT);
                    if (def->ProcIsFunction()) {
                        std::string type = GetReturnType(returnType);
                        def->ProcReturnType(type.empty() ? "Variant" : type);
                    }
                    def->ProcArguments(ParamsGet(info));
                    def->HelpStr(info->HelpString(0));
                    def->HelpFile(helpFile);
                    def->HelpContext(info->HelpContext());
                    std::string name = def->Name();
                    std::string help = def->HelpStr();
                    MemberNameNormalize(name, help);
                    def->Name(name);
                    def->HelpStr(help);
                    if (!name.empty()) addKeepingFirst([&] { procedures.AddProc(def, refName + "." + name); });
                }
            } else if (kind != tli::tliStConstants && kind != 0) {
                // A hidden interface ("_Collection", "_Workbook") is no name
                // code can write ("As _Collection" does not compile): its class
                // ("Collection") is the type that is offered.
                if (entryName.empty() || entryName.front() == '_') continue;
                auto cls = std::make_shared<clsLibClass>();
                cls->Name = entryName;
                cls->Project = refName;
                addKeepingFirst([&] { classes.Add(cls, refName + "." + entryName); });
            } else if (kind == tli::tliStConstants) {
                auto typeInfo = m_tli->GetTypeInfo(entry->TypeInfoNumber());
                if (typeInfo->TypeKind() != tli::TKIND_ENUM) continue;
                auto en = std::make_shared<clsEnum>();
                en->Name(entryName);
                en->Project(refName);
                en->HelpStr(typeInfo->HelpString(0));
                const auto members = m_tli->GetMembers(entry->SearchData(), false);
                for (const auto& member : *members) {
                    auto info = m_tli->GetMemberInfo(entry->SearchData(), member->InvokeKinds(), -1, member->Name());
                    auto constant = std::make_shared<clsConstant>();
                    constant->Name(info->Name());
                    constant->EnumName(entryName);
                    constant->Project(en->Project());
                    constant->Value(vb::CStr(info->Value()));
                    constant->HelpStr(info->HelpString(0));
                    addKeepingFirst([&] { en->Add(constant, entryName + "." + constant->Name()); });
                }
                enumerations.Add(en, entryName);
            }
        }
    } catch (const vb::Error& e) {
        if (e.Number() == tli::tliErrNoCurrentTypelib || e.Number() == tli::tliErrCantLoadLibrary) return;
        basErrHandler::ErrorReport(e, 0, "clsScanTLI.TLI_Get");
    }
}

std::string clsScanTLI::GetReturnType(const tli::VarTypeInfoPtr& returnType) {
    std::string result;
    vb::trapReport("clsScanTLI.GetReturnType", basErrHandler::reporter(), [&] {
        const int vt = returnType->VarType();
        const int base = vt & ~kArrayBits;
        if (base != 0) {
            if (base == tli::VT_VARIANT || base == tli::VT_VOID || base == tli::VT_HRESULT) return;
            result = builtInTypeName(returnType);
            if (vt & kArrayBits) result = dropLast2(result);
            return;
        }
        vb::trapSilent([&] {
            auto typeInfo = returnType->TypeInfo();
            if (!typeInfo) {
                result = "Unknown";
                return;
            }
            result = returnType->IsExternalType() ? returnType->TypeLibInfoExternal()->Name() + "." + typeInfo->Name()
                                                  : typeInfo->Name();
        });
    });
    return result;
}

std::shared_ptr<Vx_ProcArguments> clsScanTLI::ParamsGet(const tli::MemberInfoPtr& member) {
    auto arguments = std::make_shared<Vx_ProcArguments>();
    std::string full;
    std::string shortList;
    vb::trapReport("clsScanTLI.ParamsGet", basErrHandler::reporter(), [&] {
        const auto params = member->Parameters();
        if (params->Count() == 0) return;
        const bool paramArray = params->OptionalCount() == -1;
        bool first = true;
        for (const auto& param : *params) {
            if (!first) {
                full += ", ";
                shortList += ", ";
            }
            first = false;
            auto arg = std::make_shared<Vx_ProcArgument>();
            const std::string name = param->Name();
            const bool optional = param->Optional() || param->Default();
            if (optional) {
                full += paramArray ? "[ParamArray " : "[";
                shortList += "[";
            }
            auto varType = param->VarTypeInfo();
            const int vt = varType->VarType();
            const int base = vt & ~kArrayBits;
            std::string typeName;
            bool byVal = false;
            bool isArray = false;
            tli::TypeInfoPtr typeInfo;
            if (base != 0) {
                byVal = varType->PointerLevel() == 0;
                if (byVal) full += "ByVal ";
                full += name;
                shortList += name;
                if (vt & kArrayBits) {
                    typeName = dropLast2(builtInTypeName(varType));
                    full += "() As " + typeName;
                    shortList += "()";
                    isArray = true;
                } else if (base == tli::VT_VARIANT) {
                    typeName = "Variant";
                } else {
                    typeName = builtInTypeName(varType);
                    full += " As " + typeName;
                }
            } else {
                vb::trapSilent([&] {
                    typeInfo = varType->TypeInfo();
                    auto resolvedType = varType;
                    resolveAliases(typeInfo, resolvedType);
                    const int pointers = resolvedType->PointerLevel();
                    if (typeInfo) {
                        switch (typeInfo->TypeKind()) {
                            case tli::TKIND_ENUM:
                                byVal = pointers == 0;
                                arg->IsEnum(true);
                                break;
                            case tli::TKIND_RECORD:
                                byVal = false;
                                break;
                            case tli::TKIND_INTERFACE:
                            case tli::TKIND_DISPATCH:
                            case tli::TKIND_COCLASS:
                                byVal = pointers == 1;
                                break;
                            default:
                                byVal = pointers == 0;
                                break;
                        }
                        typeName = resolvedType->IsExternalType()
                                       ? resolvedType->TypeLibInfoExternal()->Name() + "." + typeInfo->Name()
                                       : typeInfo->Name();
                    } else {
                        byVal = pointers == 0;
                        typeName = "Unknown";
                    }
                });
                if (typeName.empty()) typeName = "Unknown";
                if (byVal) full += "ByVal ";
                full += name;
                shortList += name;
                if (vt & tli::VT_ARRAY) {
                    full += "()";
                    shortList += "()";
                    isArray = true;
                }
                full += " As " + typeName;
            }
            std::string defaultText;
            if (param->Default()) {
                defaultText = ProduceDefaultValue(param->DefaultValue(), typeInfo);
                if (!defaultText.empty()) full += " = " + defaultText;
            }
            if (optional) {
                full += "]";
                shortList += "]";
            }
            arg->Name(name);
            arg->Type_(typeName);
            arg->IsOptional(optional);
            arg->DefaultValue(defaultText);
            arg->IsParamArray(paramArray);
            arg->IsPassedByVal(byVal);
            arg->IsArray(isArray);
            arguments->Add(arg);
        }
    });
    arguments->StringOfArguments = full;
    arguments->ShortStringOfArguments = shortList;
    return arguments;
}

std::string clsScanTLI::ProduceDefaultValue(const vb::Variant& value, const tli::TypeInfoPtr& typeInfo) {
    std::string result;
    vb::trapReport("clsScanTLI.ProduceDefaultValue", basErrHandler::reporter(), [&] {
        if (!typeInfo) {
            // A built-in type: the literal a builder would write for it.
            vb::Variant copy = value;
            long typeCode = 0;
            result = basGlobal::DefaultValueCode(copy, typeCode, nullptr, nullptr);
            return;
        }
        auto type = typeInfo;
        tli::VarTypeInfoPtr unused;
        vb::trapSilent([&] { resolveAliases(type, unused); });
        if (type->TypeKind() != tli::TKIND_ENUM) return;
        const long wanted = vb::CLng(value);
        for (const auto& member : *type->Members()) {
            if (vb::CLng(member->Value()) == wanted) {
                result = member->Name();
                return;
            }
        }
    });
    return result;
}

}  // namespace quorvix
