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

#include "host/DialogActions.h"
#include "host/Host.h"
#include "platform/com/AddinRegistration.h"
#include "platform/office/CommandBarUser.h"
#include "platform/vb/Error.h"
#include "platform/vbide/VBE.h"

namespace vbehost {

namespace {

std::shared_ptr<office::CommandBars> editorBars(Host& host, const ScriptLine& line) {
    if (!host.vbe()) throw ScriptError(line.where, "no editor is running");
    return host.vbe()->CommandBars();
}

// The demo's session, where scripts/demo.sh registers the add-in; the
// README's examples run there.
constexpr const char* kDemoHome = "build/demo-home";

std::shared_ptr<office::CommandBar> barNamed(office::CommandBars& bars, const std::string& name) {
    try {
        return bars.Item(name);
    } catch (const vb::Error&) {
        return nullptr;
    }
}

// What a newcomer needs to hear when a name or path names no command bar.
// The add-in's bar is there only once an add-in is registered in the
// session (a run without --home is in a session of its own, not the demo's);
// a bare name given to click is most likely a dialog's control, whose click
// is a dialog action.
std::string noBarHint(Host& host, const ScriptLine& line) {
    if (line.words[0] == "click" && line.words[1].find('/') == std::string::npos)
        return "; a dialog's control is clicked by a dialog action: " + dialogActionHint(line);
    if (!com::editorAddins().empty()) return "";
    std::string home = host.machine().home().string();
    if (home.find(' ') != std::string::npos) home = "'" + home + "'";
    return "; no add-in is registered in this session: build/default/bin/vbehost --home " + home +
           " register build/default/bin/Quorvix.so registers the add-in (the demo's session is --home " + kDemoHome +
           ")";
}

void printBar(Host& host, const ScriptLine& line) {
    auto bars = editorBars(host, line);
    auto bar = barNamed(*bars, line.words[1]);
    if (!bar) throw ScriptError(line.where, "no command bar " + line.words[1] + noBarHint(host, line));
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
        const std::string& path = line.words[1];
        const bool namesNoBar = !barNamed(*bars, path.substr(0, path.find('/')));
        throw ScriptError(line.where, e.what() + (namesNoBar ? noBarHint(host, line) : std::string()));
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
