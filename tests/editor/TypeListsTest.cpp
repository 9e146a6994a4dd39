// The list fillers that read the symbol tables: the data-type list with its
// order and item data, the names of enumeration-, user-defined- and
// object-typed variables, and the object-name list of each host.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/office/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/vbide/VBE.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_lists.h"
#include "src/base/clsItem.h"
#include "src/editor/basGlobal_typelists.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsEnum.h"
#include "src/model/clsType.h"
#include "src/model/clsVariable.h"
#include "src/model/colEnums.h"
#include "tests/base/ListEntries.h"
#include "tests/base/ShellTestSupport.h"
#include "tests/support/TestVbe.h"

using namespace quorvix;
namespace bg = quorvix::basGlobal;

namespace {

// Gives the fillers both kinds of control they are called with here: a combo box, whose selection
// is checked as well, and a list box. The reference members are bound to what add() returns while
// the form is being constructed.
class frmLists : public ui::Form {
public:
    frmLists() : ui::Form("frmLists") {}
    ui::ComboBox& cboDataType = add<ui::ComboBox>("cboDataType");
    ui::ListBox& lstNames = add<ui::ListBox>("lstNames");
};

using listtest::entries;
using listtest::Entry;

// Builds an item of any model class that has a default constructor and a Name setter. The item
// gets no key here; callers that need one pass it to Add themselves.
template <class T>
std::shared_ptr<T> named(const std::string& name) {
    auto item = std::make_shared<T>();
    item->Name(name);
    return item;
}

// The type is given as plain text, so a test decides what a variable counts as by which symbol
// table holds that name.
std::shared_ptr<clsVariable> variable(const std::string& name, const std::string& type) {
    auto v = named<clsVariable>(name);
    v->Type_(type);
    return v;
}

// The order matters, because the lists are compared entry by entry. The numbers are those VBA's
// VarType returns, for example 8 for a String.
const std::vector<Entry> kSimple = {{"Byte", 17},  {"Boolean", 11}, {"Integer", 2}, {"Long", 3},  {"Single", 4},
                                    {"Double", 5}, {"Currency", 6}, {"Date", 7},    {"String", 8}};

// Keeps the order of the parts, so an expected list can be put together from blocks in the order
// the filler should add them.
std::vector<Entry> join(std::initializer_list<std::vector<Entry>> parts) {
    std::vector<Entry> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A project with a standard module, a class, a form and a document module;
// the symbol tables as a scan of it and of its references would leave them.
class TypeLists : public shelltest::ShellTest {
protected:
    // The log is cleared before the tables are filled, so a report found by expectNoReport comes
    // from this test and not from an earlier one.
    void SetUp() override {
        ShellTest::SetUp();
        basErrHandler::reportLogClear();
        g().gVBE = t.vbe();
        auto& tables = bg::symbolTables();
        tables.gProjEnums = std::make_shared<EnumList>();
        // An enumeration named like a class of the project is listed as an enumeration.
        for (const char* e : {"Colors", "Class1"}) tables.gProjEnums->Add(named<clsEnum>(e), e);
        tables.gLibEnums = std::make_shared<colEnums>();
        // COLORS differs from the project's Colors only in case. The expected lists hold one
        // entry, in the project's spelling, so names are compared without case and the project's
        // enumerations come before the library's.
        for (const char* e : {"VbMsgBoxResult", "COLORS"}) tables.gLibEnums->Add(named<clsEnum>(e), e);
        tables.gProjTypes = std::make_shared<TypeList>();
        tables.gProjTypes->Add(named<clsType>("tPoint"), "tPoint");
        tables.gLibClasses = std::make_shared<LibClassList>();
        // The lower-case collection repeats the built-in Collection entry and must not be listed a
        // second time.
        for (const char* c : {"Range", "collection"}) {
            auto libClass = std::make_shared<clsLibClass>();
            libClass->Name = c;
            libClass->Project = "Excel";
            // The key carries the library name, while the list shows the bare class name:
            // Excel.Range appears as Range.
            tables.gLibClasses->Add(libClass, std::string("Excel.") + c);
        }
    }
    // The tables and g() outlive the fixture, so both are set back to empty values; otherwise the
    // next test would start with this project's names.
    void TearDown() override {
        bg::symbolTables() = {};
        g() = {};
    }
    // The message reads entry 0 of the log. That is valid because the streamed part is evaluated
    // only when the expectation fails, which means the log has at least one entry.
    static void expectNoReport() { EXPECT_TRUE(basErrHandler::reportLog().empty()) << basErrHandler::reportLog()[0]; }

    // One module of each kind, because they are treated differently: the class, the form and the
    // document module can be listed as types, while Module1 must not appear in any expected list.
    qvtest::TestVbe t = qvtest::TestVbe()
                            .withStdModule("Module1", "")
                            .withClassModule("Class1", "")
                            .withUserForm("UserForm1")
                            .withDocumentModule("ThisWorkbook", "");
    std::shared_ptr<frmLists> f = std::make_shared<frmLists>();
};

TEST_F(TypeLists, DataTypeListOrderAndItemData) {
    // Item data tells the groups apart: 10003 for enumerations, 10004 for user-defined types,
    // 10009 for object types and Variant. Class1 stands here and is therefore missing from the
    // object types below.
    const std::vector<Entry> enums = {{"Colors", 10003}, {"Class1", 10003}, {"VbMsgBoxResult", 10003}};
    const std::vector<Entry> types = {{"tPoint", 10004}};
    // The built-in names come first, then the project's own modules, then the library classes.
    const std::vector<Entry> others = {{"Variant", 10009},   {"Object", 10009},       {"Collection", 10009},
                                       {"UserForm1", 10009}, {"ThisWorkbook", 10009}, {"Range", 10009}};
    struct Case {
        const char* what;
        // withNone puts "(none)" in front, basicOnly stops after the simple types, and noBasic
        // leaves out the enumerations along with the simple types. With basicOnly and noBasic both
        // set, nothing is left to add.
        bool withNone, basicOnly, noBasic, clearFirst;
        std::string select;
        std::vector<Entry> listed;
        // Zero-based index expected after the fill. A name that is empty or not found selects
        // entry 0, and an empty list gives -1.
        int selected;
    };
    // The selected index counts all entries in the list. "string" finds String at 8 despite its
    // case; in the kept case Keep takes 0, Byte 1, Boolean 2 and Integer 3, so Long is at 4.
    const Case cases[] = {
        {"procedure builder", true, false, false, true, "", join({{{"(none)", 0}}, kSimple, enums, types, others}), 0},
        {"constant builder", false, true, false, true, "string", kSimple, 8},
        // No enumerations: Class1 is listed as a class.
        {"object variable", false, false, true, true, "Object",
         join({types,
               {{"Variant", 10009}, {"Object", 10009}, {"Collection", 10009}, {"Class1", 10009}},
               {{"UserForm1", 10009}, {"ThisWorkbook", 10009}, {"Range", 10009}}}),
         2},
        {"not listed", false, false, false, true, "Worksheet", join({kSimple, enums, types, others}), 0},
        // Not cleared: what is there stays and is not listed twice.
        {"kept", false, true, false, false, "Long", join({{{"Keep", 1}}, kSimple}), 4},
        {"nothing", false, true, true, true, "Long", {}, -1},
    };
    for (const auto& c : cases) {
        bg::listClear(f->cboDataType);
        // Each round starts with one foreign entry, which shows whether clearFirst worked: it must
        // be gone when the flag is set and still be first, with its data 1, when it is not.
        f->cboDataType.AddItem("Keep");
        f->cboDataType.ItemData(0, 1);
        // The name to select is the third argument, ahead of the last three flags, so the order
        // differs from that of the fields in Case.
        bg::DataTypeList(f->cboDataType, c.withNone, c.select, c.basicOnly, c.noBasic, c.clearFirst);
        EXPECT_EQ(entries(f->cboDataType), c.listed) << c.what;
        EXPECT_EQ(f->cboDataType.ListIndex(), c.selected) << c.what;
    }

    // Without classes, references, enumerations or types: the simple types and
    // Variant, Object, Collection.
    bg::symbolTables() = {};
    auto bare = qvtest::TestVbe().withProject("Bare").withStdModule("Main", "");
    bare.vbe()->ActiveVBProject(bare.project());
    bg::DataTypeList(f->lstNames, false, "", false, false, true);
    EXPECT_EQ(entries(f->lstNames), join({kSimple, {{"Variant", 10009}, {"Object", 10009}, {"Collection", 10009}}}));
    expectNoReport();
}

TEST_F(TypeLists, NamesOfEnumerationTypedVariablesAndProcedures) {
    EnumList moduleEnums;
    // eLocal is in no symbol table. Variable b can be recognised only through the module's own
    // list, which is passed to the call.
    moduleEnums.Add(named<clsEnum>("eLocal"), "eLocal");
    VariableList vars;
    // A repeats a in another case and must not give a second entry; d has a simple type and is
    // left out.
    for (auto v : {variable("a", "Colors"), variable("b", "eLocal"), variable("c", "VbMsgBoxResult"),
                   variable("d", "Long"), variable("A", "Colors")})
        vars.Add(v);
    // The flag says that variables are wanted, and 77 is an arbitrary number that must come back
    // as the item data of each entry added.
    bg::ProcsListAdd(vars, f->lstNames, &moduleEnums, true, 77);
    EXPECT_EQ(entries(f->lstNames), (std::vector<Entry>{{"a", 77}, {"b", 77}, {"c", 77}}));

    ProcDefList procs;
    for (auto [name, type] : {std::pair{"GetColor", "Colors"}, std::pair{"GetName", "String"}}) {
        auto def = named<Vx_ProcDef>(name);
        // For a procedure it is the return type that is checked, so GetColor is listed and
        // GetName, which returns a String, is not.
        def->ProcReturnType(type);
        procs.Add(def);
    }
    bg::listClear(f->lstNames);
    bg::ProcsListAdd(procs, f->lstNames, nullptr, false, 5);
    // Asked for variables, a list of procedures gives nothing.
    bg::ProcsListAdd(procs, f->lstNames, nullptr, true, 5);
    // One check covers both calls above: a single GetColor shows that the second call added
    // nothing.
    EXPECT_EQ(entries(f->lstNames), (std::vector<Entry>{{"GetColor", 5}}));
    expectNoReport();
}

TEST_F(TypeLists, NamesOfVariablesByTheirType) {
    TypeList moduleTypes;
    moduleTypes.Add(named<clsType>("tLocal"), "tLocal");
    VariableList vars;
    // One variable for each way a type can be found: project type, module type, library class,
    // simple type and enumeration.
    for (auto v : {variable("pt", "tPoint"), variable("loc", "tLocal"), variable("rng", "Range"), variable("n", "Long"),
                   variable("clr", "Colors"), variable("m", "Integer")})
        vars.Add(v);
    struct Case {
        bool addOthers;
        std::string onlyType;
        std::vector<Entry> listed;
    };
    // Without addOthers only user-defined and object types are listed, and rng alone carries
    // 10009. With it the simple and enumeration types follow. A type name in onlyType narrows the
    // result to exact matches, so even pt and loc drop out.
    const Case cases[] = {
        {false, "", {{"pt"}, {"loc"}, {"rng", 10009}}},
        {true, "", {{"pt"}, {"loc"}, {"rng", 10009}, {"n"}, {"clr"}, {"m"}}},
        {true, "Long", {{"n"}}},
    };
    for (const auto& c : cases) {
        bg::listClear(f->lstNames);
        EXPECT_TRUE(bg::VarsListAdd(vars, f->lstNames, nullptr, &moduleTypes, c.addOthers, c.onlyType));
        EXPECT_EQ(entries(f->lstNames), c.listed) << c.addOthers << " " << c.onlyType;
    }
    expectNoReport();
}

// ---- object names -----------------------------------------------------------------

class HostObjects : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        basErrHandler::reportLogClear();
        // The named value lists of the references.
        auto& lists = bg::symbolTables().gFolderItems;
        // lists is a reference into the symbol tables, so this assignment creates the list that
        // addList then fills. It has to come before the first addList call.
        lists = std::make_shared<ItemList>();
        // One value of each form: already with Me., a plain name, one with a Form. prefix, and one
        // with a Report. prefix and a property at the end.
        addList("Fields", {"Me.txtID", "zeta", "Form.txtName", "Report.lblTitle.Caption"});
        addList("Other", {"alpha"});
    }
    void TearDown() override {
        bg::symbolTables() = {};
        g() = {};
    }
    static void addList(const std::string& name, const std::vector<std::string>& values) {
        auto list = named<clsItem>(name);
        list->ItemInit();
        for (const auto& v : values) list->SubItems()->Add(named<clsItem>(v), v);
        // Stored under a key such as Lib.Fields, while the tests ask for the list by its bare
        // name.
        bg::symbolTables().gFolderItems->Add(list, "Lib." + name);
    }
    static void expectNoReport() { EXPECT_TRUE(basErrHandler::reportLog().empty()) << basErrHandler::reportLog()[0]; }

