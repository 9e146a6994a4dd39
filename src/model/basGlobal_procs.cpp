#include "src/model/basGlobal_procs.h"

#include "platform/vb/Nothing.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/CodePane.h"
#include "platform/vbide/VBE.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_pane.h"
#include "src/model/SharedModuleReads.h"
#include "src/model/StatementPlace.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/Vx_ProcDefs.h"

namespace quorvix::basGlobal {

std::shared_ptr<ProcDefList> ModuleProperProcsGet(std::shared_ptr<vbide::VBComponent>& component, bool all) {
    auto result = std::make_shared<ProcDefList>();
    try {
        const auto& vbe = globals().gVBE;
        if (!component) {
            if (!vbe || !vbe->ActiveCodePane()) throw vb::Error(91);
            component = vbe->ActiveCodePane()->CodeModule()->Parent();
            if (!component) throw vb::Error(91);
        }
        auto codeModule = component->CodeModule();
        const long count = codeModule->CountOfLines();
        if (count == 0) return result;

        const std::string projectName = vbe && vbe->ActiveVBProject() ? vbe->ActiveVBProject()->Name() : std::string();
        // A command's gathering asks for the module's procedures twice (its
        // scan's and its own list): one read serves both.
        const auto defs = ModuleProcDefsShared(*codeModule, projectName, false, [&] {
            auto read = std::make_shared<Vx_ProcDefs>();
            read->init(projectName, codeModule);
            for (long line = 1; line <= count; line = Vx_ProcDefs::LineAfterSpan(*codeModule, line))
                read->Add(codeModule, line, false);
            return read;
        });

        const bool standard = component->Type() == vbide::vbext_ct_StdModule;
        const auto& lines = codeModule->lineVector();
        const auto states = ModuleCompiledStates(*codeModule);
        for (const auto& def : *defs->Items()) {
            if (!ProcDeclarationCompiled(lines, *states, def->ProcBodyLine())) continue;
            const bool take = all || (standard ? !def->ProcIsPublic() : def->ProcKind() == 0);
            if (take) addSkippingDuplicate(*result, def, def->Name());
        }
    } catch (const vb::Error& e) {
        basErrHandler::ErrorReport(e, 0, "basGlobal.ModuleProperProcsGet");
    }
    return result;
}

bool ProcDeclarationCompiled(const std::vector<std::string>& lines, const std::vector<LineCompiled>& states,
                             long bodyLine) {
    if (bodyLine < 1 || static_cast<std::size_t>(bodyLine) > lines.size() || states.size() != lines.size()) return true;
    for (const auto& [first, last] :
         procHeaderDeclarations(lines, static_cast<std::size_t>(bodyLine - 1), lines.size() - 1))
        if (states[first] == LineCompiled::yes || states[first] == LineCompiled::undecided) return true;
    return false;
}

bool CursorProcGet(bool checkInside, std::string& procName, long& bodyLine, bool& onDeclaration, long& procKind) {
    bool result = false;
    try {
        const auto& vbe = globals().gVBE;
        if (!vbe || vbe->CodePanes()->Count() == 0) return false;
        auto pane = vbe->ActiveCodePane();
        if (!pane) return false;
        long sl = 0, sc = 0, caret = 0, ec = 0;
        pane->GetSelection(sl, sc, caret, ec);
        auto module = pane->CodeModule();
        const ProcLines at = procLinesAt(*module, caret);
        procName = at.name;
        procKind = at.kind;
        result = !procName.empty();
        if (!result || !checkInside) return result;

        bodyLine = at.body;
        // The declaration's last line (its continuation lines) and the End
        // line (the span's last line that is not blank).
        const auto& lines = module->lineVector();
        auto text = [&](long line) { return vb::Trim(lines[static_cast<std::size_t>(line - 1)]); };
        long lastDecl = bodyLine;
        while (lastDecl < at.end) {
            const std::string t = text(lastDecl);
            if (t.empty() || t.back() != '_') break;
            ++lastDecl;
        }
        long endLine = at.end;
        while (endLine > bodyLine && text(endLine).empty()) --endLine;
        onDeclaration = caret >= bodyLine && caret <= lastDecl;
        result = caret >= bodyLine && caret <= endLine;
        if (!result) procName.clear();
    } catch (const vb::Error&) {
        // Silent: the caller gets what was found so far.
    }
    return result;
}

std::shared_ptr<Vx_ProcDef> CaretProcDefGet() {
    std::string name;
    long bodyLine = 0, kind = 0;
    bool onDeclaration = false;
    if (!CursorProcGet(true, name, bodyLine, onDeclaration, kind)) return nullptr;
    const auto& vbe = globals().gVBE;
    auto module = vb::notNothing(vb::notNothing(vbe)->ActiveCodePane())->CodeModule();
    auto def = std::make_shared<Vx_ProcDef>();
    def->init(vbe->ActiveVBProject() ? vbe->ActiveVBProject()->Name() : std::string(), module, name, kind, bodyLine);
    return def;
}

std::shared_ptr<ArgumentList> qrnCurProcArgsGet(std::string& functionName, std::string& returnType) {
    std::shared_ptr<ArgumentList> result;
    try {
        const auto def = CaretProcDefGet();
        if (!def) return nullptr;
        result = def->ProcArguments()->Items();
        if (def->ProcIsFunction()) {
            functionName = def->Name();
            returnType = def->ProcReturnType();
        }
    } catch (const vb::Error& e) {
        basErrHandler::ErrorReport(e, 0, "basGlobal.qrnCurProcArgsGet");
    }
    return result;
}

}  // namespace quorvix::basGlobal
