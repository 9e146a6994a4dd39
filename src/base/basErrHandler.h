#pragma once
// basErrHandler: the one place every error trap of the add-in reports to.
//
// ErrorReport first keeps the report in the session's report log (reportLog),
// so that whoever reported, a check such as "a whole project scans without an
// error report", or vbehost's check after each script command, sees it
// without reading the Immediate window. It then builds "Quorvix.<command>
// Error" and "<number>: <description>" (with an "in ..." line for details and
// line numbers and a line for the source), shows it in a box only in test
// mode, and always appends it to the log that goes into the editor's
// Immediate window. The log is pasted through the clipboard while the
// Immediate window has the focus; the user's clipboard and focus are put back
// afterwards. When the window will not take the focus (a modal dialog is
// open) the entry waits and the timer form retries once a second.

#include <string>
#include <vector>

#include "platform/vb/ErrorTrap.h"

namespace quorvix::basErrHandler {

// The address the first log line asks the user to report to.
inline constexpr const char* kSupportAddress = "support@quorvix.example";

// err: the error (number and description); line: the failing line or step,
// 0 or less for none; source: "module.procedure"; detail1/detail2: joined
// without a separator after "in ".
void ErrorReport(const vb::Error& err, long line, const std::string& source, const std::string& detail1 = {},
                 const std::string& detail2 = {});
// The same for the current Err.
void ErrorReport(long line, const std::string& source, const std::string& detail1 = {},
                 const std::string& detail2 = {});

// The message text ErrorReport builds (without the title).
std::string errorMessage(const vb::Error& err, long line, const std::string& source, const std::string& detail1,
                         const std::string& detail2);
// "Quorvix." & gCurrentCommand & " Error".
std::string errorTitle();

// Appends text (unless retry) to the pending log and tries to paste the whole
// pending log into the Immediate window. True when it was pasted.
bool ImmediateWindowPrint(const std::string& text, bool retry);

// The reporter for the trap helpers of platform/vb/ErrorTrap.h.
vb::Reporter reporter();

// The reports made in the current session, oldest first, one line each: the
// message ErrorReport builds with " | " between its lines
// ("91: Object variable or With block variable not set | basGlobal.SetCursor").
const std::vector<std::string>& reportLog();
void reportLogClear();

}  // namespace quorvix::basErrHandler
