// Building code from key=value pairs: what the pairs may say (and the
// reason a bad one is refused), arguments and methods written as
// declarations, the type category of a property, and the writing into the
// active project.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vbide/CodeModule.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBProject.h"
#include "src/base/DefaultFiles.h"
#include "src/base/basGlobal.h"
#include "src/buildmodels/clsArgument.h"
#include "src/buildmodels/clsClass.h"
#include "src/buildmodels/clsProcedure.h"
#include "src/buildmodels/clsProperty.h"
#include "src/buildmodels/colArguments.h"
#include "src/buildmodels/colProcedures.h"
#include "src/buildmodels/colProperties.h"
#include "src/hostentry/BuildEntry.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsEnum.h"
#include "src/model/clsType.h"
#include "tests/buildmodels/BuilderTestSupport.h"
#include "tests/model/ModelTestSupport.h"
#include "tests/support/BlockCheck.h"
#include "tests/support/TestVbe.h"

using namespace quorvix;
using buildEntry::KeyValues;

namespace {

class BuildEntry : public qvtest::BuilderTest {
protected:
    void SetUp() override {
        BuilderTest::SetUp();
        put(modCodeFolders::ModuleHeaderFile(), DefaultFiles::moduleHeaderText());
        put(modCodeFolders::CollectionClassTemplateFile(), DefaultFiles::collectionClassText());
        put(modCodeFolders::ErrorHandlersFolder() + "\\Simple.bas", qvtest::kErrorHandler);
    }
};

TEST_F(BuildEntry, BadPairsAreRefusedWithTheirReason) {
    const struct {
        const char* what;
        KeyValues pairs;
        const char* message;
    } cases[] = {
        {"procedure", {{"ModuleName", "basMain"}, {"Nmae", "Calc"}}, "unknown key 'Nmae' for build procedure"},
        {"procedure", {{"ModuleName", "basMain"}, {"Name", "A"}, {"name", "B"}}, "Name is given twice"},
        {"procedure", {{"Name", "Calc"}}, "build procedure needs ModuleName"},
        {"procedure", {{"ModuleName", "basMain"}}, "build procedure needs Name"},
        {"procedure", {{"ModuleName", "basMain"}, {"Name", "2nd"}}, "'2nd' is not a valid name (Name)"},
        {"procedure",
         {{"ModuleName", "basMain"}, {"Name", "Calc"}, {"IsStatic", "maybe"}},
         "'maybe' is not True or False (IsStatic)"},
        {"procedure",
         {{"ModuleName", "basMain"}, {"Name", "Calc"}, {"AccessibleType", "Global"}},
         "'Global' is not Public, Private or Friend (AccessibleType)"},
        {"procedure",
         {{"ModuleName", "basMain"}, {"Name", "Calc"}, {"ProcType", "Property"}},
         "a Property needs PropertyType (Get, Let or Set)"},
        {"procedure",
         {{"ModuleName", "basMain"}, {"Name", "Calc"}, {"ReturnValueType", "Long"}},
         "a Sub has no ReturnValueType"},
        {"procedure",
         {{"ModuleName", "basMain"},
          {"Name", "Calc"},
          {"ProcType", "Property"},
          {"PropertyType", "Let"},
          {"ReturnValueType", "Long"}},
         "a Property Let has no ReturnValueType"},
        {"procedure", {{"ModuleName", "basMain"}, {"Name", "Calc"}, {"Arg", "x As"}}, "'x As' is not a declaration"},
        {"procedure",
         {{"ModuleName", "basMain"}, {"Name", "Calc"}, {"Arg", "x As Long = 1"}},
         "only an Optional argument has a default value"},
        {"procedure",
         {{"ModuleName", "basMain"}, {"Name", "Calc"}, {"Arg", "Optional x"}, {"Arg", "y"}},
         "a required argument follows an optional one"},
        {"procedure",
         {{"ModuleName", "basMain"}, {"Name", "Calc"}, {"Arg", "ParamArray v()"}, {"Arg", "y"}},
         "an argument follows the ParamArray argument"},
        {"procedure",
         {{"ModuleName", "basMain"}, {"Name", "Calc"}, {"Arg", "Optional x"}, {"Arg", "ParamArray v()"}},
         "a ParamArray argument goes with no optional argument"},
        {"procedure",
         {{"ModuleName", "basMain"}, {"Name", "Calc"}, {"Arg", "ByVal ParamArray v()"}},
         "a ParamArray argument is neither Optional nor ByVal/ByRef"},
        {"procedure",
         {{"ModuleName", "basMain"}, {"Name", "Calc"}, {"Arg", "x"}, {"Arg", "X"}},
         "argument 'X' is given twice"},
        {"property",
         {{"ModuleName", "clsOrder"}, {"Name", "Total"}, {"GetPart", "no"}, {"SetPart", "0"}},
         "GetPart and SetPart are both False: nothing to write"},
        {"property",
         {{"ModuleName", "clsOrder"}, {"Name", "Total"}, {"DataType2", "x3"}},
         "'x3' is not a whole number (DataType2)"},
        {"property",
         {{"ModuleName", "clsOrder"}, {"Name", "Total"}, {"datatype", "As Long"}},
         "'As Long' is not a type name (datatype)"},
        {"class", {{"Name", "clsA"}, {"MakeCollectionClass", "True"}}, "MakeCollectionClass needs CollectionClassName"},
        // Module names as the editor takes them.
        {"class", {{"Name", std::string(32, 'c')}}, "is not a valid module name (Name)"},
        {"class", {{"Name", "cls\xc2\xb2"}}, "'cls\xc2\xb2' is not a valid module name (Name)"},
        {"class",
         {{"Name", "clsA"}, {"MakeCollectionClass", "True"}, {"CollectionClassName", "Dim"}},
         "'Dim' is not a valid module name (CollectionClassName)"},
        {"class",
         {{"Name", "clsA"}, {"MakeCollectionClass", "True"}, {"CollectionClassName", "CLSA"}},
         "the collection class needs a name of its own"},
        {"class",
         {{"Name", "clsA"}, {"Property", "Total As Long"}, {"Property", "total"}},
         "property 'total' is given twice"},
        {"class", {{"Name", "clsA"}, {"Method", "Public Calc()"}}, "'Calc' is not Sub, Function or Property"},
        {"class",
         {{"Name", "clsA"}, {"Method", "Public Sub Calc(x) y"}},
         "'Public Sub Calc(x) y' is not a declaration"},
        {"class", {{"Name", "clsA"}, {"Method", "Sub Calc(x"}}, "'Sub Calc(x' has no closing bracket"},
        {"module", {}, "nothing to build called 'module'"},
    };
    for (const auto& c : cases) {
        const std::string message = buildEntry::check(c.what, c.pairs);
        EXPECT_NE(message.find(c.message), std::string::npos) << c.message << "\n got: " << message;
    }
    qvtest::expectNoReport();
}

TEST_F(BuildEntry, ArgumentsAreWrittenAsTheirDeclarationSays) {
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"n", "n"},
        {"optional byval n as long = 1", "Optional ByVal n As Long = 1"},
        {"ByRef s As String", "s As String"},  // ByRef is never written
        {"a() As Variant", "a() As Variant"},
        {"ParamArray rest()", "ParamArray rest()"},
        {"Optional  rng   As  Excel.Range", "Optional rng As Excel.Range"},
        {"Optional s As String = \"a = b\"", "Optional s As String = \"a = b\""},
    };
    for (const auto& c : cases) {
        clsProcedure p;
        buildEntry::argumentAdd(p, c.text, 1);
        ASSERT_EQ(p.Arguments()->Count(), 1) << c.text;
        EXPECT_EQ(p.Arguments()->Item(1)->ArgumentString(), c.written) << c.text;
    }
}

