// The form builder on its own: the grid it reads, finding or making the
// UserForm, whether a name is taken, the default sizes, the room the
// controls need and the growing form, and adding controls with their labels,
// pages and refused names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/office/Application.h"
#include "platform/win/Registry.h"
#include "src/base/basErrHandler.h"
#include "src/controls/clsFormBuilderVBA.h"
#include "tests/controls/UserFormFixture.h"

using namespace quorvix;
using controlstest::UserFormBuild;

namespace {

const std::string kOptions = "HKEY_CURRENT_USER\\Software\\Microsoft\\VBA\\6.0\\Common";

class FormBuilder : public UserFormBuild {
protected:
    std::shared_ptr<vbide::Control> control(const std::string& name) { return designer()->findControl(name); }
    static std::string place(const vbide::Control& c) {
        return controlstest::number(c.Left()) + " " + controlstest::number(c.Top()) + " " +
               controlstest::number(c.Width()) + " " + controlstest::number(c.Height());
    }
    std::shared_ptr<vb::Object> add(clsFormBuilderVBA& b, const std::string& name, long type, long left, long top,
                                    const std::string& caption = "", long labelPosition = 0,
                                    const std::string& tab = "", const std::string& page = "") {
        long status = 0;
        // At the type's default size, as the dialog proposes it.
        auto made =
            b.CreateControl(name, type, left, top, b.GetControlDefaultWidth(type), b.GetControlDefaultHeight(type), tab,
                            page, caption, labelPosition, controlsPrefix(type), 0, status);
        lastStatus = status;
        return made;
    }
    static std::string controlsPrefix(long type) { return frmControlBuilder::CtrlTypePrefix(type); }
    long lastStatus = 0;
};

TEST_F(FormBuilder, TheGridComesFromTheEditorsOptionsOrIsAccesss) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, win::RegValue>> values;
        const char* host;
        bool align;
        long width, height;
    };
    const std::vector<Case> cases = {
        {"nothing stored", {}, "", true, 6, 6},
        {"aligning off", {{"AlignToGrid", win::RegValue::dword(0)}}, "", false, 6, 6},
        {"aligning on", {{"AlignToGrid", win::RegValue::dword(1)}}, "", true, 6, 6},
        {"a grid of its own",
         {{"GridWidth", win::RegValue::dword(10)}, {"GridHeight", win::RegValue::dword(8)}},
         "",
         true,
         10,
         8},
        {"Access, whatever is stored",
         {{"AlignToGrid", win::RegValue::dword(0)}, {"GridWidth", win::RegValue::dword(10)}},
         "Access",
         true,
         60,
         60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        win::registry().deleteKey(kOptions);
        for (const auto& [name, value] : c.values) win::registry().setValue(kOptions, name, value);
        g().gHostName = c.host;
        clsFormBuilderVBA builder;
        EXPECT_EQ(builder.AlignToGrid(), c.align);
        EXPECT_EQ(builder.GridWidth(), c.width);
        EXPECT_EQ(builder.GridHeight(), c.height);
    }
    // The options are read, never written.
    EXPECT_FALSE(win::registry().getValue(kOptions, "GridHeight").has_value());
}

