// vbehost commands around the add-in's symbol tables:
//   tables                 every symbol table's keys, one a line, each line
//                          prefixed by its table's name ("gLibProcs VBA.Left")
//   reference add NAME     adds a reference to the active project: a library
//                          file by its Windows path, or a library the editor
//                          knows by name or GUID ("Office", "Excel" ...)
//   reference remove NAME  removes the active project's reference of that name
// `tables` calls the add-in library's entry point QuorvixTablesListing (the
// copy the session registered, else the one built beside vbehost).

#include <filesystem>
#include <ostream>

#include "host/AddinLibrary.h"
#include "host/Host.h"
#include "platform/com/Com.h"
#include "platform/core/Machine.h"
#include "platform/vbide/VBE.h"

namespace vbehost {

namespace {

using TablesFn = int (*)(EmitFn emit, void* context);

TablesFn tablesEntry(const ScriptLine& line) {
    return reinterpret_cast<TablesFn>(addinEntry(line, "QuorvixTablesListing", "table listing"));
}

const HostCommand tablesCommand({"tables", "every symbol table's keys, one a line, after the table's name", 0, 0, false,
                                 [](Host& h, const ScriptLine& line) {
                                     listing(
                                         line, "tables",
                                         [&](EmitFn emit, void* context) { return tablesEntry(line)(emit, context); },
                                         h.out());
                                 }});

const HostCommand reference({"reference add|remove NAME",
                             "adds or removes a reference (a library file, or a known library's name or GUID)", 2, 2,
                             false, [](Host& h, const ScriptLine& line) {
                                 const std::string& verb = line.words[1];
                                 const std::string& name = line.words[2];
                                 auto references = h.activeProject(line)->References();
                                 if (verb == "add") {
                                     auto file = platform::Machine::current().resolve(name);
                                     std::error_code ec;
                                     if (name.find('\\') != std::string::npos && file &&
                                         std::filesystem::is_regular_file(*file, ec)) {
                                         references->AddFromFile(name);
                                     } else {
                                         if (!vbide::isKnownLibrary(name))
                                             throw ScriptError(line.where, "no library \"" + name + "\" is known");
                                         references->addReference(vbide::knownLibrary(name));
                                     }
                                 } else if (verb == "remove") {
                                     references->Remove(references->Item(name));
                                 } else {
                                     throw ScriptError(line.where, "reference takes \"add\" or \"remove\"");
                                 }
                             }});

}  // namespace

}  // namespace vbehost
