#pragma once
// basGlobal: filling list boxes and combo boxes, and the small services on
// keyed lists (vb::Collection) that go with them. These need no symbol table;
// the fillers that read the code model (data types, enumeration-typed names,
// the host's object names) are in src/editor/basGlobal_typelists.h.
//
// Some of these talk to the control through its window (SendMessageA with
// the list-box or combo-box message of the control's kind): the exact-text
// search ignores letter case, and an entry added by message goes to the end
// even in a list that sorts itself.
//
// Error handling, as each says: "reported" ends the operation with a report
// (the source is "basGlobal.<name>"), "skipped" goes on with the next
// statement, "quiet" returns False without a word; the rest let errors
// through to the caller.

#include <memory>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/vb/Collection.h"
#include "platform/vb/Error.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Nothing.h"
#include "platform/vb/Variant.h"
#include "src/base/clsItem.h"
#include "src/base/clsSort.h"

namespace ui {
class Form;
}

namespace quorvix::basGlobal {

// The object itself, or VB's 91 (object variable not set) for Nothing.
using vb::notNothing;

// ---- keyed lists ----------------------------------------------------------------

// The item under key into item and True; False (item untouched) when the list
// is none or has no such key. Quiet.
template <class T>
bool KeyedItemGet(const std::string& key, const vb::Collection<T>* list, T& item) {
    if (!list || !list->contains(key)) return false;
    item = list->Item(key);
    return true;
}
template <class T>
bool KeyedItemGet(const std::string& key, const std::shared_ptr<vb::Collection<T>>& list, T& item) {
    return KeyedItemGet(key, list.get(), item);
}

// Makes the list when it is none and adds the item under key: True when
// added, False when the key is taken (or the add fails). Quiet.
template <class T>
bool CollectionAddSafe(T item, const std::string& key, std::shared_ptr<vb::Collection<T>>& list) {
    bool added = false;
    vb::trapSilent([&] {
        if (!list) list = std::make_shared<vb::Collection<T>>();
        list->Add(std::move(item), key);
        added = true;
    });
    return added;
}

// The fragment references of "qrnrefra.ini" (section "fragments/reference"):
// one clsItem per key (Name the fragment folder, Value the library reference
// it needs), keyed by the folder; comment lines of the section are not
// references. None without the file or the section. Skipped.
std::shared_ptr<ItemList> FragmentReferencesGet();

// ---- list and combo boxes -------------------------------------------------------

// The 0-based index of the first entry whose whole text equals text (letter
// case ignored), -1 when none (LB_ / CB_FINDSTRINGEXACT from the top). 438
// for a control that is neither a list box nor a combo box. Caller.
long ListFindString(const ui::Control& list, const std::string& text);

// Adds text at the end (LB_ / CB_INSERTSTRING, never sorted) unless an entry
// has that text already, and sets the new entry's item data when it is not
// 0; an entry already there keeps its item data. True; False after a
// reported error.
bool ListItemsAdd(ui::Control& list, const std::string& text, long itemData);

// Removes, walking from the last entry to the first, every entry whose text
// in lower case is Like "*" & pattern & "*" (case-sensitive: give the pattern
// in lower case; an empty pattern removes none), then, when itemData is 0 or
// more, every entry with that item data. Skipped.
void ListItemsRemoveLike(ui::ListControl& list, const std::string& pattern, long itemData);

// True when no entry equals text (letter case ignored); an empty Variant
// (false) when one does. The builders use it to tell a module name typed by
// the user from one chosen in the list. Caller.
vb::Variant ListLacksText(const std::string& text, const ui::ListControl& list);

// Empties every list box and combo box of the form. Caller.
void FormListsClear(ui::Form& form);

// Sets TabStop of every control of the form that has one. Skipped.
void TabStopSet(ui::Form& form, bool flag);

// Fills the list from "(Long, Integer)": the trimmed pieces between the
// commas, in order, without the enclosing parentheses (an empty piece gives
// an empty entry; "" or "()" adds nothing); the first entry is then selected
// when the list has any. The list is not cleared. Reported.
void AddTypeItem(ui::ListControl& list, const std::string& text);

// Fills a module combo box from the active project. moduleName given: it is
// the only entry, selected. Otherwise the pseudo-entries "<New Module>" and
// "<New Class Module>" as asked, then the components by kind: 0 every one,
// 1 the standard modules and the component of the active code pane, 2 every
// one but the standard modules; then the entry of the active code pane's
// component (case-sensitive) is selected, none without a pane. Nothing for a
// null combo box. Reported.
void qrnModulesList(ui::ComboBox* combo, long kind, const std::string& moduleName, bool addNewModule,
                    bool addNewClassModule);

// Ours: the text of entry index and emptying the list, by the control's kind
// (438 for another kind).
std::string listText(const ui::ListControl& list, int index);
void listClear(ui::ListControl& list);

// Adds one text at position 0 (index 0), 1 (the list's own way: the end, or
// its sorted place) or 2 (index ListCount) unless an entry has that text
// already; sets the item data of the new entry when it is not 0. False when
// nothing was added. Ours: one step of ListFillSorted.
bool listTextAdd(ui::ListControl& list, const std::string& text, long itemData, long position);

// Adds the items of a keyed list to the list control: sorted first when sort
// is set (clsSort mode 1, by Name when byName is set, else by value: the
// caller's list is left sorted and, as clsSort leaves it, without its keys),
// then each item's text (its Name with byName) that the list lacks, at the
// position (0 index 0, so the group stands reversed above what is there; 1
// the list's own way; 2 the end; other: nothing), with the item data when it
// is not 0. Skipped.
template <class T>
void ListFillSorted(vb::Collection<T>& items, ui::ListControl& list, long itemData, bool byName, bool sort,
                    long position) {
    vb::ResumeNext skip;
    if (sort) {
        skip([&] {
            clsSort sorter;
            if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, vb::Variant>) {
                if (byName) throw vb::Error(424);
                sorter.Sort(items, 1);
            } else {
                if (byName)
                    sorter.SortByName(items, 1);
                else
                    throw vb::Error(13);
            }
        });
    }
    for (const auto& item : items) {
        skip([&] {
            std::string text;
            if constexpr (std::is_same_v<T, std::string>) {
                if (byName) throw vb::Error(424);
                text = item;
            } else if constexpr (std::is_same_v<T, vb::Variant>) {
                if (byName) throw vb::Error(424);
                text = vb::CStr(item);
            } else {
                if (!byName || !item) throw vb::Error(byName ? 91 : 13);
                if constexpr (requires { item->Name(); })
                    text = item->Name();
                else
                    text = item->Name;
            }
            listTextAdd(list, text, itemData, position);
        });
    }
}

// ---- the host's object names ------------------------------------------------------

// Excel: adds, for each name of the active workbook, its range reference
// Range("Name") under itself (a text already there is skipped), when the
// workbook is the active project's file or, for a project never saved, when
// the editor's caption holds the workbook's name. Makes the list when it is
// none. Errors 76 and 457 are skipped, others reported.
void GetExcelNames(std::shared_ptr<TextList>& list);

// Access: adds "Me." & the name of each control of the form or report whose
// module is componentName ("Form_Orders", "Report_Sales"; other names add
// nothing). A closed form is brought to load by typing a blank and a
// backspace into the active window and waiting up to a second; one that does
// not load adds nothing. 457 is skipped, others reported.
void GetAccessControls(TextList& list, const std::string& componentName);

}  // namespace quorvix::basGlobal
