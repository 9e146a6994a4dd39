#pragma once
// The add-in library as vbehost's diagnostic commands reach it: the copy the
// session registered (the one the editor loads), else the one built beside
// vbehost; its exported listing functions write one line at a time.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "host/Script.h"

namespace vbehost {

using EmitFn = void (*)(const char* line, void* context);

// An exported function of the add-in library (ScriptError naming `what` when
// the library or the function cannot be found).
void* addinEntry(const ScriptLine& line, const char* symbol, const std::string& what);

// An EmitFn writing each line to the std::ostream given as context.
void emitLine(const char* text, void* context);

// Runs a listing entry point (call gets emitLine and its context). Its lines
// go to out when it answers 0; any other answer is a ScriptError naming the
// line, with what the entry point wrote (its failure message) as the text.
void listing(const ScriptLine& line, const std::string& what, const std::function<int(EmitFn, void*)>& call,
             std::ostream& out);

// The add-in's error reports over a stretch of the script (a command, a
// dialog action). The add-in reports what its traps catch and carries on, as
// the real one does for its user; a script must not pass over that, so a
// report made since the watch began is a failure of the line. The reports are
// read from the library's entry point QuorvixReports, and only once the
// library is loaded (a session without the add-in has none).
class ReportWatch {
public:
    ReportWatch();
    // ScriptError naming `where` with each report made since the watch began.
    void check(const std::string& where) const;
    // Each report made since the watch began ("NUMBER: DESCRIPTION | SOURCE").
    std::vector<std::string> reports() const;

private:
    long m_before;
};

}  // namespace vbehost
