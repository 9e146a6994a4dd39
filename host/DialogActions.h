#pragma once
// The actions of a "dialog FORM" block, carried out on the form as a person
// would: set CONTROL VALUE, choose CONTROL TEXT, tick CONTROL 0|1,
// click CONTROL, key CONTROL KEY, dblclick CONTROL ITEM, popup CONTROL ITEM
// CAPTION (a right-click and an item of the pop-up menu that opens), label
// CONTROL ITEM TEXT (a node's or item's label edited), clickat CONTROL TEXT (a
// click into a text), drag CONTROL DX DY, close (the form's control box),
// outside (a click on the screen outside the form), form (prints the form as
// it stands, FormPrint.h).

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/Script.h"

namespace ui {
class Control;
class Form;
}  // namespace ui

namespace vbehost {

// Checks the block's lines before anything runs (ScriptError on a bad one).
void checkDialogActions(const ScriptLine& block);
// Carries the actions out; an action the form refuses (a disabled or hidden
// control, an unknown one), or one during which the add-in reports an error,
// is a ScriptError naming its line.
void runDialogActions(ui::Form& form, const ScriptLine& block, std::ostream& out);

// What a script can do with a control: the dialog actions that act on a
// control of its kind ("set", "popup" ...). `used` is false for a control a
// user only looks at or never sees (a label, frame or picture whose clicks
// and mouse the form does not listen to, a timer, an image list, a menu,
// whose items `popup` reaches); a used control with no actions is one no
// script can reach.
struct ControlReach {
    bool used = true;
    std::vector<std::string> actions;
};
ControlReach controlReach(const ui::Control& c);

// Whether WORD names a dialog action ("set", "tick" ...).
bool isDialogAction(const std::string& word);
// What a line that acts on a dialog's control needs, for a line written as a
// command: "dialog actions go indented under "dialog FORM" ...", with the
// line as it belongs there.
std::string dialogActionHint(const ScriptLine& line);

// Every action's usage and what it does, for --help and the documentation.
std::vector<std::pair<std::string, std::string>> dialogActionHelp();

}  // namespace vbehost
