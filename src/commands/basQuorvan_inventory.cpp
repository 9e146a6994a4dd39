#include "src/commands/basQuorvan_inventory.h"

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/ScopeGuard.h"
#include "platform/office/AccessAdo.h"
#include "platform/office/AccessForms.h"
#include "platform/office/Application.h"
#include "platform/office/HostDocuments.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Like.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "platform/vbide/Window.h"
#include "platform/win/System.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_lists.h"
#include "src/base/basGlobal_shell.h"
#include "src/commands/basQuorvan.h"
#include "src/editor/basGlobal_checks_lines.h"
#include "src/editor/basGlobal_names.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/Vx_ProcDefs.h"
#include "src/model/basGlobal_literal.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsConstant.h"
#include "src/model/clsEnum.h"
#include "src/model/clsLibClass.h"
#include "src/model/clsVariable.h"
#include "src/model/colEnums.h"
#include "src/model/modelText.h"

namespace quorvix::basQuorvan {

namespace {

constexpr long kInventoryMaxLength = 255;
const char* const kInventoryModule = "basObjectInventory";

// Nothing outside Access.
std::shared_ptr<office::Application> inventoryAccess() {
    return std::dynamic_pointer_cast<office::Application>(basGlobal::globals().HostAccessApp);
}

std::shared_ptr<office::Application> inventoryAccessOrRaise() {
    auto app = inventoryAccess();
    if (!app) throw vb::Error(91);
    return app;
}

// The objects of a kind, as FallbackNameGet and the sections read them.
std::shared_ptr<office::AccessObjects> inventoryObjects(const office::Application& app, long kind) {
    switch (kind) {
        case 0:
            return app.CurrentData()->AllTables();
        case 1:
            return app.CurrentData()->AllQueries();
        case 2:
            return app.CurrentProject()->AllForms();
        default:
            return nullptr;
    }
}

// The names a run of the command left out for want of a literal a Const
// takes (while the command runs; null otherwise): said when it ends.
std::vector<std::string>* gInventoryLeftOut = nullptr;

// The names a constant of the inventory would hide from the project's code
// (while the command runs; null otherwise): its modules' names, its
// references' names, what those libraries declare (Left, Format, Err, DoCmd,
// Forms, vbYes ...) and the public names of its other modules. A constant
// "Public Const Left As String" would stop every Left(s, 3) of the project
// from compiling; such a name takes a number, as a reserved word does.
using TakenNames = std::unordered_set<std::string, vb::TextHash, vb::TextEqual>;
const TakenNames* gInventoryTaken = nullptr;

TakenNames inventoryNamesTaken(vbide::VBProject& project) {
    TakenNames taken;
    vb::trapSilent([&] {
        for (const auto& component : *project.VBComponents()) taken.insert(component->Name());
    });
    vb::trapSilent([&] {
        const auto references = project.References();
        for (long i = 1; i <= references->Count(); ++i) taken.insert(references->Item(i)->Name());
    });
    // The tables brought up to date with the project's references and modules.
    vb::trapSilent([] { basGlobal::ProjectRefresh(false); });
    const auto& t = basGlobal::symbolTables();
    if (t.gLibProcs)
        for (const auto& def : *t.gLibProcs->Items()) taken.insert(def->Name());
    if (t.gLibEnums)
        for (const auto& e : *t.gLibEnums) {
            taken.insert(e->Name());
            for (const auto& member : *e) taken.insert(member->Name());
        }
    if (t.gLibClasses)
        for (const auto& c : *t.gLibClasses) taken.insert(c->Name);
    taken.insert(kInventoryModule);
    // The project's public names, where the tables are the project's (the
    // active one). The inventory's own module is written anew: its old names
    // are free.
    bool active = false;
    vb::trapSilent([&] {
        const auto current = basGlobal::globals().gVBE->ActiveVBProject();
        active = current && current.get() == &project;
    });
    if (!active) return taken;
    const auto other = [](const std::string& module) { return !vb::textEquals(module, kInventoryModule); };
    if (t.gProjProcs)
        for (const auto& def : *t.gProjProcs)
            if (other(def->ModuleName())) taken.insert(def->Name());
    if (t.gProjVariables)
        for (const auto& v : *t.gProjVariables)
            if (other(v->ModuleName())) taken.insert(v->Name());
    if (t.gProjConstants)
        for (const auto& c : *t.gProjConstants)
            if (!c->ModuleName().empty() && other(c->ModuleName())) taken.insert(c->Name());
    return taken;
}

// Adds the identifier to the set and, when it was new there, the constant
// line to the text.
bool inventoryLineAdd(std::string& text, std::shared_ptr<InventoryIds>& ids, const std::string& identifier,
                      const std::string& name) {
    if (identifier.empty()) return false;
    // A Const holds no function call: a name with a control character VBA
    // has no constant for (which Access does not allow in a name), or with a
    // character the module's code page lacks (ChrW), has no line.
    if (!basGlobal::StringLiteralIsConstant(name)) {
        if (gInventoryLeftOut) gInventoryLeftOut->push_back(name);
        return false;
    }
    if (!basGlobal::CollectionAddSafe(InventoryName{identifier}, identifier, ids)) return false;
    text += "Public Const " + identifier + " As String = " + basGlobal::StringLiteral(name) + "\r\n";
    return true;
}

// One section of names: the heading, then a line for each object the skip
// patterns (matched with case) let through.
void inventorySection(std::string& text, std::shared_ptr<InventoryIds>& ids, long kind,
                      const std::vector<const char*>& skipPatterns,
                      const std::function<void(const std::string& name)>& afterObject) {
    if (!ids) ids = std::make_shared<InventoryIds>();
    const auto app = inventoryAccessOrRaise();
    const auto objects = inventoryObjects(*app, kind);
    if (!objects) throw vb::Error(91);
    for (const auto& object : *objects) {
        const std::string name = object->Name();
        bool skip = false;
        for (const char* pattern : skipPatterns) skip = skip || vb::Like(name, pattern);
        if (skip) continue;
        if (inventoryLineAdd(text, ids, InventoryIdentifier(name, kind, ids.get()), name) && afterObject)
            afterObject(name);
    }
}

}  // namespace

std::string IdentifierMake(const std::string& name) {
    return basGlobal::IdentifierFromText(name);
}

std::string FallbackNameGet(long kind, const InventoryIds* ids) {
    std::string result;
    vb::trapSilent([&] {
        const auto app = inventoryAccess();
        if (!app) return;
        const std::string prefix = kind == 0 ? "t" : kind == 1 ? "q" : kind == 2 ? "f" : "o";
        std::shared_ptr<office::AccessObjects> objects;
        vb::trapSilent([&] { objects = inventoryObjects(*app, kind); });
        // A candidate an object already bears, or one this run has written
        // (a second nameless object), is taken: the next number is tried, so
        // that no object is left out for want of a name.
        for (long n = 1;; ++n) {
            const std::string candidate = prefix + std::to_string(n);
            bool taken = ids && ids->contains(candidate);
            if (!taken && objects) vb::trapSilent([&] { taken = objects->Item(candidate) != nullptr; });
            if (!taken) {
                result = candidate;
                return;
            }
        }
    });
    return result;
}

std::string InventoryIdentifier(const std::string& name, long kind, const InventoryIds* ids) {
    std::string identifier = IdentifierMake(name);
    if (identifier.empty()) return FallbackNameGet(kind, ids);
    // "Public Const Select As String" does not compile, and "Public Const
    // Left As String" hides VBA's Left from the project's code: a reserved
    // word, and a name the project or its libraries declare, takes a number,
    // the first that makes a name free in the set and of both.
    const auto reserved = [](const std::string& candidate) {
        try {
            basGlobal::NameIsKeywordCheck(candidate);
        } catch (const vb::Error& e) {
            if (e.Number() != basGlobal::kNameIsKeyword) throw;
            return true;
        }
        return false;
    };
    const auto hides = [](const std::string& candidate) {
        return gInventoryTaken && gInventoryTaken->contains(candidate);
    };
    if (!reserved(identifier) && !hides(identifier)) return identifier;
    for (long n = 1;; ++n) {
        const std::string candidate = identifier + std::to_string(n);
        if (!reserved(candidate) && !hides(candidate) && !(ids && ids->contains(candidate))) return candidate;
    }
}

void addTables(std::string& text, std::shared_ptr<InventoryIds>& ids) {
    vb::trapReport("basQuorvan.addTables", basErrHandler::reporter(), [&] {
        text += "'Tables\r\n";
        if (!ids) ids = std::make_shared<InventoryIds>();
        const auto app = inventoryAccessOrRaise();
        auto catalog = std::make_shared<office::AdoxCatalog>();
        catalog->ActiveConnection(app->CurrentProject()->Connection());
        inventorySection(text, ids, 0, {"MSys*", "~TMPCLP*"}, [&](const std::string& table) {
            // A column constant is "fld" and the column's identifier: never
            // empty, never reserved, and never a fallback; cut to the 255
            // characters an identifier may have, like the others.
            const auto columns = catalog->Tables()->Item(table)->Columns();
            for (const auto& column : *columns)
                inventoryLineAdd(text, ids, vb::Left("fld" + IdentifierMake(column->Name()), kInventoryMaxLength),
                                 column->Name());
        });
    });
}

void addQueries(std::string& text, std::shared_ptr<InventoryIds>& ids) {
    vb::trapReport("basQuorvan.addQueries", basErrHandler::reporter(), [&] {
        text += "'Queries\r\n";
        // "~sq_" queries are the hidden ones Access keeps behind forms and controls.
        inventorySection(text, ids, 1, {"~TMPCLP*", "~sq_*"}, nullptr);
    });
}

void addForms(std::string& text, std::shared_ptr<InventoryIds>& ids) {
    vb::trapReport("basQuorvan.addForms", basErrHandler::reporter(), [&] {
        text += "'Forms\r\n";
        inventorySection(text, ids, 2, {"~TMPCLP*"}, nullptr);
    });
}

void AccessObjectInventory() {
    vb::trapReport("basQuorvan.AccessObjectInventory", basErrHandler::reporter(), [&] {
        const auto app = inventoryAccess();
        if (!app) return;
        const auto project = app->CurrentProject();
        if (!project->Connection()) return;

        // The database's own VBA project: the one saved as the database file.
        const std::string fileName = basGlobal::PathWithBackslash(project->Path()) + project->Name();
        const auto& vbe = basGlobal::globals().gVBE;
        if (!vbe) throw vb::Error(91);
        vb::Ref<vbide::VBProject> target;
        for (const auto& candidate : *vbe->VBProjects()) {
            std::string candidateFile;
            vb::trapSilent([&] { candidateFile = candidate->FileName(); });  // an unsaved one has none
            if (vb::textEquals(candidateFile, fileName)) {
                target = candidate;
                break;
            }
        }
        if (!target) throw vb::Error(5, "No project of the editor is the database " + fileName + ".");

        vb::Ref<vbide::VBComponent> component;
        for (const auto& c : *target->VBComponents())
            if (vb::textEquals(c->Name(), kInventoryModule)) component = c;

        std::string text;
        std::shared_ptr<InventoryIds> ids;
        std::vector<std::string> leftOut;
        const TakenNames taken = inventoryNamesTaken(*target);
        gInventoryLeftOut = &leftOut;
        gInventoryTaken = &taken;
        platform::ScopeGuard stopCollecting([] {
            gInventoryLeftOut = nullptr;
            gInventoryTaken = nullptr;
        });
        addTables(text, ids);
        addQueries(text, ids);
        addForms(text, ids);
        // The module holds what VBA holds in one, or it keeps what it had:
        // nothing is made or emptied before the text is known to fit.
        if (const std::string why = basGlobal::ModuleLinesRefusal(kInventoryModule, 0, modelText::lineCount(text));
            !why.empty()) {
            vb::MsgBox(why + " Nothing was written.", vb::vbExclamation | vb::vbOKOnly);
            return;
        }
        if (!component) {
            component = target->VBComponents()->Add(vbide::vbext_ct_StdModule);
            component->Name(kInventoryModule);
        }
        const auto code = component->CodeModule();
        // Rebuilt from scratch: the module holds the inventory and nothing else.
        if (code->CountOfLines() > 0) code->DeleteLines(1, code->CountOfLines());
        code->AddFromString(text);
        code->CodePane()->Window()->Visible(false);
        if (leftOut.empty()) return;
        std::string names;
        for (const auto& name : leftOut) names += (names.empty() ? "\"" : ", \"") + name + "\"";
        vb::MsgBox("These objects have no constant in " + std::string(kInventoryModule) + ": " + names +
                       ". Their names hold characters a module cannot hold in a literal (written with ChrW or "
                       "Chr$, which a Const does not take).",
                   vb::vbInformation | vb::vbOKOnly);
    });
}

}  // namespace quorvix::basQuorvan
