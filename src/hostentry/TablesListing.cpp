// The symbol tables' keys for vbehost's `tables` command: one line a key,
// prefixed by the table's name ("gLibProcs VBA.Left"), tables in the order
// they are released. The tables are brought up to date first, as a builder
// does before it opens: built when they are not yet, else refreshed. When the
// add-in is not connected, the editor running on the Machine is read for this
// listing only.

#include <string>

#include "src/base/basGlobal.h"
#include "src/base/clsItem.h"
#include "src/hostentry/HostEntryPoints.h"
#include "src/model/Vx_ProcDefs.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/colEnums.h"

namespace {

template <class List>
void emitKeys(const char* table, const List* list, void (*emit)(const char*, void*), void* context) {
    if (!list) return;
    for (long i = 1; i <= list->Count(); ++i) {
        const std::string line = std::string(table) + " " + list->KeyOf(i);
        emit(line.c_str(), context);
    }
}

}  // namespace

extern "C" int QuorvixTablesListing(quorvix::hostentry::Emit emit, void* context) {
    using namespace quorvix;
    return hostentry::entryPoint(emit, context, 2, [&] {
        auto& t = basGlobal::symbolTables();
        if (basGlobal::globals().gVBE) {
            if (!t.gProjProcs)
                basGlobal::ProjectInitialize(true);
            else
                basGlobal::ProjectRefresh(false);
        }
        emitKeys("gProjProcs", t.gProjProcs.get(), emit, context);
        emitKeys("gProjVariables", t.gProjVariables.get(), emit, context);
        emitKeys("gProjConstants", t.gProjConstants.get(), emit, context);
        emitKeys("gProjEnums", t.gProjEnums.get(), emit, context);
        emitKeys("gProjTypes", t.gProjTypes.get(), emit, context);
        emitKeys("gLibProcs", t.gLibProcs ? t.gLibProcs->Items().get() : nullptr, emit, context);
        emitKeys("gLibItems", t.gLibItems.get(), emit, context);
        emitKeys("gLibEnums", t.gLibEnums ? &t.gLibEnums->Items() : nullptr, emit, context);
        emitKeys("gLibClasses", t.gLibClasses.get(), emit, context);
        emitKeys("gStdModules", t.gStdModules.get(), emit, context);
        emitKeys("gLibRefs", t.gLibRefs.get(), emit, context);
        emitKeys("gFolderItems", t.gFolderItems.get(), emit, context);
        emitKeys("gFolderProcs", t.gFolderProcs ? t.gFolderProcs->Items().get() : nullptr, emit, context);
        return 0;
    });
}