TEST_F(BuildEntry, MethodsAreReadFromTheirDeclarationLine) {
    const struct {
        const char* text;
        const char* declaration;
    } cases[] = {
        {"Public Static Function Total(ByVal nRate As Double, Optional bTax As Boolean = True) As Currency",
         "Public Static Function Total(ByVal nRate As Double, Optional bTax As Boolean = True) As Currency"},
        {"Sub Refresh", "Sub Refresh()"},
        {"private sub Clear()", "Private Sub Clear()"},
        {"Friend Property Get Count() As long", "Friend Property Get Count() As Long"},
        {"Function Pick(grid() As Long, ParamArray v())", "Function Pick(grid() As Long, ParamArray v())"},
    };
    for (const auto& c : cases) {
        auto p = buildEntry::procedureFromDeclaration(c.text);
        const std::string code = p->GenerateCode();
        EXPECT_EQ(code.substr(0, code.find("\r\n")), c.declaration) << c.text;
    }
}

TEST_F(BuildEntry, PropertyTypeCategoryFollowsTheTypeList) {
    auto& tables = basGlobal::symbolTables();
    tables.gProjEnums = std::make_shared<EnumList>();
    auto state = std::make_shared<clsEnum>();
    state->Name("OrderState");
    tables.gProjEnums->Add(state, "OrderState");
    tables.gProjTypes = std::make_shared<TypeList>();
    tables.gProjTypes->Add(std::make_shared<clsType>(), "OrderTotals");

    EXPECT_EQ(buildEntry::dataTypeCode("Long"), 3);
    EXPECT_EQ(buildEntry::dataTypeCode("String"), 8);
    EXPECT_EQ(buildEntry::dataTypeCode(""), 0);
    EXPECT_EQ(buildEntry::dataTypeCode("OrderState"), 10003);
    EXPECT_EQ(buildEntry::dataTypeCode("OrderTotals"), 10004);
    EXPECT_EQ(buildEntry::dataTypeCode("Collection"), 10009);

    // So an enumeration property gets Get and Let, as a Long one would; an
    // intrinsic type in any case is spelt as the type list spells it.
    auto p = buildEntry::propertyFromKeys({{"ModuleName", "clsOrder"}, {"Name", "State"}, {"datatype", "OrderState"}});
    EXPECT_EQ(p->DataType2(), 10003);
    const std::string code = p->PropertyProceduresCodeCreate(true, true);
    EXPECT_NE(code.find("Property Let State(rData As OrderState)"), std::string::npos) << code;
    EXPECT_EQ(code.find("Property Set"), std::string::npos) << code;
    p = buildEntry::propertyFromKeys({{"ModuleName", "clsOrder"}, {"Name", "Caption"}, {"datatype", "string"}});
    EXPECT_EQ(p->datatype(), "String");
    EXPECT_EQ(p->DataType2(), 8);
    // A class's property: "[scope] Name [As Type]".
    p = buildEntry::propertyFromDeclaration("Public Status As OrderState");
    EXPECT_EQ(p->AccessibleType(), "Public");
    EXPECT_EQ(p->DataType2(), 10003);
}