TEST_F(FormBuilder, CreateFindsTheUserFormOrAddsItAndRefusesATakenName) {
    clsFormBuilderVBA builder;
    const auto count = t->project()->VBComponents()->Count();
    long status = 0;
    EXPECT_EQ(builder.Create("UserForm1", "Orders", status), t->component("UserForm1"));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(designer()->Caption(), "Orders");
    builder.Create("UserForm1", "", status);  // an empty caption leaves it
    EXPECT_EQ(designer()->Caption(), "Orders");
    EXPECT_EQ(builder.currentForm(), t->component("UserForm1"));

    auto made = builder.Create("frmNew", "frmNew", status);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(t->component("frmNew")->Type(), vbide::vbext_ct_MSForm);
    EXPECT_EQ(t->component("frmNew")->Designer()->Caption(), "frmNew");
    EXPECT_EQ(builder.Width(), 240);
    builder.Height(200);
    EXPECT_EQ(builder.Height(), 200);

    // A standard module's name, an identifier no form may have: told, and no
    // form is left behind.
    for (const char* name : {"Module1", "1Form", "user form"}) {
        SCOPED_TRACE(name);
        user.expectMsgBox(std::string("Not a legal form name: '") + name + "'.");
        status = 0;
        EXPECT_EQ(builder.Create(name, name, status), nullptr);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(user.msgBoxes().back().buttons, vb::vbCritical);
        EXPECT_EQ(t->project()->VBComponents()->Count(), count + 1);
    }
    // Asked with the status already 1: nothing is made.
    status = 1;
    EXPECT_EQ(builder.Create("frmOther", "", status), nullptr);
    EXPECT_EQ(t->project()->VBComponents()->Count(), count + 1);
    EXPECT_EQ(builder.currentForm(), made);
    EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});
}

TEST_F(FormBuilder, ControlExistIsTrueOrEmptyNeverFalse) {
    auto tabs = designer()->Controls()->Add("Forms.MultiPage.1", "mpgMain", true);
    tabs->Pages()->Item(0L)->Name("pgOne");
    designer()->Controls()->Add("Forms.TextBox.1", "txtCity", true);
    clsFormBuilderVBA builder;
    const auto form = std::static_pointer_cast<vb::Object>(t->component("UserForm1"));
    struct Case {
        const char* name;
        const char* tab;
        bool exists;
    };
    const Case cases[] = {
        {"txtCity", "", true},       {"TXTCITY", "", true},       {"txtTown", "", false},
        {"pgOne", "mpgMain", true},  {"PGONE", "mpgMain", false}, {"pgOne", "mpgOther", false},
        {"pgOne", "txtCity", false}, {"mpgMain", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.tab);
        const auto answer = builder.ControlExist(c.name, form, c.tab);
        if (c.exists)
            EXPECT_TRUE(vb::CBool(answer));
        else
            EXPECT_TRUE(answer.isEmpty());
    }
    EXPECT_TRUE(builder.ControlExist("txtCity", nullptr, "").isEmpty());
    EXPECT_TRUE(builder.ControlExist("txtCity", t->component("Module1"), "").isEmpty());
}

TEST_F(FormBuilder, DefaultSizesByTypeAndHost) {
    clsFormBuilderVBA builder;
    const long formSizes[][2] = {{108, 18}, {47, 18},   {47, 18},   {90, 90}, {90, 90}, {54, 54},
                                 {47, 18},  {126, 126}, {126, 126}, {47, 18}, {108, 18}};
    const long accessSizes[][2] = {{260, 240},  {1701, 283},  {1701, 240},  {1701, 1417}, {1701, 1701}, {1701, 1701},
                                   {1701, 240}, {5115, 3402}, {5115, 3402}, {1701, 240},  {260, 240}};
    for (long type = 1; type <= 11; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(builder.GetControlDefaultWidth(type), formSizes[type - 1][0]);
        EXPECT_EQ(builder.GetControlDefaultHeight(type), formSizes[type - 1][1]);
    }
    for (long type : {0L, 12L, -1L}) {
        EXPECT_EQ(builder.GetControlDefaultWidth(type), 0);
        EXPECT_EQ(builder.GetControlDefaultHeight(type), 0);
    }
    // Access's column while Access's application is there.
    g().HostAccessApp = std::make_shared<office::Application>(office::OfficeHost::Access);
    for (long type = 1; type <= 11; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(builder.GetControlDefaultWidth(type), accessSizes[type - 1][0]);
        EXPECT_EQ(builder.GetControlDefaultHeight(type), accessSizes[type - 1][1]);
    }
    g().HostAccessApp.reset();
}

