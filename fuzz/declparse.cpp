// The declaration readers over arbitrary text: statement and list splitting
// (LineDisjunction, CommaSplit), the name after a kind word (KindNameGet),
// Enum, Type and Declare statements (EnumAdd, TypeAdd, DeclaredProcAdd), a
// declarations section read as statements (DeclarationStatementsGet), and a
// procedure's definition with its arguments (Vx_ProcDef::Init2,
// Vx_ProcArguments, Vx_ProcArgument).
//
// Input: text; its first line also serves as one statement, the rest as the
// lines of a declarations section and as a procedure's code.
//
// Invariants: the counts returned are the elements made; pieces are trimmed
// pieces of the text; the records made have names; statements are never
// empty; arguments are as many as their list says.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzAddin.h"
#include "platform/vb/Error.h"
#include "src/model/Vx_ProcArgument.h"
#include "src/model/Vx_ProcArguments.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/basGlobal_parse.h"
#include "src/model/clsConstant.h"
#include "src/model/clsEnum.h"
#include "src/model/clsType.h"

namespace {

using qvfuzz::check;

// Trimmed as VB's Trim trims: of spaces (a tab stays).
bool trimmed(const std::string& s) {
    return s.empty() || (s.front() != ' ' && s.back() != ' ');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto project = qvfuzz::beginInput();
    const std::string text = qvfuzz::bytes(data, size);
    const auto lines = qvfuzz::splitLines(text);
    const std::string first = lines.empty() ? std::string() : lines.front();
    namespace g = quorvix::basGlobal;

    std::vector<std::string> parts;
    int n = g::LineDisjunction(first, parts);
    check(n == static_cast<int>(parts.size()), "LineDisjunction counts its statements");
    for (const auto& p : parts) check(trimmed(p), "a statement is trimmed", p);
    n = g::CommaSplit(first, parts);
    check(n == static_cast<int>(parts.size()), "CommaSplit counts its items");
    for (const auto& p : parts) check(trimmed(p), "an item is trimmed", p);

    for (const char* kind : {"Dim", "Const", "Property", "Enum", "Type", "Sub", "Function"}) {
        std::string name = g::KindNameGet(kind, first);
        check(first.find(name) != std::string::npos, "a kind's name stands in the line");
    }
    g::TypeCharTypeGet(first.substr(0, 1));

    // The section's statements, and each read as the module scanner reads it.
    auto c = project->components()->addComponent(vbide::vbext_ct_StdModule, "FuzzModule", text);
    quorvix::StatementList statements;
    g::DeclarationStatementsGet(c->codeModule(), statements);
    for (const auto& s : statements)
        check(!s.empty() && trimmed(s), "a declaration statement is trimmed and not empty");
    quorvix::EnumList enums;
    quorvix::ConstantList constants;
    quorvix::TypeList types;
    quorvix::ProcDefList procs;
    for (long i = 1; i <= statements.Count() && i <= 64; ++i) {
        const std::string& s = statements.Item(i);
        g::EnumAdd(s, statements, i, enums, constants, "FuzzModule", i % 2 == 0);
        g::TypeAdd(s, types, "FuzzModule", i % 2 == 0);
        g::DeclaredProcAdd(s, procs, "FuzzModule", i % 2 == 1);
    }
    for (const auto& e : enums) check(!e->Name().empty(), "an enumeration has a name");
    for (const auto& t : types) check(!t->Name().empty(), "a type has a name");
    for (const auto& p : procs) check(!p->Name().empty(), "a declared procedure has a name");

    // The module's statements for every scope's reader of declarations
    // (ModuleStatementsRead, SurelyDeclaredNames): in order, each of a
    // choice's branch that exists; what it gives surely declared is a
    // statement VBA surely compiles, or one every branch of a choice holds.
    const auto module = g::ModuleStatementsRead(lines);
    long lastLine = 0;
    for (const auto& each : module.statements) {
        check(!each.text.empty() && each.line >= lastLine && each.line <= static_cast<long>(lines.size()),
              "the module's statements in order, never empty");
        lastLine = each.line;
        check(each.choice < static_cast<int>(module.branchCounts.size()) &&
                  (each.choice < 0 ||
                   (each.branch >= 0 && static_cast<std::size_t>(each.branch) <
                                            module.branchCounts[static_cast<std::size_t>(each.choice)])),
              "a statement of a choice's branch that exists");
    }
    const auto sure = g::SurelyDeclaredNames<int, std::string>(
        module, 0,
        [](const g::ChoiceStatement& st, int&, std::vector<std::string>& names) { names.push_back(st.text); },
        [](const std::string& a, const std::string& b) { return a == b; });
    for (const auto& name : sure) {
        bool sureLine = false;
        std::vector<std::vector<bool>> held(module.branchCounts.size());
        for (std::size_t k = 0; k < held.size(); ++k) held[k].assign(module.branchCounts[k], false);
        for (const auto& each : module.statements) {
            if (each.text != name || !each.declares) continue;
            if (each.choice < 0)
                sureLine = true;
            else
                held[static_cast<std::size_t>(each.choice)][static_cast<std::size_t>(each.branch)] = true;
        }
        bool everyBranch = false;
        for (const auto& branches : held)
            everyBranch = everyBranch || (!branches.empty() &&
                                          std::all_of(branches.begin(), branches.end(), [](bool b) { return b; }));
        check(sureLine || everyBranch, "surely declared: surely compiled, or in every branch of a choice", name);
    }

    // The text as a library procedure's code.
    std::string code;
    for (std::size_t i = 0; i < lines.size(); ++i) code += (i ? "\r\n" : "") + lines[i];
    auto def = std::make_shared<quorvix::Vx_ProcDef>();
    def->Init2(code, "FuzzModule");
    check(def->ProcArguments()->Count() == def->ProcArguments()->Items()->Count(), "arguments count as listed");

    // The first line as a definition, and as one argument.
    quorvix::Vx_ProcArguments args;
    try {
        args.init(first);
    } catch (const vb::Error& e) {
        check(e.Number() == 457, "arguments raise only for a name given twice", e.Description());
    }
    quorvix::Vx_ProcArgument arg;
    arg.init(first);
    return 0;
}
