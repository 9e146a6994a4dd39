#pragma once
// basGlobal: what one command reads of a module's text, read once.
//
// A command gathers its lists before it runs (the symbol tables brought up to
// date, the module's scan, its procedures): each of those readers reads the
// same module again, and on a module of many thousand lines every read of its
// #If branches or of its procedures costs a pass over all of them. While a
// SharedModuleReads lives, such a read of a module is made once for its text
// and handed to each reader that asks again; a module written in between
// (its change count moved on) is read anew. Without one, every read is made
// where it is asked, as before.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/model/CompiledLines.h"
#include "src/model/ModelLists.h"

namespace vbide {
class CodeModule;
}

namespace quorvix {
class Vx_ProcDefs;
}

namespace quorvix::basGlobal {

class SharedModuleReads {
public:
    SharedModuleReads();
    ~SharedModuleReads();
    SharedModuleReads(const SharedModuleReads&) = delete;
    SharedModuleReads& operator=(const SharedModuleReads&) = delete;

private:
    bool m_outermost = false;  // an inner one (nested commands) leaves the outer's reads alone
};

// The conditional compilation arguments of the project that holds the
// module, as far as the session knows them (CompiledLines.h).
CompileArguments ModuleCompileArguments(const vbide::CodeModule& module);

// CompiledLinesRead of the module's lines: shared while a SharedModuleReads
// lives, read here otherwise.
std::shared_ptr<const std::vector<LineCompiled>> ModuleCompiledStates(const vbide::CodeModule& module);

// The module's procedures as `build` reads them into a Vx_ProcDefs for the
// project `projectName` (every procedure, or `onlyPublic` the public ones):
// while a SharedModuleReads lives, the one list built for the module's text
// is handed to each caller asking the same, who only reads it. A build that
// raises keeps nothing.
std::shared_ptr<const Vx_ProcDefs> ModuleProcDefsShared(const vbide::CodeModule& module, const std::string& projectName,
                                                        bool onlyPublic,
                                                        const std::function<std::shared_ptr<Vx_ProcDefs>()>& build);

// The statements of the module's declarations section that `read` adds to a
// list (DeclarationStatementsGet's, `variant` telling its readings apart),
// added to `statements`: while a SharedModuleReads lives, read once for the
// module's text. What `read` added before it raised is added, and the error
// goes on.
void ModuleStatementsShared(const vbide::CodeModule& module, int variant, StatementList& statements,
                            const std::function<void(StatementList&)>& read);

}  // namespace quorvix::basGlobal
