#pragma once
// basGlobal: the list fillers that read the symbol tables: data types,
// names whose type is an enumeration, user-defined or object type, and the
// object names of the host document for the object-name lists.
//
// Item data of a data-type list: the variant type of a simple type (Byte 17,
// Boolean 11, Integer 2, Long 3, Single 4, Double 5, Currency 6, Date 7,
// String 8), kEnumItem for an enumeration, kTypeItem for a user-defined type,
// kOtherItem for Variant, Object, Collection and the classes; "(none)" 0.

#include <memory>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/vb/ErrorTrap.h"
#include "src/base/basGlobal_lists.h"
#include "src/model/ModelLists.h"

namespace quorvix::basGlobal {

constexpr long kEnumItem = 10003;
constexpr long kTypeItem = 10004;
constexpr long kOtherItem = 10009;

// Fills a data-type list: (clearFirst: emptied first) "(none)" when withNone;
// unless noBasic the nine simple types; unless basicOnly the project's and
// then the libraries' enumerations (not with noBasic), the project's
// user-defined types, then Variant, Object, Collection, the project's
// class-like components and the libraries' classes. Each name once (letter
// case ignored), the first kind that brings it wins. Then the entry of
// `select` (letter case ignored) is selected, or the first entry when the list
// lacks it or select is empty; an empty list keeps no selection. A list that
// sorts itself places the entries by its own order. Errors: 457 skipped, others
// reported ("basGlobal.DataTypeList").
void DataTypeList(ui::ListControl& list, bool withNone, const std::string& select, bool basicOnly, bool noBasic,
                  bool clearFirst);
// The names of the active project's components that are not standard
// modules (classes, forms, documents), each under itself; 457 skipped.
void ClassModulesAdd(TextList& names);
// The names of the referenced libraries' classes, each under itself; 457 skipped.
void RefClassesAdd(TextList& names);
// The project's and then the libraries' enumerations, straight into the list
// (each that the list lacks, item data kEnumItem). Reported.
void EnumsAdd(ui::ListControl& list);
// The project's user-defined types, likewise with kTypeItem. Reported.
void TypesAdd(ui::ListControl& list);

// Ours: adds name with itemData when its type is an enumeration (of the
// project, moduleEnums or the libraries) and the list lacks it.
void enumTypedNameAdd(ui::ListControl& list, const std::string& name, const std::string& typeName,
                      const EnumList* moduleEnums, long itemData);
// Ours: VarsListAdd's choice for one variable or constant.
void typedNameAdd(ui::ListControl& list, const std::string& name, const std::string& typeName,
                  const EnumList* moduleEnums, const TypeList* moduleTypes, bool addOthers,
                  const std::string& onlyType);

// Adds the Name of each item whose type is an enumeration, with itemData:
// variables or constants (Type_) when `variables` is set, else procedure
// definitions (ProcReturnType). An item of the other kind is skipped. True.
template <class List>
bool ProcsListAdd(const List& items, ui::ListControl& list, const EnumList* moduleEnums, bool variables,
                  long itemData) {
    vb::ResumeNext skip;
    for (const auto& item : items) {
        skip([&] {
            if (!item) throw vb::Error(91);
            std::string type;
            if constexpr (requires { item->Type_(); }) {
                if (!variables) throw vb::Error(438);
                type = item->Type_();
            } else {
                if (variables) throw vb::Error(438);
                type = item->ProcReturnType();
            }
            enumTypedNameAdd(list, item->Name(), type, moduleEnums, itemData);
        });
    }
    return true;
}

// Adds the Name of variables or constants that the list lacks. Without
// onlyType: one of a user-defined type (no item data), else one of an object
// type (kOtherItem), else, with addOthers, any other (no item data). With
// onlyType: those whose Type_ is exactly that text (no item data). True.
template <class List>
bool VarsListAdd(const List& items, ui::ListControl& list, const EnumList* moduleEnums, const TypeList* moduleTypes,
                 bool addOthers, const std::string& onlyType) {
    vb::ResumeNext skip;
    for (const auto& item : items) {
        skip([&] {
            if (!item) throw vb::Error(91);
            typedNameAdd(list, item->Name(), item->Type_(), moduleEnums, moduleTypes, addOthers, onlyType);
        });
    }
    return true;
}

// Fills an object-name list: in Excel the workbook's names as Range("..."),
// in Access the "Me." names of the controls of the form or report whose
// module is in the active code pane (both sorted, at the end, no item data);
// then the values of the libraries' named value lists (only the list named
// listName when it is given; "Form.X.Y" and "Report.X.Y" become "Me.X" while
// the selected component is a document module and are left out otherwise),
// sorted, at the end, with kOtherItem. Each text once. Skipped.
void HostObjectsList(ui::ListControl& list, const std::string& listName);

}  // namespace quorvix::basGlobal
