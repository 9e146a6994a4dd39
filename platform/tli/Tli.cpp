// The TypeLib Information objects over the shared library data.

#include "platform/tli/Tli.h"

#include <algorithm>

#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"

namespace tli {

using detail::iequal;
using detail::Library;
using detail::LibraryPtr;

namespace {

// The source of each error raised here is "TLI". Being [[noreturn]], it lets functions that return
// a value, such as GetMember, end in a raise without a return statement.
[[noreturn]] void raise(long number, const std::string& text) {
    throw vb::Error(number, text, "TLI");
}

// Search data packs two numbers into one long: the type index in the low 16 bits and the search
// type above them. hostsOf and groupMembers unpack it with this same pair of constants.
constexpr int kTypeMask = 0xFFFF;
constexpr int kSearchShift = 16;

// Neither argument is masked, so typeIndex must lie in 0 to 65535; a -1 would set every bit and
// wipe out the search type. Index 3 with search type 2 gives 0x20003.
long makeSearchData(int typeIndex, int searchType) {
    return static_cast<long>(typeIndex) | (static_cast<long>(searchType) << kSearchShift);
}

bool isInterface(int kind) {
    return kind == TKIND_INTERFACE || kind == TKIND_DISPATCH;
}

// The search type a type's entry carries.
int entryKind(const Library& lib, int idx) {
    // The index is not checked here: callers pass a position they already know to be in lib.types.
    const detail::Type& t = lib.types[static_cast<std::size_t>(idx)];
    switch (t.kind) {
        case TKIND_ENUM:
            return tliStConstants;
        // A module counts as constants only if it holds at least one constant and no function. An
        // empty module, or one that mixes both, is listed under declarations.
        case TKIND_MODULE: {
            bool functions = false, constants = false;
            for (const auto& m : t.members) {
                if (m.descKind == DESCKIND_FUNCDESC) functions = true;
                if (m.invokeKind == INVOKE_CONST) constants = true;
            }
            return !functions && constants ? tliStConstants : tliStDeclarations;
        }
        case TKIND_COCLASS:
            return tliStClasses;
        case TKIND_INTERFACE:
        case TKIND_DISPATCH:
            // An interface carries no mark of its own for events. It is one as soon as some
            // coclass of the library names it as default source interface, hence the scan over the
            // types.
            for (const auto& other : lib.types)
                if (other.kind == TKIND_COCLASS && other.eventsIndex == idx) return tliStEvents;
            return tliStClasses;
        case TKIND_RECORD:
            return tliStRecords;
        case TKIND_ALIAS:
            return tliStIntrinsicAliases;
        case TKIND_UNION:
            return tliStUnions;
        default:
            // Zero shares no bit with any search mask, so GetTypes leaves out a type of unknown
            // kind.
            return 0;
    }
}

// The type whose members a type shows: a coclass shows its default interface's.
int memberHostOf(const Library& lib, int idx) {
    const detail::Type& t = lib.types[static_cast<std::size_t>(idx)];
    // -1 means there are no members to show, and callers must test for it before indexing. Only
    // the first implemented interface counts; the others of a coclass are not looked at.
    if (t.kind == TKIND_COCLASS) return t.implementsIndex.empty() ? -1 : t.implementsIndex.front();
    if (t.kind == TKIND_ALIAS) return -1;
    return idx;
}

// The indexes come out in library order, so front() is the first application object declared.
// GetTypes relies on that for its entry.
std::vector<int> appObjects(const Library& lib) {
    std::vector<int> out;
    for (std::size_t k = 0; k < lib.types.size(); ++k)
        if (lib.types[k].kind == TKIND_COCLASS && (lib.types[k].flags & TYPEFLAG_FAPPOBJECT))
            out.push_back(static_cast<int>(k));
    return out;
}

// The types a search entry's members come from.
std::vector<int> hostsOf(const Library& lib, long searchData) {
    int idx = static_cast<int>(searchData & kTypeMask);
    int st = static_cast<int>(searchData >> kSearchShift);
    // The number comes back from the caller, so the index is checked before it is used on
    // lib.types. The search type is not compared with the type's real kind.
    if (idx < 0 || idx >= static_cast<int>(lib.types.size()))
        raise(tliErrIncompatibleData, "The search data names no type of this library");
    std::vector<int> hosts;
    // The application object entry carries the index of one coclass but stands for all of them, so
    // idx is ignored here and the default interface of each is gathered. Two coclasses may give
    // the same host twice; groupMembers merges the repeated names.
    if (st == tliStAppObject) {
        for (int co : appObjects(lib))
            if (int h = memberHostOf(lib, co); h >= 0) hosts.push_back(h);
    } else if (int h = memberHostOf(lib, idx); h >= 0) {
        hosts.push_back(h);
    }
    return hosts;
}

// One entry per member name, in declaration order, the invoke kinds of every
// member of that name together.
SearchResultsPtr groupMembers(const Library& lib, const std::vector<int>& hosts, long searchData, bool showUnderscore) {
    // Only kinds gathers from all members of a name. The id, the constant mark and the hidden mark
    // are those of the first one declared.
    struct Group {
        std::string name;
        long id;
        int kinds;
        bool constant;
        bool hidden;
    };
    // A vector with a linear search, not a map, keeps the groups in the order in which the names
    // first appear.
    std::vector<Group> groups;
    for (int h : hosts)
        for (const auto& m : lib.types[static_cast<std::size_t>(h)].members) {
            if (!showUnderscore && !m.name.empty() && m.name[0] == '_') continue;
            auto it =
                std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return iequal(g.name, m.name); });
            if (it != groups.end()) {
                // A property declared once as get (2) and once as put (4) ends as a single entry
                // with kinds 6.
                it->kinds |= m.invokeKind;
                continue;
            }
            // The attributes hold FuncFlags or VarFlags by member kind; the hidden bit is 0x40 in
            // both, so one test serves functions and variables.
            groups.push_back({m.name, m.memberId, m.invokeKind, m.invokeKind == INVOKE_CONST,
                              (m.attributes & FUNCFLAG_FHIDDEN) != 0});
        }
    std::vector<SearchItemPtr> items;
    // Each item repeats the caller's search data, so members shown for a coclass name the coclass
    // and not the interface they come from. GetMemberInfo can take that number and find the same
    // hosts again.
    int typeIndex = static_cast<int>(searchData & kTypeMask);
    auto st = static_cast<TliSearchTypes>(searchData >> kSearchShift);
    for (const Group& g : groups)
        items.push_back(std::make_shared<SearchItem>(g.name, searchData, typeIndex, st, g.id,
                                                     static_cast<InvokeKinds>(g.kinds), g.constant, g.hidden));
    // The second argument tells whether the items were sorted by name; here they stay in
    // declaration order.
    return std::make_shared<SearchResults>(std::move(items), false);
}

