#include "src/model/basGlobal_tables.h"

#include <string_view>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Nothing.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/Enums.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "src/base/Vx_IniFile.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_lists.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/clsItem.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/Vx_ProcDefs.h"
#include "src/model/clsConstant.h"
#include "src/model/clsEnum.h"
#include "src/model/clsScanLibraryFolder.h"
#include "src/model/clsScanProject.h"
#include "src/model/clsScanTLI.h"
#include "src/model/clsType.h"
#include "src/model/clsVariable.h"
#include "src/model/colEnums.h"
#include "src/model/modelText.h"

namespace quorvix::basGlobal {

namespace {

vb::Ref<vbide::VBProject> activeProject() {
    return vb::notNothing(globals().gVBE)->ActiveVBProject();
}

// The active project where one is needed: 91 when none is open.
vb::Ref<vbide::VBProject> openProject() {
    return vb::notNothing(activeProject());
}

// Removes, from the last entry to the first, each entry the test picks.
template <class List, class Pick>
void removeWhere(List& list, Pick pick) {
    for (long i = list.Count(); i >= 1; --i)
        if (pick(list.Item(i))) list.Remove(i);
}

std::shared_ptr<clsScanTLI> newLibraryScanner() {
    return std::make_shared<clsScanTLI>();
}

void scanReferences(const std::string& referenceName) {
    auto& t = symbolTables();
    newLibraryScanner()->init(*t.gLibProcs, *t.gLibItems, *t.gLibEnums, *t.gLibClasses, *t.gLibRefs, referenceName);
}

}  // namespace

SymbolTables& symbolTables() {
    return platform::Machine::current().state<SymbolTables>();
}

long moduleTextLength(const vbide::CodeModule& codeModule) {
    const auto& lines = codeModule.lineVector();
    if (lines.empty()) return 0;
    long length = 2 * static_cast<long>(lines.size() - 1);
    for (const auto& line : lines) {
        // Characters, not bytes: every byte that does not continue a UTF-8 sequence.
        for (unsigned char c : line)
            if ((c & 0xC0) != 0x80) ++length;
    }
    return length;
}

void ProjectInitialize(bool force) {
    (void)force;
    auto& t = symbolTables();
    vb::ResumeReporting steps("basGlobal.ProjectInitialize", basErrHandler::reporter());
    steps(1, [] { OutlookWindowMinimize(); });
    // In test mode the connection object puts its test bar among the Access
    // host's bars (through the call it set: it sits above the tables).
    steps(2, [] {
        auto& g = globals();
        if (!g.gTestMode) return;
        if (g.testBarCreate) g.testBarCreate();
    });
    steps(3, [&] { t.gProjProcs = std::make_shared<ProcDefList>(); });
    steps(4, [] {
        auto scanner = std::make_shared<clsScanProject>();
        scanner->init("", true);
    });
    steps(5, [&] {
        t.gLibProcs = std::make_shared<Vx_ProcDefs>();
        t.gFolderProcs = std::make_shared<Vx_ProcDefs>();
        t.gLibItems = std::make_shared<GroupList>();
        t.gLibClasses = std::make_shared<LibClassList>();
        t.gLibRefs = std::make_shared<TextList>();
        t.gLibEnums = std::make_shared<colEnums>();
    });
    steps(6, [] { scanReferences(""); });
    steps(7, [&] {
        auto scanner = std::make_shared<clsScanLibraryFolder>();
        scanner->init(*t.gFolderProcs, *t.gLibItems);
    });
    steps(8, [&] {
        t.gStdModules = std::make_shared<ItemList>();
        StdModulesGet(*t.gStdModules);
    });
}

void StdModulesGet(ItemList& list) {
    vb::ResumeReporting steps("basGlobal.StdModulesGet", basErrHandler::reporter());
    vb::Ref<vbide::VBProject> project;
    if (!steps(1, [&] { project = activeProject(); }) || !project) return;
    bool locked = false;
    steps(2, [&] { locked = project->Protection() == vbide::vbext_pp_locked; });
    if (locked) return;
    auto& memo = symbolTables().lengthMemo;
    for (const auto& component : *project->VBComponents()) {
        steps(3, [&] {
            if (component->Type() != vbide::vbext_ct_StdModule) return;
            auto codeModule = component->CodeModule();
            auto& entry = memo[codeModule.get()];
            if (entry.module.lock() != codeModule || entry.changeCount != codeModule->changeCount()) {
                entry.module = codeModule;
                entry.changeCount = codeModule->changeCount();
                entry.length = moduleTextLength(*codeModule);
            }
            auto item = std::make_shared<clsItem>();
            item->Name(component->Name());
            item->Value(vb::Variant(entry.length));
            list.Add(item, item->Name());
        });
    }
    // Modules that are gone leave their entries behind; drop them.
    std::erase_if(memo, [](const auto& kv) { return kv.second.module.expired(); });
}

void ProjectRefresh(bool readLists) {
    auto& t = symbolTables();
    vb::ResumeNext skip;
    // The tables are first built by the editor poll (frmTimer) when it sees
    // the project. A dialog opened before that tick (at once after start-up,
    // or while the poll is held) finds them never built; the steps below would
    // make the project's and the references' tables piecemeal but leave the
    // code library's catalogue out, as only ProjectInitialize reads the
    // library folder. So they are built in full here first.
    if (!t.gFolderProcs)
        skip([] {
            if (activeProject()) ProjectInitialize(false);
        });
    skip([] { ReferencesSync(); });
    auto fresh = std::make_shared<ItemList>();
    skip([&] { StdModulesGet(*fresh); });
    if (!t.gStdModules) t.gStdModules = std::make_shared<ItemList>();
    for (const auto& item : *fresh) {
        skip([&] {
            if (!t.gStdModules->contains(item->Name())) {
                ModuleAdd(item->Name());
            } else if (t.gStdModules->Item(item->Name())->Value() != item->Value()) {
                ModuleRemove(item->Name());
                ModuleAdd(item->Name());
            }
        });
    }
    for (const auto& item : *t.gStdModules) {
        skip([&] {
            if (!fresh->contains(item->Name())) ModuleRemove(item->Name());
        });
    }
    // The list just made is what StdModulesGet would give again: nothing ran in
    // between that changes a module's text.
    t.gStdModules = fresh;
    if (readLists) skip([] { FolderItemsLoad(); });
    skip([] { OutlookWindowMinimize(); });
    vb::Err().Clear();
}

void ModuleAdd(const std::string& moduleName) {
    vb::trapReport("basGlobal.ModuleAdd", basErrHandler::reporter(), [&] {
        auto scanner = std::make_shared<clsScanProject>();
        scanner->init(moduleName, false);
    });
}

void ModuleRemove(const std::string& moduleName) {
    vb::trapReport("basGlobal.ModuleRemove", basErrHandler::reporter(), [&] {
        auto& t = symbolTables();
        if (t.gProjProcs)
            removeWhere(*t.gProjProcs, [&](const auto& p) { return vb::textEquals(p->ModuleName(), moduleName); });
        if (t.gProjVariables)
            removeWhere(*t.gProjVariables, [&](const auto& v) { return vb::textEquals(v->ModuleName(), moduleName); });
        if (t.gProjConstants)
            removeWhere(*t.gProjConstants, [&](const auto& c) { return vb::textEquals(c->ModuleName(), moduleName); });
        if (t.gProjEnums)
            removeWhere(*t.gProjEnums, [&](const auto& e) { return vb::textEquals(e->Module(), moduleName); });
        if (t.gProjTypes)
            removeWhere(*t.gProjTypes, [&](const auto& e) { return vb::textEquals(e->Module(), moduleName); });
    });
}

void ReferencesSync() {
    auto& t = symbolTables();
    vb::ResumeNext skip;
    std::string oldList;
    skip([&] {
        if (t.gLibRefs)
            for (const auto& name : *t.gLibRefs) oldList += name + ",";
    });
    std::string newList;
    t.gLibRefs = std::make_shared<TextList>();
    std::shared_ptr<vbide::References> references;
    skip([&] { references = openProject()->References(); });
    if (references) {
        for (const auto& reference : *references) {
            skip([&] {
                if (reference->IsBroken() || reference->FullPath().empty()) return;
                const std::string name = reference->Name();
                t.gLibRefs->Add(name, name);
                newList += name + ",";
            });
        }
    }
    if (newList == oldList) {
        vb::Err().Clear();
        return;
    }
    // A name counts as present when "name," occurs anywhere in the other list,
    // so a name that ends another one ("Lib" in "MyLib,") reads as present.
    for (const auto& name : vb::Split(newList, ","))
        if (!name.empty() && oldList.find(name + ",") == std::string::npos) skip([&] { NewRefLibAdd(name); });
    for (const auto& name : vb::Split(oldList, ","))
        if (!name.empty() && newList.find(name + ",") == std::string::npos) skip([&] { RefLibRemove(name); });
    vb::Err().Clear();
}

void NewRefLibAdd(const std::string& referenceName) {
    vb::trapReport("basGlobal.NewRefLibAdd", basErrHandler::reporter(), [&] {
        auto& t = symbolTables();
        if (!t.gLibProcs) t.gLibProcs = std::make_shared<Vx_ProcDefs>();
        if (!t.gLibItems) t.gLibItems = std::make_shared<GroupList>();
        if (!t.gLibEnums) t.gLibEnums = std::make_shared<colEnums>();
        if (!t.gLibClasses) t.gLibClasses = std::make_shared<LibClassList>();
        if (!t.gLibRefs) t.gLibRefs = std::make_shared<TextList>();
        scanReferences(referenceName);
    });
}

void RefLibRemove(const std::string& referenceName) {
    vb::trapReport("basGlobal.RefLibRemove", basErrHandler::reporter(), [&] {
        auto& t = symbolTables();
        if (!t.gLibProcs || !t.gLibItems || !t.gLibEnums || !t.gLibClasses) throw vb::Error(91);
        LibItemsRemove(referenceName, *t.gLibProcs->Items());
        LibItemsRemove(referenceName, *t.gLibItems);
        LibItemsRemove(referenceName, t.gLibEnums->Items());
        LibItemsRemove(referenceName, *t.gLibClasses);
    });
}

void LibItemsRemove(const std::string& libraryName, ProcDefList& list) {
    vb::trapSilent(
        [&] { removeWhere(list, [&](const auto& p) { return vb::textEquals(p->Project(), libraryName); }); });
}
void LibItemsRemove(const std::string& libraryName, GroupList& list) {
    vb::trapSilent([&] { removeWhere(list, [&](const auto& p) { return vb::textEquals(p->Project, libraryName); }); });
}
void LibItemsRemove(const std::string& libraryName, EnumList& list) {
    vb::trapSilent(
        [&] { removeWhere(list, [&](const auto& p) { return vb::textEquals(p->Project(), libraryName); }); });
}
void LibItemsRemove(const std::string& libraryName, LibClassList& list) {
    vb::trapSilent([&] { removeWhere(list, [&](const auto& p) { return vb::textEquals(p->Project, libraryName); }); });
}

void FolderItemsLoad() {
    auto& t = symbolTables();
    vb::ResumeReporting steps("basGlobal.FolderItemsLoad", basErrHandler::reporter());
    t.gFolderItems = std::make_shared<ItemList>();
    auto ini = std::make_shared<Vx_IniFile>();
    if (!steps(2, [&] { ini->Name(modIniVarsQuorvan::IniFile2Name(4)); })) return;
    if (ini->Name().empty()) return;
    for (const auto& section : ini->Sections()) {
        if (!t.gLibRefs) break;
        for (const auto& refName : *t.gLibRefs) {
            if (!vb::textEquals(refName, section->Name())) continue;
            if (section->Count() < 1) continue;
            for (long k = 1; k <= section->Count(); ++k) {
                steps(3, [&] {
                    auto entry = section->Item(k);
                    if (!entry || entry->Value().empty()) return;
                    auto item = std::make_shared<clsItem>();
                    item->ItemInit();
                    item->Name(entry->Name());
                    item->Value(vb::Variant(section->Name()));
                    for (const auto& part : vb::Split(entry->Value(), ",")) {
                        // A value listed twice is reported and left out; the list goes on.
                        steps(4, [&] {
                            auto sub = std::make_shared<clsItem>();
                            sub->Name(part);
                            sub->Value(vb::Variant(part));
                            item->SubItems()->Add(sub, part);
                        });
                    }
                    t.gFolderItems->Add(item, section->Name() + "." + entry->Name());
                });
            }
        }
    }
}

bool TypeIsObject(const std::string& typeName, const EnumList* moduleEnums, const TypeList* moduleTypes) {
    bool result = false;
    vb::trapReport("basGlobal.TypeIsObject", basErrHandler::reporter(), [&] {
        static const char* const simple[] = {"Byte",   "Boolean",  "Integer", "Long",   "Single",
                                             "Double", "Currency", "Date",    "String", "Variant"};
        if (typeName.empty()) return;
        for (const char* s : simple)
            if (typeName == s) return;
        long where = 0;
        if (EnumFind(typeName, moduleEnums, where)) return;
        if (TypeFind(typeName, moduleTypes)) return;
        result = true;
    });
    return result;
}

bool EnumFind(const std::string& name, const EnumList* moduleEnums, long& where) {
    const auto& t = symbolTables();
    if (t.gProjEnums && t.gProjEnums->contains(name)) return where = 2, true;
    if (moduleEnums && moduleEnums->contains(name)) return where = 1, true;
    if (t.gLibEnums && t.gLibEnums->Items().contains(name)) return where = 3, true;
    return false;
}

std::shared_ptr<clsEnum> EnumGet(const std::string& name, const EnumList* moduleEnums) {
    const auto& t = symbolTables();
    long where = 0;
    if (!EnumFind(name, moduleEnums, where)) return nullptr;
    std::shared_ptr<clsEnum> found;
    if (where == 2) KeyedItemGet(name, t.gProjEnums, found);
    if (where == 1) KeyedItemGet(name, moduleEnums, found);
    if (where == 3) KeyedItemGet(name, &t.gLibEnums->Items(), found);
    return found;
}

bool TypeFind(const std::string& name, const TypeList* moduleTypes) {
    const auto& t = symbolTables();
    if (t.gProjTypes && t.gProjTypes->contains(name)) return true;
    return moduleTypes && moduleTypes->contains(name);
}

bool TypeNameKnown(const std::string& typeName) {
    if (TypeNameIsClass(typeName)) return true;
    const std::string bare = typeName.substr(typeName.rfind('.') == std::string::npos ? 0 : typeName.rfind('.') + 1);
    if (bare.empty()) return false;
    static const char* const own[] = {"Byte",   "Boolean",  "Integer", "Long",   "LongLong", "LongPtr", "Single",
                                      "Double", "Currency", "Date",    "String", "Variant",  "Object",  "Collection"};
    for (const char* s : own)
        if (vb::textEquals(bare, s)) return true;
    long where = 0;
    return EnumFind(bare, nullptr, where) || TypeFind(bare, nullptr);
}

bool TypeNameIsClass(const std::string& typeName) {
    const std::string bare = typeName.substr(typeName.rfind('.') == std::string::npos ? 0 : typeName.rfind('.') + 1);
    if (bare.empty()) return false;
    if (vb::textEquals(bare, "Collection")) return true;
    const auto& t = symbolTables();
    if (t.gLibClasses)
        for (const auto& libClass : *t.gLibClasses)
            if (libClass && vb::textEquals(libClass->Name, bare)) return true;
    bool component = false;
    vb::trapSilent([&] {
        const auto found = ComponentFind(bare);
        component = found && found->Type() != vbide::vbext_ct_StdModule;
    });
    return component;
}

std::shared_ptr<vbide::VBComponent> ComponentFind(const std::string& name) {
    for (const auto& component : *openProject()->VBComponents())
        if (component && vb::textEquals(component->Name(), name)) return component;
    return nullptr;
}

bool ComponentExists(const std::string& name) {
    return ComponentFind(name) != nullptr;
}

std::string ProcDefNameGet(const std::string& definition) {
    const std::size_t open = definition.find('(');
    if (open == std::string::npos) return {};
    // The last piece of Split(Trim(...), " "): everything after the last blank.
    const std::string_view head = std::string_view(definition).substr(0, open);
    std::size_t end = head.size();
    while (end > 0 && head[end - 1] == ' ') --end;
    const std::size_t blank = head.substr(0, end).rfind(' ');
    const std::size_t begin = blank == std::string_view::npos ? 0 : blank + 1;
    return std::string(head.substr(begin, end - begin));
}

}  // namespace quorvix::basGlobal