TEST_F(BuildEntry, WritesIntoTheActiveProject) {
    auto t = qvtest::TestVbe()
                 .withStdModule("basMain", "Option Explicit\r\n\r\nSub Main()\r\nEnd Sub")
                 .withClassModule("clsOrder", "Option Explicit\r\nPrivate mlngID As Long");
    qvtest::connect(t);

    ASSERT_EQ(buildEntry::build("procedure", {{"ModuleName", "basMain"},
                                              {"Name", "Total"},
                                              {"ProcType", "Function"},
                                              {"ReturnValueType", "Currency"},
                                              {"AccessibleType", "Public"},
                                              {"Arg", "ByVal nCount As Long"},
                                              {"IncludeErrorHandler", "True"},
                                              {"ErrorHandlerFile", "Simple"},
                                              {"ProcedureNameConstant", "True"}}),
              "");
    // After the last procedure, one empty line apart.
    EXPECT_EQ(t.code("basMain"),
              "Option Explicit\r\n\r\nSub Main()\r\nEnd Sub\r\n\r\n"
              "Public Function Total(ByVal nCount As Long) As Currency\r\n"
              "    Const cstrProcedure = \"Total\"\r\n"
              "    On Error GoTo HandleError\r\n"
              "\r\n"
              "HandleExit:\r\n"
              "    Exit Function\r\n"
              "HandleError:\r\n"
              "    MsgBox Err.Description, vbCritical, \"basMain.\" & cstrProcedure\r\n"
              "    Resume HandleExit\r\n"
              "End Function\r\n");

    ASSERT_EQ(
        buildEntry::build(
            "property",
            {{"ModuleName", "clsOrder"}, {"Name", "Customer"}, {"datatype", "String"}, {"AccessibleType", "Public"}}),
        "");
    EXPECT_EQ(t.code("clsOrder"),
              "Option Explicit\r\nPrivate mlngID As Long\r\nPrivate mstrCustomer As String\r\n\r\n"
              "Public Property Get Customer() As String\r\n    Customer = mstrCustomer\r\nEnd Property\r\n\r\n"
              "Public Property Let Customer(rData As String)\r\n    mstrCustomer = rData\r\nEnd Property\r\n\r\n");

    ASSERT_EQ(buildEntry::build("class", {{"Name", "clsLine"},
                                          {"Property", "Public Quantity As Long"},
                                          {"Method", "Public Function Amount() As Currency"},
                                          {"MakeCollectionClass", "yes"},
                                          {"CollectionClassName", "clsLines"}}),
              "");
    EXPECT_NE(t.code("clsLine").find("Private mlngQuantity As Long\r\n"), std::string::npos);
    EXPECT_NE(t.code("clsLines").find("Public Function Add(ByVal objItem As clsLine"), std::string::npos);
    for (const char* name : {"basMain", "clsOrder", "clsLine", "clsLines"}) qvtest::expectBlocksClosed(t.code(name));
    qvtest::expectNoReport();
}