TEST_F(FormBuilder, TheRoomTheControlsNeedAndTheFormThatOnlyGrows) {
    clsFormBuilderVBA builder;
    long status = 0;
    builder.Create("UserForm1", "", status);
    const auto d = designer();
    EXPECT_EQ(builder.GetHeight(d), 6);
    EXPECT_EQ(builder.GetWidth(d), 6);
    auto box = d->Controls()->Add("Forms.TextBox.1", "txtA", true);
    box->Top(82);
    box->Left(150);
    EXPECT_EQ(builder.GetHeight(d), 106);  // ends at 100
    EXPECT_EQ(builder.GetWidth(d), 228);   // ends at 222
    builder.CorrectMSFormSize();           // it fits: nothing changes
    EXPECT_EQ(d->Height(), 180);
    EXPECT_EQ(d->Width(), 240);
    box->Top(200);
    box->Left(300);
    builder.CorrectMSFormSize();
    EXPECT_EQ(d->InsideHeight(), 224);
    EXPECT_EQ(d->InsideWidth(), 378);
    box->Top(0);
    builder.CorrectMSFormSize();  // never smaller
    EXPECT_EQ(d->InsideHeight(), 224);
    EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});
}

// An attached label in each place beside a text box at 60, 60 (grid 6):
// snapped to the grid, an exact half to the even step, never off the form.
TEST_F(FormBuilder, TheAttachedLabelInEachPlace) {
    struct Case {
        long left, top, position;
        const char* label;
        long room;
    };
    const Case cases[] = {
        {60, 60, 0, "6 60 47 18", 0},   {60, 60, 1, "6 60 47 18", 0},   {60, 60, 2, "114 60 47 18", 0},
        {60, 60, 3, "60 84 47 18", 18}, {60, 60, 4, "60 36 47 18", 24}, {0, 0, 1, "6 0 47 18", 0},
        {0, 0, 4, "0 6 47 18", 24},     {63, 33, 3, "60 60 47 18", 18}, {69, 33, 3, "72 60 47 18", 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.top) + " at " + std::to_string(c.position));
        const auto existing = designer()->allControls();
        for (const auto& old : existing) designer()->removeControl(old->Name());
        clsFormBuilderVBA builder;
        long status = 0;
        builder.Create("UserForm1", "", status);
        auto made = add(builder, "City", 10, c.left, c.top, "City:", c.position);
        ASSERT_NE(made, nullptr);
        ASSERT_NE(control("lblCity"), nullptr);
        EXPECT_EQ(place(*control("lblCity")), c.label);
        EXPECT_EQ(control("lblCity")->Caption(), "City:");
        EXPECT_EQ(place(*control("txtCity")), std::to_string(c.left) + " " + std::to_string(c.top) + " 47 18");
        EXPECT_EQ(builder.labelRoom(), c.room);
    }
}