// Names compare without regard to case and the first match wins. A missing name gives -1, and the
// callers turn that into their own error.
int findTypeIndex(const Library& lib, const std::string& name) {
    for (std::size_t k = 0; k < lib.types.size(); ++k)
        if (iequal(lib.types[k].name, name)) return static_cast<int>(k);
    return -1;
}

// A placeholder object that VB's TypeName calls "Unknown" (a bare IUnknown).
class UnknownObject : public vb::Object {
public:
    std::string TypeName() const override { return "Unknown"; }
};

// The C++ type of each argument picks the Variant's type, so the casts matter: a bare 0 would give
// the VT_I4 result for VT_UI1 and VT_I2 too. A VarType not listed gives a default Variant.
vb::Variant valueOfType(int vt) {
    switch (vt) {
        case VT_UI1:
            return vb::Variant(static_cast<uint8_t>(0));
        case VT_I2:
            return vb::Variant(static_cast<int16_t>(0));
        case VT_I4:
            return vb::Variant(0);
        case VT_R4:
            return vb::Variant(0.0f);
        case VT_R8:
            return vb::Variant(0.0);
        case VT_CY:
            return vb::Variant(vb::Currency{});
        case VT_DATE:
            return vb::Variant(vb::Date{});
        case VT_BSTR:
            return vb::Variant(std::string());
        case VT_BOOL:
            return vb::Variant(false);
        case VT_ERROR:
            return vb::Variant(vb::ErrorValue{0});
        // A plain object: VB's TypeName reads "Object".
        case VT_DISPATCH:
            return vb::Variant(std::make_shared<vb::Object>());
        case VT_UNKNOWN:
            return vb::Variant(std::make_shared<UnknownObject>());
        default:
            return vb::Variant();
    }
}

}  // namespace

