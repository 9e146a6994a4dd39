/*
 * Turns the results of a module scan, a procedure scan or the project's symbol tables into plain
 * text, one entry a line. Each listing function passes its lists to one template, which writes the
 * list's name and the entry's key and, when details are asked for, the text of the `fields`
 * overload that fits the entry's type. The C entry point runs a scanner first, builds the whole
 * listing without details, and then cuts it into lines for emit.
 */
#include "src/hostentry/ScanListing.h"

#include <sstream>

#include "platform/vbide/VBE.h"
#include "src/base/basGlobal.h"
#include "src/hostentry/HostEntryPoints.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsConstant.h"
#include "src/model/clsEnum.h"
#include "src/model/clsScanModule.h"
#include "src/model/clsScanProc.h"
#include "src/model/clsType.h"
#include "src/model/clsVariable.h"

namespace quorvix {

namespace {

const char* yesNo(bool v) {
    return v ? "True" : "False";
}

// Like the other overloads, starts with a space so that it can follow the " :" listOut writes.
// Bounds appear only for an array, and the module only when it is known.
std::string fields(const clsVariable& v) {
    std::string s = " Type_=" + v.Type_();
    if (v.IsArray()) s += " IsArray Bounds=" + v.Bounds();
    if (!v.ModuleName().empty()) s += " ModuleName=" + v.ModuleName();
    return s;
}

std::string fields(const clsConstant& c) {
    std::string s = " Type_=" + c.Type_() + " Value=" + c.Value();
    if (c.EnumMember()) s += " EnumName=" + c.EnumName();
    if (!c.ModuleName().empty()) s += " ModuleName=" + c.ModuleName();
    return s;
}

std::string fields(const clsEnum& e) {
    std::string s = std::string(" Module=") + e.Module() + " IsPrivate=" + yesNo(e.IsPrivate()) + " Members=";
    // Items are counted from 1 and the comma goes before each but the first: members A, B and C
    // give "Members=A,B,C", an enum without members "Members=".
    for (long i = 1; i <= e.Count(); ++i) s += (i > 1 ? "," : "") + e.Items().KeyOf(i);
    return s;
}

std::string fields(const clsType& t) {
    return std::string(" Module=") + t.Module() + " IsPrivate=" + yesNo(t.IsPrivate()) +
           " Count=" + std::to_string(t.Count());
}

std::string fields(const Vx_ProcDef& p) {
    std::string s =
        " Name=" + p.Name() + " Kind=" + std::to_string(p.ProcKind()) + " Public=" + yesNo(p.ProcIsPublic());
    if (p.ProcIsFunction()) s += " Returns=" + p.ProcReturnType();
    s += " Args=" + p.ProcArguments()->ShortStringOfArguments;
    // Start line, body line and line count, in that order: 10, 12 and 5 give "Lines=10/12/5". Left
    // out when no body line is recorded.
    if (p.ProcBodyLine() > 0)
        s += " Lines=" + std::to_string(p.ProcStartLine()) + "/" + std::to_string(p.ProcBodyLine()) + "/" +
             std::to_string(p.ProcCountLines());
    return s;
}

std::string fields(const clsLabel& l) {
    // The std::string is needed: a literal and yesNo's result are both plain pointers, which +
    // cannot join.
    return std::string(" HasReturn=") + yesNo(l.HasReturn);
}

template <class List>
void listOut(std::ostringstream& out, const char* name, const std::shared_ptr<List>& list, bool details) {
    // A list that was never created prints nothing, the same as an empty one.
    if (!list) return;
    for (long i = 1; i <= list->Count(); ++i) {
        out << name << ' ' << list->KeyOf(i);
        // Key and item are read with the same 1-based index. A variable nCount of type Long in
        // ModuleVars gives "ModuleVars nCount : Type_=Long".
        if (details) out << " :" << fields(*list->Item(i));
        out << '\n';
    }
}

}  // namespace

std::string scanModuleListing(const clsScanModule& scan, bool details) {
    std::ostringstream out;
    listOut(out, "ModuleVars", scan.ModuleVars, details);
    listOut(out, "ModuleConsts", scan.ModuleConsts, details);
    listOut(out, "ModuleEnums", scan.ModuleEnums, details);
    listOut(out, "ModuleTypes", scan.ModuleTypes, details);
    listOut(out, "ModuleProcs", scan.ModuleProcs, details);
    return out.str();
}

std::string scanProcListing(const clsScanProc& scan, bool details) {
    std::ostringstream out;
    out << "ProcName " << scan.ProcName() << '\n';
    // An empty name leaves out the type and line numbers, but the "ProcName " line is still
    // written, so the listing is never empty.
    if (!scan.ProcName().empty()) {
        out << "ProcTypeStr " << scan.ProcTypeStr() << '\n'
            << "ProcType " << scan.ProcType() << '\n'
            << "ProcStartLine " << scan.ProcStartLine() << '\n'
            << "ProcRealStartLine " << scan.ProcRealStartLine() << '\n'
            << "ProcEndLine " << scan.ProcEndLine() << '\n'
            << "ProcRealEndLine " << scan.ProcRealEndLine() << '\n'
            << "ProcDefLineCount " << scan.ProcDefLineCount() << '\n'
            << "ProcDeclAreaStartLine " << scan.ProcDeclAreaStartLine() << '\n'
            << "ProcDeclAreaEndLine " << scan.ProcDeclAreaEndLine() << '\n'
            << "ProcDeclAreaLineCount " << scan.ProcDeclAreaLineCount() << '\n'
            << "ProcExitLine " << scan.ProcExitLine() << '\n';
    }
    listOut(out, "ProcVars", scan.ProcVars, details);
    listOut(out, "ProcConsts", scan.ProcConsts, details);
    listOut(out, "ProcLabels", scan.ProcLabels, details);
    return out.str();
}

std::string projectTablesListing(bool details) {
    const auto& t = basGlobal::symbolTables();
    std::ostringstream out;
    listOut(out, "gProjVariables", t.gProjVariables, details);
    listOut(out, "gProjConstants", t.gProjConstants, details);
    listOut(out, "gProjEnums", t.gProjEnums, details);
    listOut(out, "gProjTypes", t.gProjTypes, details);
    listOut(out, "gProjProcs", t.gProjProcs, details);
    return out.str();
}

}  // namespace quorvix

