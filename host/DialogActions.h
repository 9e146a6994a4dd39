#pragma once
// The actions of a "dialog FORM" block, carried out on the form as a person
// would: set CONTROL VALUE, choose CONTROL TEXT, tick CONTROL 0|1,
// click CONTROL, key CONTROL KEY, close (the form's control box), outside (a
// click on the screen outside the form), form (prints the form as it stands,
// FormPrint.h).

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/Script.h"

namespace ui {
class Form;
}

namespace vbehost {

// Checks the block's lines before anything runs (ScriptError on a bad one).
void checkDialogActions(const ScriptLine& block);
// Carries the actions out; an action the form refuses (a disabled or hidden
// control, an unknown one), or one during which the add-in reports an error,
// is a ScriptError naming its line.
void runDialogActions(ui::Form& form, const ScriptLine& block, std::ostream& out);

// Every action's usage and what it does, for --help and the documentation.
std::vector<std::pair<std::string, std::string>> dialogActionHelp();

}  // namespace vbehost
