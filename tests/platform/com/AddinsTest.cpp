#include <gtest/gtest.h>

#include <filesystem>

#include "platform/com/AddinRegistration.h"
#include "platform/com/Com.h"
#include "platform/com/Extensibility.h"
#include "platform/core/Machine.h"
#include "platform/vb/Error.h"
#include "platform/vbide/Addins.h"
#include "platform/vbide/VBE.h"
#include "tests/platform/com/TestLibrary.h"

namespace {

using qvtest::testLibrary;

// What the test library's add-in object wrote down.
std::string logOf(const std::shared_ptr<vb::Object>& addin) {
    return vb::CallByName(addin, "Log", vb::VbGet).str();
}

// An add-in made in this process that refuses to connect.
struct Refusing : vb::Object, com::IDTExtensibility2 {
    void OnConnection(std::shared_ptr<vb::Object>, com::ext_ConnectMode, std::shared_ptr<vb::Object>,
                      std::vector<vb::Variant>&) override {
        throw vb::Error(vb::vbObjectError + 7, "refused");
    }
    void OnDisconnection(com::ext_DisconnectMode, std::vector<vb::Variant>&) override {}
    void OnAddInsUpdate(std::vector<vb::Variant>&) override {}
    void OnStartupComplete(std::vector<vb::Variant>&) override {}
    void OnBeginShutdown(std::vector<vb::Variant>&) override {}
};

class Addins : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(com::registerServer(testLibrary()), com::S_OK); }

    platform::Machine machine;
};

TEST_F(Addins, EditorConnectsLoadBehaviorOneAtStartUpAndDisconnectsAtExit) {
    auto vbe = vbide::startVBE();
    auto addins = vbe->Addins();
    EXPECT_EQ(addins->TypeName(), "Addins");
    EXPECT_EQ(addins->Parent(), vbe);
    ASSERT_EQ(addins->Count(), 1);
    auto addin = addins->Item(1);
    EXPECT_EQ(addins->Item("qvtest.ADDIN"), addin);
    EXPECT_EQ(addin->TypeName(), "AddIn");
    EXPECT_EQ(addin->ProgId(), "QvTest.Addin");
    EXPECT_EQ(addin->Guid(), "{1A2B3C4D-5E6F-4A7B-8C9D-0E1F2A3B4C5D}");
    EXPECT_EQ(addin->Description(), "Writes down its connection events");
    EXPECT_EQ(addin->VBE(), vbe);
    EXPECT_FALSE(addin->Connect());

    vbide::connectStartupAddins(*vbe);
    ASSERT_TRUE(addin->Connect());
    auto obj = addin->instance();
    EXPECT_EQ(logOf(obj), "OnConnection(VBE,1,AddIn) OnStartupComplete");

    vbide::disconnectAll(*vbe);
    EXPECT_FALSE(addin->Connect());
    EXPECT_EQ(addin->instance(), nullptr);
    EXPECT_EQ(logOf(obj), "OnConnection(VBE,1,AddIn) OnStartupComplete OnBeginShutdown OnDisconnection(0)");
    std::weak_ptr<vb::Object> released = obj;
    obj.reset();
    EXPECT_TRUE(released.expired());
    EXPECT_TRUE(com::addinFailures().empty());
}

TEST_F(Addins, LoadBehaviorZeroWaitsForConnectAndEachChangeRaisesAddInsUpdate) {
    com::registerEditorAddin("QvTest.Addin", "QvTest Add-in", "", 0);
    com::registerInProcClass("QvTest.Other", [] { return com::CreateObject("QvTest.Addin"); });
    com::registerEditorAddin("QvTest.Other", "Other", "", 0);
    auto vbe = vbide::startVBE();
    vbide::connectStartupAddins(*vbe);
    auto mine = vbe->Addins()->Item("QvTest.Addin");
    auto other = vbe->Addins()->Item("QvTest.Other");
    EXPECT_FALSE(mine->Connect());
    EXPECT_FALSE(other->Connect());

    mine->Connect(true);
    auto first = mine->instance();
    EXPECT_EQ(logOf(first), "OnConnection(VBE,0,AddIn) OnAddInsUpdate");
    mine->Connect(true);  // already connected: nothing
    other->Connect(true);
    other->Connect(false);
    EXPECT_EQ(logOf(first), "OnConnection(VBE,0,AddIn) OnAddInsUpdate OnAddInsUpdate OnAddInsUpdate");

    mine->Connect(false);
    EXPECT_EQ(logOf(first),
              "OnConnection(VBE,0,AddIn) OnAddInsUpdate OnAddInsUpdate OnAddInsUpdate "
              "OnDisconnection(1)");
    EXPECT_EQ(mine->instance(), nullptr);
    mine->Connect(true);  // a new object each time
    EXPECT_NE(mine->instance(), first);
    mine->Connect(false);
}

