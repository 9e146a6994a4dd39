// The TypeLib Information objects over the shipped library descriptions and
// over descriptions a test installs on the Machine's drive C:.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Machine.h"
#include "platform/tli/Tli.h"
#include "platform/vb/Error.h"
#include "tests/support/ErrorOf.h"

using namespace tli;

namespace {

// Lookup ignores letter case and accepts forward slashes, as PathsFindTheirDescriptions checks, so
// this spelling is one of several that reach the VBA library.
const char* const kVba = "C:\\Program Files\\Common Files\\VBA\\VBE6.DLL";
const char* const kExcel = "C:\\Program Files\\Office\\EXCEL9.OLB";

// Writes a file below the Machine's drive C: and returns its Windows path.
std::string install(platform::Machine& m, const std::string& name, const std::string& text) {
    // The Machine must be alive and have a drive C:, since driveRoot's result is dereferenced
    // directly. A second call with the same name replaces the file, which the nesting test uses to
    // rewrite deep.json.
    auto dir = *m.driveRoot('C') / "Libs";
    std::filesystem::create_directories(dir);
    // The temporary stream is destroyed at the end of this statement, so the text is written out
    // and the file closed before a caller loads it.
    std::ofstream(dir / name, std::ios::binary) << text;
    return "C:\\Libs\\" + name;
}

// Finds the first item whose name equals the given one, case included, and gives null if there is
// none. The item comes back through its own pointer, so callers keep using it after a temporary
// list such as lib->GetTypes() is gone.
SearchItemPtr entry(const SearchResultsPtr& results, const std::string& name) {
    for (const auto& item : *results)
        if (item->Name() == name) return item;
    return nullptr;
}

using qvtest::errorOf;

// The VBA library, read the way a scanner of all its names reads it.
struct VbaFixture : ::testing::Test {
    // Members are destroyed in reverse order, so declaring the Machine first lets it outlive the
    // library read on it.
    platform::Machine machine;
    TypeLibInfoPtr lib;
    void SetUp() override {
        lib = TLIApplication().TypeLibInfoFromFile(kVba);
        lib->AppObjString("VBA_Unqualified");
        // These arguments let the hidden "_" names into the lists. The same call without
        // arguments, at the end of the first test, drops _HiddenModule again.
        lib->ResetSearchCriteria(TYPEFLAG_NONE, true, true);
    }
    // Looks a member up in two steps: the type's list entry gives its SearchData, and that key
    // with an invoke kind and a name selects the member. The -1 stands where a member id would go,
    // so the name decides. Pass INVOKE_PROPERTYPUT to get the writing side of a property.
    MemberInfoPtr member(const std::string& type, const std::string& name, InvokeKinds kinds = INVOKE_FUNC) {
        auto e = entry(lib->GetTypes(), type);
        EXPECT_TRUE(e) << type;
        return lib->GetMemberInfo(e->SearchData(), kinds, -1, name);
    }
};

TEST_F(VbaFixture, TypesAreListedWithTheirSearchKinds) {
    EXPECT_EQ(lib->Name(), "VBA");
    EXPECT_EQ(lib->MajorVersion(), 4);
    EXPECT_EQ(lib->MinorVersion(), 2);
    auto types = lib->GetTypes(tliStDefault);
    // The application-object entry comes first, under its label.
    ASSERT_GT(types->Count(), 0);
    EXPECT_EQ(types->Item(1)->Name(), "VBA_Unqualified");
    EXPECT_EQ(types->Item(1)->SearchType(), tliStAppObject);
    // The search kind and the type kind are separate answers: Constants is a module like Strings
    // but is searched as constants, and ErrObject is a dispatch interface yet is listed among the
    // classes beside the coclass Collection.
    struct Case {
        const char* name;
        TliSearchTypes kind;
        TypeKinds typeKind;
    } cases[] = {
        {"Strings", tliStDeclarations, TKIND_MODULE},
        {"Conversion", tliStDeclarations, TKIND_MODULE},
        {"DateTime", tliStDeclarations, TKIND_MODULE},
        {"FileSystem", tliStDeclarations, TKIND_MODULE},
        {"Financial", tliStDeclarations, TKIND_MODULE},
        {"Information", tliStDeclarations, TKIND_MODULE},
        {"Interaction", tliStDeclarations, TKIND_MODULE},
        {"Math", tliStDeclarations, TKIND_MODULE},
        {"_HiddenModule", tliStDeclarations, TKIND_MODULE},
        {"Constants", tliStConstants, TKIND_MODULE},
        {"VbMsgBoxStyle", tliStConstants, TKIND_ENUM},
        {"VbVarType", tliStConstants, TKIND_ENUM},
        {"Collection", tliStClasses, TKIND_COCLASS},
        {"ErrObject", tliStClasses, TKIND_DISPATCH},
        {"Global", tliStClasses, TKIND_COCLASS},
    };
    for (const auto& c : cases) {
        auto e = entry(types, c.name);
        ASSERT_TRUE(e) << c.name;
        EXPECT_EQ(e->SearchType(), c.kind) << c.name;
        // TypeInfoNumber leads from a list entry back to the type itself, so this also checks that
        // the entry's number points at the right type.
        EXPECT_EQ(lib->GetTypeInfo(e->TypeInfoNumber())->TypeKind(), c.typeKind) << c.name;
    }
    // Hidden "_" names only when asked for.
    lib->ResetSearchCriteria();
    EXPECT_FALSE(entry(lib->GetTypes(), "_HiddenModule"));
    // Lookup by name does not go through the search criteria: the module left out of the list
    // above is still found and reports itself hidden.
    EXPECT_TRUE(lib->GetTypeInfo("_HiddenModule")->Hidden());
    EXPECT_FALSE(entry(lib->GetTypes(tliStConstants), "Strings"));
}

TEST_F(VbaFixture, LeftHasItsParametersAndResult) {
    auto strings = entry(lib->GetTypes(), "Strings");
    // The true lets hidden members in. With false, as in the check further down, _B_var_Left is
    // missing from the same type's list.
    auto members = lib->GetMembers(strings->SearchData(), true);
    auto left = entry(members, "_B_var_Left");
    ASSERT_TRUE(left);
    EXPECT_EQ(left->InvokeKinds(), INVOKE_FUNC);
    EXPECT_TRUE(entry(members, "_B_str_Left"));
    EXPECT_TRUE(entry(members, "InStr"));
    EXPECT_FALSE(entry(lib->GetMembers(strings->SearchData(), false), "_B_var_Left"));

    auto info = lib->GetMemberInfo(strings->SearchData(), left->InvokeKinds(), -1, left->Name());
    EXPECT_EQ(info->Name(), "_B_var_Left");
    EXPECT_EQ(info->ReturnType()->VarType(), VT_VARIANT);
    auto params = info->Parameters();
    ASSERT_EQ(params->Count(), 2);
    EXPECT_EQ(params->OptionalCount(), 0);
    EXPECT_EQ(params->Item(1)->Name(), "String");
    EXPECT_EQ(params->Item(1)->VarTypeInfo()->VarType(), VT_VARIANT);
    // Level 1 marks a parameter passed by reference, here a pointer to a Variant; Length below is
    // passed by value and has level 0.
    EXPECT_EQ(params->Item(1)->VarTypeInfo()->PointerLevel(), 1);
    EXPECT_EQ(params->Item(2)->Name(), "Length");
    EXPECT_EQ(params->Item(2)->VarTypeInfo()->VarType(), VT_I4);
    EXPECT_EQ(params->Item(2)->VarTypeInfo()->PointerLevel(), 0);
    // TypedVariant yields a value of the declared type, so VB's TypeName can name it: VT_I4 comes
    // out as Long.
    EXPECT_EQ(vb::TypeName(params->Item(2)->VarTypeInfo()->TypedVariant()), "Long");
    EXPECT_FALSE(params->Item(2)->Optional());
    EXPECT_EQ(vb::TypeName(member("Strings", "_B_str_Left")->ReturnType()->TypedVariant()), "String");
}

TEST_F(VbaFixture, ParametersAndResultsAcrossTheLibrary) {
    // InStrRev(StringCheck As String, StringMatch As String, [ByVal Start As Long = -1],
    //          [Compare As VbCompareMethod = vbBinaryCompare]) As Long
    auto p = member("Strings", "InStrRev")->Parameters();
    ASSERT_EQ(p->Count(), 4);
    EXPECT_EQ(p->OptionalCount(), 2);
    EXPECT_EQ(p->DefaultCount(), 2);
    EXPECT_TRUE(p->Item(3)->Optional());
    EXPECT_TRUE(p->Item(3)->Default());
    EXPECT_EQ(vb::CLng(p->Item(3)->DefaultValue()), -1);
    auto compare = p->Item(4)->VarTypeInfo();
    // VT_EMPTY does not mean a missing type here. It says the type is no intrinsic one and must be
    // read from TypeInfo, which the sweep over the shipped libraries relies on too.
    EXPECT_EQ(compare->VarType(), VT_EMPTY);
    ASSERT_TRUE(compare->TypeInfo());
    EXPECT_EQ(compare->TypeInfo()->Name(), "VbCompareMethod");
    EXPECT_EQ(compare->TypeInfo()->TypeKind(), TKIND_ENUM);
    EXPECT_FALSE(compare->IsExternalType());
    EXPECT_EQ(vb::CLng(p->Item(4)->DefaultValue()), 0);
    // StringCheck is required and has no default. Asking for one raises an error instead of
    // returning Empty, so a caller should test Default() first.
    EXPECT_EQ(errorOf([&] { p->Item(1)->DefaultValue(); }), tliErrNoDefaultValue);

    // A ParamArray ends the list: OptionalCount -1.
    auto callByName = member("Interaction", "CallByName")->Parameters();
    EXPECT_EQ(callByName->OptionalCount(), -1);
    EXPECT_EQ(callByName->Item(4)->VarTypeInfo()->VarType(), VT_ARRAY | VT_VARIANT);
    EXPECT_EQ(callByName->Item(1)->VarTypeInfo()->VarType(), VT_DISPATCH);
    EXPECT_EQ(vb::TypeName(callByName->Item(1)->VarTypeInfo()->TypedVariant()), "Object");

    struct Result {
        const char* type;
        const char* name;
        const char* typeName;  // VB's TypeName of the typed value
    } results[] = {
        {"FileSystem", "Dir", "String"},         {"Math", "Rnd", "Single"},       {"Conversion", "Val", "Double"},
        {"Information", "IsNumeric", "Boolean"}, {"Strings", "Asc", "Integer"},   {"Conversion", "CCur", "Currency"},
        {"Conversion", "CDate", "Date"},         {"Conversion", "CByte", "Byte"},
    };
    for (const auto& r : results)
        EXPECT_EQ(vb::TypeName(member(r.type, r.name)->ReturnType()->TypedVariant()), r.typeName) << r.name;

    // Beep returns nothing, which is reported as VT_VOID and so stays distinct from the VT_EMPTY
    // of a named type.
    EXPECT_EQ(member("Interaction", "Beep")->ReturnType()->VarType(), VT_VOID);
    EXPECT_EQ(member("Information", "Err")->ReturnType()->TypeInfo()->Name(), "ErrObject");
    EXPECT_EQ(member("Information", "Err")->ReturnType()->PointerLevel(), 1);
    auto irr = member("Financial", "IRR")->Parameters()->Item(1)->VarTypeInfo();
    EXPECT_EQ(irr->VarType(), VT_ARRAY | VT_R8);
    EXPECT_EQ(vb::TypeName(irr->TypedVariant()), "Double()");
}

TEST_F(VbaFixture, EnumerationConstantsCarryTheirValues) {
    struct Case {
        const char* enumName;
        const char* constant;
        // The values must be read as signed: vbButtonFace is the 32-bit number &H8000000F, that is
        // -2147483648 + 15 = -2147483633.
        long value;
    } cases[] = {
        {"VbMsgBoxStyle", "vbYesNo", 4},
        {"VbMsgBoxStyle", "vbQuestion", 32},
        {"VbMsgBoxResult", "vbCancel", 2},
        {"VbCompareMethod", "vbTextCompare", 1},
        {"VbVarType", "vbString", 8},
        {"VbTriState", "vbUseDefault", -2},
        {"SystemColorConstants", "vbButtonFace", -2147483633},
        {"KeyCodeConstants", "vbKeyF1", 112},
    };
    auto types = lib->GetTypes();
    for (const auto& c : cases) {
        auto e = entry(types, c.enumName);
        ASSERT_TRUE(e) << c.enumName;
        auto constants = lib->GetMembers(e->SearchData(), false);
        auto k = entry(constants, c.constant);
        ASSERT_TRUE(k) << c.constant;
        EXPECT_EQ(k->InvokeKinds(), INVOKE_CONST);
        EXPECT_TRUE(k->Constant());
        auto info = lib->GetMemberInfo(e->SearchData(), k->InvokeKinds(), -1, k->Name());
        EXPECT_EQ(vb::CLng(info->Value()), c.value) << c.constant;
    }
    // The members come in their declared order.
    auto style = lib->GetMembers(entry(types, "VbMsgBoxStyle")->SearchData());
    // Sorted by name, vbOKCancel would come before vbOKOnly, so these two lines tell the declared
    // order from an alphabetical one.
    EXPECT_EQ(style->Item(1)->Name(), "vbOKOnly");
    EXPECT_EQ(style->Item(2)->Name(), "vbOKCancel");
    EXPECT_EQ(lib->GetTypeInfo("Constants")->GetMember("vbCrLf")->Value().str(), "\r\n");
    EXPECT_EQ(errorOf([&] { member("Strings", "InStr")->Value(); }), tliErrNotApplicable);
}

TEST_F(VbaFixture, HiddenMembersAndPropertiesOfTwoKinds) {
    auto collection = entry(lib->GetTypes(), "Collection");
    auto members = lib->GetMembers(collection->SearchData(), true);
    auto newEnum = entry(members, "_NewEnum");
    ASSERT_TRUE(newEnum);
    EXPECT_TRUE(newEnum->Hidden());
    // Automation reserves the id -4 for the enumerator behind For Each and 0 for the default
    // member, which is why Item below must have 0.
    EXPECT_EQ(newEnum->MemberId(), -4);
    EXPECT_EQ(entry(members, "Item")->MemberId(), 0);
    EXPECT_FALSE(entry(lib->GetMembers(collection->SearchData(), false), "_NewEnum"));
    auto coclass = lib->GetTypeInfo("Collection");
    EXPECT_EQ(coclass->DefaultInterface()->Name(), "_Collection");
    EXPECT_TRUE(coclass->DefaultInterface()->Hidden());
    EXPECT_EQ(coclass->Members()->Count(), 5);

    // A property read and written is one entry with both invoke kinds.
    auto dateTime = lib->GetMembers(entry(lib->GetTypes(), "DateTime")->SearchData(), true);
    // Invoke kinds are bit flags, so a property of both kinds has them joined, and code looking
    // for one of them must mask rather than compare.
    EXPECT_EQ(entry(dateTime, "_B_var_Date")->InvokeKinds(), INVOKE_PROPERTYGET | INVOKE_PROPERTYPUT);
    EXPECT_EQ(entry(dateTime, "Timer")->InvokeKinds(), INVOKE_PROPERTYGET);
    // Asking with one kind selects that side of the property: the writing side takes one
    // parameter, the new value.
    EXPECT_EQ(member("DateTime", "_B_var_Date", INVOKE_PROPERTYPUT)->Parameters()->Count(), 1);

    // The application-object entry gathers the appobject coclass's members.
    auto global = lib->GetMembers(lib->GetTypes()->Item(1)->SearchData(), true);
    EXPECT_TRUE(entry(global, "Load"));
    EXPECT_TRUE(entry(global, "UserForms"));
}

TEST(TliLibraries, EveryShippedLibraryLoadsAndItsTypesResolve) {
    platform::Machine machine;
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {
        {kVba, "VBA"},
        {"c:\\windows\\system32\\STDOLE2.TLB", "stdole"},
        {"C:\\Program Files\\Common Files\\Office\\MSO9.DLL", "Office"},
        {"C:\\Program Files\\Office\\MSACC9.OLB", "Access"},
        {kExcel, "Excel"},
        {"C:\\Program Files\\Office\\MSWORD9.OLB", "Word"},
    };
    for (const auto& c : cases) {
        auto lib = TLIApplication().TypeLibInfoFromFile(c.path);
        EXPECT_EQ(lib->Name(), c.name);
        // The path comes back exactly as it was asked for, including the lower-case folders in the
        // stdole row.
        EXPECT_EQ(lib->ContainingFile(), c.path);
        // Every type named anywhere can be reached, in this library or another.
        // A collection is held while it is walked (range-for keeps no temporary alive).
        auto all = lib->TypeInfos();
        for (const auto& t : *all) {
            // ResolvedType may be null, hence the test before use. An alias of an intrinsic type,
            // such as OLE_COLOR with VT_I4, needs no other type; with VT_EMPTY there must be a
            // TypeInfo to follow.
            if (auto r = t->ResolvedType(); r && r->VarType() == VT_EMPTY) {
                EXPECT_TRUE(r->TypeInfo()) << t->Name();
            }
            auto members = t->Members();
            for (const auto& m : *members) {
                auto rt = m->ReturnType();
                // An array of a named type carries the bare VT_ARRAY flag. With that masked off,
                // &H2000 becomes 0, which is VT_EMPTY, so such arrays are checked like single
                // values.
                if ((rt->VarType() & ~VT_ARRAY) == VT_EMPTY) {
                    EXPECT_TRUE(rt->TypeInfo()) << m->Name();
                }
                auto params = m->Parameters();
                for (const auto& p : *params) {
                    if ((p->VarTypeInfo()->VarType() & ~VT_ARRAY) == VT_EMPTY) {
                        EXPECT_TRUE(p->VarTypeInfo()->TypeInfo()) << m->Name() << "." << p->Name();
                    }
                }
            }
        }
    }
}

TEST(TliLibraries, ObjectModelsAndExternalTypes) {
    platform::Machine machine;
    auto excel = TLIApplication().TypeLibInfoFromFile(kExcel);
    excel->AppObjString("Excel_Unqualified");
    auto types = excel->GetTypes();
    auto app = entry(types, "Excel_Unqualified");
    ASSERT_TRUE(app);
    EXPECT_EQ(excel->GetTypeInfo(app->TypeInfoNumber())->TypeKind(), TKIND_COCLASS);
    auto range = excel->GetMemberInfo(app->SearchData(), INVOKE_PROPERTYGET, -1, "Range");
    EXPECT_EQ(range->ReturnType()->TypeInfo()->Name(), "Range");
    EXPECT_EQ(range->ReturnType()->PointerLevel(), 1);
    EXPECT_EQ(entry(excel->GetTypes(tliStConstants), "XlMousePointer")->SearchType(), tliStConstants);
    EXPECT_EQ(vb::CLng(excel->GetTypeInfo("XlMousePointer")->GetMember("xlWait")->Value()), 2);

    // CommandBars is declared in another library. TypeLibInfoExternal names that library and
    // TypeInfo crosses over to the type itself, without the test loading Office.
    auto bars = excel->GetTypeInfo("_Application")->GetMember("CommandBars")->ReturnType();
    EXPECT_TRUE(bars->IsExternalType());
    EXPECT_EQ(bars->TypeLibInfoExternal()->Name(), "Office");
    EXPECT_EQ(bars->TypeInfo()->Name(), "CommandBars");
    EXPECT_EQ(bars->TypeInfo()->TypeKind(), TKIND_DISPATCH);

    auto stdole = TLIApplication().TypeLibInfoFromFile("C:\\Windows\\System32\\stdole2.tlb");
    auto alias = stdole->GetTypeInfo("OLE_COLOR");
    EXPECT_EQ(alias->TypeKind(), TKIND_ALIAS);
    EXPECT_EQ(alias->ResolvedType()->VarType(), VT_I4);
    EXPECT_EQ(entry(stdole->GetTypes(), "OLE_COLOR")->SearchType(), tliStIntrinsicAliases);

    auto word = TLIApplication().TypeLibInfoFromFile("C:\\Program Files\\Office\\MSWORD9.OLB");
    auto dialogs = word->GetTypeInfo("WdWordDialog");
    EXPECT_EQ(dialogs->TypeKind(), TKIND_ENUM);
    EXPECT_EQ(vb::CLng(dialogs->GetMember("wdDialogFileOpen")->Value()), 80);
}

TEST(TliLibraries, PathsFindTheirDescriptions) {
    platform::Machine machine;
    struct Case {
        std::string path;
        const char* name;  // nullptr: the library cannot be loaded
    } cases[] = {
        {kVba, "VBA"},
        {"c:/program files/common files/vba/vbe6.dll", "VBA"},
        {"D:\\Elsewhere\\VBE7.DLL", "VBA"},
        {"C:\\Windows\\System32\\MSVBVM60.DLL\\3", nullptr},
        {"C:\\Windows\\System32\\nothing.tlb", nullptr},
        {"", nullptr},
    };
    // A null name in a row marks a path that must fail. The VBE7.DLL row has another drive, folder
    // and file name than kVba and still gives VBA, so an exact path is not required. An empty path
    // is an ordinary load failure.
    for (const auto& c : cases) {
        TypeLibInfoPtr lib;
        // errorOf runs the call and gives the number of the error it raised, or 0 if there was
        // none.
        long err = errorOf([&] { lib = TLIApplication().TypeLibInfoFromFile(c.path); });
        if (c.name) {
            EXPECT_EQ(err, 0) << c.path;
            if (lib) {
                EXPECT_EQ(lib->Name(), c.name);
            }
        } else {
            EXPECT_EQ(err, tliErrCantLoadLibrary) << c.path;
        }
    }
    // A description installed at the path wins over the shipped one.
    std::string path = install(machine, "VBE6.DLL", R"({"library": "Mine", "types": []})");
    // The file name equals that of the shipped VBA library, so the name Mine shows that the
    // installed text was the one read.
    EXPECT_EQ(TLIApplication().TypeLibInfoFromFile(path)->Name(), "Mine");

    // Nothing loaded yet; a failed load keeps the library loaded before.
    TypeLibInfo none;
    EXPECT_EQ(errorOf([&] { none.Name(); }), tliErrNoCurrentTypelib);
    TypeLibInfo kept;
    // With an argument ContainingFile loads the library at once; without one it reads the path
    // back. A new library has to load completely before the old one is given up, or the failure
    // below would leave kept empty.
    kept.ContainingFile(kVba);
    EXPECT_EQ(errorOf([&] { kept.ContainingFile("C:\\missing.olb"); }), tliErrCantLoadLibrary);
    EXPECT_EQ(kept.Name(), "VBA");
}

TEST(TliLibraries, LibrariesOnTheMachineNameEachOther) {
    platform::Machine machine;
    install(machine, "base.json", R"({"library": "Base", "types": [
        {"enum": "Shade", "members": ["Light = 1", "Dark = 2"]},
        {"dispatch": "Thing", "members": ["Property Get Name() As String"]}]})");
    std::string user = install(machine, "user.json", R"({"library": "User", "types": [
        {"module": "Tools", "members": [
            "Function Paint([ByVal How As Base.Shade = 2], [ByVal Target As Base.Thing]) As Base.Thing"]}]})");
    // Base is loaded ahead of User, whose description names Base.Shade and Base.Thing. The
    // returned pointer is dropped at once, so those names must resolve without the test holding
    // Base.
    TLIApplication().TypeLibInfoFromFile("C:\\Libs\\base.json");
    auto lib = TLIApplication().TypeLibInfoFromFile(user);
    auto paint = lib->GetTypeInfo("Tools")->GetMember("Paint");
    auto how = paint->Parameters()->Item(1);
    // Shade is an enumeration, so ByVal passes a plain number and the level is 0. Target is ByVal
    // too, but Thing is an object and its reference counts as one pointer, hence 1 below.
    EXPECT_EQ(how->VarTypeInfo()->PointerLevel(), 0);
    EXPECT_EQ(how->VarTypeInfo()->TypeLibInfoExternal()->Name(), "Base");
    EXPECT_EQ(vb::CLng(how->DefaultValue()), 2);
    EXPECT_EQ(paint->Parameters()->Item(2)->VarTypeInfo()->PointerLevel(), 1);
    EXPECT_EQ(paint->ReturnType()->TypeInfo()->Name(), "Thing");
}

