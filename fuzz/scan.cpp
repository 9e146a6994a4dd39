// The code scanners over a module of arbitrary text: the module scanner
// (clsScanModule, which also brings the project tables up to date through
// the project scanner), the procedure scanner at the caret (clsScanProc),
// the module-level scope the name checks read (basGlobal::ModuleLevelScope)
// and the catalogue of the module's procedures (Vx_ProcDefs, Vx_ProcDef).
//
// Input: the module's code, then (after a NUL) steering bytes: the module's
// type and the caret's line.
//
// Invariants:
//  - the scanners raise nothing (their traps report instead);
//  - every record has a name, and no Type is named As (a member's line);
//  - the scanned procedure lies where the editor puts it: its declaration and
//    end within its span, its declaration area after its declaration.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "fuzz/FuzzAddin.h"
#include "platform/vb/Encoding.h"
#include "src/editor/basGlobal_names.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/clsConstant.h"
#include "src/model/clsEnum.h"
#include "src/model/clsLabel.h"
#include "src/model/clsScanModule.h"
#include "src/model/clsScanProc.h"
#include "src/model/clsType.h"
#include "src/model/clsVariable.h"

namespace {

using qvfuzz::check;

template <class List>
void namedRecords(const List* list, const char* what) {
    if (!list) return;
    for (const auto& r : *list) check(r && !r->Name().empty(), what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto in = qvfuzz::splitAtNul(data, size);
    FuzzedDataProvider steer(reinterpret_cast<const uint8_t*>(in.steering.data()), in.steering.size());
    const bool classModule = steer.ConsumeBool();
    auto project = qvfuzz::beginInput();
    auto c = qvfuzz::moduleWithCaret(project, classModule ? vbide::vbext_ct_ClassModule : vbide::vbext_ct_StdModule,
                                     "FuzzModule", in.text, 1, 1);
    auto module = c->codeModule();
    const long lines = module->CountOfLines();
    if (lines > 0) {
        const long line = steer.ConsumeIntegralInRange<long>(1, lines);
        c->codePane(true)->SetSelection(line, 1, line, 1);
    }

    quorvix::clsScanModule scanModule;
    scanModule.init("FuzzModule");
    namedRecords(scanModule.ModuleVars.get(), "a module variable has a name");
    namedRecords(scanModule.ModuleConsts.get(), "a module constant has a name");
    namedRecords(scanModule.ModuleEnums.get(), "a module enumeration has a name");
    namedRecords(scanModule.ModuleTypes.get(), "a module type has a name");
    namedRecords(scanModule.ModuleProcs.get(), "a module procedure has a name");
    const auto& tables = quorvix::basGlobal::symbolTables();
    namedRecords(tables.gProjProcs.get(), "a project procedure has a name");
    namedRecords(tables.gProjVariables.get(), "a project variable has a name");
    namedRecords(tables.gProjConstants.get(), "a project constant has a name");
    // A member line of a block is never a statement of its own: no Type is
    // named As ("Type As Long" among a Type's members).
    for (const auto* types : {scanModule.ModuleTypes.get(), tables.gProjTypes.get()})
        if (types)
            for (const auto& r : *types) check(!r || !vb::textEquals(r->Name(), "As"), "a member line opens no Type");

    // The module-level scope of a new name, read from the same text: it
    // raises nothing.
    (void)quorvix::basGlobal::ModuleLevelScope("FuzzModule");

    // The procedure at the caret.
    auto scanProc = std::make_shared<quorvix::clsScanProc>();
    scanProc->init(true);
    namedRecords(scanProc->ProcVars.get(), "a local variable has a name");
    namedRecords(scanProc->ProcConsts.get(), "a local constant has a name");
    for (const auto& label : *scanProc->ProcLabels) check(!label->Name.empty(), "a label has a name");
    if (!scanProc->ProcName().empty()) {
        const long start = scanProc->ProcStartLine(), end = scanProc->ProcEndLine();
        check(start >= 1 && start <= end && end <= lines, "the scanned procedure's span lies in the module");
        check(scanProc->ProcRealStartLine() >= start && scanProc->ProcRealStartLine() <= end,
              "the declaration lies in the span");
        check(scanProc->ProcRealEndLine() >= start && scanProc->ProcRealEndLine() <= end,
              "the End line lies in the span");
    }

    // The catalogue of the module's procedures, line by line as the project
    // scanner builds it.
    quorvix::Vx_ProcDefs defs;
    defs.init("FuzzProject", module);
    for (long line = 1; line <= lines; ++line) defs.Add(module, line, false);
    for (const auto& def : *defs.Items()) {
        check(!def->Name().empty(), "a catalogued procedure has a name");
        check(def->ProcBodyLine() >= 1 && def->ProcBodyLine() <= lines, "a catalogued declaration lies in the module");
    }
    return 0;
}
