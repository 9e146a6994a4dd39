#include "src/buildmodels/basGlobal_propcode.h"

#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBE.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_pane.h"
#include "src/buildmodels/clsProperty.h"
#include "src/editor/basGlobal_templates.h"

namespace quorvix::basGlobal {

std::string PropMemberDeclaration(const clsProperty& property) {
    std::string declaration = "Private " + property.PrivPropVarName(property.datatype(), property.Name());
    if (!property.datatype().empty()) declaration += " As " + property.datatype();
    return declaration;
}

bool BuildPropCodeLines(const std::shared_ptr<clsProperty>& property, bool appendAtEnd) {
    bool written = false;
    vb::trapReport("basGlobal.BuildPropCodeLines", basErrHandler::reporter(), [&] {
        if (!property) throw vb::Error(91);
        const std::string target = property->ModuleName();
        const std::string declaration = PropMemberDeclaration(*property);
        const std::string procedures = property->PropertyProceduresCodeCreate(property->GetPart(), property->SetPart());

        const auto& vbe = globals().gVBE;
        if (!vbe) throw vb::Error(91);
        auto project = vbe->ActiveVBProject();
        if (!project) throw vb::Error(91);
        auto module = project->VBComponents()->Item(target)->CodeModule();
        // What the procedures call comes in as they are written.
        ErrorHandleModuleEnsureFor(procedures);

        if (appendAtEnd) {
            module->InsertLines(module->CountOfDeclarationLines() + 1, declaration);
            module->InsertLines(module->CountOfLines() + 1, procedures);
            written = true;
            return;
        }

        // The caret on the comment or blank lines above a procedure of the
        // target module: the procedures go right there.
        std::string procName;
        long bodyLine = 0, kind = 0;
        bool onDeclaration = false;
        const bool inSpan = CursorProcGet(false, procName, bodyLine, onDeclaration, kind);
        const bool inBody = inSpan && CursorProcGet(true, procName, bodyLine, onDeclaration, kind);
        auto pane = vbe->ActiveCodePane();
        if (inSpan && !inBody && pane && vb::StrComp(pane->CodeModule()->Name(), target, vb::vbTextCompare) == 0) {
            module->InsertLines(module->CountOfDeclarationLines() + 1, declaration);
            // Read the selection after that insertion: the pane's selection
            // moved down with the text.
            long startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
            pane->GetSelection(startLine, startColumn, endLine, endColumn);
            module->InsertLines((property->GetPart() ? startLine : endLine) + 1, procedures);
        } else {
            module->InsertLines(module->CountOfDeclarationLines() + 1, declaration + "\r\n" + procedures);
        }
        written = true;
    });
    return written;
}

}  // namespace quorvix::basGlobal
