#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Event.h"
#include "platform/vb/Nothing.h"
#include "platform/vb/Object.h"
#include "platform/vb/PropertyMembers.h"
#include "tests/support/ErrorOf.h"

using namespace vb;

namespace {
using qvtest::errorOf;

// A form-like object with the kinds of members VB code calls by name.
class Dialog : public Object {
public:
    Dialog() {
        RegisterMember(
            "init", CallType::Method,
            [this](std::vector<Variant>& a) {
                initArgs.clear();
                for (auto& v : a) initArgs.push_back(IsMissing(v) ? "<missing>" : CStr(v));
                return Variant();
            },
            0, 2);
        RegisterMember(
            "Bump", CallType::Method,
            [](std::vector<Variant>& a) {
                a[0] = CLng(a[0]) + 1;  // ByRef
                return Variant(true);
            },
            1, 1);
        RegisterMember(
            "Caption", CallType::Get, [this](std::vector<Variant>&) { return Variant(caption); }, 0, 0);
        RegisterMember(
            "Caption", CallType::Let,
            [this](std::vector<Variant>& a) {
                caption = CStr(a.back());
                return Variant();
            },
            1, 1);
        RegisterMember("Ready", CallType::Method, [](std::vector<Variant>&) { return Variant("yes"); });
    }
    std::string TypeName() const override { return "frmDialog"; }
    std::vector<std::string> initArgs;
    std::string caption = "Dialog";
};
}  // namespace

TEST(CallByName, CallsRegisteredMembersWithoutRegardToCase) {
    auto dlg = std::make_shared<Dialog>();
    ObjectPtr obj = dlg;
    EXPECT_EQ(CStr(CallByName(obj, "CAPTION", VbGet)), "Dialog");
    CallByName(obj, "caption", VbLet, {"New"});
    EXPECT_EQ(dlg->caption, "New");
    EXPECT_EQ(CStr(CallByName(obj, "Caption", VbMethod)), "New");  // a method call reaches a property Get
    EXPECT_EQ(CStr(CallByName(obj, "ready", VbGet)), "yes");       // and a Get a method
    EXPECT_TRUE(obj->HasMember("INIT", CallType::Method));
    EXPECT_FALSE(obj->HasMember("Caption", CallType::Set));
    EXPECT_EQ(TypeName(Variant(obj)), "frmDialog");
}

namespace {
// A base and a derived class that both register later, the derived one
// replacing a member of the base, as a command bar button does.
class LaterBase : public Object {
public:
    LaterBase() {
        RegisterMembersLater([this] {
            ++binds;
            RegisterMember(
                "Kind", CallType::Get, [](std::vector<Variant>&) { return Variant("base"); }, 0, 0);
            RegisterMember(
                "Base", CallType::Get, [](std::vector<Variant>&) { return Variant(1); }, 0, 0);
        });
    }
    int binds = 0;
};
class LaterDerived : public LaterBase {
public:
    LaterDerived() {
        RegisterMembersLater([this] {
            ++binds;
            RegisterMember(
                "Kind", CallType::Get, [](std::vector<Variant>&) { return Variant("derived"); }, 0, 0);
        });
    }
};
}  // namespace

// Members registered on first use make the table eager registration would:
// the binders run once, base first, before anything registered, looked up
// or removed by name.
TEST(CallByName, MembersRegisteredLaterAreTheEagerOnes) {
    auto obj = std::make_shared<LaterDerived>();
    EXPECT_EQ(obj->binds, 0);
    EXPECT_EQ(CStr(CallByName(obj, "kind", VbGet)), "derived");
    EXPECT_EQ(CLng(CallByName(obj, "Base", VbGet)), 1);
    EXPECT_EQ(obj->binds, 2);

    // A member registered from outside before the first use stays.
    auto other = std::make_shared<LaterDerived>();
    other->RegisterMember(
        "Kind", CallType::Get, [](std::vector<Variant>&) { return Variant("mine"); }, 0, 0);
    EXPECT_EQ(CStr(CallByName(other, "Kind", VbGet)), "mine");
    auto removed = std::make_shared<LaterDerived>();
    removed->UnregisterMember("Base", CallType::Get);
    EXPECT_FALSE(removed->HasMember("Base", CallType::Get));
    EXPECT_TRUE(removed->HasMember("Kind", CallType::Get));
    EXPECT_EQ(removed->binds, 2);
}

TEST(CallByName, LeftOutOptionalArgumentsArriveAsMissing) {
    auto dlg = std::make_shared<Dialog>();
    struct Case {
        std::vector<Variant> args;
        std::vector<std::string> seen;
    };
    const Case cases[] = {
        {{}, {"<missing>", "<missing>"}},
        {{"a"}, {"a", "<missing>"}},
        {{"a", Missing()}, {"a", "<missing>"}},
        {{1, true}, {"1", "True"}},
    };
    for (auto& c : cases) {
        CallByName(dlg, "Init", VbMethod, std::vector<Variant>(c.args));
        EXPECT_EQ(dlg->initArgs, c.seen);
    }
    EXPECT_EQ(errorOf([&] { CallByName(dlg, "Init", VbMethod, {1, 2, 3}); }), 450);
}

TEST(CallByName, ByRefArgumentsComeBackAndErrorsAreVbs) {
    auto dlg = std::make_shared<Dialog>();
    std::vector<Variant> args{41};
    EXPECT_TRUE(CBool(CallByName(dlg, "Bump", VbMethod, args)));
    EXPECT_EQ(CLng(args[0]), 42);
    EXPECT_EQ(args.size(), 1u);

    EXPECT_EQ(errorOf([&] { CallByName(dlg, "cboList_Click", VbMethod); }), 438);
    EXPECT_EQ(errorOf([&] { CallByName(dlg, "Caption", VbSet, {"x"}); }), 438);
    EXPECT_EQ(errorOf([&] { CallByName(nullptr, "Caption", VbGet); }), 91);
    dlg->UnregisterMember("caption", CallType::Get);
    EXPECT_EQ(errorOf([&] { CallByName(dlg, "Caption", VbGet); }), 438);
}

