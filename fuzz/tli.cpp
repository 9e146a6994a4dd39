// Type-library description files (platform/tli/libraries format) read and
// walked through every TypeLib Information object, as the type-library
// scanner walks a reference's library.
//
// Invariants: a description either reads or is refused with "<file>:<line>:"
// in the error's text; a type found by its number or name is that type; every
// member a search lists is found by its name; the objects raise nothing but
// the TypeLib Information errors.

#include <cstdint>
#include <functional>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/tli/LibraryData.h"
#include "platform/tli/Tli.h"
#include "platform/vb/Error.h"

namespace {

using qvfuzz::check;

// Runs one call; a vb::Error is an answer, not a fault.
template <class Fn>
void quiet(Fn&& fn) {
    try {
        fn();
    } catch (const vb::Error&) {
    }
}

void walkType(const tli::VarTypeInfoPtr& v) {
    if (!v) return;
    v->PointerLevel();
    quiet([&] { v->VarType(); });
    quiet([&] { v->TypeInfoNumber(); });
    quiet([&] { v->TypedVariant(); });
    quiet([&] { v->TypeInfo(); });
    quiet([&] { v->TypeLibInfoExternal(); });
}

void walkMember(const tli::MemberInfoPtr& m) {
    m->Name();
    m->HelpString();
    m->HelpFile();
    m->InvokeKind();
    m->DescKind();
    m->Hidden();
    quiet([&] { m->Value(); });
    walkType(m->ReturnType());
    auto params = m->Parameters();
    params->OptionalCount();
    for (const auto& p : *params) {
        p->Name();
        p->Flags();
        if (p->Default()) quiet([&] { p->DefaultValue(); });
        walkType(p->VarTypeInfo());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qvfuzz::machine();
    tli::detail::LibraryPtr lib;
    try {
        lib = tli::detail::parseDescription(qvfuzz::bytes(data, size), "fuzz.json");
    } catch (const vb::Error& e) {
        check(e.Number() == tli::tliErrCantLoadLibrary, "a description is refused with the load error");
        check(e.Description().rfind("fuzz.json:", 0) == 0, "a refusal names the file and line", e.Description());
        return 0;
    }
    auto info = std::make_shared<tli::TypeLibInfo>(lib);
    info->Name();
    info->GUID();
    info->HelpString();
    const int count = info->TypeInfoCount();
    for (int n = 0; n < count && n < 64; ++n) {
        auto t = info->GetTypeInfo(n);
        check(t->TypeInfoNumber() == n, "a type found by number has that number");
        check(info->GetTypeKind(n) == t->TypeKind(), "a type's kind reads the same both ways");
        quiet([&] { check(info->GetTypeInfo(t->Name())->Name() == t->Name(), "a type found by name has that name"); });
        t->TypeKindString();
        t->HelpString();
        quiet([&] { t->DefaultInterface(); });
        quiet([&] { t->DefaultEventInterface(); });
        quiet([&] { t->Interfaces(); });
        quiet([&] { walkType(t->ResolvedType()); });
        quiet([&] {
            auto members = t->Members();
            for (const auto& m : *members) walkMember(m);
            members->GetFilteredMembers(true);
        });
    }
    for (auto list : {&tli::TypeLibInfo::Constants, &tli::TypeLibInfo::Declarations, &tli::TypeLibInfo::Interfaces,
                      &tli::TypeLibInfo::CoClasses, &tli::TypeLibInfo::Records, &tli::TypeLibInfo::IntrinsicAliases,
                      &tli::TypeLibInfo::Unions})
        ((*info).*list)()->Count();

    // The searches the scanner makes, the application objects included.
    info->AppObjString("<Globals>");
    auto types = info->GetTypes(static_cast<tli::TliSearchTypes>(tli::tliStAll | tli::tliStAppObject), true);
    int seen = 0;
    for (const auto& item : *types) {
        if (++seen > 64) break;
        tli::SearchResultsPtr members;
        quiet([&] { members = info->GetMembers(item->SearchData(), true); });
        if (!members) continue;
        for (const auto& m : *members) {
            tli::MemberInfoPtr found;
            quiet([&] { found = info->GetMemberInfo(item->SearchData(), tli::INVOKE_UNKNOWN, -1, m->Name()); });
            check(found != nullptr, "a member a search lists is found by its name", m->Name());
            walkMember(found);
        }
    }
    return 0;
}
