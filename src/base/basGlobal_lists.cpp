/*
 * Fills, searches and prunes list and combo boxes, and gathers entries from the INI file, the VBA
 * project, Excel and Access. Where the kind of box matters it is found by dynamic_cast at run
 * time, and a control of neither kind raises 438. The exact-text search and the insertion in
 * ListItemsAdd go through window messages, the other changes through the control's own methods.
 * trapReport ends an operation with a report, ResumeNext drops only the failing step, and the
 * plain helpers let errors out to whichever of these encloses the call.
 */
#include "src/base/basGlobal_lists.h"

#include <algorithm>
#include <initializer_list>

#include "platform/office/Application.h"
#include "platform/ui/Form.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Like.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "platform/vbide/Window.h"
#include "platform/win/System.h"
#include "platform/win/WindowManager.h"
#include "src/base/Vx_IniFile.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_pane.h"
#include "src/base/modIniVarsQuorvan.h"

namespace quorvix::basGlobal {

namespace {

// The fragment references: INI file 3 ("qrnrefra.ini"), section 14
// ("fragments/reference").
constexpr long kFragmentReferencesIni = 3;
constexpr long kFragmentReferencesSection = 14;

// Access opens a closed form within this long of the keystrokes.
constexpr win::DWORD kFormLoadWaitMs = 1000;
// Against the 1000 ms limit this gives at most about 100 looks at the form.
constexpr win::DWORD kFormLoadPollMs = 10;

// Runs one statement; an error numbered in `numbers` is skipped (kept in
// Err), any other goes on to the operation's own trap.
void skipping(std::initializer_list<long> numbers, const std::function<void()>& statement) {
    try {
        statement();
    } catch (const vb::Error& e) {
        // The bare throw passes on the same error object, so its number and description reach the
        // enclosing trap unchanged.
        if (std::find(numbers.begin(), numbers.end(), e.Number()) == numbers.end()) throw;
        vb::Err().set(e);
    }
}

void entryRemove(ui::ListControl& list, int index) {
    if (auto* combo = dynamic_cast<ui::ComboBox*>(&list)) return combo->RemoveItem(index);
    if (auto* box = dynamic_cast<ui::ListBox*>(&list)) return box->RemoveItem(index);
    throw vb::Error(438);
}

// The globals hold the host applications as plain vb::Object. A null pointer also fails the cast
// and gives 438, not 91, so callers test for Nothing first.
std::shared_ptr<office::Application> officeApp(const std::shared_ptr<vb::Object>& app) {
    auto office = std::dynamic_pointer_cast<office::Application>(app);
    if (!office) throw vb::Error(438);
    return office;
}

}  // namespace

// ---- keyed lists ----------------------------------------------------------------

std::shared_ptr<ItemList> FragmentReferencesGet() {
    std::shared_ptr<ItemList> result;
    vb::ResumeNext skip;
    std::shared_ptr<Vx_IniFile> ini;
    skip([&] {
        ini = std::make_shared<Vx_IniFile>();
        ini->Name(modIniVarsQuorvan::IniFile2Name(kFragmentReferencesIni));
    });
    // A failed step above does not leave the function; it shows only here, as a null ini or an
    // empty name.
    if (!ini || ini->Name().empty()) return nullptr;
    std::shared_ptr<Vx_IniFileSection> items;
    skip([&] {
        const std::string section = modIniVarsQuorvan::Section2Name(kFragmentReferencesSection);
        if (ini->SectionExists(section)) items = ini->Item(section);
    });
    if (!items) return nullptr;
    result = std::make_shared<ItemList>();
    // A section that exists without items gives an empty list, while a missing section gives null,
    // so the caller can tell the two apart.
    if (!items->Items()) return result;
    for (const auto& line : *items->Items()) {
        // Each line is its own step: a folder named twice fails in Add on its second line, and the
        // first entry and the lines after it are kept.
        skip([&] {
            const std::string name = line->Name();
            // The INI model keeps a comment line ("# Excel folders") as an
            // item named by the line: it names no folder.
            if (name.empty() || vb::Left(vb::Trim(name), 1) == "#") return;
            auto item = std::make_shared<clsItem>();
            item->Name(name);
            item->Value(line->Value());
            result->Add(item, name);
        });
    }
    return result;
}

// ---- list and combo boxes -------------------------------------------------------

long ListFindString(const ui::Control& list, const std::string& text) {
    win::UINT message = 0;
    if (dynamic_cast<const ui::ListBox*>(&list))
        message = win::LB_FINDSTRINGEXACT;
    else if (dynamic_cast<const ui::ComboBox*>(&list))
        message = win::CB_FINDSTRINGEXACT;
    else
        throw vb::Error(438);
    // Both messages answer -1 (LB_ERR, CB_ERR) when nothing matches, the value the callers compare
    // with.
    return static_cast<long>(win::SendMessageA(list.hWnd(), message, static_cast<win::WPARAM>(-1), text));
}

bool ListItemsAdd(ui::Control& list, const std::string& text, long itemData) {
    return vb::trapReport("basGlobal.ListItemsAdd", basErrHandler::reporter(), [&] {
        const bool isListBox = dynamic_cast<ui::ListBox*>(&list) != nullptr;
        // This leaves only the lambda, without an error, so a text already in the list still
        // counts as success.
        if (ListFindString(list, text) != -1) return;
        const win::HWND hwnd = list.hWnd();
        // Index -1 tells both messages to insert at the end. The reply is the new entry's index,
        // which the item data message below needs.
        const auto index = win::SendMessageA(hwnd, isListBox ? win::LB_INSERTSTRING : win::CB_INSERTSTRING,
                                             static_cast<win::WPARAM>(-1), text);
        if (itemData != 0)
            win::SendMessageA(hwnd, isListBox ? win::LB_SETITEMDATA : win::CB_SETITEMDATA,
                              static_cast<win::WPARAM>(index), static_cast<win::LPARAM>(itemData));
    });
}

void ListItemsRemoveLike(ui::ListControl& list, const std::string& pattern, long itemData) {
    vb::ResumeNext skip;
    // An empty pattern would become "**", which matches every entry and would empty the list.
    if (!pattern.empty()) {
        const std::string like = "*" + pattern + "*";
        // Removing entry i shifts only the entries after it, which are already tested. A forward
        // walk would miss the entry following each removal.
        for (int i = list.ListCount() - 1; i >= 0; --i)
            skip([&] {
                // Only the entry is lowered, not the pattern: "frm" removes "frmOrder", while
                // "Frm" can never match.
                if (vb::Like(vb::LCase(listText(list, i)), like)) entryRemove(list, i);
            });
    }
    // A negative itemData means no removal by item data; 0 is a real value here and removes
    // entries whose data is 0.
    if (itemData < 0) return;
    for (int i = list.ListCount() - 1; i >= 0; --i)
        skip([&] {
            if (list.ItemData(i) == itemData) entryRemove(list, i);
        });
}

vb::Variant ListLacksText(const std::string& text, const ui::ListControl& list) {
    // An empty list never enters the loop and so gives True.
    for (int i = 0; i < list.ListCount(); ++i)
        if (vb::textEquals(listText(list, i), text)) return vb::Variant();
    return vb::Variant(true);
}

void FormListsClear(ui::Form& form) {
    for (auto& control : form.Controls())
        if (auto* list = dynamic_cast<ui::ListControl*>(&control)) listClear(*list);
}

void TabStopSet(ui::Form& form, bool flag) {
    vb::ResumeNext skip;
    const auto controls = form.Controls();
    // One step per control, so a control that raises an error on TabStop does not keep the later
    // ones from being set.
    for (int i = 0; i < controls.Count(); ++i) skip([&] { controls.Item(i).TabStop(flag); });
}

void AddTypeItem(ui::ListControl& list, const std::string& text) {
    vb::trapReport("basGlobal.AddTypeItem", basErrHandler::reporter(), [&] {
        if (text.empty()) return;
        std::string rest = vb::Trim(text);
        // Each side loses at most one parenthesis, independently of the other: "(Long, Integer)"
        // becomes "Long, Integer" and then the entries "Long" and "Integer".
        if (vb::Left(rest, 1) == "(") rest = vb::Mid(rest, 2);
        if (vb::Right(rest, 1) == ")") rest = vb::Left(rest, vb::Len(rest) - 1);
        if (rest.empty()) return;
        for (const auto& piece : vb::Split(rest, ",")) list.AddItem(vb::Trim(piece));
        // Index 0 is the first entry of the whole list, which may be one that stood there before
        // this call.
        if (list.ListCount() > 0) list.ListIndex(0);
    });
}

void qrnModulesList(ui::ComboBox* combo, long kind, const std::string& moduleName, bool addNewModule,
                    bool addNewClassModule) {
    if (!combo) return;
    vb::trapReport("basGlobal.qrnModulesList", basErrHandler::reporter(), [&] {
        // Cleared before the project is read, so an error reported later leaves the box empty or
        // partly filled, not with its old entries.
        combo->Clear();
        // This path returns before gVBE is touched, so a given name works without an active
        // project.
        if (!moduleName.empty()) {
            combo->AddItem(moduleName);
            combo->ListIndex(0);
            return;
        }
        if (addNewModule) combo->AddItem("<New Module>");
        if (addNewClassModule) combo->AddItem("<New Class Module>");

        const auto& vbe = notNothing(globals().gVBE);
        // Without a code pane there is no pane's component to add or select.
        std::string paneComponent;
        if (auto pane = vbe->ActiveCodePane()) paneComponent = notNothing(pane->CodeModule())->Parent()->Name();
        auto project = notNothing(vbe->ActiveVBProject());
        for (const auto& component : *project->VBComponents()) {
            const bool standard = component->Type() == vbide::vbext_ct_StdModule;
            const std::string name = component->Name();
            bool take = false;
            switch (kind) {
                case 0:
                    take = true;
                    break;
                case 1:
                    // The pane's component is let in even when it is a form or class module, so
                    // that the selection loop at the end can find it.
                    take = standard || (!paneComponent.empty() && name == paneComponent);
                    break;
                case 2:
                    take = !standard;
                    break;
                default:
                    break;
            }
            if (take) combo->AddItem(name);
        }
        if (paneComponent.empty()) return;
        // The pane's component may not be in the box: with kind 2 and a standard module in the
        // pane, the loop ends with nothing selected.
        for (int i = 0; i < combo->ListCount(); ++i) {
            if (combo->List(i) == paneComponent) {
                combo->ListIndex(i);
                return;
            }
        }
    });
}

bool listTextAdd(ui::ListControl& list, const std::string& text, long itemData, long position) {
    if (ListFindString(list, text) != -1) return false;
    switch (position) {
        case 0:
            list.AddItem(text, 0);
            break;
        case 1:
            list.AddItem(text);
            break;
        case 2:
            list.AddItem(text, list.ListCount());
            break;
        default:
            return false;
    }
    // NewIndex tells where the entry landed, which position 1 leaves to the control.
    if (itemData != 0) list.ItemData(list.NewIndex(), itemData);
    return true;
}

std::string listText(const ui::ListControl& list, int index) {
    if (auto* combo = dynamic_cast<const ui::ComboBox*>(&list)) return combo->List(index);
    if (auto* box = dynamic_cast<const ui::ListBox*>(&list)) return box->List(index);
    throw vb::Error(438);
}

void listClear(ui::ListControl& list) {
    if (auto* combo = dynamic_cast<ui::ComboBox*>(&list)) return combo->Clear();
    if (auto* box = dynamic_cast<ui::ListBox*>(&list)) return box->Clear();
    throw vb::Error(438);
}

// ---- the host's object names ------------------------------------------------------

void GetExcelNames(std::shared_ptr<TextList>& list) {
    vb::trapReport("basGlobal.GetExcelNames", basErrHandler::reporter(), [&] {
        const auto& g = globals();
        if (!g.HostExcelApp) return;
        auto excel = officeApp(g.HostExcelApp);
        auto workbook = notNothing(excel->ActiveWorkbook());
        const auto& vbe = notNothing(g.gVBE);
        // An unsaved project has no file name (76): the workbook is then the
        // project's when the editor's caption names it.
        std::string fileName;
        // Error 76 leaves fileName empty, which the test below takes as a project never saved.
        // Other numbers go out to the report.
        skipping({76, 457}, [&] { fileName = notNothing(vbe->ActiveVBProject())->FileName(); });
        // A saved project must be the workbook's own file, compared with letter case. With no file
        // name, a workbook "Book1" is accepted when the caption is Like "*Book1*".
        if (fileName != workbook->FullName()) {
            if (!fileName.empty()) return;
            if (!vb::Like(notNothing(vbe->MainWindow())->Caption(), "*" + workbook->Name() + "*")) return;
        }
        // Made only after the checks, so a null list stays null when the workbook is not the
        // project's.
        if (!list) list = std::make_shared<TextList>();
        auto names = excel->Names();
        for (long i = 1; i <= names->Count(); ++i) {
            // A name Total becomes Range("Total"). The text is also the key, so a repeat raises
            // 457 and is skipped.
            const std::string reference = "Range(\"" + names->Item(i)->Name() + "\")";
            skipping({76, 457}, [&] { list->Add(reference, reference); });
        }
    });
}

void GetAccessControls(TextList& list, const std::string& componentName) {
    vb::trapReport("basGlobal.GetAccessControls", basErrHandler::reporter(), [&] {
        const auto& g = globals();
        if (!g.HostAccessApp) return;
        // "Form_Order_Details" is the module of the form "Order_Details": the
        // name is all that follows the first underscore.
        const auto bar = componentName.find('_');
        if (bar == std::string::npos) return;
        // For "Form_Order_Details" bar is 4, so kind is "Form" and name, taken from position 5, is
        // "Order_Details".
        const std::string kind = componentName.substr(0, bar);
        const std::string name = componentName.substr(bar + 1);
        const bool isForm = kind == "Form";
        if (!isForm && kind != "Report") return;

        auto access = officeApp(g.HostAccessApp);
        auto project = access->CurrentProject();
        // AllForms and AllReports list closed objects too, so the entry can be asked whether it is
        // loaded before the object itself is opened.
        auto entry = notNothing(isForm ? project->AllForms() : project->AllReports())->Item(name);
        if (!entry->IsLoaded()) {
            // Editing the module makes Access open its form (in design view).
            vb::SendKeys(" {BACKSPACE}");
            const win::DWORD start = win::GetTickCount();
            for (;;) {
                // Lets the queued keystrokes and Access's own messages be handled; without it the
                // form could not load while this loop runs.
                vb::DoEvents();
                // The unsigned subtraction stays right when the tick counter wraps: from
                // 4294967290 to 4 is 10 ms.
                if (entry->IsLoaded() || win::GetTickCount() - start > kFormLoadWaitMs) break;
                // The wait must let time pass, or the limit would never come.
                win::Sleep(kFormLoadPollMs);
            }
            // The loop also ends on the time limit, so the state is asked once more. The Forms and
            // Reports collections below hold only open objects.
            if (!entry->IsLoaded()) return;
        }
        auto document = isForm ? access->Forms(name) : access->Reports(name);
        auto controls = document->Controls();
        // Access numbers controls from 0, unlike Excel's names above, which start at 1.
        for (long i = 0; i < controls->Count(); ++i) {
            const std::string text = "Me." + controls->Item(i)->Name();
            skipping({457}, [&] { list.Add(text, text); });
        }
    });
}

}  // namespace quorvix::basGlobal
