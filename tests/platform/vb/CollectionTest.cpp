#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/vb/Collection.h"
#include "tests/support/ErrorOf.h"

using vb::Collection;

namespace {
using qvtest::errorOf;

template <class T>
std::string joined(const Collection<T>& c) {
    std::string out;
    for (auto& s : c) out += s;
    return out;
}
}  // namespace

TEST(Collection, KeysIgnoreLetterCaseAndDuplicatesRaise457) {
    Collection<int> c;
    c.Add(1, "Alpha");
    c.Add(2, "Élan");
    c.Add(3);  // no key
    EXPECT_EQ(c.Item("ALPHA"), 1);
    EXPECT_EQ(c.Item("élan"), 2);
    EXPECT_EQ(errorOf([&] { c.Add(9, "alpha"); }), 457);
    EXPECT_EQ(errorOf([&] { c.Add(9, "ÉLAN"); }), 457);
    EXPECT_EQ(c.Count(), 3);  // the failed adds left nothing behind
    EXPECT_TRUE(c.contains("aLpHa"));
    EXPECT_FALSE(c.contains(""));
    EXPECT_EQ(c.KeyOf(1), "Alpha");
    EXPECT_EQ(c.KeyOf(3), "");
    c.Remove("ALPHA");
    c.Add(4, "alpha");  // the key is free again
    EXPECT_EQ(c.Item(3), 4);
}

TEST(Collection, BeforeAndAfterPlaceTheItem) {
    struct Case {
        vb::CollectionPos before, after;
        const char* result;  // nullptr: raises 5
    };
    const Case cases[] = {
        {{}, {}, "abcx"},   {1, {}, "xabc"},       {3, {}, "abxc"}, {{}, 3, "abcx"},       {{}, 1, "axbc"},
        {"KB", {}, "axbc"}, {{}, "kb", "abxc"},    {0, 0, "abcx"},  {4, {}, nullptr},      {{}, 4, nullptr},
        {-1, {}, nullptr},  {"nope", {}, nullptr}, {1, 1, nullptr}, {"ka", "kb", nullptr},
    };
    for (auto& c : cases) {
        Collection<std::string> col;
        col.Add("a", "ka");
        col.Add("b", "kb");
        col.Add("c", "kc");
        long err = errorOf([&] { col.Add("x", "kx", c.before, c.after); });
        if (c.result) {
            EXPECT_EQ(err, 0);
            EXPECT_EQ(joined(col), c.result);
            EXPECT_EQ(col.Item("KX"), "x");
        } else {
            EXPECT_EQ(err, 5);
            EXPECT_EQ(joined(col), "abc");
            EXPECT_FALSE(col.contains("kx"));
        }
    }
}

TEST(Collection, BadIndexRaises9AndMissingKeyRaises5) {
    Collection<int> c;
    EXPECT_EQ(errorOf([&] { c.Item(1); }), 9);
    c.Add(10, "k");
    EXPECT_EQ(c.Item(1), 10);
    EXPECT_EQ(errorOf([&] { c.Item(0); }), 9);
    EXPECT_EQ(errorOf([&] { c.Item(2); }), 9);
    EXPECT_EQ(errorOf([&] { c.Item("missing"); }), 5);
    EXPECT_EQ(errorOf([&] { c.Item(""); }), 5);
    EXPECT_EQ(errorOf([&] { c.Remove(2); }), 9);
    EXPECT_EQ(errorOf([&] { c.Remove("missing"); }), 5);
    c.Item(1) = 11;  // items of value type are reachable by reference
    EXPECT_EQ(c.Item("k"), 11);
}

TEST(Collection, RemovingWhileWalkingIsSafe) {
    Collection<std::string> c;
    for (auto* s : {"a", "b", "c", "d"}) c.Add(s, s);
    // For Each sees the items the loop began with, whatever the body removes.
    std::string seen;
    for (auto& s : c) {
        seen += s;
        c.Remove(s);
        if (s == "b") c.Add("z", "z");
    }
    EXPECT_EQ(seen, "abcd");
    EXPECT_EQ(joined(c), "z");
    // The reverse index loop VB code uses.
    for (auto* s : {"p", "q", "r"}) c.Add(s);
    for (long i = c.Count(); i >= 1; --i)
        if (c.Item(i) != "q") c.Remove(i);
    EXPECT_EQ(joined(c), "q");
}

TEST(Collection, CopiesAreIndependentAndMovedFromIsEmpty) {
    Collection<int> a;
    a.Add(1, "one");
    Collection<int> b = a;
    b.Item("one") = 2;
    b.Add(3, "three");
    EXPECT_EQ(a.Item("one"), 1);
    EXPECT_FALSE(a.contains("three"));
    Collection<int> c = std::move(b);
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(b.Count(), 0);
    b.Add(5, "one");
    EXPECT_EQ(b.Item("one"), 5);
}

TEST(Collection, LargeCollectionsFindAndRemoveByKey) {
    // Past a handful of items keys are found through an index: the same
    // folding rules, and removals anywhere keep every other key reachable.
    Collection<int> c;
    const int n = 300;
    for (int i = 0; i < n; ++i) c.Add(i, (i % 3 == 0 ? "Élan" : "Key") + std::to_string(i));
    EXPECT_EQ(errorOf([&] { c.Add(0, "éLAN0"); }), 457);
    EXPECT_EQ(errorOf([&] { c.Add(0, "KEY1"); }), 457);
    for (int i = 0; i < n; i += 2) c.Remove((i % 3 == 0 ? "ÉLAN" : "kEy") + std::to_string(i));
    c.Remove(1);  // "Key1", by index
    ASSERT_EQ(c.Count(), n / 2 - 1);
    for (int i = 0; i < n; ++i) {
        const std::string key = (i % 3 == 0 ? "élan" : "KEY") + std::to_string(i);
        const bool kept = i % 2 == 1 && i != 1;
        EXPECT_EQ(c.contains(key), kept) << key;
        if (kept) {
            EXPECT_EQ(c.Item(key), i);
        }
    }
    EXPECT_EQ(c.Item(1), 3);
    EXPECT_EQ(c.KeyOf(1), "Élan3");
    // A copy indexes its own nodes; emptied, the collection starts over.
    Collection<int> copy = c;
    c.clear();
    EXPECT_FALSE(c.contains("Key5"));
    c.Add(7, "key5");
    EXPECT_EQ(copy.Item("KEY5"), 5);
    EXPECT_EQ(c.Item("KEY5"), 7);
    // Non-ASCII keys of different byte lengths never match an ASCII one by accident.
    EXPECT_FALSE(copy.contains("Elan3"));
    EXPECT_FALSE(copy.contains("ÉÉlan3"));
}