TEST(TliLibraries, ABadDescriptionIsReportedByFileAndLine) {
    platform::Machine machine;
    struct Case {
        const char* name;
        const char* text;
        const char* expected;  // the start of the error text
    } cases[] = {
        {"syntax.json", "{\n  \"library\": \"X\",\n  \"types\": [ }\n}", "syntax.json:3: not valid JSON"},
        {"noname.json", "{\n  \"types\": []\n}", "noname.json:1: the library has no \"library\" name"},
        {"key.json", "{\"library\": \"X\",\n \"colour\": 1}", "key.json:2: unknown key \"colour\""},
        {"kind.json", "{\"library\": \"X\", \"types\": [\n  {\"help\": \"no kind\"}]}", "kind.json:2: a type needs"},
        {"twice.json", "{\"library\": \"X\", \"types\": [\n {\"enum\": \"E\"},\n {\"module\": \"e\"}]}",
         "twice.json:3: a second type named \"e\""},
        {"member.json",
         "{\"library\": \"X\", \"types\": [\n {\"module\": \"M\", \"members\": [\n  \"Function F(A As Long\"]}]}",
         "member.json:3: \"Function F(A As Long\": ')' expected at the end"},
        {"type.json",
         "{\"library\": \"X\", \"types\": [\n {\"module\": \"M\", \"members\": [\n  \"Sub S()\",\n  \"Function F() "
         "As Lnog\"]}]}",
         "type.json:4: unknown type \"Lnog\""},
        {"order.json",
         "{\"library\": \"X\", \"types\": [\n {\"module\": \"M\", \"members\": [\n  \"Sub S([A], B)\"]}]}",
         "order.json:3: \"Sub S([A], B)\": 'B' must be Optional"},
        {"default.json",
         "{\"library\": \"X\", \"types\": [\n {\"module\": \"M\", \"members\": [\n  \"Sub S([A As Long = nope])\"]}]}",
         "default.json:3: default value \"nope\""},
        {"iface.json", "{\"library\": \"X\", \"types\": [\n {\"coclass\": \"C\",\n  \"interfaces\": [\"Missing\"]}]}",
         "iface.json:3: \"Missing\" is no interface"},
        {"enumval.json",
         "{\"library\": \"X\", \"types\": [\n {\"enum\": \"E\", \"members\": [\"A = 1\",\n \"B = x\"]}]}",
         "enumval.json:3: \"B = x\": an enumeration constant's value must be a whole number"},
        {"place.json", "{\"library\": \"X\", \"types\": [\n {\"record\": \"R\", \"members\": [\n \"Sub S()\"]}]}",
         "place.json:3: \"Sub S()\": a Sub cannot stand here"},
    };
    for (const auto& c : cases) {
        std::string path = install(machine, c.name, c.text);
        std::string text;
        EXPECT_EQ(errorOf([&] { TLIApplication().TypeLibInfoFromFile(path); }, &text), tliErrCantLoadLibrary) << c.name;
        // rfind with start 0 can match at the beginning and nowhere else, so this is a prefix
        // test; the words after the expected part may vary.
        EXPECT_EQ(text.rfind(c.expected, 0), 0u) << c.name << ": " << text;
    }
}

// A description nests its lists a few levels; one nested deeper than 64 is
// refused by file and line as other faults are, also when it nests a million
// deep (the tree it would be read into is taken down by recursion).
TEST(TliLibraries, ADescriptionNestedTooDeepIsRefused) {
    platform::Machine machine;
    // The outer object and the types array already take two levels: 62 more make 64, the deepest
    // allowed, and 63 make 65.
    for (std::size_t levels : {62, 63, 1000000}) {
        SCOPED_TRACE(levels);
        const std::string text =
            "{\"library\": \"X\",\n \"types\": [\n" + std::string(levels, '[') + std::string(levels, ']') + "]}";
        std::string path = install(machine, "deep.json", text), error;
        EXPECT_EQ(errorOf([&] { TLIApplication().TypeLibInfoFromFile(path); }, &error), tliErrCantLoadLibrary);
        const bool tooDeep = error.find("deep.json:3: Invalid file format: nested more than 64 levels deep") == 0;
        // All three loads fail. With 62 the depth is accepted, but a list is no type description,
        // so another message must appear. Comparing the two conditions checks both sides of the
        // limit at once.
        EXPECT_EQ(tooDeep, levels > 62) << error;
    }
}

}  // namespace