// ---- SearchItem -------------------------------------------------------------------

SearchItem::SearchItem(std::string name, long searchData, int typeInfoNumber, TliSearchTypes searchType, long memberId,
                       tli::InvokeKinds invokeKinds, bool constant, bool hidden)
    : m_name(std::move(name)),
      m_searchData(searchData),
      m_typeInfoNumber(typeInfoNumber),
      m_searchType(searchType),
      m_memberId(memberId),
      m_invokeKinds(invokeKinds),
      m_constant(constant),
      m_hidden(hidden) {}

// ---- VarTypeInfo --------------------------------------------------------------------

VarTypeInfo::VarTypeInfo(LibraryPtr lib, detail::TypeRef ref) : m_lib(std::move(lib)), m_ref(std::move(ref)) {}

TliVarType VarTypeInfo::VarType() const {
    return static_cast<TliVarType>(m_ref.varType());
}

// There are three outcomes: a type of this library, nullptr for a built-in type, and a type of
// another library, which is looked up by name on each call.
TypeInfoPtr VarTypeInfo::TypeInfo() const {
    if (m_ref.typeIndex >= 0) return std::make_shared<tli::TypeInfo>(m_lib, m_ref.typeIndex);
    if (m_ref.extLibrary.empty()) return nullptr;
    LibraryPtr other = detail::libraryByName(m_ref.extLibrary);
    int idx = other ? findTypeIndex(*other, m_ref.extType) : -1;
    // A library that cannot be found and a library without the named type raise the same error.
    if (idx < 0) raise(tliErrInaccessibleImportLib, "Cannot read library " + m_ref.extLibrary);
    // The result holds the other library, not m_lib, because idx counts within that one.
    return std::make_shared<tli::TypeInfo>(other, idx);
}

// For an external type the number is its position in the other library, so it must not be used
// with this library's GetTypeInfo. A built-in type gives -1, and an unreadable library raises as
// in TypeInfo.
int VarTypeInfo::TypeInfoNumber() const {
    if (m_ref.typeIndex >= 0) return m_ref.typeIndex;
    if (m_ref.extLibrary.empty()) return -1;
    return TypeInfo()->TypeInfoNumber();
}

vb::Variant VarTypeInfo::TypedVariant() const {
    // This test comes before the array test, so an array of a described type also gives a default
    // Variant.
    if (m_ref.described()) return vb::Variant();
    if (m_ref.isArray) {
        vb::Array a;
        // The array is given an element type only; no bounds are set here.
        a.elementType = m_ref.vt;
        return vb::Variant(std::move(a));
    }
    return valueOfType(m_ref.vt);
}

TypeLibInfoPtr VarTypeInfo::TypeLibInfoExternal() const {
    // A type of this same library gives nullptr as well, just as a built-in one does.
    if (m_ref.extLibrary.empty()) return nullptr;
    LibraryPtr other = detail::libraryByName(m_ref.extLibrary);
    if (!other) raise(tliErrInaccessibleImportLib, "Cannot read library " + m_ref.extLibrary);
    return std::make_shared<TypeLibInfo>(other);
}

// ---- ParameterInfo ------------------------------------------------------------------

ParameterInfo::ParameterInfo(LibraryPtr lib, const detail::Param* param) : m_lib(std::move(lib)), m_param(param) {}

vb::Variant ParameterInfo::DefaultValue() const {
    // Being optional is not enough: an optional parameter written without a default raises too.
    if (!m_param->hasDefault) raise(tliErrNoDefaultValue, "The parameter has no default value");
    return m_param->defaultValue;
}

VarTypeInfoPtr ParameterInfo::VarTypeInfo() const {
    // Within the class the bare name VarTypeInfo means this method, so the type has to be written
    // with its namespace.
    return std::make_shared<tli::VarTypeInfo>(m_lib, m_param->type);
}

// ---- MemberInfo ---------------------------------------------------------------------