// A form's String, Boolean and Long properties, registered through the
// helpers: Let converts as CStr, CBool and CLng do and leaves the field as it
// was when the value does not convert.
TEST(CallByName, PropertyHelpersConvertAsVbDoes) {
    struct Options : Object {
        Options() {
            vb::registerProperty(*this, "Title", title);
            vb::registerProperty(*this, "Checked", checked);
            vb::registerProperty(*this, "Level", level);
            vb::registerGet(*this, "Summary", [this] { return title + ":" + std::to_string(level); });
            vb::registerLet<long>(*this, "Indent", [this](long v) { level = v * 4; });
        }
        std::string title = "none";
        bool checked = false;
        long level = 1;
    };
    auto opts = std::make_shared<Options>();
    CallByName(opts, "title", VbLet, {42});
    CallByName(opts, "Checked", VbLet, {"True"});
    CallByName(opts, "Level", VbLet, {"7"});
    EXPECT_EQ(opts->title, "42");
    EXPECT_TRUE(opts->checked);
    EXPECT_EQ(opts->level, 7);
    opts->title = "set in code";  // the Get reads the field itself, not a copy
    EXPECT_EQ(CStr(CallByName(opts, "Title", VbGet)), "set in code");
    EXPECT_EQ(TypeName(CallByName(opts, "Checked", VbGet)), "Boolean");
    EXPECT_EQ(CStr(CallByName(opts, "Summary", VbGet)), "set in code:7");
    CallByName(opts, "Indent", VbLet, {2});
    EXPECT_EQ(opts->level, 8);

    EXPECT_EQ(errorOf([&] { CallByName(opts, "Level", VbLet, {"many"}); }), 13);
    EXPECT_EQ(errorOf([&] { CallByName(opts, "Checked", VbLet, {"perhaps"}); }), 13);
    EXPECT_EQ(opts->level, 8);
    EXPECT_TRUE(opts->checked);
    EXPECT_EQ(errorOf([&] { CallByName(opts, "Title", VbLet, {}); }), 450);
    EXPECT_EQ(errorOf([&] { CallByName(opts, "Title", VbGet, {1}); }), 450);
    EXPECT_EQ(errorOf([&] { CallByName(opts, "Summary", VbLet, {"x"}); }), 438);  // read-only
    EXPECT_EQ(errorOf([&] { CallByName(opts, "Indent", VbGet); }), 438);          // write-only
}

// An object reference that holds Nothing: a member called through it raises
// 91 as VBA does (a trap catches that; a null dereference it could not), and
// it is a shared_ptr in all else.
TEST(Ref, AMemberCalledThroughNothingRaises91) {
    platform::Machine machine;
    Ref<Dialog> nothing;
    Ref<Dialog> dialog = std::make_shared<Dialog>();
    EXPECT_FALSE(nothing);
    EXPECT_TRUE(nothing == nullptr);
    EXPECT_TRUE(dialog);
    EXPECT_EQ(errorOf([&] { nothing->caption = "x"; }), 91);
    EXPECT_EQ(errorOf([&] { (*nothing).caption = "x"; }), 91);
    EXPECT_EQ(errorOf([&] { dialog->caption = "Orders"; }), 0);
    // Kept, passed on and compared as the shared_ptr it is.
    std::shared_ptr<Dialog> kept = dialog;
    ObjectPtr asObject = dialog;
    EXPECT_EQ(kept, dialog);
    EXPECT_EQ(asObject.get(), dialog.get());
    EXPECT_EQ(std::dynamic_pointer_cast<Dialog>(asObject), dialog);
    EXPECT_EQ(CStr(CallByName(dialog, "Caption", CallType::Get)), "Orders");
    // A Variant's object is such a reference too.
    EXPECT_EQ(errorOf([] { Variant(nullptr).object()->TypeName(); }), 91);
    // On Error Resume Next goes on after the 91.
    ResumeNext skip;
    bool after = false;
    skip([&] { nothing->caption = "x"; });
    skip([&] { after = true; });
    EXPECT_TRUE(after);
    EXPECT_EQ(Err().Number(), 91);
}

TEST(Event, MulticastWithByRefArgumentsAndSafeChangesDuringRaise) {
    Event<int, bool&> queryUnload;
    bool cancel = false;
    queryUnload.raise(0, cancel);  // no handler: nothing happens
    EXPECT_TRUE(queryUnload.empty());

    std::vector<std::string> calls;
    int second = 0;
    int first = queryUnload.connect([&](int mode, bool& c) {
        calls.push_back("first " + std::to_string(mode));
        queryUnload.disconnect(second);  // removed before its turn: not called
        queryUnload.connect([&](int, bool&) { calls.push_back("late"); });
        c = true;
    });
    second = queryUnload.connect([&](int, bool&) { calls.push_back("second"); });
    queryUnload.raise(1, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));

    queryUnload.disconnect(first);
    calls.clear();
    queryUnload.raise(2, cancel);
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));

    // A handler that disconnects itself finishes its own run.
    Event<> click;
    int id = 0, runs = 0;
    id = click.connect([&] {
        click.disconnect(id);
        ++runs;
    });
    click.raise();
    click.raise();
    EXPECT_EQ(runs, 1);
}
