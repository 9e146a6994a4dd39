/*
 * Fills lists from the open project, the symbol tables and the host document, and marks entries
 * with item data that tells their kind. DataTypeList puts simple types, enumerations and
 * user-defined types straight into the list, while class names gather in a TextList first and go
 * in sorted at the end. enumTypedNameAdd and typedNameAdd decide on one name at a time for the
 * template loops of the header. HostObjectsList runs in separate steps, so that one failing leaves
 * the others to do their part.
 */
#include "src/editor/basGlobal_typelists.h"

#include <array>
#include <initializer_list>

#include "platform/vb/Encoding.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsEnum.h"
#include "src/model/clsType.h"
#include "src/model/colEnums.h"

namespace quorvix::basGlobal {

namespace {

// The code becomes the entry's item data. The nine codes lie far below kEnumItem, kTypeItem and
// kOtherItem, so one number tells a simple type from the other kinds.
struct BasicType {
    const char* name;
    long code;
};
constexpr std::array<BasicType, 9> kBasicTypes = {{{"Byte", 17},
                                                   {"Boolean", 11},
                                                   {"Integer", 2},
                                                   {"Long", 3},
                                                   {"Single", 4},
                                                   {"Double", 5},
                                                   {"Currency", 6},
                                                   {"Date", 7},
                                                   {"String", 8}}};

// Adds the name under itself; a name already there (457, letter case
// ignored) is skipped, any other error goes to the operation's trap.
void addSkipping457(TextList& names, const std::string& name) {
    try {
        names.Add(name, name);
    } catch (const vb::Error& e) {
        // Only the duplicate key is passed over; it still stays recorded in Err. Any other error
        // leaves the caller's loop.
        if (e.Number() != 457) throw;
        vb::Err().set(e);
    }
}

// Adds the name with its item data when the list lacks it.
void addDirect(ui::ListControl& list, const std::string& name, long itemData) {
    // The first entry of a name keeps its item data: an enumeration called "Date" is not added
    // after the simple types, and the entry stays at 7.
    if (ListFindString(list, name) != -1) return;
    list.AddItem(name);
    // NewIndex must be read right after AddItem: a list that sorts itself may have put the entry
    // anywhere, not at the end.
    list.ItemData(list.NewIndex(), itemData);
}

}  // namespace

void DataTypeList(ui::ListControl& list, bool withNone, const std::string& select, bool basicOnly, bool noBasic,
                  bool clearFirst) {
    vb::trapReport("basGlobal.DataTypeList", basErrHandler::reporter(), [&] {
        if (clearFirst) listClear(list);
        if (withNone) list.AddItem("(none)");
        if (!noBasic) {
            for (const auto& type : kBasicTypes) {
                list.AddItem(type.name);
                list.ItemData(list.NewIndex(), type.code);
            }
        }
        // Collected apart from the list, so that these names can be sorted among themselves and
        // repeats between project and library classes drop out by key.
        TextList others;
        if (!basicOnly) {
            for (const char* name : {"Variant", "Object", "Collection"}) addSkipping457(others, name);
            ClassModulesAdd(others);
            RefClassesAdd(others);
            // Enumerations and user-defined types go in before the collected names are written, so
            // in a list that does not sort itself they stand above the classes.
            if (!noBasic) EnumsAdd(list);
            TypesAdd(list);
        }
        ListFillSorted(others, list, kOtherItem, false, false, 1);
        // Nothing can be selected in an empty list, for instance with basicOnly and noBasic both
        // set, no "(none)" and a cleared list.
        if (list.ListCount() == 0) return;
        long index = select.empty() ? 0 : ListFindString(list, select);
        // A name not found gives -1, which becomes entry 0. In a cleared list that does not sort
        // itself, "Long" is entry 3, or 4 when "(none)" stands first.
        list.ListIndex(index < 0 ? 0 : static_cast<int>(index));
    });
}

void ClassModulesAdd(TextList& names) {
    vb::trapReport("basGlobal.ClassModulesAdd", basErrHandler::reporter(), [&] {
        // No project open (the Class Builder opens without one): no class
        // of the project to list.
        const auto& vbe = globals().gVBE;
        const auto project = vbe ? vbe->ActiveVBProject() : nullptr;
        if (!project) return;
        for (const auto& component : *project->VBComponents())
            if (component->Type() != vbide::vbext_ct_StdModule) addSkipping457(names, component->Name());
    });
}

void RefClassesAdd(TextList& names) {
    vb::trapReport("basGlobal.RefClassesAdd", basErrHandler::reporter(), [&] {
        const auto& classes = symbolTables().gLibClasses;
        // The table may not be there yet; then no library class is added and no error arises.
        if (!classes) return;
        for (const auto& libClass : *classes) addSkipping457(names, libClass->Name);
    });
}

void EnumsAdd(ui::ListControl& list) {
    vb::trapReport("basGlobal.EnumsAdd", basErrHandler::reporter(), [&] {
        const auto& t = symbolTables();
        if (t.gProjEnums)
            for (const auto& e : *t.gProjEnums) addDirect(list, e->Name(), kEnumItem);
        if (t.gLibEnums)
            for (const auto& e : *t.gLibEnums) addDirect(list, e->Name(), kEnumItem);
    });
}

void TypesAdd(ui::ListControl& list) {
    vb::trapReport("basGlobal.TypesAdd", basErrHandler::reporter(), [&] {
        const auto& t = symbolTables();
        if (t.gProjTypes)
            for (const auto& type : *t.gProjTypes) addDirect(list, type->Name(), kTypeItem);
    });
}

void enumTypedNameAdd(ui::ListControl& list, const std::string& name, const std::string& typeName,
                      const EnumList* moduleEnums, long itemData) {
    long where = 0;
    // EnumFind also wants a place to put a position; only its yes or no counts here.
    if (!EnumFind(typeName, moduleEnums, where)) return;
    if (ListFindString(list, name) != -1) return;
    list.AddItem(name);
    list.ItemData(list.NewIndex(), itemData);
}

void typedNameAdd(ui::ListControl& list, const std::string& name, const std::string& typeName,
                  const EnumList* moduleEnums, const TypeList* moduleTypes, bool addOthers,
                  const std::string& onlyType) {
    if (ListFindString(list, name) != -1) return;
    if (!onlyType.empty()) {
        // The comparison is exact, letter case included: "long" does not match "Long". The return
        // below applies to a mismatch too, so addOthers has no effect once onlyType is given.
        if (typeName == onlyType) list.AddItem(name);
        return;
    }
    // Asked before TypeIsObject, so a name found as a user-defined type is added without item data
    // and never gets kOtherItem.
    if (TypeFind(typeName, moduleTypes)) {
        list.AddItem(name);
    } else if (TypeIsObject(typeName, moduleEnums, moduleTypes)) {
        list.AddItem(name);
        list.ItemData(list.NewIndex(), kOtherItem);
    } else if (addOthers) {
        list.AddItem(name);
    }
}

void HostObjectsList(ui::ListControl& list, const std::string& listName) {
    vb::ResumeNext skip;
    const auto& g = globals();
    // One collection serves all the steps: host names put in here are still present when the
    // values of the libraries' lists join them.
    auto names = std::make_shared<TextList>();
    skip([&] {
        if (vb::textEquals(g.gHostName, "Excel")) {
            GetExcelNames(names);
            if (names->Count() > 0) ListFillSorted(*names, list, 0, false, true, 2);
        }
    });
    skip([&] {
        if (!vb::textEquals(g.gHostName, "Access")) return;
        auto component = notNothing(notNothing(notNothing(g.gVBE)->ActiveCodePane())->CodeModule())->Parent();
        // Only a form's or report's own module has controls to offer; with any other module in the
        // active pane this step adds nothing.
        if (component->Type() != vbide::vbext_ct_Document) return;
        GetAccessControls(*names, component->Name());
        if (names->Count() > 0) ListFillSorted(*names, list, 0, false, true, 2);
    });
    const auto& lists = symbolTables().gFolderItems;
    if (lists) {
        for (const auto& named : *lists) {
            skip([&] {
                // The return leaves only this list's step, and the loop goes on with the next
                // named list.
                if (!listName.empty() && !vb::textEquals(named->Name(), listName)) return;
                if (!named->SubItems()) return;
                for (const auto& value : *named->SubItems()) {
                    skip([&] {
                        std::string text = value->Name();
                        const auto parts = vb::Split(text, ".");
                        // "Form.Caption.1" splits into "Form", "Caption" and "1" and becomes
                        // "Me.Caption"; a plain "Form" has one part and stays as written.
                        if (parts.size() > 1 &&
                            (vb::textEquals(parts[0], "Form") || vb::textEquals(parts[0], "Report"))) {
                            auto selected = notNothing(g.gVBE)->SelectedVBComponent();
                            if (!selected || selected->Type() != vbide::vbext_ct_Document) return;
                            text = "Me." + parts[1];
                        }
                        if (text.empty()) return;
                        // The text is its own key, so a repeated one raises an error that the
                        // inner skip swallows, and the next value still gets its turn.
                        names->Add(text, text);
                    });
                }
            });
        }
    }
    skip([&] {
        if (names->Count() > 0) ListFillSorted(*names, list, kOtherItem, false, true, 2);
    });
}

}  // namespace quorvix::basGlobal
