// The class builder model: a class module with its properties and methods
// and its collection class from the default template (pinned by golden
// files), the bare class, a refused name, run mode, the project the
// collection class goes into, the temporary module file, and markers.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "platform/win/System.h"
#include "src/base/DefaultFiles.h"
#include "src/buildmodels/clsClass.h"
#include "src/buildmodels/clsProcedure.h"
#include "src/buildmodels/clsProperty.h"
#include "src/buildmodels/colArguments.h"
#include "src/buildmodels/colProcedures.h"
#include "src/buildmodels/colProperties.h"
#include "src/editor/basGlobal_templates.h"
#include "tests/buildmodels/BuilderTestSupport.h"
#include "tests/model/ModelTestSupport.h"
#include "tests/support/BlockCheck.h"
#include "tests/support/Golden.h"
#include "tests/support/TestVbe.h"
#include "tests/support/ui/ScriptedUser.h"

using namespace quorvix;

namespace {

class ClassBuilder : public qvtest::BuilderTest {
protected:
    void SetUp() override {
        BuilderTest::SetUp();
        // The module header and the collection class as a fresh install has them.
        put(modCodeFolders::ModuleHeaderFile(), DefaultFiles::moduleHeaderText());
        put(modCodeFolders::CollectionClassTemplateFile(), DefaultFiles::collectionClassText());
    }

    static std::shared_ptr<clsProperty> property(const std::string& name, const std::string& type, long typeCode = 0) {
        auto p = std::make_shared<clsProperty>();
        p->Name(name);
        p->datatype(type);
        p->DataType2(typeCode);
        p->AccessibleType("Public");
        return p;
    }

    static std::shared_ptr<clsProcedure> method(const std::string& procType, const std::string& name,
                                                const std::string& returnType = {}) {
        auto m = std::make_shared<clsProcedure>();
        m->AccessibleType("Public");
        m->ProcType(procType);
        m->Name(name);
        m->ReturnValueType(returnType);
        return m;
    }

    // A class builder's usual class: properties of every kind, two methods.
    static std::shared_ptr<clsClass> customerClass() {
        auto c = std::make_shared<clsClass>();
        c->Name("clsCustomer");
        // 120 characters: wrapped into three comment lines.
        c->Description(
            "One customer of the shop with the orders placed so far, the address they go to and the notes kept "
            "by the sales team.");
        c->ModuleNameConstant(true);
        c->MakeCollectionClass(true);
        c->CollectionClassName("colCustomers");
        c->Properties()->Add(property("CustomerName", "String", 8));
        c->Properties()->Add(property("Orders", "Collection", 10009));
        c->Properties()->Add(property("Notes", ""));
        c->Properties()->Add(property("State", "CustomerState", 10003));
        auto rating = property("Rating", "Long", 3);
        rating->SetPart(false);
        c->Properties()->Add(rating);

        auto total = method("Function", "Total", "Currency");
        total->Arguments()->Add("dblRate", "Double", false, "", false, false, 1, true);
        total->Arguments()->Add("bTax", "Boolean", true, "True", false, false, 2, false);
        total->ProcedureNameConstant(true);
        total->IncludeErrorHandler(true);
        total->ErrorHandler(qvtest::kErrorHandler);
        c->Methods()->Add(total);
        c->Methods()->Add(method("Sub", "Refresh"));
        return c;
    }