MemberInfo::MemberInfo(LibraryPtr lib, int typeIndex, int memberIndex)
    : m_lib(std::move(lib)), m_type(typeIndex), m_member(memberIndex) {}

// Both indexes are used unchecked, so whoever builds a MemberInfo must pass valid ones. The
// reference stays good as long as m_lib holds the library.
const detail::Member& MemberInfo::member() const {
    return m_lib->types[static_cast<std::size_t>(m_type)].members[static_cast<std::size_t>(m_member)];
}

// The argument is ignored, since a description holds a single help text per member.
std::string MemberInfo::HelpString(long) const {
    return member().help;
}

std::string MemberInfo::HelpFile() const {
    return m_lib->helpFile;
}

ParametersPtr MemberInfo::Parameters() const {
    // The list is built on the first call and kept, so later calls return the same object.
    if (m_parameters) return m_parameters;
    std::vector<ParameterInfoPtr> items;
    int optional = 0, defaults = 0;
    const auto& params = member().params;
    for (const auto& p : params) {
        // The pointer goes into the library's own vector, so the loop must take p by reference;
        // the address of a copy would dangle. It stays valid because the library is const and each
        // ParameterInfo shares ownership of it.
        items.push_back(std::make_shared<ParameterInfo>(m_lib, &p));
        if (p.optional) ++optional;
        if (p.hasDefault) ++defaults;
    }
    // A trailing ParamArray replaces the count of optional parameters with -1, as COM's FUNCDESC
    // does. With two optional parameters before it the result is still -1, while the count of
    // defaults is unchanged.
    if (!params.empty() && params.back().paramArray) optional = -1;
    m_parameters = std::make_shared<tli::Parameters>(std::move(items), optional, defaults);
    return m_parameters;
}

VarTypeInfoPtr MemberInfo::ReturnType() const {
    return std::make_shared<VarTypeInfo>(m_lib, member().returnType);
}

bool MemberInfo::Hidden() const {
    return (member().attributes & FUNCFLAG_FHIDDEN) != 0;
}

vb::Variant MemberInfo::Value() const {
    if (member().invokeKind != INVOKE_CONST) raise(tliErrNotApplicable, "The member is no constant");
    return member().value;
}

SearchResultsPtr Members::GetFilteredMembers(bool showUnderscore) const {
    std::vector<int> hosts;
    // m_type is -1 for an alias or a coclass without interfaces. The host list then stays empty
    // and so does the result.
    if (m_type >= 0) hosts.push_back(m_type);
    // The clamp to 0 keeps -1 out of the packing, where it would set every bit. Search type 0 is
    // enough, because hostsOf then goes by the index alone.
    return groupMembers(*m_lib, hosts, makeSearchData(std::max(m_type, 0), 0), showUnderscore);
}

// ---- TypeInfo -----------------------------------------------------------------------

TypeInfo::TypeInfo(LibraryPtr lib, int typeIndex) : m_lib(std::move(lib)), m_type(typeIndex) {}

std::string TypeInfo::HelpString(long) const {
    return type().help;
}

std::string TypeInfo::HelpFile() const {
    return m_lib->helpFile;
}

std::string TypeInfo::TypeKindString() const {
    // The names stand in the order of the TKIND values, from 0 for an enum to 7 for a union, and
    // must stay so. A kind outside that range gives an empty string.
    static const char* names[] = {"Enum", "Record", "Module", "Interface", "Dispatch", "CoClass", "Alias", "Union"};
    int k = type().kind;
    return k >= 0 && k < TKIND_MAX ? names[k] : "";
}

int TypeInfo::memberHost() const {
    return memberHostOf(*m_lib, m_type);
}

MembersPtr TypeInfo::Members() const {
    if (m_members) return m_members;
    std::vector<MemberInfoPtr> items;
    // For a coclass the host is its default interface, so the MemberInfo objects carry the
    // interface's index. With host -1 an empty list is built and kept.
    int host = memberHost();
    if (host >= 0) {
        const auto& members = m_lib->types[static_cast<std::size_t>(host)].members;
        for (std::size_t k = 0; k < members.size(); ++k)
            items.push_back(std::make_shared<MemberInfo>(m_lib, host, static_cast<int>(k)));
    }
    m_members = std::make_shared<tli::Members>(std::move(items), m_lib, host);
    return m_members;
}

