#pragma once
// clsSort: sorts a keyed list (vb::Collection) in place, ascending, by the
// items' values (Sort) or by their Name (SortByName). The class holds no
// data; make one for each sort.
//
// mode: 0 VB's "<" of the two values (numbers as numbers), 1 binary text
// compare, 2 VB's text compare (letter case ignored); any other mode finds no
// two items out of order, so the order stays.
//
// It is a Shell sort done with the collection's own Remove and Add, as the
// VB class does it, and it keeps that class's effects, which callers see:
// - the gaps start at n / 2 and halve, each rounded to the even neighbour
//   on a half as VB's conversion to Long does (7 items: 4, 2, 1; 11 items:
//   6, 3, 2, 1);
// - every item a pass visits is taken out and added back without a key, so
//   after a sort of two or more items only the first item may still have its
//   key;
// - Sort puts each re-added item back as its text (Collection<Variant>);
// - items that compare equal may change places (the sort is not stable).
// An error (an item without a Name, a value without a text form) is reported
// ("clsSort.Sort" / "clsSort.SortByName") and ends the sort; the list keeps
// the order reached so far.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/vb/Collection.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Variant.h"
#include "src/base/basErrHandler.h"

namespace quorvix {

class clsSort {
public:
    void Sort(vb::Collection<std::string>& list, long mode) {
        vb::trapReport("clsSort.Sort", basErrHandler::reporter(), [&] {
            shellSort(
                list, [](const std::string& item) { return item; }, [](const std::string& item) { return item; },
                textAfter(mode));
        });
    }
    void Sort(vb::Collection<vb::Variant>& list, long mode) {
        vb::trapReport("clsSort.Sort", basErrHandler::reporter(), [&] {
            shellSort(
                list, [](const vb::Variant& item) { return item; },
                [](const vb::Variant& item) { return vb::Variant(vb::CStr(item)); }, variantAfter(mode));
        });
    }
    // Items are shared pointers to objects with a Name (a member function or
    // a field); a null item raises 91.
    template <class T>
    void SortByName(vb::Collection<std::shared_ptr<T>>& list, long mode) {
        vb::trapReport("clsSort.SortByName", basErrHandler::reporter(), [&] {
            shellSort(
                list, [](const std::shared_ptr<T>& item) { return nameOf(item); },
                [](const std::shared_ptr<T>& item) { return item; }, textAfter(mode));
        });
    }

    // The gap after gap (the first is gapAfter(n)): half of it, a half
    // rounded to the even neighbour.
    static long gapAfter(long gap) { return vb::CLng(static_cast<double>(gap) / 2.0); }

private:
    template <class T>
    static std::string nameOf(const std::shared_ptr<T>& item) {
        if (!item) throw vb::Error(91);
        if constexpr (requires { item->Name(); })
            return item->Name();
        else
            return item->Name;
    }

    // Whether a sorts after b.
    static std::function<bool(const std::string&, const std::string&)> textAfter(long mode) {
        switch (mode) {
            case 0:
            case 1:
                return [](const std::string& a, const std::string& b) { return b < a; };
            case 2:
                return [](const std::string& a, const std::string& b) { return vb::textCompare(b, a) < 0; };
            default:
                return [](const std::string&, const std::string&) { return false; };
        }
    }
    static std::function<bool(const vb::Variant&, const vb::Variant&)> variantAfter(long mode) {
        switch (mode) {
            case 0:
                return [](const vb::Variant& a, const vb::Variant& b) { return vb::compareVariants(b, a) < 0; };
            case 1:
                return [](const vb::Variant& a, const vb::Variant& b) { return vb::CStr(b) < vb::CStr(a); };
            case 2:
                return [](const vb::Variant& a, const vb::Variant& b) {
                    return vb::textCompare(vb::CStr(b), vb::CStr(a)) < 0;
                };
            default:
                return [](const vb::Variant&, const vb::Variant&) { return false; };
        }
    }

    // Puts item at the 0-based position p in place of the item there:
    // removes that one and adds item before it (or at the end when p was the
    // last), without a key.
    template <class Item>
    static void replaceAt(vb::Collection<Item>& list, long p, Item item) {
        list.Remove(p + 1);
        if (p + 1 > list.Count())
            list.Add(std::move(item));
        else
            list.Add(std::move(item), {}, p + 1);
    }

    // value(item): what is compared; carried(item): what is put back.
    template <class Item, class Value, class Carry, class After>
    static void shellSort(vb::Collection<Item>& list, Value value, Carry carried, const After& after) {
        const long n = list.Count();
        for (long gap = gapAfter(n); gap >= 1; gap = gapAfter(gap)) {
            for (long i = gap; i < n; ++i) {
                Item kept = carried(list.Item(i + 1));
                const auto keptValue = value(kept);
                long j = i;
                while (j >= gap && after(value(list.Item(j - gap + 1)), keptValue)) {
                    replaceAt(list, j, carried(list.Item(j - gap + 1)));
                    j -= gap;
                }
                replaceAt(list, j, std::move(kept));
            }
        }
    }
};

}  // namespace quorvix
