// links: Quorvix
// The Fragment Builder's preview of one large fragment (a whole module kept as
// a fragment): the file read, its header placeholders filled, the text put
// into the rich-text box and coloured, as a click on the fragment does it.
// Once with the code as the editor writes it (keywords in their own letter
// case), once with every word in lower case, so that the colouring rewrites
// each listed word. Beside them, the floor: reading the same file once.
// Then the builder opened on a folder of range(0) fragments (with a shortcut
// every tenth), the time each opening takes growing with the files, not
// with their square. Then a fragment with many fill-in fields inserted into a procedure, as the
// Insert button does it: each field named, each name declared once, the text
// written at the caret.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/core/Machine.h"
#include "platform/ui/Form.h"
#include "platform/vb/App.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "platform/win/WshShell.h"
#include "src/base/basGlobal.h"
#include "src/base/modCodeFolders.h"
#include "src/base/modIniVarsQuorvan.h"
#include "src/editor/basGlobal_fragment.h"
#include "src/editor/basGlobal_names.h"
#include "src/fragments/frmFragments.h"
#include "src/model/clsScanProc.h"
#include "src/resources/Resources.h"

namespace {

// About `lines` lines of ordinary code: declarations, procedures with
// comments, strings, a With block, a loop and a Select Case.
std::string fragmentBenchCode(int lines) {
    std::string out = "Option Explicit\r\nPrivate mTotal As Currency ' running total\r\n\r\n";
    int written = 3;
    for (int p = 0; written < lines; ++p) {
        const std::string n = std::to_string(p);
        out += "' Adds the amounts of the list " + n + " that are below the limit.\r\n";
        out += "Public Function Calc" + n +
               "(ByVal amounts As Collection, Optional ByVal limit As Long = 100) As Boolean\r\n";
        out += "    Dim item As Variant, count As Long\r\n";
        out += "    For Each item In amounts\r\n";
        out += "        If item < limit And item > 0 Then mTotal = mTotal + item: count = count + 1\r\n";
        out += "    Next item\r\n";
        out += "    Select Case count\r\n";
        out += "        Case 0: Debug.Print \"None of \" & Format$(amounts.Count, \"0\")\r\n";
        out += "        Case Else: Debug.Print \"Total: \" & Format$(mTotal, \"0.00\")\r\n";
        out += "    End Select\r\n";
        out += "    Calc" + n + " = (mTotal <= 1000) ' {LONG:limit}\r\n";
        out += "End Function\r\n\r\n";
        written += 13;
    }
    return out;
}

// A session with the add-in's settings, an editor whose code pane is active
// and the fragment in the library.
struct FragmentBenchSession {
    explicit FragmentBenchSession(const std::string& code) {
        vb::App().Path = "C:\\Program Files\\Quorvix";
        quorvix::resources::install();
        quorvix::modIniVarsQuorvan::SettingsDefaultsSet();
        vbe = vbide::startVBE();
        auto project = vbe->VBProjects()->addProject("Bench", "");
        auto component = project->VBComponents()->Add(vbide::vbext_ct_StdModule);
        component->CodeModule()->AddFromString("Sub Work()\r\nEnd Sub\r\n");
        auto pane = component->CodeModule()->CodePane();
        pane->Show();
        pane->SetSelection(2, 1, 2, 1);
        quorvix::basGlobal::globals().gVBE = vbe;
        const std::string root = quorvix::modCodeFolders::FragmentsFolder();
        folder = root + "\\Modules";
        fragment = folder + "\\Whole.bas";
        file = machine.resolve(fragment).value();
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << code;
    }
    ~FragmentBenchSession() {
        ui::Unload(ui::defaultInstance<quorvix::frmFragments>());
        quorvix::basGlobal::globals().gVBE.reset();
        vbe.reset();
        vbide::stopVBE();
    }
    platform::Machine machine;
    std::shared_ptr<vbide::VBE> vbe;
    std::string folder, fragment;
    std::filesystem::path file;
};

void fragmentBenchCounters(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * state.range(0));  // lines per second
}

