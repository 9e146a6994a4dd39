#pragma once
// Vx_ProcDefs: a keyed set of procedure records, usually the procedures of
// one module. A project procedure's key is its name, "*" and its kind
// ("Total*3" and "Total*1" for the Get and Let of one property); other
// sources add records under keys of their own with AddProc.

#include <memory>
#include <set>
#include <string>

#include "platform/vb/Object.h"
#include "src/model/ModelLists.h"
#include "src/model/Vx_ProcDef.h"

namespace vbide {
class CodeModule;
}

namespace quorvix {

class Vx_ProcDefs : public vb::Object {
public:
    std::string TypeName() const override { return "Vx_ProcDefs"; }

    // Names the set after a module: its name, and its type (0 standard module, 1 any other).
    void init(const std::string& projectName, const std::shared_ptr<vbide::CodeModule>& codeModule);
    void Terminate() {}

    std::string ProjectName() const { return m_projectName; }
    void ProjectName(const std::string& v) { m_projectName = v; }
    std::string ModuleName() const { return m_moduleName; }
    void ModuleName(const std::string& v) { m_moduleName = v; }
    int ModuleType() const { return m_moduleType; }
    // "Standard module" or "Class module".
    std::string ModuleTypeStr() const { return m_moduleTypeStr; }

    // Adds a finished record under a key (without one when the key is empty);
    // a key already present leaves the set as it is.
    void AddProc(const std::shared_ptr<Vx_ProcDef>& procDef, const std::string& key);
    // Catalogues the procedure that holds the line, once; with onlyPublic
    // only a public one.
    void Add(const std::shared_ptr<vbide::CodeModule>& codeModule, long line, bool onlyPublic);
    // The line below the stretch that holds `line` and that ProcOfLine names
    // alike throughout: the declarations section, or the span of the
    // procedure holding it. Adding each procedure at its first line, a walk
    // over a module asks for each procedure once, not for each of its lines.
    static long LineAfterSpan(const vbide::CodeModule& codeModule, long line);
    long Count() const { return m_items->Count(); }
    const std::shared_ptr<ProcDefList>& Items() const { return m_items; }

private:
    bool ProcExists(const std::string& name, long kind) const;
    static std::string ProcKeyGet(const std::string& name, long kind);

    std::string m_projectName;
    std::string m_moduleName;
    int m_moduleType = 0;
    std::string m_moduleTypeStr;
    std::shared_ptr<ProcDefList> m_items = std::make_shared<ProcDefList>();
    // Procedures Add has already looked at (folded keys). Add runs for every
    // line of a module; a procedure left out (not public) is not read again
    // for each of its lines.
    std::set<std::string> m_examined;
    // The procedure Add examined last (its key is in m_examined).
    const vbide::CodeModule* m_lastModule = nullptr;
    long m_lastKind = -1;
    std::string m_lastName;
};

}  // namespace quorvix
