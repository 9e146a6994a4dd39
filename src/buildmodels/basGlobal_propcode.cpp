#include "src/buildmodels/basGlobal_propcode.h"

#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/VBE.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_pane.h"
#include "src/buildmodels/clsProperty.h"
#include "src/editor/basGlobal_errcode.h"
#include "src/editor/basGlobal_names.h"
#include "src/editor/basGlobal_templates.h"
#include "src/model/basGlobal_procs.h"

namespace quorvix::basGlobal {

std::string PropMemberDeclaration(const clsProperty& property) {
    std::string declaration = "Private " + property.PrivPropVarName(property.datatype(), property.Name());
    if (!property.datatype().empty()) declaration += " As " + property.datatype();
    return declaration;
}

namespace {

// A variable declared without a type is a Variant, as is a property of none.
std::string propTypeOrVariant(const std::string& type) {
    return type.empty() ? std::string("Variant") : type;
}

// What the module declares under the member variable's name, in words, when
// the property cannot use it; "" when nothing is declared or it serves.
std::string memberTakenAs(const ModuleLevelName& declared, const clsProperty& property) {
    switch (declared.kind) {
        case ModuleLevelName::Kind::none:
            return {};
        case ModuleLevelName::Kind::constant:
            return "a constant";
        case ModuleLevelName::Kind::variable:
            if (declared.isArray) return "an array";
            if (vb::textEquals(propTypeOrVariant(declared.type), propTypeOrVariant(property.datatype()))) return {};
            return "a " + propTypeOrVariant(declared.type) + " variable";
        default:
            return "a procedure or another declaration";
    }
}

ModuleLevelName memberDeclared(const clsProperty& property, const std::string& moduleName) {
    return ModuleLevelNameOf(moduleName, property.PrivPropVarName(property.datatype(), property.Name()));
}

}  // namespace

PropMemberState PropMemberInModule(const clsProperty& property, const std::string& moduleName) {
    const ModuleLevelName declared = memberDeclared(property, moduleName);
    if (!memberTakenAs(declared, property).empty()) return PropMemberState::taken;
    return declared.kind == ModuleLevelName::Kind::none ? PropMemberState::declare : PropMemberState::reuse;
}

std::string PropMemberTakenAs(const clsProperty& property, const std::string& moduleName) {
    return memberTakenAs(memberDeclared(property, moduleName), property);
}

bool PropMemberRefused(const clsProperty& property, const std::string& moduleName) {
    const std::string takenAs = PropMemberTakenAs(property, moduleName);
    if (takenAs.empty()) return false;
    vb::MsgBox("The member variable " + property.PrivPropVarName(property.datatype(), property.Name()) +
                   " of property " + property.Name() + " is declared in module " + moduleName + " already, as " +
                   takenAs + "." + vb::vbCrLf + "Please choose another name.",
               vb::vbExclamation | vb::vbOKOnly);
    return true;
}

bool BuildPropCodeLines(const std::shared_ptr<clsProperty>& property, bool appendAtEnd) {
    bool written = false;
    vb::trapReport("basGlobal.BuildPropCodeLines", basErrHandler::reporter(), [&] {
        if (!property) throw vb::Error(91);
        const std::string target = property->ModuleName();
        // A member variable the module has already is used as it stands.
        const PropMemberState member = PropMemberInModule(*property, target);
        if (member == PropMemberState::taken) {
            PropMemberRefused(*property, target);
            return;
        }
        const bool declare = member == PropMemberState::declare;
        const std::string declaration = PropMemberDeclaration(*property);
        const std::string procedures = property->PropertyProceduresCodeCreate(property->GetPart(), property->SetPart());
        if (ErrorHandleCallRefused(procedures, target)) return;

        const auto& vbe = globals().gVBE;
        if (!vbe) throw vb::Error(91);
        auto project = vbe->ActiveVBProject();
        if (!project) throw vb::Error(91);
        auto module = project->VBComponents()->Item(target)->CodeModule();
        // What the procedures call comes in as they are written.
        if (!ErrorHandleModuleEnsureFor(procedures)) return;

        if (appendAtEnd) {
            if (declare) module->InsertLines(module->CountOfDeclarationLines() + 1, declaration);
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
            if (declare) module->InsertLines(module->CountOfDeclarationLines() + 1, declaration);
            // Read the selection after that insertion: the pane's selection
            // moved down with the text.
            long startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
            pane->GetSelection(startLine, startColumn, endLine, endColumn);
            module->InsertLines((property->GetPart() ? startLine : endLine) + 1, procedures);
        } else {
            module->InsertLines(module->CountOfDeclarationLines() + 1,
                                (declare ? declaration + "\r\n" : std::string()) + procedures);
        }
        written = true;
    });
    return written;
}

}  // namespace quorvix::basGlobal
