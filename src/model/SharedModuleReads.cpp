#include "src/model/SharedModuleReads.h"

#include <cstdint>
#include <map>
#include <utility>

#include "platform/vb/Error.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBProject.h"
#include "src/model/Vx_ProcDefs.h"

namespace quorvix::basGlobal {

namespace {

// What was read of one module, and of which text: the module's change count
// moves on with every line written, so an equal count is the same text.
struct ModuleReads {
    std::uint64_t changeCount = 0;
    std::size_t lineCount = 0;
    std::shared_ptr<const std::vector<LineCompiled>> states;
    // Keyed by the project the procedures were read for and whether only
    // the public ones were taken.
    std::map<std::pair<std::string, bool>, std::shared_ptr<const Vx_ProcDefs>> procDefs;
    // The declaration statements, by the reading asked for.
    std::map<int, std::vector<std::string>> statements;
};

struct Shared {
    bool active = false;
    // The modules are alive while the command gathers its lists (the
    // project holds them): their addresses name them for that long.
    std::map<const vbide::CodeModule*, ModuleReads> modules;
};

Shared& shared() {
    static Shared s;
    return s;
}

// The reads of the module's present text, those of an older text dropped;
// nullptr when nothing is shared.
ModuleReads* readsOf(const vbide::CodeModule& module) {
    Shared& s = shared();
    if (!s.active) return nullptr;
    ModuleReads& reads = s.modules[&module];
    const std::size_t lines = module.lineVector().size();
    if (reads.changeCount != module.changeCount() || reads.lineCount != lines) {
        reads = ModuleReads{};
        reads.changeCount = module.changeCount();
        reads.lineCount = lines;
    }
    return &reads;
}

}  // namespace

SharedModuleReads::SharedModuleReads() {
    Shared& s = shared();
    m_outermost = !s.active;
    s.active = true;
}

SharedModuleReads::~SharedModuleReads() {
    if (!m_outermost) return;
    Shared& s = shared();
    s.active = false;
    s.modules.clear();
}

CompileArguments ModuleCompileArguments(const vbide::CodeModule& module) {
    try {
        const auto component = module.Parent();
        const auto components = component ? component->Collection() : nullptr;
        const auto project = components ? components->Parent() : nullptr;
        if (!project) return {};
        const auto& arguments = project->conditionalCompilationArguments();
        return arguments ? CompileArgumentsParse(*arguments) : CompileArguments{};
    } catch (const vb::Error&) {
        return {};  // a module no project holds: nothing known
    }
}

std::shared_ptr<const std::vector<LineCompiled>> ModuleCompiledStates(const vbide::CodeModule& module) {
    ModuleReads* reads = readsOf(module);
    if (reads && reads->states) return reads->states;
    auto states = std::make_shared<const std::vector<LineCompiled>>(
        CompiledLinesRead(module.lineVector(), ModuleCompileArguments(module)));
    if (reads) reads->states = states;
    return states;
}

std::shared_ptr<const Vx_ProcDefs> ModuleProcDefsShared(const vbide::CodeModule& module, const std::string& projectName,
                                                        bool onlyPublic,
                                                        const std::function<std::shared_ptr<Vx_ProcDefs>()>& build) {
    if (ModuleReads* reads = readsOf(module)) {
        const auto key = std::make_pair(projectName, onlyPublic);
        if (const auto it = reads->procDefs.find(key); it != reads->procDefs.end()) return it->second;
        const std::uint64_t before = module.changeCount();
        std::shared_ptr<const Vx_ProcDefs> defs = build();
        // A list read while the module was written is of no one text: kept for none.
        if (module.changeCount() == before) readsOf(module)->procDefs.emplace(key, defs);
        return defs;
    }
    return build();
}

void ModuleStatementsShared(const vbide::CodeModule& module, int variant, StatementList& statements,
                            const std::function<void(StatementList&)>& read) {
    ModuleReads* reads = readsOf(module);
    if (!reads) return read(statements);
    if (const auto it = reads->statements.find(variant); it != reads->statements.end()) {
        for (const auto& statement : it->second) statements.Add(statement);
        return;
    }
    const std::uint64_t before = module.changeCount();
    StatementList fresh;
    try {
        read(fresh);
    } catch (...) {
        for (const auto& statement : fresh) statements.Add(statement);
        throw;
    }
    std::vector<std::string> kept;
    kept.reserve(static_cast<std::size_t>(fresh.Count()));
    for (const auto& statement : fresh) {
        kept.push_back(statement);
        statements.Add(statement);
    }
    if (module.changeCount() == before) readsOf(module)->statements.emplace(variant, std::move(kept));
}

}  // namespace quorvix::basGlobal
