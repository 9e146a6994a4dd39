// What a builder and the builder it opens for one value share: the name lists
// handed over by member name (shared, and empty when missing), the parent a
// child keeps, and an argument list laid over continuation lines.

#include <gtest/gtest.h>

#include "src/model/ModelLists.h"
#include "src/model/ParentForm.h"
#include "src/model/clsVariable.h"
#include "src/model/modelText.h"

using namespace quorvix;

namespace {

class TestParent : public vb::Object {
public:
    TestParent() {
        offerList(*this, "ModuleVars", ModuleVars);
        offerList(*this, "ProcVars", ProcVars);
        RegisterMember(
            "Caption", vb::VbGet, [](std::vector<vb::Variant>&) { return vb::Variant("not a list"); }, 0, 0);
    }
    std::shared_ptr<VariableList> ModuleVars = std::make_shared<VariableList>();
    std::shared_ptr<VariableList> ProcVars;  // the caret outside a procedure
};

TEST(ParentFormTest, ListsAreSharedAndMissingOnesCountAsEmpty) {
    auto parent = std::make_shared<TestParent>();
    auto child = parentList<VariableList>(parent, "moduleVARS");
    ASSERT_TRUE(child);
    EXPECT_EQ(child.get(), parent->ModuleVars.get());
    auto v = std::make_shared<clsVariable>();
    v->Name("mlngCount");
    parent->ModuleVars->Add(v);
    EXPECT_EQ(child->Count(), 1);  // what the parent adds, the next reader sees

    // A fresh scan replaces the parent's list: later readers get the new one.
    parent->ModuleVars = std::make_shared<VariableList>();
    EXPECT_EQ(parentList<VariableList>(parent, "ModuleVars")->Count(), 0);

    EXPECT_FALSE(parentList<VariableList>(parent, "ProcVars"));     // Nothing
    EXPECT_FALSE(parentList<VariableList>(parent, "ModuleProcs"));  // not offered
    EXPECT_FALSE(parentList<VariableList>(parent, "Caption"));      // not a list
    EXPECT_FALSE(parentList<ConstantList>(parent, "ModuleVars"));   // another kind
    EXPECT_FALSE(parentList<VariableList>(nullptr, "ModuleVars"));  // no parent
}

TEST(ParentFormTest, FirstParentStaysUntilReleased) {
    auto first = std::make_shared<TestParent>();
    auto second = std::make_shared<TestParent>();
    ParentFormSlot slot;
    EXPECT_FALSE(slot);
    slot.set(first);
    slot.set(second);
    EXPECT_EQ(slot.get(), first);
    slot.release();
    EXPECT_FALSE(slot);
    slot.set(second);
    EXPECT_EQ(slot.get(), second);
}

// A child's ParentForm as the parent and scripts reach it: by name.
TEST(ParentFormTest, ChildParentByNameKeepsTheFirstSet) {
    struct Child : vb::Object {
        Child() { registerParentForm(*this, parent); }
        ParentFormSlot parent;
    };
    auto child = std::make_shared<Child>();
    auto first = std::make_shared<TestParent>();
    EXPECT_EQ(vb::CallByName(child, "ParentForm", vb::VbGet).object(), nullptr);
    vb::CallByName(child, "parentform", vb::VbSet, {vb::Variant(5)});  // no object: Nothing, no error
    EXPECT_FALSE(child->parent);
    vb::CallByName(child, "ParentForm", vb::VbSet, {vb::Variant(first)});
    vb::CallByName(child, "ParentForm", vb::VbSet, {vb::Variant(std::make_shared<TestParent>())});
    vb::CallByName(child, "ParentForm", vb::VbSet, {vb::Variant(nullptr)});
    EXPECT_EQ(vb::CallByName(child, "ParentForm", vb::VbGet).object(), first);
    EXPECT_FALSE(child->HasMember("ParentForm", vb::VbLet));
    child->parent.release();
    EXPECT_EQ(vb::CallByName(child, "ParentForm", vb::VbGet).object(), nullptr);
}

TEST(ParentFormTest, ContinuesAtCommasOutsideLiterals) {
    const struct {
        const char* text;
        std::size_t blanks;
        const char* expected;
    } cases[] = {
        {"Left(s, 3)", 4, "Left(s, _\r\n    3)"},
        {"a, b, c", 2, "a, _\r\n  b, _\r\n  c"},
        {"Split(s, \", \")", 1, "Split(s, _\r\n \", \")"},
        {"MsgBox \"a, b\" & \"\"\"c, d\", vbOKOnly", 0, "MsgBox \"a, b\" & \"\"\"c, d\", _\r\nvbOKOnly"},
        {"a,b", 3, "a,b"},
        {"no commas", 3, "no commas"},
        {"ends with, ", 1, "ends with, _\r\n "},
    };
    for (const auto& c : cases) EXPECT_EQ(modelText::continuedAtCommas(c.text, c.blanks), c.expected) << c.text;
}

}  // namespace