MemberInfoPtr TypeInfo::GetMember(const std::string& name) const {
    int host = memberHost();
    if (host >= 0) {
        const auto& members = m_lib->types[static_cast<std::size_t>(host)].members;
        // The first match wins, so for a property declared as separate get and put members this
        // gives the one written first. GetMemberInfo can choose between them by invoke kind.
        for (std::size_t k = 0; k < members.size(); ++k)
            if (iequal(members[k].name, name)) return std::make_shared<MemberInfo>(m_lib, host, static_cast<int>(k));
    }
    raise(tliErrDataNotAvailable, Name() + " has no member " + name);
}

MemberInfoPtr TypeInfo::GetMember(long index) const {
    int host = memberHost();
    long count = host >= 0 ? static_cast<long>(m_lib->types[static_cast<std::size_t>(host)].members.size()) : 0;
    // The index counts from 1, so 1 is members[0]. Without a host the count is 0 and every index
    // raises.
    if (index < 1 || index > count) raise(tliErrDataNotAvailable, Name() + " has no member " + std::to_string(index));
    return std::make_shared<MemberInfo>(m_lib, host, static_cast<int>(index - 1));
}

TypeLibInfoPtr TypeInfo::Parent() const {
    // This is a new object over the same library data, so search settings made on another
    // TypeLibInfo do not carry over.
    return std::make_shared<TypeLibInfo>(m_lib);
}

std::shared_ptr<InfoList<TypeInfo>> TypeInfo::Interfaces() const {
    std::vector<TypeInfoPtr> items;
    // The indexes refer to this library. A type that implements nothing gives an empty list, not
    // nullptr.
    for (int i : type().implementsIndex) items.push_back(std::make_shared<TypeInfo>(m_lib, i));
    return std::make_shared<InfoList<TypeInfo>>(std::move(items));
}

TypeInfoPtr TypeInfo::DefaultInterface() const {
    const auto& impl = type().implementsIndex;
    return impl.empty() ? nullptr : std::make_shared<TypeInfo>(m_lib, impl.front());
}

TypeInfoPtr TypeInfo::DefaultEventInterface() const {
    int e = type().eventsIndex;
    return e < 0 ? nullptr : std::make_shared<TypeInfo>(m_lib, e);
}

VarTypeInfoPtr TypeInfo::ResolvedType() const {
    // Only an alias has a resolved type. One step is taken: an alias of an alias yields the inner
    // alias, whose own ResolvedType leads on.
    if (type().kind != TKIND_ALIAS) return nullptr;
    return std::make_shared<VarTypeInfo>(m_lib, type().aliasOf);
}

TypeInfoPtr TypeInfos::IndexedItem(int typeInfoNumber) const {
    // The match is on the type's number in the library, not its place in this list. In a filtered
    // list holding types 2, 5 and 9, asking for 5 returns the second item.
    for (const auto& t : m_items)
        if (t->TypeInfoNumber() == typeInfoNumber) return t;
    raise(tliErrDataNotAvailable, "No type number " + std::to_string(typeInfoNumber) + " in this list");
}

TypeInfoPtr TypeInfos::NamedItem(const std::string& name) const {
    for (const auto& t : m_items)
        if (iequal(t->Name(), name)) return t;
    raise(tliErrDataNotAvailable, "No type " + name + " in this list");
}

// ---- TypeLibInfo --------------------------------------------------------------------

const Library& TypeLibInfo::lib() const {
    // The accessors below read through here, so an object with no file set raises this error
    // instead of following a null pointer.
    if (!m_lib) raise(tliErrNoCurrentTypelib, "No type library is loaded");
    return *m_lib;
}

void TypeLibInfo::ContainingFile(const std::string& fileName) {
    // The library is loaded before the name is stored. If loading raises, both the old library and
    // the old name stay in place. Objects handed out earlier keep the library they were made from.
    m_lib = detail::libraryForPath(fileName);
    m_file = fileName;
}

