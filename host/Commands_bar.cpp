// vbehost commands for the editor's command bars:
//   bar NAME     the tree of the bar NAME (caption, tag, type, visible,
//                enabled; one control a line, indented two spaces per pop-up).
//   click PATH   clicks a control as the user would, by its caption path:
//                the bar's name, then the captions down to the control
//                ("Quorvan/&Quorvan/&Variable/&String..."; "&" and letter case
//                may be left out). A hidden or disabled control cannot be
//                clicked.
//   click PATH TEXT  chooses the entry TEXT of a drop-down (or types TEXT
//                into a combo box) on a bar, which then runs its command.

#include <ostream>

#include "host/Host.h"
#include "platform/office/CommandBarUser.h"
#include "platform/vb/Error.h"
#include "platform/vbide/VBE.h"

namespace vbehost {

namespace {

std::shared_ptr<office::CommandBars> editorBars(Host& host, const ScriptLine& line) {
    if (!host.vbe()) throw ScriptError(line.where, "no editor is running");
    return host.vbe()->CommandBars();
}

void printBar(Host& host, const ScriptLine& line) {
    auto bars = editorBars(host, line);
    std::shared_ptr<office::CommandBar> bar;
    try {
        bar = bars->Item(line.words[1]);
    } catch (const vb::Error&) {
        throw ScriptError(line.where, "no command bar " + line.words[1]);
    }
    host.out() << office::printTree(*bar);
}

void click(Host& host, const ScriptLine& line) {
    auto bars = editorBars(host, line);
    try {
        if (line.words.size() > 2)
            office::chooseByPath(*bars, line.words[1], line.words[2]);
        else
            office::clickByPath(*bars, line.words[1]);
    } catch (const office::ClickError& e) {
        throw ScriptError(line.where, e.what());
    }
}

const HostCommand bar({"bar NAME", "a command bar's tree: caption, tag, type, visible, enabled; indented by depth", 1,
                       1, false, printBar});
const HostCommand clickCommand({"click PATH [TEXT]",
                                "clicks a command bar's control by its captions (\"Quorvan/Hel&p/&Settings...\"); "
                                "with TEXT, chooses that entry of a drop-down",
                                1, 2, false, click});

}  // namespace

}  // namespace vbehost