    std::shared_ptr<frmLists> f = std::make_shared<frmLists>();
};

TEST_F(HostObjects, WordListsTheNamedValuesOnly) {
    auto t = qvtest::TestVbe().hostedIn("Word").withStdModule("Module1", "|");
    g().gVBE = t.vbe();
    g().gHostName = "Word";
    struct Case {
        std::string listName;
        std::vector<Entry> listed;
    };
    // Form and report values stand for "Me." names only in a document's
    // module; sorted by character codes, capitals first.
    const Case cases[] = {
        {"", {{"Me.txtID", 10009}, {"alpha", 10009}, {"zeta", 10009}}},
        {"OTHER", {{"alpha", 10009}}},
        {"None", {}},
    };
    for (const auto& c : cases) {
        bg::listClear(f->lstNames);
        bg::HostObjectsList(f->lstNames, c.listName);
        EXPECT_EQ(entries(f->lstNames), c.listed) << c.listName;
    }
    expectNoReport();
}

TEST_F(HostObjects, ExcelNamesComeFirstThenTheNamedValues) {
    auto t = qvtest::TestVbe().hostedIn("Excel").withDocumentModule("ThisWorkbook", "|").savedAs("C:\\Data\\Book1.xls");
    auto excel = std::make_shared<office::Application>(office::OfficeHost::Excel);
    auto book = excel->openWorkbook("Book1.xls", "C:\\Data\\Book1.xls");
    // Added in reverse alphabetical order, so the expected Rates before Total shows that the names
    // are sorted.
    book->Names()->Add("Total", "=Sheet1!$A$1");
    book->Names()->Add("Rates", "=Sheet1!$B$1");
    g().gVBE = t.vbe();
    g().HostExcelApp = excel;
    g().gHostName = "Excel";
    bg::HostObjectsList(f->cboDataType, "Fields");
    // The workbook's names and the named values are sorted as separate groups. With a document
    // module in the pane, Form.txtName becomes Me.txtName and Report.lblTitle.Caption becomes
    // Me.lblTitle, without its property.
    EXPECT_EQ(entries(f->cboDataType), (std::vector<Entry>{{"Range(\"Rates\")"},
                                                           {"Range(\"Total\")"},
                                                           {"Me.lblTitle", 10009},
                                                           {"Me.txtID", 10009},
                                                           {"Me.txtName", 10009},
                                                           {"zeta", 10009}}));
    expectNoReport();
}

