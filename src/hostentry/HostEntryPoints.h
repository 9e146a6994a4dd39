#pragma once
// vbehost's entry points: the functions vbehost finds with dlsym in the
// add-in library (the copy the session registered, else the one built beside
// it), one per script command that looks into the add-in. Each hands its
// output to emit, one line a call.
//
// The three that look into the add-in run through hostentry::entryPoint: vbehost may call them before
// the add-in has connected, when the add-in has no editor yet, and a C++
// exception must not cross into a C caller.

#include <exception>
#include <string>

namespace quorvix::hostentry {

using Emit = void (*)(const char* line, void* context);

// While it lives, the add-in's editor (gVBE) is the one running on the
// Machine when the add-in has not connected; the editor is taken back when it
// ends, however it ends. With the add-in connected it changes nothing.
class EditorLoan {
public:
    EditorLoan();
    ~EditorLoan();
    EditorLoan(const EditorLoan&) = delete;
    EditorLoan& operator=(const EditorLoan&) = delete;

private:
    bool m_lent = false;
};

// Runs an entry point's work (which returns the entry point's result) under
// an EditorLoan. Whatever the work throws stops here: its message goes to
// emit and the result is `failed`.
template <class Work>
int entryPoint(Emit emit, void* context, int failed, Work&& work) noexcept {
    std::string message;
    try {
        EditorLoan loan;
        return work();
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "an error that is not an exception of the add-in";
    }
    if (emit) emit(message.c_str(), context);
    return failed;
}

}  // namespace quorvix::hostentry

// `scan MODULE` / `scanproc [args]`. what: "scan" (a module of the active
// project, by name; "" for the active code pane's) or "scanproc" (the
// procedure at the caret; moduleName "args" adds its arguments). Returns 0,
// 1 for an unknown `what`, 2 when the scan failed.
extern "C" int QuorvixScanListing(const char* what, const char* moduleName, quorvix::hostentry::Emit emit,
                                  void* context);

// `tables`: every symbol table's keys, brought up to date first. Returns 0, 2
// when it failed.
extern "C" int QuorvixTablesListing(quorvix::hostentry::Emit emit, void* context);

// `build procedure|property|class KEY=VALUE ...`. what: "procedure",
// "property" or "class"; keys[i]=values[i] for i below count. checkOnly:
// only check the pairs. Returns 0 when done; 1 for bad pairs (or an unknown
// `what`), 2 when the code could not be written; the message then goes to
// emit.
extern "C" int QuorvixBuild(const char* what, int count, const char* const* keys, const char* const* values,
                            int checkOnly, quorvix::hostentry::Emit emit, void* context);

// The add-in's error reports, which vbehost checks after each script line:
// writes the session's reports from index `from` (0-based) on to emit, one a
// call, and returns how many reports the session holds.
extern "C" long QuorvixReports(long from, quorvix::hostentry::Emit emit, void* context);
