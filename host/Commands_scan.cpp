// vbehost commands that show what the add-in's scanners find:
//   scan MODULE        the module scanner's lists, one key a line, each line
//                      prefixed by its list's name ("ModuleVars mOrders")
//   scanproc [args]    the procedure scanner at the caret: its members, then
//                      its lists ("args" counts the arguments as variables)
// The scanners live in the add-in library. The command uses the copy the
// session has registered (the one the editor loads), else the one built
// beside vbehost, and calls its entry point QuorvixScanListing.

#include <filesystem>
#include <ostream>

#include "host/AddinLibrary.h"
#include "host/Host.h"
#include "platform/com/Com.h"

namespace vbehost {

namespace {

using ListingFn = int (*)(const char* what, const char* moduleName, EmitFn emit, void* context);

ListingFn listingEntry(const ScriptLine& line) {
    return reinterpret_cast<ListingFn>(addinEntry(line, "QuorvixScanListing", "scanner listing"));
}

const HostCommand scan({"scan MODULE", "the module scanner's lists: each key on a line after its list's name", 1, 1,
                        false, [](Host& h, const ScriptLine& line) {
                            const std::string& module = line.words[1];
                            h.component(line, module);  // a script error when the project lacks it
                            listing(
                                line, "scan",
                                [&](EmitFn emit, void* context) {
                                    return listingEntry(line)("scan", module.c_str(), emit, context);
                                },
                                h.out());
                        }});

const HostCommand scanproc({"scanproc [args]",
                            "the same for the procedure at the caret (args: arguments count as variables)", 0, 1, false,
                            [](Host& h, const ScriptLine& line) {
                                const std::string arg = line.words.size() > 1 ? line.words[1] : "";
                                if (!arg.empty() && arg != "args")
                                    throw ScriptError(line.where, "scanproc takes only \"args\"");
                                listing(
                                    line, "scanproc",
                                    [&](EmitFn emit, void* context) {
                                        return listingEntry(line)("scanproc", arg.c_str(), emit, context);
                                    },
                                    h.out());
                            }});

}  // namespace

}  // namespace vbehost