TEST_F(HostObjects, AccessControlsOfTheFormInThePane) {
    auto t = qvtest::TestVbe().hostedIn("Access").withStdModule("Module1", "").withDocumentModule("Form_Orders", "|");
    auto access = std::make_shared<office::Application>(office::OfficeHost::Access);
    // The form is called Orders and its module Form_Orders; the controls are found although the
    // two names differ by that prefix.
    access->CurrentProject()->AllForms()->add("Orders", {"txtID", "cboCustomer"});
    access->CurrentProject()->AllForms()->load("Orders");
    g().gVBE = t.vbe();
    g().HostAccessApp = access;
    // Written in lower case on purpose for the comparison: the host must still be recognised as
    // Access.
    g().gHostName = "access";
    bg::HostObjectsList(f->lstNames, "Fields");
    // Me.txtID is a control and a named value: listed once, as the control.
    EXPECT_EQ(entries(f->lstNames),
              (std::vector<Entry>{
                  {"Me.cboCustomer"}, {"Me.txtID"}, {"Me.lblTitle", 10009}, {"Me.txtName", 10009}, {"zeta", 10009}}));

    // A standard module in the pane: no controls, and no form values.
    t.pane("Module1")->Show();
    bg::listClear(f->lstNames);
    bg::HostObjectsList(f->lstNames, "Fields");
    // Me.txtID is back with 10009: with no control of that name listed, the named value is no
    // longer a duplicate. It needs no document module because it already starts with Me.
    EXPECT_EQ(entries(f->lstNames), (std::vector<Entry>{{"Me.txtID", 10009}, {"zeta", 10009}}));

    // Without the editor (and so without a pane): the values that need neither.
    g().gVBE.reset();
    bg::listClear(f->lstNames);
    bg::HostObjectsList(f->lstNames, "Fields");
    EXPECT_EQ(entries(f->lstNames), (std::vector<Entry>{{"Me.txtID", 10009}, {"zeta", 10009}}));
    expectNoReport();
}

}  // namespace
