// The readers of the user's code take VBA's keywords in any letter case. The
// real editor shows keywords in its own case, but a module opened here keeps
// the case it was written in ("end sub", "Paramarray v() as variant"). A
// fixture module in the editor's case, then with every keyword lower-cased
// and upper-cased: the scanners, the procedure catalogue, the symbol tables,
// the declaration area and exit line, Add Error Handling, Insert Line Of
// Code's declarations for a ParamArray function and the line numbers read
// the same things from all three, and what the add-in writes compiles and
// keeps its own casing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/vb/ReservedWords.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/VBE.h"
#include "src/builders/classes/frmCodeLineTLI.h"
#include "src/commands/basCommands.h"
#include "src/commands/basQuorvan.h"
#include "src/editor/basGlobal_templates.h"
#include "src/hostentry/ScanListing.h"
#include "src/model/Vx_ProcArgument.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/basGlobal_procs.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsScanModule.h"
#include "src/model/clsScanProc.h"
#include "tests/commands/QuorvanFixture.h"
#include "tests/model/ModelTestSupport.h"
#include "tests/support/CompileCheck.h"

using namespace quorvix;

namespace {

enum class KeywordCase { Editor, Lower, Upper };

// The words a module's keywords are: the reserved words, and the words that
// are keywords only where they stand (Property Get, Option Explicit, On Error,
// Declare PtrSafe ... Lib, As Object).
bool keywordCaseIsKeyword(const std::string& word) {
    static const std::set<std::string> extra = {"property", "explicit", "error",   "ptrsafe",   "lib",
                                                "alias",    "object",   "compare", "collection"};
    std::string low = word;
    std::transform(low.begin(), low.end(), low.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return vb::isReservedWord(word) || extra.count(low) > 0;
}

// The code with every keyword written in the case asked for; string literals
// and comments stay as they are.
std::string keywordCaseApplied(const std::string& code, KeywordCase kase) {
    if (kase == KeywordCase::Editor) return code;
    std::string out;
    bool inString = false, inComment = false;
    for (std::size_t i = 0; i < code.size();) {
        const char c = code[i];
        if (c == '\n') inComment = false;
        if (inComment || (inString && c != '"')) {
            out += c;
            ++i;
            continue;
        }
        if (c == '"') {
            inString = !inString;
        } else if (c == '\'') {
            inComment = true;
        } else if (std::isalpha(static_cast<unsigned char>(c)) &&
                   (i == 0 || !(std::isalnum(static_cast<unsigned char>(code[i - 1])) || code[i - 1] == '_'))) {
            std::size_t end = i;
            while (end < code.size() && (std::isalnum(static_cast<unsigned char>(code[end])) || code[end] == '_'))
                ++end;
            std::string word = code.substr(i, end - i);
            if (keywordCaseIsKeyword(word))
                for (char& w : word)
                    w = static_cast<char>(kase == KeywordCase::Lower ? std::tolower(static_cast<unsigned char>(w))
                                                                     : std::toupper(static_cast<unsigned char>(w)));
            out += word;
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

std::vector<std::string> keywordCaseLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (;;) {
        const std::size_t next = text.find("\r\n", from);
        lines.push_back(text.substr(from, next == std::string::npos ? std::string::npos : next - from));
        if (next == std::string::npos) return lines;
        from = next + 2;
    }
}

// The lines of `after` that `before` does not hold (each line of before
// matched once), in their order: what a command wrote.
std::vector<std::string> keywordCaseAdded(const std::string& before, const std::string& after) {
    std::multiset<std::string> old;
    for (const auto& line : keywordCaseLines(before)) old.insert(line);
    std::vector<std::string> added;
    for (const auto& line : keywordCaseLines(after)) {
        const auto at = old.find(line);
        if (at != old.end())
            old.erase(at);
        else
            added.push_back(line);
    }
    return added;
}

// A catalogue record with each of its arguments.
std::string keywordCaseDef(const Vx_ProcDef& def) {
    std::ostringstream out;
    out << def.Name() << " kind " << def.ProcKind() << " function " << def.ProcIsFunction() << " public "
        << def.ProcIsPublic() << " static " << def.ProcIsStatic() << " returns " << def.ProcReturnType() << " lines "
        << def.ProcStartLine() << "/" << def.ProcBodyLine() << "/" << def.ProcCountLines() << " args "
        << def.ProcArguments()->ShortStringOfArguments << "\n";
    for (const auto& arg : *def.ProcArguments()->Items())
        out << "  " << arg->Name() << " As " << arg->Type_() << " optional " << arg->IsOptional() << " paramarray "
            << arg->IsParamArray() << " byval " << arg->IsPassedByVal() << " array " << arg->IsArray() << " default "
            << arg->DefaultValue() << "\n";
    return out.str();
}

// What one variant of the module gives.
struct KeywordCaseReading {
    std::string scanned;     // the module scanner, the catalogue, the symbol tables
    std::string procedures;  // each procedure's scan (arguments counted) and its record at the caret
    std::string handled;     // the module after Add Error Handling on each procedure
    std::string callShown;   // the line-of-code builder's statement for the ParamArray function
    std::string called;      // the module after Insert Line Of Code
    std::string numbered;    // the module numbered whole
    std::string unnumbered;  // and its numbers taken away again
};

class ReadersInAnyCase : public quorvantest::QuorvanTest {
protected:
    void reset(const std::string& text) {
        auto module = t->module("basSweep");
        if (module->CountOfLines() > 0) module->DeleteLines(1, module->CountOfLines());
        module->InsertLines(1, text);
        t->pane("basSweep")->Show();
        t->pane("basSweep")->SetSelection(1, 1, 1, 1);
    }
    // Each procedure of the module: name, kind and declaration line.
    struct Proc {
        std::string name;
        long kind, body;
    };
    std::vector<Proc> procedures() {
        auto module = t->module("basSweep");
        std::vector<Proc> procs;
        for (long line = 1; line <= module->CountOfLines(); ++line) {
            long kind = 0;
            const std::string name = module->ProcOfLine(line, kind);
            if (name.empty() || (!procs.empty() && procs.back().name == name && procs.back().kind == kind)) continue;
            procs.push_back({name, kind, module->ProcBodyLine(name, kind)});
        }
        return procs;
    }
    void caretInto(const Proc& p) {
        t->pane("basSweep")->Show();
        t->pane("basSweep")->SetSelection(p.body + 1, 5, p.body + 1, 5);
    }

    KeywordCaseReading read(const std::string& text) {
        KeywordCaseReading r;
        reset(text);
        basGlobal::ProjectInitialize(true);
        clsScanModule moduleScan;
        moduleScan.init("basSweep");
        std::shared_ptr<vbide::VBComponent> component = t->project()->VBComponents()->Item("basSweep");
        std::ostringstream scanned;
        scanned << scanModuleListing(moduleScan, true) << projectTablesListing(true);
        const auto catalogue = basGlobal::ModuleProperProcsGet(component, true);
        for (const auto& def : *catalogue) scanned << keywordCaseDef(*def);
        r.scanned = scanned.str();

        const auto procs = procedures();
        EXPECT_EQ(procs.size(), 9u);
        for (const auto& p : procs) {
            caretInto(p);
            clsScanProc scan;
            scan.init(true);
            r.procedures += scanProcListing(scan, true);
            const auto def = basGlobal::CaretProcDefGet();
            r.procedures += def ? keywordCaseDef(*def) : "no record\n";
        }

        // Add Error Handling on every procedure, one after another.
        for (const auto& name : procs) {
            const auto now = procedures();
            const auto p = std::find_if(now.begin(), now.end(),
                                        [&](const Proc& q) { return q.name == name.name && q.kind == name.kind; });
            caretInto(*p);
            std::string handler;
            basQuorvan::QuorvanHandle("ErrorHandling", handler);
        }
        r.handled = t->code("basSweep");

        // Insert Line Of Code: the ParamArray function called from Work.
        reset(text);
        const auto work = procedures()[1];
        EXPECT_EQ(work.name, "Work");
        t->pane("basSweep")->SetSelection(work.body + 2, 5, work.body + 2, 5);
        basGlobal::ProjectInitialize(true);
        auto& f = ui::defaultInstance<frmCodeLineTLI>();
        basGlobal::ProjectRefresh(false);
        f.init();
        f.Show(vb::vbModeless);
        user.actions().choose(f.lstGroups, "<Current Project>");
        user.actions().choose(f.lstProcs, "Joined");
        r.callShown = f.txtProcLine.Text();
        user.actions().click(f.cmdOK);
        if (f.isLoaded()) ui::Unload(f);
        r.called = t->code("basSweep");

        // Line numbers over the whole module, then away again.
        reset(text);
        const long last = t->module("basSweep")->CountOfLines();
        t->pane("basSweep")->SetSelection(1, 1, last, 1);
        basCommands::LineNumbers(0);
        r.numbered = t->code("basSweep");
        basCommands::LineNumbers(1);
        r.unnumbered = t->code("basSweep");
        return r;
    }
};

TEST_F(ReadersInAnyCase, KeywordsLowerOrUpperCasedReadTheSame) {
    const std::string fixture = qvtest::fixtureText("tests/fixtures/model/KeywordCases.bas");
    start(qvtest::TestVbe().withStdModule("basSweep", fixture));
    // The error-handling module the handler calls, there before the first
    // reading.
    basGlobal::ErrorHandleModuleEnsure();
    const KeywordCaseReading editor = read(fixture);
    EXPECT_EQ(reported(), "");
    EXPECT_EQ(editor.callShown, "Ret = Joined(avarParts)") << "the sweep's own check";
    for (const std::string* written : {&fixture, &editor.handled, &editor.called, &editor.numbered}) {
        const auto problems = qvtest::compileCheck(*written);
        EXPECT_TRUE(problems.empty()) << qvtest::describe(problems) << *written;
    }

    for (const KeywordCase kase : {KeywordCase::Lower, KeywordCase::Upper}) {
        SCOPED_TRACE(kase == KeywordCase::Lower ? "lower case" : "upper case");
        const std::string text = keywordCaseApplied(fixture, kase);
        ASSERT_NE(text, fixture);
        const KeywordCaseReading r = read(text);
        EXPECT_EQ(reported(), "");
        clearReports();
        EXPECT_EQ(r.scanned, editor.scanned);
        EXPECT_EQ(r.procedures, editor.procedures);
        EXPECT_EQ(r.callShown, editor.callShown);
        // The modules the commands left: the same but for the user's
        // keywords, which keep their case; they compile.
        for (const auto& [got, want] : {std::pair{&r.handled, &editor.handled}, std::pair{&r.called, &editor.called},
                                        std::pair{&r.numbered, &editor.numbered}}) {
            EXPECT_EQ(keywordCaseApplied(*got, KeywordCase::Lower), keywordCaseApplied(*want, KeywordCase::Lower));
            const auto problems = qvtest::compileCheck(*got);
            EXPECT_TRUE(problems.empty()) << qvtest::describe(problems) << *got;
        }
        // The lines the add-in wrote are its own, in its own case.
        EXPECT_EQ(keywordCaseAdded(text, r.handled), keywordCaseAdded(fixture, editor.handled));
        EXPECT_EQ(keywordCaseAdded(text, r.called), keywordCaseAdded(fixture, editor.called));
        EXPECT_EQ(r.unnumbered, text);
    }

    // A module indented with tabs (as one edited outside the editor may be)
    // reads the same: a tab is a blank to VBA.
    std::string tabbed = keywordCaseApplied(fixture, KeywordCase::Lower);
    for (std::size_t at = 0; (at = tabbed.find("\n    ", at)) != std::string::npos;) {
        std::size_t end = at + 1;
        while (tabbed.compare(end, 4, "    ") == 0) {
            tabbed.replace(end, 4, "\t");
            ++end;
        }
        at = end;
    }
    ASSERT_NE(tabbed.find("\n\tdim lngSum as long"), std::string::npos) << tabbed;
    const KeywordCaseReading r = read(tabbed);
    EXPECT_EQ(reported(), "");
    EXPECT_EQ(r.scanned, editor.scanned);
    EXPECT_EQ(r.procedures, editor.procedures);
    EXPECT_EQ(r.callShown, editor.callShown);
    for (const std::string* written : {&r.handled, &r.called, &r.numbered}) {
        const auto problems = qvtest::compileCheck(*written);
        EXPECT_TRUE(problems.empty()) << qvtest::describe(problems) << *written;
    }
    EXPECT_EQ(r.unnumbered, tabbed);
}

}  // namespace
