#pragma once
// Listings of what the scanners found, one line a record: the list's name and
// the record's key ("ModuleVars mOrders"); with details the record's fields
// follow. vbehost prints them (`scan MODULE`, `scanproc`) through the
// library's entry point QuorvixScanListing (HostEntryPoints.h), tests compare
// them with golden files.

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
