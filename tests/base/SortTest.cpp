// clsSort: the Shell sort over a keyed list in its three comparison modes,
// with the gaps VB's rounding gives, the keys it drops and the texts it puts
// back.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/vb/Collection.h"
#include "platform/vb/Variant.h"
#include "src/base/basErrHandler.h"
#include "src/base/clsSort.h"

using namespace quorvix;

namespace {

class Named {
public:
    explicit Named(std::string name) : m_name(std::move(name)) {}
    std::string Name() const { return m_name; }

private:
    std::string m_name;
};

// Each text keyed "k1", "k2" ... by its place.
vb::Collection<std::string> keyed(const std::vector<std::string>& texts) {
    vb::Collection<std::string> list;
    for (const auto& t : texts) list.Add(t, "k" + std::to_string(list.Count() + 1));
    return list;
}

std::vector<std::string> texts(const vb::Collection<std::string>& list) {
    return {list.begin(), list.end()};
}

std::vector<long> gapsFor(long n) {
    std::vector<long> gaps;
    for (long gap = clsSort::gapAfter(n); gap >= 1; gap = clsSort::gapAfter(gap)) gaps.push_back(gap);
    return gaps;
}

class SortTest : public ::testing::Test {
protected:
    void SetUp() override { basErrHandler::reportLogClear(); }
    platform::Machine machine;
};

TEST_F(SortTest, SortsTextsByTheMode) {
    struct Case {
        long mode;
        std::vector<std::string> in, out;
    };
    const Case cases[] = {
        {1, {"b", "A", "a", "B"}, {"A", "B", "a", "b"}},
        {0, {"b", "A", "a", "B"}, {"A", "B", "a", "b"}},
        // Letter case ignored: A and a are equal and change places (not stable).
        {2, {"b", "A", "a", "B"}, {"a", "A", "b", "B"}},
        // No such mode: nothing is out of order.
        {7, {"b", "A", "a", "B"}, {"b", "A", "a", "B"}},
        {1,
         {"k", "j", "i", "h", "g", "f", "e", "d", "c", "b", "a"},
         {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"}},
        {1, {"x"}, {"x"}},
        {1, {}, {}},
    };
    for (const auto& c : cases) {
        auto list = keyed(c.in);
        clsSort().Sort(list, c.mode);
        EXPECT_EQ(texts(list), c.out) << "mode " << c.mode << ", " << c.in.size() << " items";
    }
    EXPECT_TRUE(basErrHandler::reportLog().empty());
}

TEST_F(SortTest, GapsHalveWithHalvesRoundedToEven) {
    struct Case {
        long n;
        std::vector<long> gaps;
    };
    const Case cases[] = {
        {0, {}},
        {1, {}},
        {2, {1}},
        {3, {2, 1}},
        {4, {2, 1}},
        {5, {2, 1}},
        {6, {3, 2, 1}},
        {7, {4, 2, 1}},
        {9, {4, 2, 1}},
        {10, {5, 2, 1}},
        {11, {6, 3, 2, 1}},
        {12, {6, 3, 2, 1}},
        {13, {6, 3, 2, 1}},
        {14, {7, 4, 2, 1}},
    };
    for (const auto& c : cases) EXPECT_EQ(gapsFor(c.n), c.gaps) << c.n << " items";
}

TEST_F(SortTest, ItemsPutBackLoseTheirKeys) {
    // Sorted, unsorted and an unknown mode alike: every item after the first
    // is taken out and added back without its key, so only the first one may
    // still be found by its old key.
    for (long mode : {1L, 2L, 7L}) {
        for (const auto& in : std::vector<std::vector<std::string>>{{"c", "a", "b"}, {"a", "b", "c"}}) {
            auto list = keyed(in);
            clsSort().Sort(list, mode);
            for (long i = 2; i <= list.Count(); ++i) EXPECT_EQ(list.KeyOf(i), "") << "mode " << mode << " item " << i;
            long found = 0;
            for (std::size_t k = 1; k <= in.size(); ++k) found += list.contains("k" + std::to_string(k)) ? 1 : 0;
            EXPECT_LE(found, 1) << "mode " << mode;
        }
    }
    // Fewer than two items: nothing is touched.
    auto one = keyed({"x"});
    clsSort().Sort(one, 1);
    EXPECT_EQ(one.Item("k1"), "x");
}

TEST_F(SortTest, VariantItemsAreComparedAsTheyAreAndPutBackAsText) {
    struct Case {
        long mode;
        std::vector<int32_t> in;
        std::vector<std::string> out;
    };
    const Case cases[] = {
        // A number against a numeric text compares as numbers ...
        {0, {100, 9}, {"9", "100"}},
        {1, {100, 9}, {"100", "9"}},
        // ... but the items put back are texts and compare as texts from then on.
        {0, {100, 9, 10}, {"10", "100", "9"}},
        {1, {100, 9, 10}, {"10", "100", "9"}},
    };
    for (const auto& c : cases) {
        vb::Collection<vb::Variant> list;
        for (int32_t n : c.in) list.Add(vb::Variant(n));
        clsSort().Sort(list, c.mode);
        std::vector<std::string> got;
        for (const auto& v : list) got.push_back(vb::CStr(v));
        // Every item but the first has been put back.
        for (long i = 2; i <= list.Count(); ++i)
            EXPECT_EQ(vb::VarType(list.Item(i)), vb::vbString) << "mode " << c.mode;
        EXPECT_EQ(got, c.out) << "mode " << c.mode << ", " << c.in.size() << " items";
    }
}

TEST_F(SortTest, SortByNameKeepsTheObjects) {
    auto b = std::make_shared<Named>("beta"), a = std::make_shared<Named>("Alpha"),
         g = std::make_shared<Named>("gamma");
    vb::Collection<std::shared_ptr<Named>> list;
    list.Add(b, "b");
    list.Add(g, "g");
    list.Add(a, "a");
    clsSort().SortByName(list, 2);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Item(1), a);
    EXPECT_EQ(list.Item(2), b);
    EXPECT_EQ(list.Item(3), g);
}

TEST_F(SortTest, AnItemWithoutANameIsReportedAndEndsTheSort) {
    vb::Collection<std::shared_ptr<Named>> list;
    list.Add(std::make_shared<Named>("b"));
    list.Add(nullptr);
    list.Add(std::make_shared<Named>("a"));
    clsSort().SortByName(list, 1);
    ASSERT_EQ(basErrHandler::reportLog().size(), 1u);
    EXPECT_NE(basErrHandler::reportLog()[0].find("clsSort.SortByName"), std::string::npos);
    EXPECT_EQ(list.Count(), 3);
}

}  // namespace
