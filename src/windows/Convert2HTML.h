#pragma once
// The code explorer's HTML view: the code of the selected node (a code item,
// or a whole module) as a coloured page in the browser. The explorer's
// command and its toolbar button call this one function; the page itself is
// made beside it in this folder.

namespace ui {
class Node;
}

namespace quorvix {

class docCodeExplorer;

// Shows the code of node (tag "CodeItem" or "CodeModule") of the explorer as
// an HTML page. Failures are reported through the error reporter.
void Convert2HTML(docCodeExplorer& explorer, ui::Node& node);

}  // namespace quorvix
