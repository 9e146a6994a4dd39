#pragma once
// The code explorer's HTML view: the code of the selected node (a code item,
// or a whole module) as a coloured page in the browser. The explorer's
// command and its toolbar button call this one function; the page itself is
// made beside it in this folder.

#include <string>

namespace ui {
class Node;
}

namespace quorvix {

class docCodeExplorer;

// Shows the code of node (tag "CodeItem" or "CodeModule") of the explorer as
// an HTML page. Failures are reported through the error reporter.
void Convert2HTML(docCodeExplorer& explorer, ui::Node& node);

// The code of a code-item node: the declaration lines for "(Declaration)",
// else the procedure the item's text names, of the kind its suffix names
// ("(Property Let)" ...; explorerItemProc); in either case the item's own
// lines as Remove takes them (procSpan). "" after a reported failure.
std::string ProcedureCode(docCodeExplorer& explorer, ui::Node& node);

// Puts the coloured code into the page template ("vb2htmltemplate.htm"
// beside the add-in, else the built-in page), writes the page as
// "vb2html.htm" in the user's private temporary folder and has the shell
// open it. Failures are reported; no page is shown then.
void ViewHTML(const std::string& html, const std::string& moduleName, const std::string& procedureName);

// The browser's default character set; "" when it cannot be read.
std::string DefaultCharsetGet();

}  // namespace quorvix
