#pragma once
// The script language of vbehost: one command a line, words split on blanks,
// '#' starts a comment. A line indented under a command belongs to it (the
// actions of a "dialog" block). Double quotes group words with blanks.

#include <stdexcept>
#include <string>
#include <vector>

namespace vbehost {

struct ScriptLine {
    std::string where;               // "demo.vbh:12" or "-e #2", for messages
    std::vector<std::string> words;  // the command and its arguments
    std::string rest;                // the text after the command word, as written
    std::vector<ScriptLine> block;   // indented lines under this one
};

// A text as vbehost's messages show it: a NUL (which a script line may hold,
// and which would end the message there) as "<NUL>", which no path holds.
std::string shownText(std::string text);

// A failure tied to a script line: vbehost prints "where: message" and stops.
class ScriptError : public std::runtime_error {
public:
    ScriptError(const std::string& where, const std::string& message)
        : std::runtime_error(shownText(where + ": " + message)) {}
};

// Splits text into script lines. `origin` names the source ("demo.vbh" or
// "-e"); `firstNumber` numbers -e lines across the command line. A UTF-8
// byte-order mark at the start of the text (an editor's "UTF-8 with BOM") is
// no part of the first line.
std::vector<ScriptLine> parseScript(const std::string& text, const std::string& origin, bool numberAsExpression,
                                    int firstNumber = 1);
// The same, appended to the lines of the script so far: the -e and --script
// lines of a command line are one script in the order given, so an indented
// line goes under the last command before it, whichever of them gave it.
void appendScript(std::vector<ScriptLine>& script, const std::string& text, const std::string& origin,
                  bool numberAsExpression, int firstNumber = 1);

// Words of one line: blanks separate, "..." groups (a doubled quote inside is one quote).
std::vector<std::string> splitWords(const std::string& text, const std::string& where);

// The known word closest to a mistyped one, for a "did you mean" hint: fewest
// letters inserted, deleted, changed or two neighbours swapped, letter case
// ignored; the first of equals. "" when none is close enough to be a slip of
// the fingers (two edits at most, and fewer edits than the word has letters).
std::string nearestWord(const std::string& word, const std::vector<std::string>& known);

}  // namespace vbehost
