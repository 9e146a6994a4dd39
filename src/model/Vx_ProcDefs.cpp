#include "src/model/Vx_ProcDefs.h"

#include <algorithm>

#include "platform/vb/Encoding.h"
#include "platform/vbide/VBE.h"
#include "src/base/basErrHandler.h"

namespace quorvix {

void Vx_ProcDefs::init(const std::string& projectName, const std::shared_ptr<vbide::CodeModule>& codeModule) {
    m_projectName = projectName;
    m_moduleName = codeModule->Name();
    auto component = codeModule->Parent();
    m_moduleType = (component && component->Type() == vbide::vbext_ct_StdModule) ? 0 : 1;
    m_moduleTypeStr = m_moduleType == 0 ? "Standard module" : "Class module";
}

void Vx_ProcDefs::AddProc(const std::shared_ptr<Vx_ProcDef>& procDef, const std::string& key) {
    try {
        m_items->Add(procDef, key);
    } catch (const vb::Error& e) {
        if (e.Number() != 457) basErrHandler::ErrorReport(e, 0, "Vx_ProcDefs.AddProc");
    }
}

void Vx_ProcDefs::Add(const std::shared_ptr<vbide::CodeModule>& codeModule, long line, bool onlyPublic) {
    long kind = 0;
    std::string name = codeModule->ProcOfLine(line, kind);
    if (name.empty()) return;
    // The lines of one procedure come one after another: once a procedure has
    // been examined, its further lines change nothing.
    if (kind == m_lastKind && name == m_lastName && codeModule.get() == m_lastModule) return;
    const std::string key = ProcKeyGet(name, kind);
    if (ProcExists(name, kind)) return;
    const bool first = m_examined.insert(vb::textFold(key)).second;
    m_lastModule = codeModule.get();
    m_lastKind = kind;
    m_lastName = std::move(name);
    if (!first) return;
    auto def = std::make_shared<Vx_ProcDef>();
    def->init(m_projectName, codeModule, m_lastName, kind);
    if (def->ProcIsPublic() || !onlyPublic) m_items->Add(def, key);
}

long Vx_ProcDefs::LineAfterSpan(const vbide::CodeModule& codeModule, long line) {
    long last = line;
    try {
        long kind = 0;
        const std::string name = codeModule.ProcOfLine(line, kind);
        if (name.empty()) {
            last = codeModule.CountOfDeclarationLines();
        } else {
            // Two procedures of one name (which VBA does not compile) are
            // found by it as one: a span that does not hold the line is not its.
            const long start = codeModule.ProcStartLine(name, kind);
            const long end = start + codeModule.ProcCountLines(name, kind) - 1;
            if (start <= line && line <= end) last = end;
        }
    } catch (const vb::Error&) {
        // What cannot be read is walked line by line, as before.
    }
    return std::max(last, line) + 1;
}

bool Vx_ProcDefs::ProcExists(const std::string& name, long kind) const {
    const std::string key = ProcKeyGet(name, kind);
    if (!m_items->contains(key)) return false;
    return m_items->Item(key)->Name() == name;
}

std::string Vx_ProcDefs::ProcKeyGet(const std::string& name, long kind) {
    return name + "*" + std::to_string(kind);
}

}  // namespace quorvix
