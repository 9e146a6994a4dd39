#pragma once
// A list or combo box's entries as the user sees them (text and item data),
// for comparing a filled list with the expected one in one assertion.

#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "src/base/basGlobal_lists.h"

namespace listtest {

struct Entry {
    std::string text;
    long itemData = 0;
    bool operator==(const Entry&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Entry& e) {
    return os << '"' << e.text << "\":" << e.itemData;
}

inline std::vector<Entry> entries(const ui::ListControl& list) {
    std::vector<Entry> result;
    for (int i = 0; i < list.ListCount(); ++i)
        result.push_back({quorvix::basGlobal::listText(list, i), list.ItemData(i)});
    return result;
}

}  // namespace listtest
