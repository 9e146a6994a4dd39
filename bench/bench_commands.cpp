// links: Quorvix SQLite::SQLite3
// The commands that rewrite the selected lines of a module, over a whole
// module of N lines and over one procedure of N lines: "Comment Lines Add"
// then "Comment Lines Remove", and "Line Numbers" Add then Remove. Each pair
// gives the module back as it was, so every iteration works on the same text.
// Their time grows with the lines they rewrite, no faster. Beside them the
// Access object inventory of a database of N tables of 5 columns, which
// grows with the tables, no faster.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Machine.h"
#include "platform/office/Application.h"
#include "platform/office/HostDocuments.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "src/base/basGlobal.h"
#include "src/commands/basCommands.h"
#include "src/commands/basQuorvan.h"

namespace {

// A module of about `lines` lines: procedures of 10 lines, or (oneProcedure)
// one procedure whose body takes them all.
std::string commandsBenchModule(long lines, bool oneProcedure) {
    std::string out = "Option Explicit\r\n";
    if (oneProcedure) {
        out += "Public Sub Work(ByVal a As Long)\r\n    Dim t As Long\r\n";
        for (long i = 0; i < lines - 4; ++i) out += "    t = t + a * " + std::to_string(i) + "\r\n";
        return out + "End Sub\r\n";
    }
    for (long p = 0; p < lines / 10; ++p) {
        const std::string n = std::to_string(p);
        out += "' Works on item " + n + ".\r\nPublic Function Calc" + n +
               "(ByVal a As Long) As Long\r\n    Dim t As Long\r\n    t = a * 2\r\n    If t > 10 Then\r\n"
               "        t = t - 1\r\n    End If\r\n    Calc" +
               n + " = t\r\nEnd Function\r\n\r\n";
    }
    return out;
}

// A session with one module in its shown code pane, everything selected.
struct CommandsBenchModule {
    CommandsBenchModule(long lines, bool oneProcedure) {
        vbe = vbide::startVBE();
        auto project = vbe->VBProjects()->addProject("Bench", "");
        auto component = project->VBComponents()->Add(vbide::vbext_ct_StdModule);
        component->Name("basBench");
        module = component->CodeModule();
        module->AddFromString(commandsBenchModule(lines, oneProcedure));
        pane = component->codePane(true);
        pane->Show();
        quorvix::basGlobal::globals().gVBE = vbe;
    }
    ~CommandsBenchModule() {
        quorvix::basGlobal::globals().gVBE.reset();
        pane.reset();
        module.reset();
        vbe.reset();
        vbide::stopVBE();
    }
    void selectAll() {
        const long last = module->CountOfLines();
        pane->SetSelection(1, 1, last, static_cast<long>(module->lineVector().back().size()) + 1);
    }
    platform::Machine machine;
    std::shared_ptr<vbide::VBE> vbe;
    std::shared_ptr<vbide::CodeModule> module;
    std::shared_ptr<vbide::CodePane> pane;
};

void commandsBenchRun(benchmark::State& state, bool oneProcedure, void (*add)(), void (*remove)()) {
    CommandsBenchModule m(state.range(0), oneProcedure);
    const std::string before = m.module->text();
    for (auto _ : state) {
        m.selectAll();
        add();
        if (m.module->text() == before) state.SkipWithError("nothing was written");
        m.selectAll();
        remove();
    }
    if (m.module->text() != before) state.SkipWithError("the module did not come back as it was");
    state.counters["lines"] = static_cast<double>(m.module->CountOfLines());
    state.SetItemsProcessed(state.iterations() * m.module->CountOfLines());
}

// As the menu runs them: through the dispatcher.
void commentsAdd() {
    std::string dataType;
    quorvix::basQuorvan::QuorvanHandle("Comment Lines Add", dataType);
}
void commentsRemove() {
    std::string dataType;
    quorvix::basQuorvan::QuorvanHandle("Comment Lines Remove", dataType);
}
void numbersAdd() {
    quorvix::basCommands::LineNumbers(0);
}
void numbersRemove() {
    quorvix::basCommands::LineNumbers(1);
}

void BM_CommentLinesModule(benchmark::State& state) {
    commandsBenchRun(state, false, commentsAdd, commentsRemove);
}
void BM_CommentLinesProcedure(benchmark::State& state) {
    commandsBenchRun(state, true, commentsAdd, commentsRemove);
}
void BM_LineNumbersModule(benchmark::State& state) {
    commandsBenchRun(state, false, numbersAdd, numbersRemove);
}
void BM_LineNumbersProcedure(benchmark::State& state) {
    commandsBenchRun(state, true, numbersAdd, numbersRemove);
}

void BM_ObjectInventory(benchmark::State& state) {
    platform::Machine machine;
    const auto folder = machine.home() / "C" / "Data";
    std::filesystem::create_directories(folder);
    const auto file = folder / "shop.accdb";
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    std::string sql = "BEGIN;";
    for (long t = 0; t < state.range(0); ++t)
        sql += "CREATE TABLE Table" + std::to_string(t) +
               " (ID COUNTER, Name TEXT, Price CURRENCY, Made DATETIME, "
               "Note MEMO);";
    sqlite3_exec(db, (sql + "COMMIT;").c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    auto access = std::make_shared<office::Application>(office::OfficeHost::Access);
    access->OpenCurrentDatabase(file.string());
    auto vbe = vbide::startVBE();
    auto project = vbe->VBProjects()->addProject("shop", "Access");
    project->setFileName("C:\\Data\\shop.accdb");
    auto& globals = quorvix::basGlobal::globals();
    globals.gVBE = vbe;
    globals.HostAccessApp = access;
    std::shared_ptr<vbide::CodeModule> inventory;
    for (auto _ : state) {
        quorvix::basQuorvan::AccessObjectInventory();
        for (const auto& c : *project->VBComponents())
            if (c->Name() == "basObjectInventory") inventory = c->CodeModule();
        if (!inventory || inventory->CountOfLines() < state.range(0)) state.SkipWithError("the inventory is short");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    inventory.reset();
    globals.HostAccessApp.reset();
    globals.gVBE.reset();
    project.reset();
    vbe.reset();
    vbide::stopVBE();
}

}  // namespace

BENCHMARK(BM_CommentLinesModule)->Arg(15000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommentLinesProcedure)->Arg(15000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineNumbersModule)->Arg(15000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineNumbersProcedure)->Arg(15000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObjectInventory)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);