TEST_F(FormBuilder, ControlsGivenWithoutAPlaceFollowTheLastOne) {
    clsFormBuilderVBA builder;
    long status = 0;
    builder.Create("UserForm1", "", status);
    add(builder, "City", 10, 12, 24, "City", 3);  // its label below: 18 points of room
    auto next = std::dynamic_pointer_cast<vbide::Control>(
        builder.CreateControl("Street", 10, -1, -1, -1, -1, "", "", "", 0, "txt", 0, status));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(place(*next), "12 60 47 18");  // 24 + 18 + 18
    // A caption of its own for the kinds that show one; none for a MultiPage.
    auto check = std::dynamic_pointer_cast<vbide::Control>(add(builder, "Paid", 1, 0, 100, "Paid"));
    EXPECT_EQ(check->Caption(), "Paid");
    EXPECT_EQ(control("lblPaid"), nullptr);
    auto tabs = std::dynamic_pointer_cast<vbide::Control>(add(builder, "Main", 8, 0, 130, "Main"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->Pages()->Count(), 0);  // a new MultiPage's two pages go
    // A negative place becomes 0; the control itself is not snapped.
    auto odd = std::dynamic_pointer_cast<vbide::Control>(add(builder, "Odd", 10, -20, 7));
    EXPECT_EQ(place(*odd), "0 7 47 18");
}

TEST_F(FormBuilder, PagesAreMadeOnTheWayAndTheirNamesKeptApart) {
    clsFormBuilderVBA builder;
    long status = 0;
    builder.Create("UserForm1", "", status);
    add(builder, "Top", 10, 6, 6);
    // Neither the MultiPage nor the page is there: both are made, the
    // MultiPage one grid step below the lowest control.
    auto save =
        std::dynamic_pointer_cast<vbide::Control>(add(builder, "Save", 2, 6, 200, "Save", 0, "mpgMain", "Act-ions!"));
    ASSERT_NE(save, nullptr);
    auto tabs = control("mpgMain");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(place(*tabs), "6 30 126 243.5");  // grown until the page shows the button
    ASSERT_EQ(tabs->Pages()->Count(), 1);
    EXPECT_EQ(tabs->Pages()->Item(0L)->Name(), "Actions");
    EXPECT_EQ(tabs->Pages()->Item(0L)->Caption(), "Act-ions!");
    EXPECT_EQ(save->Parent(), tabs->Pages()->Item(0L));
    // Another page whose cleaned name is taken: "1" more for each clash.
    tabs->Pages()->Add("Actions1", "Other");
    add(builder, "Load", 2, 6, 6, "Load", 0, "mpgMain", "Actions");
    ASSERT_EQ(tabs->Pages()->Count(), 3);
    EXPECT_EQ(tabs->Pages()->Item(2L)->Name(), "Actions11");
    EXPECT_EQ(tabs->Pages()->Item(2L)->Caption(), "Actions");
    // A page of a caption that is there is found by its caption.
    add(builder, "Quit", 2, 60, 6, "Quit", 0, "mpgMain", "Other");
    EXPECT_EQ(control("cmdQuit")->Parent(), tabs->Pages()->Item(1L));

    // A page (type 9) needs a MultiPage; its name must be free there.
    long pageStatus = 0;
    EXPECT_EQ(builder.CreateControl("Extra", 9, -1, -1, -1, -1, "", "", "Extra", 0, "pg", 0, pageStatus), nullptr);
    auto page = builder.CreateControl("Extra", 9, -1, -1, -1, -1, "mpgMain", "", "More", 0, "pg", 0, pageStatus);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(tabs->Pages()->Item(3L)->Name(), "pgExtra");
    EXPECT_EQ(tabs->Pages()->Item(3L)->Caption(), "More");
    EXPECT_EQ(builder.CreateControl("Extra", 9, -1, -1, -1, -1, "mpgMain", "", "More", 0, "pg", 0, pageStatus),
              nullptr);
    EXPECT_EQ(tabs->Pages()->Count(), 4);
    EXPECT_EQ(pageStatus, 0);
}

TEST_F(FormBuilder, ARefusedNameIsToldAndSetsTheStatus) {
    clsFormBuilderVBA builder;
    long status = 0;
    builder.Create("UserForm1", "", status);
    user.expectMsgBox("Not a legal control name: 'txtCi ty'");
    EXPECT_EQ(add(builder, "Ci ty", 10, 6, 6, "City"), nullptr);
    EXPECT_EQ(lastStatus, 1);
    EXPECT_EQ(user.msgBoxes().back().prompt, "Not a legal control name: 'txtCi ty'");
    EXPECT_TRUE(designer()->allControls().empty());
    // A tab control made on the way that is refused: told, but the caller's
    // control was never tried, so its status stays.
    user.expectMsgBox("Not a legal control name: 'mpg Main'");
    EXPECT_EQ(add(builder, "City", 10, 6, 6, "City", 0, "mpg Main", "Page"), nullptr);
    EXPECT_EQ(lastStatus, 0);
    EXPECT_TRUE(designer()->allControls().empty());
    EXPECT_EQ(basErrHandler::reportLog(), std::vector<std::string>{});
}

}  // namespace