std::string TypeLibInfo::Name() const {
    return lib().name;
}
std::string TypeLibInfo::GUID() const {
    return lib().guid;
}
int TypeLibInfo::MajorVersion() const {
    return lib().majorVersion;
}
int TypeLibInfo::MinorVersion() const {
    return lib().minorVersion;
}
long TypeLibInfo::LCID() const {
    return lib().lcid;
}
std::string TypeLibInfo::HelpString(long) const {
    return lib().helpString;
}
std::string TypeLibInfo::HelpFile() const {
    return lib().helpFile;
}
long TypeLibInfo::HelpContext() const {
    return lib().helpContext;
}

int TypeLibInfo::TypeInfoCount() const {
    return static_cast<int>(lib().types.size());
}

// pick is a plain function pointer, so the lambdas passed below cannot capture anything. The types
// keep their library numbers in the filtered list.
TypeInfosPtr TypeLibInfo::listOf(bool (*pick)(const detail::Type&)) const {
    std::vector<TypeInfoPtr> items;
    const Library& l = lib();
    for (std::size_t k = 0; k < l.types.size(); ++k)
        if (pick(l.types[k])) items.push_back(std::make_shared<TypeInfo>(m_lib, static_cast<int>(k)));
    return std::make_shared<tli::TypeInfos>(std::move(items));
}

TypeInfosPtr TypeLibInfo::TypeInfos() const {
    return listOf([](const detail::Type&) { return true; });
}
TypeInfosPtr TypeLibInfo::Constants() const {
    // Modules are taken whatever they contain, so each is also in Declarations. GetTypes differs:
    // entryKind puts a module under one heading only.
    return listOf([](const detail::Type& t) { return t.kind == TKIND_ENUM || t.kind == TKIND_MODULE; });
}
TypeInfosPtr TypeLibInfo::Declarations() const {
    return listOf([](const detail::Type& t) { return t.kind == TKIND_MODULE; });
}
TypeInfosPtr TypeLibInfo::Interfaces() const {
    // Event interfaces are included here, though GetTypes lists them separately from classes.
    return listOf([](const detail::Type& t) { return isInterface(t.kind); });
}
TypeInfosPtr TypeLibInfo::CoClasses() const {
    return listOf([](const detail::Type& t) { return t.kind == TKIND_COCLASS; });
}
TypeInfosPtr TypeLibInfo::Records() const {
    return listOf([](const detail::Type& t) { return t.kind == TKIND_RECORD; });
}
TypeInfosPtr TypeLibInfo::IntrinsicAliases() const {
    return listOf([](const detail::Type& t) { return t.kind == TKIND_ALIAS; });
}
TypeInfosPtr TypeLibInfo::Unions() const {
    return listOf([](const detail::Type& t) { return t.kind == TKIND_UNION; });
}

TypeInfoPtr TypeLibInfo::GetTypeInfo(int typeInfoNumber) const {
    // Type numbers count from 0, unlike the member index of GetMember. TypeInfoCount goes through
    // lib(), so a missing library is reported before a bad number.
    if (typeInfoNumber < 0 || typeInfoNumber >= TypeInfoCount())
        raise(tliErrDataNotAvailable, "No type number " + std::to_string(typeInfoNumber));
    return std::make_shared<TypeInfo>(m_lib, typeInfoNumber);
}

TypeInfoPtr TypeLibInfo::GetTypeInfo(const std::string& name) const {
    return GetTypeInfo(GetTypeInfoNumber(name));
}

int TypeLibInfo::GetTypeInfoNumber(const std::string& name) const {
    int idx = findTypeIndex(lib(), name);
    if (idx < 0) raise(tliErrDataNotAvailable, "No type " + name + " in " + lib().name);
    return idx;
}

TypeKinds TypeLibInfo::GetTypeKind(int typeInfoNumber) const {
    return GetTypeInfo(typeInfoNumber)->TypeKind();
}

void TypeLibInfo::ResetSearchCriteria(TypeFlags typeFilter, bool includeEmptyTypes, bool showUnderscore) {
    // GetTypes applies these three settings; GetMembers takes its own underscore choice as an
    // argument.
    m_typeFilter = typeFilter;
    m_includeEmptyTypes = includeEmptyTypes;
    m_showUnderscore = showUnderscore;
}

std::vector<int> TypeLibInfo::appObjectTypes() const {
    return appObjects(lib());
}

