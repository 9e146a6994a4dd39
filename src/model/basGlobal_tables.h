#pragma once
// basGlobal: the symbol tables, module-level globals of basGlobal kept per
// session like the others (basGlobal::symbolTables().gProjProcs), and the
// services that build, refresh and read them.
//
// The project tables hold what the active project's modules publish; the
// library tables what its references declare (read through the type-library
// information objects) and the procedures of the user's code-library folder;
// gStdModules the text length of each standard module, so that a refresh
// rescans only the modules whose length changed; gFolderItems the named value
// lists of "qrnvars.ini" for the referenced libraries.
// A table that is unset (nullptr) has not been built yet.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "src/model/ModelLists.h"
#include "src/model/clsGroup.h"
#include "src/model/clsLibClass.h"

namespace vbide {
class CodeModule;
class VBComponent;
}  // namespace vbide

namespace quorvix {
class Vx_ProcDefs;
class colEnums;
class clsItem;
using ItemList = vb::Collection<std::shared_ptr<clsItem>>;
using TextList = vb::Collection<std::string>;
}  // namespace quorvix

namespace quorvix::basGlobal {

struct SymbolTables {
    // Public procedures of standard modules and public Declare statements
    // (key: name; a declared procedure project name & "." & name).
    std::shared_ptr<ProcDefList> gProjProcs;
    // Public and Global variables of standard modules, with ModuleName.
    std::shared_ptr<VariableList> gProjVariables;
    // Public and Global constants of standard modules; members of public enumerations.
    std::shared_ptr<ConstantList> gProjConstants;
    // Public and unqualified enumerations of all modules.
    std::shared_ptr<EnumList> gProjEnums;
    // Public and unqualified types of standard modules.
    std::shared_ptr<TypeList> gProjTypes;
    // Callable members of the referenced libraries (key: reference & "." & member).
    std::shared_ptr<Vx_ProcDefs> gLibProcs;
    // Groups of catalogued procedures (key: project & "." & group).
    std::shared_ptr<GroupList> gLibItems;
    // Enumerations of the referenced libraries (key: name; the first of a name stays).
    std::shared_ptr<colEnums> gLibEnums;
    // Classes of the referenced libraries (key: reference & "." & class).
    std::shared_ptr<LibClassList> gLibClasses;
    // Names of the references that were scanned, each under itself.
    std::shared_ptr<TextList> gLibRefs;
    // One entry per standard module: Name, Value = length of its text in characters.
    std::shared_ptr<ItemList> gStdModules;
    // Value lists of "qrnvars.ini" (key: section & "." & key).
    std::shared_ptr<ItemList> gFolderItems;
    // Procedures of the code-library folder (project "Library").
    std::shared_ptr<Vx_ProcDefs> gFolderProcs;

    // Ours: the text length last counted for each code module, with the
    // module's edit count then, so that a refresh counts again only what was
    // edited since. Keyed by the module object; a stale entry is dropped when
    // its module is gone.
    struct LengthMemo {
        std::weak_ptr<vbide::CodeModule> module;
        uint64_t changeCount = 0;
        long length = 0;
    };
    std::map<const vbide::CodeModule*, LengthMemo> lengthMemo;
};

// The current session's tables.
SymbolTables& symbolTables();

// Rebuilds every table but gFolderItems for the active project. force: the
// caller wants a rebuild even when the tables exist (the polling timer calls
// it when the active project changed; every call rebuilds).
void ProjectInitialize(bool force);
// Brings the project and library tables up to date: references added or
// removed, standard modules added, removed or changed in length. With
// readLists also reloads gFolderItems.
void ProjectRefresh(bool readLists);
// Adds one clsItem per standard module of the active project (none when the
// project is locked for viewing).
void StdModulesGet(ItemList& list);
// Scans one module into the project tables.
void ModuleAdd(const std::string& moduleName);
// Removes the module's entries from the project tables (enumeration members
// in gProjConstants carry no module name and stay).
void ModuleRemove(const std::string& moduleName);
// Renews gLibRefs; scans added and drops removed references.
void ReferencesSync();
// Scans one reference into the library tables.
void NewRefLibAdd(const std::string& referenceName);
// Removes one reference's entries from the library tables.
void RefLibRemove(const std::string& referenceName);
// Removes the entries of a list whose Project is the library's name.
void LibItemsRemove(const std::string& libraryName, ProcDefList& list);
void LibItemsRemove(const std::string& libraryName, GroupList& list);
void LibItemsRemove(const std::string& libraryName, EnumList& list);
void LibItemsRemove(const std::string& libraryName, LibClassList& list);
// Rebuilds gFolderItems from "qrnvars.ini".
void FolderItemsLoad();

// True when the type is neither simple nor an enumeration nor a user-defined type.
bool TypeIsObject(const std::string& typeName, const EnumList* moduleEnums, const TypeList* moduleTypes);
// True when an enumeration of that name exists; where = 2 project, 1 module,
// 3 library (unchanged when none does).
bool EnumFind(const std::string& name, const EnumList* moduleEnums, long& where);
// The enumeration of that name, looked for as EnumFind does; nothing when
// there is none.
std::shared_ptr<clsEnum> EnumGet(const std::string& name, const EnumList* moduleEnums);
// True when a user-defined type of that name exists in the project or module.
bool TypeFind(const std::string& name, const TypeList* moduleTypes);
// True when a declaration "As typeName" names a type VBA knows here: one of
// its own, an enumeration or user-defined type of the project, a class-like
// component of the project, or a class or enumeration of a referenced
// library ("Library.Class" by its part after the dot).
bool TypeNameKnown(const std::string& typeName);
// True when typeName is known as a class: Collection, a class-like component
// of the project, a class of a referenced library (by the part after a dot).
// A value of such a type is an object, whose only constant is Nothing.
bool TypeNameIsClass(const std::string& typeName);
// The active project's component of that name (any letter case); nothing
// when it has none.
std::shared_ptr<vbide::VBComponent> ComponentFind(const std::string& name);
// True when the active project has a component of that name (any letter case).
bool ComponentExists(const std::string& name);

// The procedure name in a definition: the last blank-separated word before
// the first "("; "" when the text has no "(".
std::string ProcDefNameGet(const std::string& definition);

// Ours: the length in characters of a module's text (its lines joined with
// CRLF), 0 for a module without lines.
long moduleTextLength(const vbide::CodeModule& codeModule);

}  // namespace quorvix::basGlobal
