#pragma once
// The editor's extensibility enumerations and the error numbers its objects
// raise, with the values the real type library gives them.

namespace vbide {

enum vbext_ComponentType : long {
    vbext_ct_StdModule = 1,
    vbext_ct_ClassModule = 2,
    vbext_ct_MSForm = 3,
    vbext_ct_ResFile = 4,
    vbext_ct_VBForm = 5,
    vbext_ct_VBMDIForm = 6,
    vbext_ct_PropPage = 7,
    vbext_ct_UserControl = 8,
    vbext_ct_DocObject = 9,
    vbext_ct_RelatedDocument = 10,
    vbext_ct_ActiveXDesigner = 11,
    vbext_ct_Document = 100,
};

// The component types that have a designer: the forms.
constexpr bool isFormType(vbext_ComponentType t) {
    return t == vbext_ct_MSForm || t == vbext_ct_VBForm || t == vbext_ct_VBMDIForm;
}

// The component types whose file holds a designer block ("Begin VB.UserControl
// ctlButton" ... "End") before the code, with a binary file beside it: the
// forms, user controls, property pages, user documents and designers.
constexpr bool isDesignedType(vbext_ComponentType t) {
    return isFormType(t) || t == vbext_ct_UserControl || t == vbext_ct_PropPage || t == vbext_ct_DocObject ||
           t == vbext_ct_ActiveXDesigner;
}

enum vbext_WindowType : long {
    vbext_wt_CodeWindow = 0,
    vbext_wt_Designer = 1,
    vbext_wt_Browser = 2,
    vbext_wt_Watch = 3,
    vbext_wt_Locals = 4,
    vbext_wt_Immediate = 5,
    vbext_wt_ProjectWindow = 6,
    vbext_wt_PropertyWindow = 7,
    vbext_wt_Find = 8,
    vbext_wt_FindReplace = 9,
    vbext_wt_Toolbox = 10,
    vbext_wt_LinkedWindowFrame = 11,
    vbext_wt_MainWindow = 12,
    vbext_wt_ToolWindow = 15,
};

enum vbext_WindowState : long {
    vbext_ws_Normal = 0,
    vbext_ws_Minimize = 1,
    vbext_ws_Maximize = 2,
};

enum vbext_ProjectProtection : long {
    vbext_pp_none = 0,
    vbext_pp_locked = 1,
};

enum vbext_VBAMode : long {
    vbext_vm_Run = 0,
    vbext_vm_Break = 1,
    vbext_vm_Design = 2,
};

enum vbext_ProjectType : long {
    vbext_pt_HostProject = 100,
    vbext_pt_StandAlone = 101,
};

enum vbext_RefKind : long {
    vbext_rk_TypeLib = 0,
    vbext_rk_Project = 1,
};

enum vbext_CodePaneview : long {
    vbext_cv_ProcedureView = 0,
    vbext_cv_FullModuleView = 1,
};

// ---- errors ------------------------------------------------------------------------
// The editor's numbers where the real object model has its own; VB's run-time
// numbers otherwise.
//  - a name that is not a valid identifier (renaming a component or project,
//    Properties("Name")): 380 "Invalid property value", as the Properties
//    window says it;
//  - a name already taken by a component, the project or a referenced library:
//    32813 "Name conflicts with existing module, project, or object library";
//  - VBProject.FileName of a project never saved: 76 "Path not found";
//  - anything that reads or changes the components of a project locked for
//    viewing: 50289 "Can't perform operation since the project is protected."
//  - a bad index into a collection: 9; a name that is not there: 9 as well
//    (the editor's collections report a missing name as out of range);
//  - removing the built-in references (VBA, the host library): 5 "Can't remove
//    default reference";
//  - a type library GUID that is not registered (AddFromGuid):
//    -2147319779 (&H8002801D) "Library not registered";
//  - a designer control name that is invalid or taken: 40044;
//  - a designer control ProgID that is unknown: -2147221005 "Invalid class string".
constexpr long errInvalidPropertyValue = 380;
constexpr long errNameConflict = 32813;
constexpr long errPathNotFound = 76;
constexpr long errFileNotFound = 53;
constexpr long errProjectLocked = 50289;
constexpr long errSubscript = 9;
constexpr long errInvalidCall = 5;
constexpr long errInvalidFileFormat = 321;
constexpr long errPathFileAccess = 75;
constexpr long errFileAlreadyExists = 58;
constexpr long errLibraryNotRegistered = -2147319779;
constexpr long errDesignerControlName = 40044;
constexpr long errInvalidClassString = -2147221005;

}  // namespace vbide