void BM_FragmentReadFileFloor(benchmark::State& state) {
    FragmentBenchSession s(fragmentBenchCode(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        std::ifstream in(s.file, std::ios::binary);
        benchmark::DoNotOptimize(std::string(std::istreambuf_iterator<char>(in), {}).size());
    }
    fragmentBenchCounters(state);
}

void fragmentBenchPreview(benchmark::State& state, const std::string& code) {
    FragmentBenchSession s(code);
    auto& form = ui::defaultInstance<quorvix::frmFragments>();
    ui::Load(form);
    for (auto _ : state) {
        // Opened on the fragment: the folder listed, the fragment shown.
        form.init(s.folder, s.fragment);
        if (form.rtxtContent.Text().size() < code.size() / 2) state.SkipWithError("the fragment is not shown");
    }
    fragmentBenchCounters(state);
}

void BM_FragmentPreview(benchmark::State& state) {
    fragmentBenchPreview(state, fragmentBenchCode(static_cast<int>(state.range(0))));
}

void BM_FragmentPreviewLowerCase(benchmark::State& state) {
    fragmentBenchPreview(state, vb::LCase(fragmentBenchCode(static_cast<int>(state.range(0)))));
}

// A fragment of `fields` fill-in fields, two a line, among string literals
// that hold braces of their own: ten names in all (one a constant), as a large
// fragment uses a few fields over and over.
std::string fragmentBenchFields(int fields) {
    std::string out;
    for (int i = 0; i < fields; i += 2) {
        const std::string n = std::to_string(i % 9);
        out += "    {LONG:Count" + n + "} = {LONG:Count" + n + "} + Len(\"{0} of {1}\") * {LONG:Step=2}\r\n";
    }
    return out;
}

void BM_FragmentInsertFields(benchmark::State& state) {
    FragmentBenchSession s("");
    quorvix::basGlobal::KeywordsInit();
    const std::string fragment = fragmentBenchFields(static_cast<int>(state.range(0)));
    auto module = s.vbe->ActiveCodePane()->CodeModule();
    for (auto _ : state) {
        state.PauseTiming();
        module->DeleteLines(1, module->CountOfLines());
        module->InsertLines(1, "Sub Work()\r\n    \r\nEnd Sub");
        s.vbe->ActiveCodePane()->SetSelection(2, 5, 2, 5);
        auto scan = std::make_shared<quorvix::clsScanProc>();
        std::string text = fragment;
        state.ResumeTiming();
        if (!quorvix::basGlobal::FragmentToProcedureAdd(text, scan)) state.SkipWithError("not inserted");
    }
    // Ten declarations above the fragment's lines.
    if (module->CountOfLines() != 3 + 10 + state.range(0) / 2 - 1) state.SkipWithError("wrong line count");
    state.SetItemsProcessed(state.iterations() * state.range(0));  // fields per second
}

void BM_FragmentBuilderOpenFolder(benchmark::State& state) {
    FragmentBenchSession s("x = 1\r\n");
    const auto folder = s.file.parent_path();
    for (long i = 0; i < state.range(0); ++i) {
        const std::string name = "Frag" + std::to_string((i * 7919) % state.range(0));
        std::ofstream(folder / (name + ".bas"), std::ios::binary) << "x = " << i << "\r\n";
        if (i % 10 == 0) {
            win::WshShell shell;
            auto link = shell.CreateShortcut(s.folder + "\\Link" + std::to_string(i) + ".bas.lnk");
            link->TargetPath(s.folder + "\\" + name + ".bas");
            link->Save();
        }
    }
    auto& form = ui::defaultInstance<quorvix::frmFragments>();
    ui::Load(form);
    for (auto _ : state) {
        form.init(s.folder, "");
        if (form.lvList.ListItems().Count() < state.range(0)) state.SkipWithError("the folder is not listed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));  // files per second
}

}  // namespace

BENCHMARK(BM_FragmentBuilderOpenFolder)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FragmentInsertFields)->Arg(1150)->Arg(15000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FragmentReadFileFloor)->Arg(3000)->Arg(6000)->Arg(15000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FragmentPreview)->Arg(3000)->Arg(6000)->Arg(15000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FragmentPreviewLowerCase)->Arg(3000)->Arg(6000)->Arg(15000)->Unit(benchmark::kMillisecond);