extern "C" int QuorvixScanListing(const char* what, const char* moduleName, quorvix::hostentry::Emit emit,
                                  void* context) {
    using namespace quorvix;
    // Before the add-in has connected, the scanners look at the running editor.
    return hostentry::entryPoint(emit, context, 2, [&] {
        const std::string kind = what ? what : "";
        const std::string name = moduleName ? moduleName : "";
        // Returns before any scanner is made; entryPoint passes the 1 on without a message, while
        // an exception from a scan becomes 2 with its message.
        if (kind != "scan" && kind != "scanproc") return 1;

        // Filled completely before the first emit, so a scan that throws sends its message alone
        // and no partial listing.
        std::string listing;
        if (kind == "scan") {
            auto scan = std::make_shared<clsScanModule>();
            scan->init(name);
            listing = scanModuleListing(*scan, false);
        } else {
            auto scan = std::make_shared<clsScanProc>();
            // Only the exact text "args" asks for the arguments; any other name, or null, does
            // not.
            scan->init(name == "args");
            listing = scanProcListing(*scan, false);
        }

        std::size_t pos = 0;
        // Relies on every listing line ending in '\n', the last included. Without it find would
        // return npos, and next + 1 would wrap to 0 and start the listing over without end.
        while (pos < listing.size()) {
            const std::size_t next = listing.find('\n', pos);
            const std::string line = listing.substr(pos, next - pos);
            emit(line.c_str(), context);
            pos = next + 1;
        }
        return 0;
    });
}