TEST_F(BuildEntry, SaysWhyNothingWasWritten) {
    auto t = qvtest::TestVbe().withStdModule("basMain", "").withClassModule("clsOrder", "");
    qvtest::connect(t);
    EXPECT_EQ(buildEntry::build("procedure", {{"ModuleName", "basNone"}, {"Name", "A"}}), "unknown module 'basNone'");
    EXPECT_EQ(buildEntry::build("property", {{"ModuleName", "basNone"}, {"Name", "A"}}), "unknown module 'basNone'");
    EXPECT_EQ(buildEntry::build("procedure", {{"ModuleName", "basMain"},
                                              {"Name", "A"},
                                              {"IncludeErrorHandler", "True"},
                                              {"ErrorHandlerFile", "NoSuchHandler"}}),
              "no error handler 'NoSuchHandler' in the error handlers folder");
    EXPECT_EQ(buildEntry::build("class", {{"Name", "clsorder"}}), "the project already has a module 'clsorder'");
    EXPECT_EQ(buildEntry::build("class",
                                {{"Name", "clsNew"}, {"MakeCollectionClass", "1"}, {"CollectionClassName", "basMain"}}),
              "the project already has a module 'basMain'");
    for (const char* taken : {"VBAProject", "vba"})  // the project's name, a reference's
        EXPECT_EQ(buildEntry::build("class", {{"Name", taken}}),
                  std::string("the name '") + taken + "' is taken by the project or one of its references");
    t.project()->setMode(vbide::vbext_vm_Run);
    EXPECT_EQ(buildEntry::build("class", {{"Name", "clsNew"}}), "the project is not in design mode");
    // Nothing of the above reached the project.
    EXPECT_EQ(t.code("basMain"), "");
    EXPECT_EQ(t.project()->VBComponents()->Count(), 2);
}

