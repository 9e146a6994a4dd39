// vbehost commands for the add-in's code explorer (the tool window "Code
// Explorer"), read through its document's controls as a user sees them:
//   explorer                 the tree as shown: one node a line, indented two
//                            spaces a level, "+" closed with children, "-"
//                            open, "*" selected, then the text and the key in
//                            brackets; the children of closed nodes are out
//                            of sight.
//   explorer NODE CAPTION    a right-click on the node and a click on the item
//                            CAPTION of the pop-up menu that opens
//                            ("Insert/Module" for an item of a sub-menu).
//                            NODE is the path of texts from the project
//                            ("VBAProject/basOrders/OrdersPrint"); a folder
//                            may be named or left out, and a component on the
//                            way is opened as its plus box would open it.

#include <algorithm>
#include <optional>
#include <ostream>

#include "host/Host.h"
#include "platform/office/CommandBarUser.h"
#include "platform/ui/CommonControls.h"
#include "platform/ui/Form.h"
#include "platform/ui/UserActions.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vbide/VBE.h"

namespace vbehost {

namespace {

constexpr const char* kExplorerCaption = "Code Explorer";

ui::TreeView& explorerTree(Host& host, const ScriptLine& line) {
    if (!host.vbe()) throw ScriptError(line.where, "no editor is running");
    for (const auto& window : *host.vbe()->Windows()) {
        if (window->Caption() != kExplorerCaption) continue;
        auto form = std::dynamic_pointer_cast<ui::Form>(window->document());
        if (!form) break;
        ui::TreeView* tree = nullptr;
        try {
            tree = dynamic_cast<ui::TreeView*>(&form->Controls().Item("tvProject"));
        } catch (const vb::Error&) {
        }
        if (!tree) break;
        // A closed window that shows no tree of the open projects: say so
        // rather than print nothing (with no project open the tree is empty).
        if (!window->Visible() && tree->Nodes().Count() == 0 && host.vbe()->VBProjects()->Count() > 0)
            throw ScriptError(line.where,
                              "the Code Explorer is not open (the add-in's bar opens it: "
                              "click \"Quorvan/View Code &Explorer\xE2\x80\xA6\")");
        return *tree;
    }
    throw ScriptError(line.where, "no code explorer (is the add-in connected?)");
}

const ui::Node* explorerFirstRoot(ui::TreeView& tree) {
    for (auto& n : tree.Nodes())
        if (!n.Parent()) return n.FirstSibling();
    return nullptr;
}

void explorerPrintNodes(std::ostream& out, const ui::Node* node, const std::string& indent) {
    for (; node; node = node->Next()) {
        const char* mark = node->Children() == 0 ? " " : node->Expanded() ? "-" : "+";
        out << indent << mark << (node->Selected() ? "*" : " ") << node->Text() << "  [" << node->Key() << "]\n";
        if (node->Expanded()) explorerPrintNodes(out, node->Child(), indent + "  ");
    }
}

bool explorerTextMatches(const ui::Node& node, const std::string& text) {
    if (vb::textEquals(node.Text(), text)) return true;
    // A project may be named without its file: "VBAProject" for "VBAProject (Orders.xlsm)".
    return !node.Parent() && vb::textStartsWith(node.Text(), text + " (");
}

// The node at a path of texts; folders may be left out of the path. A path
// that leads nowhere fails naming the nodes at the step where it stops.
ui::Node* explorerFind(ui::TreeView& tree, const std::string& path, const ScriptLine& line) {
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        auto slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    std::vector<ui::Node*> level;
    for (auto& n : tree.Nodes())
        if (!n.Parent()) level.push_back(&n);
    ui::Node* found = nullptr;
    std::string way;
    for (const auto& part : parts) {
        found = nullptr;
        for (ui::Node* n : level)
            if (explorerTextMatches(*n, part)) found = n;
        if (!found) {
            for (ui::Node* n : level) {
                if (n->Tag().isEmpty() || vb::CStr(n->Tag()) != "Folder") continue;
                for (ui::Node* c = n->Child(); c && !found; c = c->Next())
                    if (explorerTextMatches(*c, part)) found = c;
            }
        }
        if (!found) {
            // The separator is named: a dialog's tree takes its own (the
            // tree's PathSeparator, "\\"), this command always "/".
            std::vector<std::string> there;
            for (ui::Node* n : level) there.push_back(n->Text());
            throw ScriptError(line.where, "no node " + path +
                                              " in the code explorer (its nodes' texts are joined by \"/\"); " +
                                              ui::thereAre(there) + (way.empty() ? " at its top" : " below " + way));
        }
        way += (way.empty() ? "" : "/") + part;
        // What is below shows once the node is open (a component reads its
        // items then).
        if (found->Children() > 0 && !found->Expanded()) {
            found->EnsureVisible();
            found->Expanded(true);
        }
        level.clear();
        for (ui::Node* c = found->Child(); c; c = c->Next()) level.push_back(c);
    }
    return found;
}

void explorer(Host& host, const ScriptLine& line) {
    ui::TreeView& tree = explorerTree(host, line);
    if (line.words.size() == 1) {
        explorerPrintNodes(host.out(), explorerFirstRoot(tree), "");
        return;
    }
    ui::Node* node = explorerFind(tree, line.words[1], line);
    node->EnsureVisible();
    auto shown = tree.displayOrder();
    const auto row = std::find(shown.begin(), shown.end(), node) - shown.begin();
    // The middle of the node's row, in the tree's twips.
    const double y = (static_cast<double>(row) * ui::TreeView::kRowPixels + ui::TreeView::kRowPixels / 2.0) * 15.0;
    auto bars = host.vbe()->CommandBars();
    bool opened = false;
    std::optional<std::string> failure;
    const std::string path = std::string("CodeExplorerPopUp/") + line.words[2];
    bars->setPopupHandler([&](office::CommandBar&, long, long) {
        opened = true;
        try {
            office::clickByPath(*bars, path);
        } catch (const office::ClickError& e) {
            failure = e.what();
        }
    });
    struct Reset {
        std::shared_ptr<office::CommandBars> bars;
        ~Reset() { bars->setPopupHandler(nullptr); }
    } reset{bars};
    tree.MouseDown.raise(ui::vbRightButton, 0, 30.0, y);
    tree.MouseUp.raise(ui::vbRightButton, 0, 30.0, y);
    tree.Click.raise();
    if (!opened) throw ScriptError(line.where, "the code explorer's pop-up menu did not open");
    if (failure) throw ScriptError(line.where, *failure);
}

const HostCommand explorerCommand({"explorer [NODE CAPTION]",
                                   "prints the code explorer's tree, or runs its pop-up menu's item CAPTION on NODE "
                                   "(\"VBAProject/basOrders/OrdersPrint\")",
                                   0, 2, false, explorer, [](const ScriptLine& line) {
                                       // A node without its caption (or the reverse) is refused
                                       // before the script runs, as every other argument error is.
                                       if (line.words.size() == 2)
                                           throw ScriptError(line.where, "usage: explorer [NODE CAPTION]");
                                   }});

}  // namespace

}  // namespace vbehost
