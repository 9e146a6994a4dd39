#pragma once
// Listings of what the scanners found, one line a record: the list's name and
// the record's key ("ModuleVars mOrders"); with details the record's fields
// follow. vbehost prints them (`scan MODULE`, `scanproc`) through the
// library's entry point QuorvixScanListing, tests compare them with golden
// files.

#include <string>

namespace quorvix {

class clsScanModule;
class clsScanProc;

std::string scanModuleListing(const clsScanModule& scan, bool details);
// The scalar members first ("ProcName OrderAdd" ...), then the lists.
std::string scanProcListing(const clsScanProc& scan, bool details);
// The project tables (gProjVariables ... gProjProcs) in the same form.
std::string projectTablesListing(bool details);

}  // namespace quorvix

// The entry point vbehost finds in the loaded library. what: "scan" (a module
// of the active project, by name; "" for the active code pane's) or
// "scanproc" (the procedure at the caret; moduleName "args" adds its
// arguments). Each line of the listing goes to emit. Returns 0, or 1 for an
// unknown `what`.
extern "C" int QuorvixScanListing(const char* what, const char* moduleName,
                                  void (*emit)(const char* line, void* context), void* context);
