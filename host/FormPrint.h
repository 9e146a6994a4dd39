#pragma once
// A form as the user sees it, for vbehost's `form` command and dialog action:
// the caption, then each visible control in tab order, indented under its
// container (a frame, or the current tab of a tabbed dialog; the other tabs'
// controls are out of sight and left out):
//
//   Settings
//     tabOptions SSTab tab 3 "Prefixes" of "Developer" | "Error Handling" | ...
//       cboAutoPrefixVariableName ComboBox "No Auto Prefix" list "No Auto Prefix" | ...
//       fraScopePrefixes Frame "Scope Prefixes"
//         txtPrefixModule TextBox "m"
//     cmdApply CommandButton "&Apply" disabled
//
// Texts are quoted, a line break inside one written \n. A check box shows
// its value, a list its entries (the selected ones marked "*"), a tree view
// its showing nodes (indented by level, expanded ones marked
// "-", collapsed parents "+", the selected one "*"), a list view its items
// with their further columns (the selected ones "*"); a node or item in a
// colour of its own ends in "colour &H006E6E6E&". A rich text box shows its
// text, then a line for each colour but the one most of its text has, with
// the stretches of text in that colour, each once:
//
//     rtxtContent RichTextBox "If InStr(1, {STRING:strText}, ...) > 0 Then\n..."
//       colour &H00800000&: "If" "Then" "End If"
//
// Last, a line tip "..." for each tool tip window of the form (the balloon
// tip of the picker's "Use" box).

#include <ostream>

namespace ui {
class Form;
}

namespace vbehost {

void printForm(std::ostream& out, const ui::Form& form);

}  // namespace vbehost