    // The files left in the user's temporary folder.
    long tempFileCount() const {
        long n = 0;
        if (auto folder = machine.resolve(win::tempFolder()))
            for (auto& entry : std::filesystem::directory_iterator(*folder)) n += entry.is_regular_file() ? 1 : 0;
        return n;
    }
};

// Every name the class module declares must be its own: the names the
// class makes (member variables, the module-name constant) are checked with
// the names given, letter case aside; the first clash is said in words.
TEST_F(ClassBuilder, NamesTheClassMakesMustDifferFromEveryOtherName) {
    const struct {
        const char* what;
        std::function<void(clsClass&)> add;
        const char* clash;  // "" when the class may be written
    } cases[] = {
        {"the usual class", [](clsClass&) {}, ""},
        {"Name and strName make one member variable",
         [](clsClass& c) {
             c.Properties()->Add(property("Name", "String", 8));
             c.Properties()->Add(property("strName", "String", 8));
         },
         "mstrName is the member variable of property Name and the member variable of property strName."},
        {"a method named as a member variable",
         [](clsClass& c) { c.Methods()->Add(method("Sub", "MSTRCUSTOMERNAME")); },
         "MSTRCUSTOMERNAME is the member variable of property CustomerName and method MSTRCUSTOMERNAME."},
        {"a property named as the module-name constant",
         [](clsClass& c) { c.Properties()->Add(property("cstrModule", "String", 8)); },
         "cstrModule is the module-name constant and property cstrModule."},
        {"a property and a method of one name", [](clsClass& c) { c.Methods()->Add(method("Sub", "orders")); },
         "orders is property Orders and method orders."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto cls = customerClass();
        c.add(*cls);
        EXPECT_EQ(cls->LevelNameClash(), c.clash);
    }
    // A property being changed is checked with its new values in place of
    // its old ones.
    auto cls = customerClass();
    auto renamed = property("strCustomerName", "String", 8);
    EXPECT_EQ(cls->LevelNameClash(renamed.get(), cls->Properties()->Item("CustomerName").get()), "");
    EXPECT_EQ(cls->LevelNameClash(renamed.get()),
              "mstrCustomerName is the member variable of property CustomerName and the member variable of property "
              "strCustomerName.");
}

TEST_F(ClassBuilder, ClassAndItsCollectionClassFromTheDefaultTemplate) {
    auto t = qvtest::TestVbe().withStdModule("basMain", "Option Explicit");
    qvtest::connect(t);
    customerClass()->Create(t.project());

    const std::string cls = t.code("clsCustomer"), collection = t.code("colCustomers");
    EXPECT_EQ(t.component("clsCustomer")->Type(), vbide::vbext_ct_ClassModule);
    EXPECT_EQ(t.component("colCustomers")->Type(), vbide::vbext_ct_ClassModule);
    qvtest::expectGolden(cls, "tests/golden/buildmodels/class_customer.expected.bas");
    qvtest::expectGolden(collection, "tests/golden/buildmodels/class_customer_collection.expected.bas");
    qvtest::expectBlocksClosed(cls);
    qvtest::expectBlocksClosed(collection);
    qvtest::expectNoReport();
    EXPECT_EQ(tempFileCount(), 0);
}

TEST_F(ClassBuilder, BareClassIsItsModuleHeaderOrNothing) {
    auto t = qvtest::TestVbe();
    qvtest::connect(t);
    clsClass bare;
    bare.Name("clsBare");
    bare.Create(t.project());
    EXPECT_EQ(t.code("clsBare"), basGlobal::HeaderTemplateGet(basGlobal::kItemKindModule, "clsBare", ""));

    // Without a module header template the class holds no code at all, and a
    // description has nowhere to go.
    basGlobal::globals().gSettings[54] = vb::Variant(std::string("\\vbcode\\NoSuchHeader.bas"));
    clsClass empty;
    empty.Name("clsEmpty");
    empty.Description("Never written.");
    empty.Create(t.project());
    EXPECT_EQ(t.code("clsEmpty"), "");
    qvtest::expectNoReport();
}

// A name the editor refuses leaves no module behind: a "Class1" under a
// header naming clsCustomer would mislead. The editor's error is reported.
TEST_F(ClassBuilder, TakenNameLeavesNoModuleAndIsReported) {
    // Shop already has a clsCustomer; Fresh has none.
    auto t = qvtest::TestVbe().named("Shop").withClassModule("clsCustomer", "Option Explicit").withProject("Fresh");
    qvtest::connect(t);
    const auto shop = t.vbe()->VBProjects()->Item("Shop"), fresh = t.project();
    const long before = shop->VBComponents()->Count();
    EXPECT_FALSE(customerClass()->Create(shop));
    const auto& log = quorvix::basErrHandler::reportLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log.front().find("clsClass.Create"), std::string::npos) << log.front();
    quorvix::basErrHandler::reportLogClear();
    EXPECT_EQ(shop->VBComponents()->Count(), before);
    EXPECT_EQ(shop->VBComponents()->Item("clsCustomer")->CodeModule()->Lines(1, 1), "Option Explicit");

    EXPECT_TRUE(customerClass()->Create(fresh));
    auto code = fresh->VBComponents()->Item("clsCustomer")->CodeModule();
    EXPECT_NE(code->Lines(1, code->CountOfLines()).find("Private Const cstrModule As String = \"clsCustomer\""),
              std::string::npos);
    EXPECT_NO_THROW(fresh->VBComponents()->Item("colCustomers"));
    qvtest::expectNoReport();
}

TEST_F(ClassBuilder, NothingIsAddedOutsideDesignMode) {
    for (auto mode : {vbide::vbext_vm_Run, vbide::vbext_vm_Break}) {
        auto t = qvtest::TestVbe().withStdModule("basMain", "").inMode(mode);
        qvtest::connect(t);
        customerClass()->Create(t.project());
        EXPECT_EQ(t.project()->VBComponents()->Count(), 1) << mode;
    }
    qvtest::expectNoReport();
}

TEST_F(ClassBuilder, CollectionClassGoesIntoTheProjectPassedAndTheTempFileGoes) {
    // The class builder passes its project; another one is active.
    auto t =
        qvtest::TestVbe().named("Shop").withStdModule("basMain", "").withProject("Tools").withStdModule("basTools", "");
    qvtest::connect(t);
    const auto shop = t.vbe()->VBProjects()->Item("Shop");
    t.vbe()->ActiveVBProject(t.project());
    customerClass()->Create(shop);

    EXPECT_EQ(shop->VBComponents()->Item("clsCustomer")->Type(), vbide::vbext_ct_ClassModule);
    EXPECT_EQ(shop->VBComponents()->Item("colCustomers")->Type(), vbide::vbext_ct_ClassModule);
    EXPECT_EQ(t.project()->VBComponents()->Count(), 1);
    qvtest::expectNoReport();
    EXPECT_EQ(tempFileCount(), 0);

    // A collection class name that is taken: the import comes in under a
    // name of the editor's, the renaming fails and is reported, and the
    // temporary file is gone all the same.
    auto other = customerClass();
    other->Name("clsSupplier");
    other->Create(shop);
    ASSERT_EQ(basErrHandler::reportLog().size(), 1u);
    EXPECT_NE(basErrHandler::reportLog().front().find("clsClass.CollectionClassModuleAdd"), std::string::npos);
    const auto imported = shop->VBComponents()->Item("colCustomers1")->CodeModule();
    EXPECT_NE(imported->Lines(1, imported->CountOfLines()).find("As clsSupplier"), std::string::npos);
    EXPECT_EQ(tempFileCount(), 0);
}

TEST_F(ClassBuilder, NoMarkerReachesEitherModule) {
    put(modCodeFolders::CollectionClassTemplateFile(),
        vb::Replace(DefaultFiles::collectionClassText(), "Option Explicit", "Option Explicit\r\n<Cursor>"));
    auto t = qvtest::TestVbe().withStdModule("basMain", "|");
    qvtest::connect(t);
    auto c = customerClass();
    auto ready = method("Sub", "Clear");
    ready->ProcContent("Public Sub Clear()\r\n    <CURSOR>\r\nEnd Sub\r\n");
    c->Methods()->Add(ready);
    c->Create(t.project());

    for (const char* name : {"clsCustomer", "colCustomers"}) {
        EXPECT_EQ(vb::InStr(t.code(name), "<cursor>", vb::vbTextCompare), 0) << name;
        qvtest::expectBlocksClosed(t.code(name));
    }
    EXPECT_NE(t.code("clsCustomer").find("Public Sub Clear()\r\n    \r\nEnd Sub"), std::string::npos);
    qvtest::expectNoReport();
}

// A collection-class template that cannot go into code was written into the
// user's collection class as it stood (UTF-16 as garbage, a field left, a
// line VBA refuses, a standard module for want of its class header): now it
// is said before either module is added, and the project stays as it was.
TEST_F(ClassBuilder, DamagedCollectionTemplateIsSaidAndNothingIsAdded) {
    const std::string stock = DefaultFiles::collectionClassText();
    const struct {
        const char* what;
        std::string bytes;
        const char* said;
    } cases[] = {
        {"UTF-16", "\xFF\xFE" + vb::toUtf16Le(stock), "UTF-16"},
        {"a NUL byte", vb::Replace(stock, "Option Explicit", std::string("Option\0Explicit", 15)), "a NUL character"},
        {"a field nothing fills",
         vb::Replace(stock, "Private mcolItems As Collection", "Private mcolItems As {NOSUCHFIELD}"),
         "its field {NOSUCHFIELD} cannot be filled"},
        {"a line of 1,100 characters", vb::Replace(stock, "' The items", "' " + std::string(1090, 'z') + " The items"),
         "and VBA takes at most 1023 on a line"},
        {"no VERSION header", stock.substr(stock.find("Attribute VB_Name")), "it is no class module"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put(modCodeFolders::CollectionClassTemplateFile(), c.bytes);
        auto t = qvtest::TestVbe().withStdModule("basMain", "Option Explicit");
        qvtest::connect(t);
        ScriptedUser user;
        user.expectMsgBox("The collection-class template");
        auto cls = customerClass();
        EXPECT_NE(cls->CollectionClassRefusal().find(c.said), std::string::npos) << cls->CollectionClassRefusal();
        EXPECT_FALSE(cls->Create(t.project()));
        EXPECT_EQ(user.pending(), 0u);
        EXPECT_NE(user.prompts().back().find(c.said), std::string::npos) << user.prompts().back();
        EXPECT_EQ(t.project()->VBComponents()->Count(), 1);
        EXPECT_EQ(tempFileCount(), 0);
        qvtest::expectNoReport();
        // The class alone is still made, without asking for the collection.
        cls->MakeCollectionClass(false);
        EXPECT_EQ(cls->CollectionClassRefusal(), "");
        EXPECT_TRUE(cls->Create(t.project()));
        EXPECT_EQ(t.project()->VBComponents()->Count(), 2);
    }
}

TEST_F(ClassBuilder, MissingCollectionTemplateAddsNoCollectionClass) {
    basGlobal::globals().gSettings[52] = vb::Variant(std::string("\\vbcode\\Templates\\Missing.cls"));
    auto t = qvtest::TestVbe();
    qvtest::connect(t);
    customerClass()->Create(t.project());
    EXPECT_EQ(t.project()->VBComponents()->Count(), 1);
    // Nor does an empty one (nothing is said of either).
    basGlobal::globals().gSettings[52] = vb::Variant(std::string("\\vbcode\\Templates\\Empty.cls"));
    put(modCodeFolders::CollectionClassTemplateFile(), "");
    auto other = customerClass();
    other->Name("clsOther");
    EXPECT_TRUE(other->Create(t.project()));
    EXPECT_EQ(t.project()->VBComponents()->Count(), 2);
    qvtest::expectNoReport();
}

}  // namespace
