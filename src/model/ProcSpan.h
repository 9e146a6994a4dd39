#pragma once
// The lines a command takes when it removes a whole procedure (or the
// declarations section) from a module: the one rule for every such command.
//
// The editor's span of a procedure (ProcStartLine, ProcCountLines) runs from
// the line after the End of the procedure above, so it takes in whatever
// stands between the two: comments, but also conditional-compilation lines
// that belong to other code ("#End If" of a block that wraps the procedure
// above, "#If" or "#Else" of a block that goes on below). Deleting the span
// leaves the module with an "#Else" or "#End If" of no "#If", which VBA
// refuses to compile. The procedure's own lines are its header (its
// continuation lines included) to its End line, with the comment and blank
// lines directly above it; a conditional-compilation line goes with them only
// as part of a whole "#If" ... "#End If" block that lies in them. One such
// block is the procedure's own although its "#If" stands above the header:
// the block around a header declared in each branch ("#If VBA7 Then" /
// "Function F() As LongPtr" / "#Else" / "Function F() As Long" / "#End If"),
// which ends inside the procedure.

#include <string>
#include <vector>

namespace vbide {
class CodeModule;
}

namespace quorvix::procSpan {

// A run of lines: the first one (1-based) and how many.
struct LineRun {
    long start = 0;
    long count = 0;
    bool operator==(const LineRun&) const = default;
};

// The procedure's own lines as the runs to delete, the last run first (so
// deleting them in this order keeps the numbers of the runs still to go).
// Errors of the module (35: no such procedure) reach the caller.
std::vector<LineRun> procOwnLines(const vbide::CodeModule& module, const std::string& procName, long procKind);

// The lines from first to last without the conditional-compilation lines
// that would be left unpaired: an "#If", "#ElseIf", "#Else" or "#End If"
// whose block does not lie whole in them stays, and so does a "#Const" that
// stands in no such block. The last run first; empty when last < first.
std::vector<LineRun> linesOwned(const vbide::CodeModule& module, long first, long last);

// The own lines of a code item: the declarations section's (linesOwned over
// its lines) when procName is "", else the procedure's (procOwnLines).
std::vector<LineRun> itemOwnLines(const vbide::CodeModule& module, const std::string& procName, long procKind);

// The lines a page of a code item shows (the HTML view): its own lines
// (itemOwnLines) and every "#Const" among them, which Remove leaves standing
// for the code that may read it but which is a line of the item's code. A
// procedure's page is its code from its declaration (with the #If of a
// header declared in #If branches) to its End line: the comment and blank
// lines above it, which Remove takes with it, are no lines of its code (they
// may be another procedure's trailing notes or the module's header). The
// declarations' page is every line from line 1 down to the first
// procedure's own lines (all the module's lines without a procedure), an
// "#If" whose "#End If" lies below them included: "#Const" lines below the
// last declaration are lines of the declarations, so no line of a module
// stands on two pages and every line but the comments above a procedure on
// one.
std::vector<LineRun> itemShownLines(const vbide::CodeModule& module, const std::string& procName, long procKind);

// Deletes the runs in their order.
void linesDelete(vbide::CodeModule& module, const std::vector<LineRun>& runs);

// The text of the runs (as procOwnLines and linesOwned give them), their
// lines in the module's order joined by CRLF: what a command that shows or
// copies a procedure's own text takes, so that it is the text Remove takes.
std::string runsText(const vbide::CodeModule& module, const std::vector<LineRun>& runs);

}  // namespace quorvix::procSpan
