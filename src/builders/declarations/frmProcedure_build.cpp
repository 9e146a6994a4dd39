// The procedure builder's OK: the controls into the model, the checks, the
// target module (made first when asked for), the text generated and written,
// or in class mode the method handed to the class builder's model.

#include "platform/ui/CommonControls.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "platform/win/Clipboard.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_lists.h"
#include "src/builders/declarations/frmProcedure.h"
#include "src/buildmodels/clsArgument.h"
#include "src/buildmodels/clsClass.h"
#include "src/buildmodels/clsProcedure.h"
#include "src/buildmodels/clsProperty.h"
#include "src/buildmodels/colArguments.h"
#include "src/buildmodels/colProcedures.h"
#include "src/buildmodels/colProperties.h"
#include "src/editor/basGlobal_checks.h"
#include "src/editor/basGlobal_decl.h"
#include "src/editor/basGlobal_errcode.h"
#include "src/editor/basGlobal_names.h"
#include "src/editor/basGlobal_templates.h"
#include "src/model/ProcFixed.h"
#include "src/model/StatementPlace.h"
#include "src/model/Vx_ProcDef.h"
#include "src/model/basGlobal_procs.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsConstant.h"
#include "src/model/clsVariable.h"

namespace quorvix {

bool frmProcedure::PressOk() {
    bool done = false;
    vb::trapReport("frmProcedure.PressOk", basErrHandler::reporter(), [&] {
        auto& p = *Procedure;
        p.Name(vb::Trim(txtName.Text()));
        p.ModuleName(vb::Trim(cboModule.Text()));
        p.ReturnValueType(cboReturnValueType.Enabled() && cboReturnValueType.Text() != "(none)"
                              ? cboReturnValueType.Text()
                              : std::string());
        p.ProcType(cboProcType.Text());
        p.PropertyType("");
        p.IncludeComment(chkAddHeader.Value() == 1);
        p.IncludeHourglass(chkAddHourglass.Value() == 1);
        p.ModuleNameConstant(chkAddModuleConstant.Value() == 1);
        p.ProcedureNameConstant(chkAddProcedureConstant.Value() == 1);
        p.AddReturnStatement(chkAddReturnStatement.Value() == 1);
        p.ArgumentsOnSeparateLine(chkArgumentsOnSeparateLine.Value() == 1);
        p.IncludeErrorHandler(m_hasErrorHandler);
        p.ErrorHandlerFile(cboAddErrorHandler.Text());
        p.IsStatic(m_isStatic);
        p.Description(txtDescription.Text());

        if (!ProcBuild()) return;
        if (!mfIsMethod) {
            auto vbe = basGlobal::globals().gVBE;
            if (!vbe) throw vb::Error(91);
            p.Create(m_code, vbe->ActiveVBProject(), m_toEndOfModule, m_setCursor);
            if (p.ModuleNameConstant()) basGlobal::ModuleNameConstEnsure(p.ModuleName(), false);
        }
        if (!p.Name().empty()) {
            vb::Clipboard().Clear();
            vb::Clipboard().SetText(p.Name());
        }
        done = true;
    });
    return done;
}

bool frmProcedure::ProcBuild() {
    bool built = false;
    vb::trapReport("frmProcedure.ProcBuild", basErrHandler::reporter(), [&] {
        // Only the identifier itself is checked: a name that another
        // procedure of the module has already is let through.
        basGlobal::NameScope procedure;
        procedure.procedureOrBlock = true;
        const long answer = basGlobal::CheckNewNameIsOK(vb::Trim(txtName.Text()), false, false, {}, procedure);
        if (answer == vb::vbCancel) {
            ui::Unload(*this);
            return;
        }
        if (answer == vb::vbNo || answer == basGlobal::kNameMissing) {
            vb::resumeNext({[&] { txtName.SetFocus(); }});
            return;
        }
        // A return type typed by hand is a type name; one of the list is
        // taken in the list's spelling, by which the return line tells an
        // object from a value.
        if (cboReturnValueType.Enabled()) {
            std::string typeName;
            if (!basGlobal::TypeBoxRead(cboReturnValueType, typeName)) {
                vb::resumeNext({[&] { cboReturnValueType.SetFocus(); }});
                return;
            }
            Procedure->ReturnValueType(typeName == "(none)" ? std::string() : typeName);
        }
        switch (Procedure->ArgumentsOrderIsBad()) {
            case 1:
                vb::MsgBox(
                    "After the optional argument all subsequent arguments must also be optional.\r\n"
                    "Please reorder the arguments list.",
                    vb::vbExclamation + vb::vbOKOnly);
                return;
            case 2:
                vb::MsgBox(
                    "ParamArray argument is used only as the last argument.\r\nPlease reorder the arguments list.",
                    vb::vbExclamation + vb::vbOKOnly);
                return;
            case 3:
                vb::MsgBox(
                    "ParamArray argument cannot be used with optional arguments.\r\n"
                    "Please reorder the arguments list.",
                    vb::vbExclamation + vb::vbOKOnly);
                return;
            default:
                break;
        }
        // A Function's name is the local of its return value: an argument of
        // that name is a second declaration in its scope.
        if (const std::string taken = basGlobal::NameDeclaredRefusal(
                Procedure->Name(), basGlobal::ProcedureScope(Procedure->Name(), {NameList(Procedure->Arguments())}));
            Procedure->ReturnsValue() && !taken.empty()) {
            vb::MsgBox(taken, vb::vbExclamation + vb::vbOKOnly);
            vb::resumeNext({[&] { txtName.SetFocus(); }});
            return;
        }
        if (eventDeclarationRefused()) {
            vb::resumeNext({[&] { txtName.SetFocus(); }});
            return;
        }
        if (memberNameTaken(vb::Trim(txtName.Text()))) {
            // VBA refuses a second procedure of one name in a module
            // ("Ambiguous name detected"), whatever their kinds.
            basGlobal::NameUsedInModuleSay(vb::Trim(txtName.Text()), vb::Trim(cboModule.Text()));
            vb::resumeNext({[&] { txtName.SetFocus(); }});
            return;
        }
        if (basGlobal::ErrorHandleNameRefused(vb::Trim(txtName.Text()), vb::Trim(cboModule.Text()))) {
            vb::resumeNext({[&] { txtName.SetFocus(); }});
            return;
        }
        // The constants the procedure declares must be names of their own:
        // the procedure-name constant beside an argument of its name, the
        // module-name constant beside a module-level name, would each be a
        // second declaration.
        if (const std::string clash = Procedure->NameConstantClash(); !clash.empty()) {
            vb::MsgBox(clash + vb::vbCrLf + "Please rename the argument or untick Procedure Constant.",
                       vb::vbExclamation | vb::vbOKOnly);
            return;
        }
        if (!mfIsMethod && Procedure->ModuleNameConstant() &&
            basGlobal::ModuleNameConstRefused(vb::Trim(cboModule.Text())))
            return;
        // The handler and the header come from the user's templates: one
        // that cannot go into code is said before anything is written.
        if (m_hasErrorHandler) {
            if (const std::string why = basGlobal::ErrorHandlerRefusal(cboAddErrorHandler.Text()); !why.empty()) {
                vb::MsgBox(why, vb::vbExclamation | vb::vbOKOnly);
                return;
            }
        } else if (!m_errorHandlerChosen && !m_editedMethod && !m_defaultErrorHandler.empty() &&
                   m_defaultErrorHandlerIndex == 0) {
            // The handler the settings ask for is not among the templates (no
            // such file, or no folder of templates at all): the procedure
            // would go in without it.
            if (vb::MsgBox(basGlobal::ErrorHandlerRefusal(m_defaultErrorHandler) + vb::vbCrLf +
                               "Write the procedure without an error handler?",
                           vb::vbExclamation | vb::vbYesNo | vb::vbDefaultButton2) != vb::vbYes)
                return;
        }
        if (chkAddHeader.Value() == 1 && basGlobal::HeaderTemplateRefused(basGlobal::kItemKindProcedure)) return;
        ErrorHandlerGet();
        // The text as it will be written keeps within VBA's limits on lines
        // (the declaration is laid over continuation lines where it can be);
        // checked before a module is made for it.
        if (!basGlobal::CodeLinesFit(Procedure->GenerateCode(), {},
                                     mfIsMethod ? std::string() : vb::Trim(cboModule.Text())))
            return;
        // No name the procedure declares (its own, an argument's) hides a
        // library's name its code uses: an argument Err beside the handler's
        // Err.Number.
        {
            std::vector<std::string> arguments;
            for (const auto& argument : *Procedure->Arguments()) arguments.push_back(argument->Name());
            if (const std::string why = LibraryNameHiddenRefusal(Procedure->GenerateCode(), arguments); !why.empty()) {
                vb::MsgBox(why, vb::vbExclamation | vb::vbOKOnly);
                return;
            }
        }
        // The handler's call of the error-handling procedure reaches it from
        // the module the procedure goes into (a method's class is still to be
        // made).
        if (basGlobal::ErrorHandleCallRefused(Procedure->GenerateCode(),
                                              mfIsMethod ? std::string() : vb::Trim(cboModule.Text()),
                                              {NameList(Procedure->Arguments())}))
            return;
        if (mfIsMethod) {
            methodToClass();
            built = true;
            return;
        }
        const std::string module = vb::Trim(cboModule.Text());
        const bool newModule = vb::textEquals(module, "<New Module>");
        if (newModule || vb::textEquals(module, "<New Class Module>")) {
            const std::string name =
                vb::Trim(vb::InputBox(newModule ? "Name of Module" : "Name of Class Module", "Quorvan"));
            if (name.empty()) return;
            Procedure->ModuleName(basGlobal::ModuleCreate(name, newModule ? 1 : 2, false));
        } else if (!basGlobal::ComponentExists(module)) {
            if (vb::MsgBox("Create module " + module + "?", vb::vbOKCancel + vb::vbQuestion) == vb::vbCancel) return;
            Procedure->ModuleName(basGlobal::ModuleCreate(module, 1, false));
        }
        if (Procedure->ModuleName().empty()) return;
        m_code = Procedure->GenerateCode();
        built = true;
    });
    return built;
}

bool frmProcedure::eventDeclarationRefused() {
    // A method goes into a class still being designed; a module still to be
    // made has no events to handle.
    if (mfIsMethod) return false;
    const auto component = basGlobal::ComponentFind(vb::Trim(cboModule.Text()));
    if (!component) return false;
    const std::string name = Procedure->Name();
    const int arguments = ownEventArgumentCount(component->Type(), name);
    if (arguments < 0) return false;
    const long count = Procedure->Arguments() ? Procedure->Arguments()->Count() : 0;
    if (vb::textEquals(Procedure->ProcType(), "Sub") && count == arguments) return false;
    // VBA compares a handler with its event and stops the build on any
    // difference ("Procedure declaration does not match description of event
    // or procedure having the same name").
    vb::MsgBox("\"" + name + "\" " + ProcDeclarationFixedBy(component, name) +
                   ", and VBA fixes its declaration: a Sub " +
                   (arguments == 0 ? std::string("without arguments")
                                   : "with " + std::to_string(arguments) + " argument" + (arguments == 1 ? "" : "s")) +
                   ".",
               vb::vbExclamation | vb::vbOKOnly);
    return true;
}

bool frmProcedure::memberNameTaken(const std::string& name) {
    if (mfIsMethod) {
        // The class being designed: its other methods and its properties.
        auto parent = classBuilder();
        if (!parent) return false;
        const vb::Variant classValue = vb::CallByName(parent, "Class", vb::VbGet);
        auto model = classValue.isObject() ? std::dynamic_pointer_cast<clsClass>(classValue.object()) : nullptr;
        if (!model) return false;
        return model->MemberNamed(name, nullptr, m_editedMethod.get());
    }
    // A module still to be made has no procedures yet.
    const std::string module = vb::Trim(cboModule.Text());
    if (vb::textEquals(module, "<New Module>") || vb::textEquals(module, "<New Class Module>") ||
        !basGlobal::ComponentExists(module))
        return false;
    // Every name of the module's level: its procedures (a property's Get, Let
    // and Set under one name), variables, constants, enumerations and their
    // members, types, Declares and events are as ambiguous to VBA.
    return NameList(basGlobal::ModuleLevelScope(module).lists).holds(name);
}

void frmProcedure::methodToClass() {
    auto parent = classBuilder();
    if (!parent) throw vb::Error(429, "frmClass is not available");
    const vb::Variant classValue = vb::CallByName(parent, "Class", vb::VbGet);
    auto model = classValue.isObject() ? std::dynamic_pointer_cast<clsClass>(classValue.object()) : nullptr;
    if (!model) throw vb::Error(91);
    if (!m_editedMethod) {
        if (Procedure->ModuleNameConstant()) model->ModuleNameConstant(true);
        model->Methods()->Add(Procedure);
    } else {
        auto& m = *m_editedMethod;
        const auto& p = *Procedure;
        m.Name(p.Name());
        m.AccessibleType(p.AccessibleType());
        m.ProcType(p.ProcType());
        m.ReturnValueType(p.ReturnValueType());
        if (vb::textEquals(m.ProcType(), "Property")) m.PropertyType(p.PropertyType());
        m.Arguments(Procedure->Arguments());
        m.Description(p.Description());
        m.IncludeComment(p.IncludeComment());
        m.IncludeErrorHandler(p.IncludeErrorHandler());
        m.ErrorHandlerFile(p.ErrorHandlerFile());
        m.ErrorHandler(p.ErrorHandler());
        m.IncludeHourglass(p.IncludeHourglass());
        m.IsStatic(p.IsStatic());
        m.ModuleNameConstant(p.ModuleNameConstant());
        m.ProcedureNameConstant(p.ProcedureNameConstant());
        m.AddReturnStatement(p.AddReturnStatement());
        m.ArgumentsOnSeparateLine(p.ArgumentsOnSeparateLine());
    }
    vb::CallByName(parent, "MethodsList", vb::VbMethod);
    if (m_editedMethod) return;
    if (auto* list = dynamic_cast<ui::ListView*>(parent->findControl("lvMethods"))) {
        const int count = list->ListItems().Count();
        if (count > 0) list->ListItems().Item(count).Selected(true);
    }
}

}  // namespace quorvix
