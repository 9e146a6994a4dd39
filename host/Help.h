#pragma once
// What `vbehost --help` prints: the command lines, the options, and one line
// for each script command and dialog action, from the tables the commands
// are registered with. README.md carries the same text and
// docs/ARCHITECTURE.md the same tables (a test keeps them in agreement).

#include <string>

namespace vbehost {

// The command lines alone (after a bad argument).
std::string usageText();
// The whole help.
std::string helpText();

}  // namespace vbehost