SearchResultsPtr TypeLibInfo::GetTypes(TliSearchTypes searchType, bool sort) const {
    const Library& l = lib();
    int st = searchType;
    // The default bit replaces the whole request with m_searchDefault, dropping other bits given
    // with it. If that value has the default bit too, everything is searched, the application
    // object included.
    if (st & tliStDefault) st = m_searchDefault;
    if (st & tliStDefault) st = tliStAll | tliStAppObject;
    std::vector<SearchItemPtr> items;
    auto apps = appObjectTypes();
    // The entry needs a name to show and at least one application object coclass. It is added
    // before the loop, so the type filter and the underscore rule do not touch it.
    if ((st & tliStAppObject) && !m_appObjString.empty() && !apps.empty())
        items.push_back(std::make_shared<SearchItem>(m_appObjString, makeSearchData(apps.front(), tliStAppObject),
                                                     apps.front(), tliStAppObject, -1, INVOKE_UNKNOWN, false, false));
    for (std::size_t k = 0; k < l.types.size(); ++k) {
        const detail::Type& t = l.types[k];
        int idx = static_cast<int>(k);
        int kind = entryKind(l, idx);
        if (!(st & kind)) continue;
        // The filter names flags to leave out; sharing a single bit with it is enough to drop a
        // type.
        if (t.flags & m_typeFilter) continue;
        if (!m_showUnderscore && !t.name.empty() && t.name[0] == '_') continue;
        if (!m_includeEmptyTypes) {
            int host = memberHostOf(l, idx);
            // An alias never has a member host, so without this exception it would always count as
            // empty. A coclass is dropped when it has no default interface or that interface has
            // no members.
            if (t.kind != TKIND_ALIAS && (host < 0 || l.types[static_cast<std::size_t>(host)].members.empty()))
                continue;
        }
        // A type entry uses -1 as member id and INVOKE_UNKNOWN, since it stands for no single
        // member.
        items.push_back(std::make_shared<SearchItem>(t.name, makeSearchData(idx, kind), idx,
                                                     static_cast<TliSearchTypes>(kind), -1, INVOKE_UNKNOWN, false,
                                                     (t.flags & TYPEFLAG_FHIDDEN) != 0));
    }
    // Names that compare equal keep their library order. The application object entry is sorted
    // among the rest, so it is sure to come first only when sort is false.
    if (sort)
        std::stable_sort(items.begin(), items.end(), [](const SearchItemPtr& a, const SearchItemPtr& b) {
            return vb::textCompare(a->Name(), b->Name()) < 0;
        });
    return std::make_shared<SearchResults>(std::move(items), sort);
}

SearchResultsPtr TypeLibInfo::GetMembers(long searchData, bool showUnderscore) const {
    return groupMembers(lib(), hostsOf(lib(), searchData), searchData, showUnderscore);
}

MemberInfoPtr TypeLibInfo::GetMemberInfo(long searchData, InvokeKinds invokeKinds, long memberId,
                                         const std::string& memberName) const {
    const Library& l = lib();
    for (int h : hostsOf(l, searchData)) {
        const auto& members = l.types[static_cast<std::size_t>(h)].members;
        for (std::size_t k = 0; k < members.size(); ++k) {
            const auto& m = members[k];
            // Any id other than -1 decides alone and the name is then ignored. A member whose own
            // id is -1 can be found only by name.
            bool which = memberId != -1 ? m.memberId == memberId : iequal(m.name, memberName);
            // INVOKE_UNKNOWN accepts any kind; otherwise one shared bit is enough. Asking with the
            // grouped kinds 6 returns whichever of get and put is declared first.
            if (which && (invokeKinds == INVOKE_UNKNOWN || (m.invokeKind & invokeKinds)))
                return std::make_shared<MemberInfo>(m_lib, h, static_cast<int>(k));
        }
    }
    raise(tliErrDataNotAvailable, "No member " + (memberId != -1 ? std::to_string(memberId) : memberName));
}

TypeLibInfoPtr TLIApplication::TypeLibInfoFromFile(const std::string& fileName) const {
    auto info = std::make_shared<TypeLibInfo>();
    // If the file cannot be loaded this raises, so a caller never receives an object without a
    // library.
    info->ContainingFile(fileName);
    return info;
}

}  // namespace tli