// Code whose error handler calls the error-handling procedure by its bare
// name is refused where that call would reach another declaration: one of
// the target module's own, or a Public one of another standard module. The
// project is left as it was.
TEST_F(BuildEntry, AHandlersCallThatWouldReachAnotherProcedureIsRefused) {
    auto t = qvtest::TestVbe()
                 .withStdModule("basVar", "Option Explicit\r\nPrivate ErrorHandle As Long")
                 .withStdModule("basMain", "Option Explicit");
    qvtest::connect(t);
    for (const auto& [file, text] : DefaultFiles::errorHandlerTemplates())
        put(modCodeFolders::ErrorHandlersFolder() + "\\" + file, text);
    const auto before = t.project()->VBComponents()->Count();
    const KeyValues handled = {{"IncludeErrorHandler", "True"}, {"ErrorHandlerFile", "On Error GoTo HandleError"}};
    auto with = [&](KeyValues pairs) {
        pairs.insert(pairs.end(), handled.begin(), handled.end());
        return pairs;
    };
    EXPECT_EQ(buildEntry::build("procedure", with({{"ModuleName", "basVar"}, {"Name", "Calc"}})),
              "The error handler calls ErrorHandle (Settings, ErrorHandle Procedure) of module basErrorHandle, but "
              "module basVar declares ErrorHandle itself, as a variable: the call would not reach the "
              "error-handling procedure. Rename that one, or name another procedure in the Settings.");
    EXPECT_EQ(buildEntry::build("property", with({{"ModuleName", "basVar"}, {"Name", "Count"}, {"datatype", "Long"}})),
              "The error handler calls ErrorHandle (Settings, ErrorHandle Procedure) of module basErrorHandle, but "
              "module basVar declares ErrorHandle itself, as a variable: the call would not reach the "
              "error-handling procedure. Rename that one, or name another procedure in the Settings.");
    // The Settings name a Function the project has.
    basGlobal::globals().gSettings[5] = vb::Variant(std::string("Total"));
    t.module("basMain")->InsertLines(2,
                                     "Public Function Total(ByVal a As Long, ByVal b As Long) As Long\r\nEnd Function");
    const std::string mainText = t.code("basMain");
    EXPECT_EQ(buildEntry::build("procedure", with({{"ModuleName", "basVar"}, {"Name", "Calc"}})),
              "The error handler calls Total (Settings, ErrorHandle Procedure) of module basErrorHandle, but module "
              "basMain has a Public Total of its own, as a procedure or another declaration: the call would not "
              "reach the error-handling procedure. Rename that one, or name another procedure in the Settings.");
    EXPECT_EQ(t.code("basVar"), "Option Explicit\r\nPrivate ErrorHandle As Long");
    EXPECT_EQ(t.code("basMain"), mainText);
    EXPECT_EQ(t.project()->VBComponents()->Count(), before);
    basGlobal::globals().gSettings[5] = vb::Variant(std::string("ErrorHandle"));
    qvtest::expectNoReport();
}

// The names the models make are checked as the builders check them, before
// anything is written: each refusal says why and leaves the project as it
// was.
TEST_F(BuildEntry, NamesTheModelsMakeAreRefusedWhereVbaWouldRefuseThem) {
    auto t = qvtest::TestVbe().withStdModule("basMain", "").withClassModule("clsOrder", "Private mlngCount As String");
    qvtest::connect(t);
    const struct {
        const char* kind;
        KeyValues pairs;
        const char* why;
    } cases[] = {
        {"class",
         {{"Name", "clsNew"}, {"Property", "Public Name As String"}, {"Property", "Public strName As String"}},
         "mstrName is the member variable of property Name and the member variable of property strName."},
        {"class",
         {{"Name", "clsNew"}, {"Method", "Public Sub ErrorHandle()"}},
         "ErrorHandle is the name of the procedure the error handlers call (module basErrorHandle): every error "
         "handler of module clsNew would call this one instead."},
        {"procedure",
         {{"ModuleName", "basMain"}, {"Name", "errorHandle"}},
         "errorHandle is the name of the procedure the error handlers call (module basErrorHandle): every error "
         "handler of module basMain would call this one instead."},
        {"procedure",
         {{"ModuleName", "basMain"},
          {"Name", "Calc"},
          {"ProcedureNameConstant", "True"},
          {"Arg", "ByVal cstrProcedure As String"}},
         "Argument cstrProcedure of Calc has the name of the procedure-name constant (cstrProcedure) the procedure "
         "declares."},
        {"property",
         {{"ModuleName", "clsOrder"}, {"Name", "Count"}, {"datatype", "Long"}},
         "module clsOrder has the member variable's name mlngCount already, as a String variable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(buildEntry::build(c.kind, c.pairs), c.why);
    }
    EXPECT_EQ(t.code("basMain"), "");
    EXPECT_EQ(t.code("clsOrder"), "Private mlngCount As String");
    EXPECT_EQ(t.project()->VBComponents()->Count(), 2);
    qvtest::expectNoReport();
}

}  // namespace