TEST_F(Addins, AFailingAddinDoesNotStopTheOthers) {
    com::registerInProcClass("Qv.Refusing", [] { return std::make_shared<Refusing>(); });
    com::registerInProcClass("Qv.NotAnAddin", [] { return std::make_shared<vb::Object>(); });
    com::registerEditorAddin("Qv.Refusing", "Refusing", "", 1);
    com::registerEditorAddin("Qv.NotAnAddin", "Not an add-in", "", 1);
    com::registerEditorAddin("Qv.Unregistered", "No class", "", 1);
    auto vbe = vbide::startVBE();
    vbide::connectStartupAddins(*vbe);

    EXPECT_TRUE(vbe->Addins()->Item("QvTest.Addin")->Connect());
    for (const char* id : {"Qv.Refusing", "Qv.NotAnAddin", "Qv.Unregistered"})
        EXPECT_FALSE(vbe->Addins()->Item(id)->Connect()) << id;
    const auto& failures = com::addinFailures();
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_EQ(failures[0].progId, "Qv.NotAnAddin");
    EXPECT_EQ(failures[0].number, 430);
    EXPECT_EQ(failures[1].progId, "Qv.Refusing");
    EXPECT_EQ(failures[1].number, vb::vbObjectError + 7);
    EXPECT_EQ(failures[1].description, "refused");
    EXPECT_EQ(failures[2].progId, "Qv.Unregistered");
    EXPECT_EQ(failures[2].number, 429);

    // Connecting by hand reports the error to the caller.
    try {
        vbe->Addins()->Item("Qv.Refusing")->Connect(true);
        ADD_FAILURE() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), vb::vbObjectError + 7);
    }
    vbide::disconnectAll(*vbe);
}

TEST_F(Addins, UpdateRereadsTheRegistry) {
    com::registerInProcClass("Qv.Late", [] { return com::CreateObject("QvTest.Addin"); });
    com::registerEditorAddin("Qv.Gone", "Gone soon", "", 0);
    auto vbe = vbide::startVBE();
    vbide::connectStartupAddins(*vbe);
    auto addins = vbe->Addins();
    ASSERT_EQ(addins->Count(), 2);
    auto obj = addins->Item("QvTest.Addin")->instance();

    com::unregisterEditorAddin("Qv.Gone");
    com::unregisterEditorAddin("QvTest.Addin");  // connected: stays listed
    com::registerEditorAddin("Qv.Late", "Late", "Came later", 0);
    addins->Update();
    ASSERT_EQ(addins->Count(), 2);
    EXPECT_EQ(addins->Item(1)->ProgId(), "QvTest.Addin");
    EXPECT_EQ(addins->Item(2)->Description(), "Came later");
    EXPECT_EQ(logOf(obj), "OnConnection(VBE,1,AddIn) OnStartupComplete OnAddInsUpdate");

    for (long bad : {0L, 3L}) {
        try {
            addins->Item(bad);
            ADD_FAILURE() << bad;
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), 9);
        }
    }
    EXPECT_THROW(addins->Item("Qv.Gone"), vb::Error);
    vbide::disconnectAll(*vbe);
}

TEST_F(Addins, OfficeHostConnectsItsStartUpAddinsWithItsApplication) {
    struct Application : vb::Object {
        std::string TypeName() const override { return "Application"; }
    };
    auto app = std::make_shared<Application>();
    // LoadBehavior 2 and 3 ask for start-up; 0 and 1 do not.
    for (long lb : {0L, 1L, 2L, 3L}) {
        platform::Machine fresh;
        ASSERT_EQ(com::registerServer(testLibrary()), com::S_OK);
        com::registerOfficeAddin("Excel", "QvTest.Addin", "QvTest2Excel", "Add-In Project Template", lb);
        auto addins = vbide::connectOfficeAddins("excel", app);
        EXPECT_EQ(addins->TypeName(), "COMAddIns");
        EXPECT_EQ(vbide::officeAddinsOf("EXCEL"), addins);
        EXPECT_EQ(vbide::officeAddinsOf("Word"), nullptr);
        auto addin = addins->Item(1);
        EXPECT_EQ(addin->TypeName(), "COMAddIn");
        auto obj = addin->instance();
        ASSERT_EQ(obj != nullptr, lb >= 2) << lb;
        if (!obj) continue;
        EXPECT_EQ(logOf(obj), "OnConnection(Application,1,COMAddIn) OnStartupComplete");
        vbide::disconnectOfficeAddins("Excel");
        EXPECT_EQ(logOf(obj),
                  "OnConnection(Application,1,COMAddIn) OnStartupComplete OnBeginShutdown OnDisconnection(0)");
        EXPECT_EQ(vbide::officeAddinsOf("Excel"), nullptr);
    }
    EXPECT_THROW(vbide::connectOfficeAddins("Outlook", app), vb::Error);
    EXPECT_THROW(com::registerOfficeAddin("Outlook", "X.Y", "", "", 3), vb::Error);
}

}  // namespace
