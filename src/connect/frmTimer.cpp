#include "src/connect/frmTimer.h"

#include "platform/office/CommandBars.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Resources.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_pane.h"
#include "src/builders/classes/frmCodeLineTLI.h"
#include "src/builders/declarations/frmVar.h"
#include "src/commands/basCommands.h"
#include "src/connect/basGlobal_bar.h"
#include "src/fragments/frmFragments.h"
#include "src/model/basGlobal_procs.h"
#include "src/model/basGlobal_tables.h"

namespace quorvix {

frmTimer::frmTimer() : ui::Form("frmTimer") {
    designForm([this] { Caption("frmTimer"); });
    timer1.Timer.connect([this] { timer1_Timer(); });
    Timer2.Timer.connect([this] { Timer2_Timer(); });
    Timer3.Timer.connect([this] { Timer3_Timer(); });
    // The insert commands below the connection arm Timer2 by member name.
    for (auto* field : {&mstrForm, &mstrParam}) {
        const std::string name = field == &mstrForm ? "mstrForm" : "mstrParam";
        RegisterMember(
            name, vb::VbLet,
            [field](std::vector<vb::Variant>& a) {
                *field = vb::CStr(a[0]);
                return vb::Variant();
            },
            1, 1);
        RegisterMember(
            name, vb::VbGet, [field](std::vector<vb::Variant>&) { return vb::Variant(*field); }, 0, 0);
    }

    // The services below reach the timer form (gTimerForm) through these.
    auto& g = basGlobal::globals();
    g.logRetryStart = [] {
        auto form = basGlobal::globals().gTimerForm;
        if (form && form->Timer3.Interval() == 0) form->Timer3.Interval(1000);
    };
    g.pollingHold = []() -> std::function<void()> {
        auto form = basGlobal::globals().gTimerForm;
        if (!form || !form->isLoaded()) return {};
        const long interval = form->timer1.Interval();
        form->timer1.Interval(0);
        return [form, interval] {
            if (form->isLoaded()) form->timer1.Interval(interval);
        };
    };
}

void frmTimer::timer1_Timer() {
    auto& g = basGlobal::globals();
    if (!g.gVBE) return;
    const auto vbe = g.gVBE;
    vb::ResumeNext skip;
    long projects = -1;
    skip([&] { projects = vbe->VBProjects()->Count(); });
    if (projects == 0) {
        skip([&] { basGlobal::CommandBarsEnable(false); });
        g.gCurrentProject.clear();
        return;
    }
    vb::Ref<vbide::VBProject> project;
    skip([&] { project = vbe->ActiveVBProject(); });
    skip([&] {
        if (g.gHostName.empty()) g.gHostName = project->References()->Item(2)->Name();
    });
    bool locked = false;
    skip([&] { locked = project->Protection() == vbide::vbext_pp_locked; });
    if (locked) {
        skip([&] { basGlobal::CommandBarsEnable(false); });
        return;
    }
    skip([&] { basGlobal::CommandBarsEnable(true); });
    skip([&] { CommandBarVisibilityUpdate(); });
    // An unsaved project has no file name (reading it raises): it is "NewProject".
    std::string name;
    skip([&] { name = project->FileName(); });
    if (name.empty()) name = "NewProject";
    if (!vb::textEquals(name, g.gCurrentProject)) {
        g.gCurrentProject = name;
        ++projectRebuilds;
        skip([&] { basGlobal::ProjectInitialize(false); });
        skip([&] { vb::CallByName(g.gExplorerDoc, "Initialize", vb::VbMethod, {vb::Variant(true)}); });
        skip([&] {
            if (!vb::CBool(vb::CallByName(g.gExplorerDoc, "OnceOpened", vb::VbGet))) {
                if (!g.gExplorerWindow) throw vb::Error(91);
                g.gExplorerWindow->Visible(vb::CBool(g.gSettings[48]));
            }
        });
    }
}

void frmTimer::CommandBarVisibilityUpdate() {
    auto& g = basGlobal::globals();
    vb::ResumeNext skip;
    std::string procName;
    long bodyLine = 0, kind = 0;
    bool onDeclaration = false;
    bool inside = false;
    skip([&] { inside = basGlobal::CursorProcGet(true, procName, bodyLine, onDeclaration, kind); });

    // The controls are known by their captions, exactly as the string table
    // gives them ("&" and letter case included).
    auto cap = [](long id) { return vb::LoadResString(id); };
    std::string cQuorvan, cControl, cClass, cHelp, cCodeLines, cFragment, cInsertVar, cProcedure, cError, cObjectname,
        cImport, cExport, cTools, cComment, cShortcuts, cExplorer;
    skip([&] {
        cQuorvan = cap(122), cControl = cap(183), cClass = cap(104), cHelp = cap(110), cCodeLines = cap(106);
        cFragment = cap(181), cInsertVar = cap(182), cProcedure = cap(101), cError = cap(149), cObjectname = cap(179);
        cImport = cap(184), cExport = cap(185), cTools = cap(186), cComment = cap(189), cShortcuts = cap(194);
        cExplorer = cap(195);
    });
    auto is = [](const std::string& caption, std::initializer_list<const std::string*> set) {
        for (auto* s : set)
            if (caption == *s) return true;
        return false;
    };
    // The poll runs twice a second: a control is written only when it changes.
    auto show = [](office::CommandBarControl& c, bool visible) {
        if (c.Visible() != visible) c.Visible(visible);
    };

    std::shared_ptr<office::CommandBar> bar;
    std::shared_ptr<office::CommandBarControl> popup;
    bool codeWindow = false;
    skip([&] { bar = g.gVBE->CommandBars()->Item("Quorvan"); });
    skip([&] { popup = bar->Controls()->Item("Quorvan"); });
    skip([&] { codeWindow = g.gVBE->ActiveWindow()->Type() == vbide::vbext_wt_CodeWindow; });

    if (codeWindow) {
        skip([&] {
            for (const auto& c : *bar->Controls()) {
                const std::string caption = c->Caption();
                if (is(caption, {&cQuorvan, &cControl, &cClass, &cHelp})) continue;
                skip([&] { show(*c, is(caption, {&cCodeLines, &cFragment, &cInsertVar}) ? inside : true); });
            }
        });
        skip([&] {
            for (const auto& c : *popup->Controls()) {
                const std::string caption = c->Caption();
                const bool always = is(caption, {&cControl, &cProcedure, &cClass, &cError, &cObjectname, &cImport,
                                                 &cExport, &cTools}) ||
                                    c->Index() < 4;
                skip([&] { show(*c, always || inside); });
            }
        });
        skip([&] {
            for (const auto& c : *popup->Controls()->Item(cError)->Controls())
                skip([&] { c->Enabled(c->Caption() == cComment || inside); });
        });
    } else {
        skip([&] {
            for (const auto& c : *bar->Controls()) {
                if (is(c->Caption(), {&cQuorvan, &cControl, &cClass, &cHelp, &cShortcuts, &cExplorer})) continue;
                skip([&] { show(*c, false); });
            }
        });
        skip([&] {
            for (const auto& c : *popup->Controls())
                skip([&] { show(*c, is(c->Caption(), {&cClass, &cControl, &cImport, &cExport, &cTools})); });
        });
        skip([&] { show(*popup->Controls()->Item(cExport), g.gVBE->SelectedVBComponent() != nullptr); });
    }
}

void frmTimer::Timer2_Timer() {
    // Disarmed before the dialog opens: a modal builder runs its own message
    // loop, and the one-shot must not fire again underneath it.
    Timer2.Interval(0);
    const int style = basGlobal::globals().gFormShowStyle;
    if (mstrForm == "frmVar") {
        auto& form = ui::defaultInstance<frmVar>();
        if (!mstrParam.empty())
            form.init(mstrParam, true, false, true);
        else
            form.init("", false, false, true);
        form.Show(style);
    } else if (mstrForm == "frmCodeLineTLI") {
        // The procedure the statement asked for, preselected and locked.
        auto& form = ui::defaultInstance<frmCodeLineTLI>();
        form.init(mstrParam, true);
        form.Show(style);
    } else if (mstrForm == "frmFragments") {
        // The folder to open on, when one was given.
        basCommands::FormOpen(
            std::static_pointer_cast<ui::Form>(ui::defaultInstance<frmFragments>().shared_from_this()), true, true,
            mstrParam, true, std::string(), false, -1);
    }
}

void frmTimer::Timer3_Timer() {
    // Each tick tries the pending log again; once it went in, stop.
    if (basErrHandler::ImmediateWindowPrint("", true)) Timer3.Interval(0);
}

}  // namespace quorvix
