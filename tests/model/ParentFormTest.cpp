// What a builder and the builder it opens for one value share: the name lists
// handed over by member name (shared, and empty when missing), the parent a
// child keeps, and an argument list laid over continuation lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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
        // A quote inside a bracketed name is a character of the name; a bracket never closed runs to the end.
        {"f [a\"b], [c, d", 0, "f [a\"b], _\r\n[c, d"},
    };
    for (const auto& c : cases) EXPECT_EQ(modelText::continuedAtCommas(c.text, c.blanks), c.expected) << c.text;
}

// VBA's limits on a line: 1,023 characters (counted as characters, not
// bytes), 24 continuations in a statement, a comment's continuation counted
// as well.
TEST(ParentFormTest, LinesOverVbasLimits) {
    const std::string full(1023, 'x');
    std::string continued = "a _";
    for (int i = 1; i < 24; ++i) continued += "\r\na _";
    const struct {
        std::string code;
        std::size_t line;
    } cases[] = {
        {"", std::string::npos},
        {full, std::string::npos},
        {full + "x", 0},
        {"a\r\n" + full + "\r\n" + full + "x\r\nb", 2},
        {"a\n" + full + "x", 1},
        {std::string(1000, 'x') + std::string(23, '\xE9'), std::string::npos},  // é in Windows-1252 bytes
        {std::string(1000, 'x') + "\xC3\xA9\xC3\xA9", std::string::npos},       // UTF-8: two characters
        {continued + "\r\nb", std::string::npos},                               // 24 continuations
        {continued + "\r\na _\r\nb", 25},                                       // the 25th
        {"' a comment _\r\n" + continued + "\r\nb", 25},
        {"a _\r\nb\r\n" + continued + "\r\nb", std::string::npos},
        {"x = a_\r\ny", std::string::npos},  // a name ending in "_" goes on nowhere
    };
    for (const auto& c : cases) EXPECT_EQ(modelText::lineOverLimits(c.code), c.line) << c.code.substr(0, 40);
}

// A statement too long for a line is laid over continuation lines at its
// commas outside literals, as many pieces on a line as fit; one that fits
// stays as it is; one that cannot be laid within VBA's limits gives "".
TEST(ParentFormTest, FittedAtCommasKeepsWithinVbasLimits) {
    EXPECT_EQ(modelText::fittedAtCommas("Sub S(a, b)", 4), "Sub S(a, b)");
    // 400 characters a piece: two on a line.
    const std::string piece(398, 'p');
    std::string statement = "f(" + piece;
    for (int i = 0; i < 4; ++i) statement += ", " + piece;
    statement += ")";
    const std::string laid = modelText::fittedAtCommas(statement, 2);
    EXPECT_EQ(laid, "f(" + piece + ", " + piece + ", _\r\n  " + piece + ", " + piece + ", _\r\n  " + piece + ")");
    EXPECT_EQ(modelText::lineOverLimits(laid), std::string::npos);
    // A ", " inside a literal is no place for a break.
    const std::string literal = "\"" + std::string(600, 'a') + ", " + std::string(600, 'b') + "\"";
    EXPECT_EQ(modelText::fittedAtCommas("f(" + literal + ")", 2), "");
    const std::string shorter = "\"" + std::string(500, 'a') + ", " + std::string(500, 'b') + "\"";
    const std::string x(100, 'x');
    EXPECT_EQ(modelText::fittedAtCommas("f(" + x + ", " + shorter + ")", 2), "f(" + x + ", _\r\n  " + shorter + ")");
    // A piece longer than a line.
    EXPECT_EQ(modelText::fittedAtCommas("f(" + std::string(1100, 'a') + ", b)", 2), "");
    // Seventy pieces of 300: three a line would need 23 continuations, four
    // do not fit; eighty-five would need 28.
    const std::string arg(298, 'q');
    auto many = [&](int n) {
        std::string text = "g(" + arg;
        for (int i = 1; i < n; ++i) text += ", " + arg;
        return text + ")";
    };
    const std::string seventy = modelText::fittedAtCommas(many(70), 2);
    EXPECT_EQ(modelText::lineOverLimits(seventy), std::string::npos);
    EXPECT_EQ(std::count(seventy.begin(), seventy.end(), '\n'), 23);
    EXPECT_EQ(modelText::fittedAtCommas(many(85), 2), "");
    // At most so many pieces a line, also where more would fit.
    EXPECT_EQ(modelText::fittedAtCommas("f(a, b, c, d, e)", 2, 2), "f(a, b, _\r\n  c, d, _\r\n  e)");
    EXPECT_EQ(modelText::fittedAtCommas("f(" + std::string(1100, 'a') + ", b)", 2, 1), "");
}

}  // namespace
