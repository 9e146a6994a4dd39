#pragma once
// Vx_ProcDef: the catalogue's description of one callable procedure: where it
// is, what kind it is, its definition as written and on one line, its return
// type and its arguments. Records come from the project's code modules
// (init), from code-library text (Init2), from type libraries and from
// Declare statements (filled field by field through the setters).

#include <memory>
#include <string>

#include "platform/vb/Object.h"
#include "src/model/Vx_ProcArguments.h"

namespace vbide {
class CodeModule;
}

namespace quorvix {

class Vx_ProcDef : public vb::Object {
public:
    std::string TypeName() const override { return "Vx_ProcDef"; }

    bool IsLibraryProcedure() const { return m_isLibraryProcedure; }
    std::string GroupName() const { return m_groupName; }
    void GroupName(const std::string& v) { m_groupName = v; }
    std::string HelpStr() const { return m_helpStr; }
    void HelpStr(const std::string& v) { m_helpStr = v; }
    std::string HelpFile() const { return m_helpFile; }
    void HelpFile(const std::string& v) { m_helpFile = v; }
    long HelpContext() const { return m_helpContext; }
    void HelpContext(long v) { m_helpContext = v; }
    std::string ProcReturnType() const { return m_procReturnType; }
    void ProcReturnType(const std::string& v) { m_procReturnType = v; }

    // Fills the record from a code module of the editor: the procedure of
    // that name and kind (0 Sub/Function, 1 Let, 2 Set, 3 Get); with
    // `atLine` the one whose span holds that line (of two of one name, one in
    // each branch of an #If, the one there: procLinesAt).
    void init(const std::string& project, const std::shared_ptr<vbide::CodeModule>& codeModule, const std::string& name,
              long kind, long atLine = 0);
    // Fills the record of a code-library procedure from its code text (the
    // definition first, lines joined by CRLF).
    void Init2(const std::string& code, const std::string& moduleName);

    bool IsDeclarationSection() const { return m_isDeclarationSection; }
    std::string Project() const { return m_project; }
    void Project(const std::string& v) { m_project = v; }
    std::string ModuleName() const { return m_moduleName; }
    void ModuleName(const std::string& v) { m_moduleName = v; }
    std::string Name() const { return m_name; }
    void Name(const std::string& v) { m_name = v; }
    bool ProcIsFunction() const { return m_procIsFunction; }
    void ProcIsFunction(bool v) { m_procIsFunction = v; }
    bool ProcIsPublic() const { return m_procIsPublic; }
    void ProcIsPublic(bool v) { m_procIsPublic = v; }
    bool ProcIsStatic() const { return m_procIsStatic; }
    long ProcKind() const { return m_procKind; }
    void ProcKind(long v) { m_procKind = v; }
    // "Sub/Function", "Property Let", "Property Set" or "Property Get".
    std::string ProcKindStr() const { return m_procKindStr; }
    long ProcBodyLine() const { return m_procBodyLine; }
    void ProcBodyLine(long v) { m_procBodyLine = v; }
    long ProcCountLines() const { return m_procCountLines; }
    void ProcCountLines(long v) { m_procCountLines = v; }
    long ProcStartLine() const { return m_procStartLine; }
    void ProcStartLine(long v) { m_procStartLine = v; }
    long ProcDefStartLine() const { return m_procDefStartLine; }
    void ProcDefStartLine(long v) { m_procDefStartLine = v; }
    long ProcDefCountOfLines() const { return m_procDefCountOfLines; }
    void ProcDefCountOfLines(long v) { m_procDefCountOfLines = v; }
    // The definition as written, its lines joined by CRLF.
    std::string ProcDef() const { return m_procDef; }
    // The definition on one line: continuation marks gone, pieces trimmed and joined.
    std::string OneLineProcDef() const { return m_oneLineProcDef; }
    std::shared_ptr<Vx_ProcArguments> ProcArguments() const { return m_procArguments; }
    void ProcArguments(const std::shared_ptr<Vx_ProcArguments>& v) { m_procArguments = v; }
    // From the declaration line to the procedure's last line.
    std::string ProcCode() const { return m_procCode; }

private:
    void ProcedureParameters(const std::shared_ptr<vbide::CodeModule>& codeModule, long atLine);
    void ProcDefGet();
    void argumentsRead();

    bool m_isLibraryProcedure = false;
    std::string m_groupName;
    std::string m_helpStr;
    std::string m_helpFile;
    long m_helpContext = 0;
    std::string m_procReturnType;
    bool m_isDeclarationSection = false;
    std::string m_project;
    std::string m_moduleName;
    std::string m_name;
    bool m_procIsFunction = false;
    bool m_procIsPublic = false;
    bool m_procIsStatic = false;
    long m_procKind = 0;
    std::string m_procKindStr;
    long m_procBodyLine = 0;
    long m_procCountLines = 0;
    long m_procStartLine = 0;
    long m_procDefStartLine = 0;
    long m_procDefCountOfLines = 0;
    std::string m_procDef;
    std::string m_oneLineProcDef;
    std::shared_ptr<Vx_ProcArguments> m_procArguments = std::make_shared<Vx_ProcArguments>();
    std::string m_procCode;
};

}  // namespace quorvix
