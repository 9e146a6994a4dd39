#include "src/base/DefaultFiles.h"

#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Strings.h"
#include "platform/win/FileSystem.h"
#include "platform/win/System.h"
#include "src/base/modCodeFolders.h"

namespace quorvix::DefaultFiles {

namespace {

// The lines of a file, each ending with CRLF.
std::string lines(std::initializer_list<const char*> items) {
    std::string text;
    for (const char* line : items) text += std::string(line) + "\r\n";
    return text;
}

// Makes the missing folders of a path one level at a time, starting below
// base (which exists). False when one cannot be made.
bool foldersMake(const std::string& base, const std::string& folder) {
    std::string current = modCodeFolders::PathBackslashEnsure(base);
    std::string rest = folder.substr(current.size());
    for (const std::string& part : vb::Split(rest, "\\")) {
        if (part.empty()) continue;
        current += part;
        if (!win::PathFileExistsA(current) && !vb::trapSilent([&] { vb::MkDir(current); })) return false;
        current += "\\";
    }
    return true;
}

bool startsWithFolder(const std::string& path, const std::string& folder) {
    return !folder.empty() && vb::StrComp(vb::Left(path, vb::Len(folder)), folder, vb::vbTextCompare) == 0;
}

}  // namespace

std::string procedureHeaderText() {
    return lines({
        "'----------------------------------------------------------------------",
        "' {PROCEDURENAME}: {DESCRIPTION}",
        "' Written by {AUTHOR} ({INITIALS}) on {DATE}",
        "'----------------------------------------------------------------------",
    });
}

std::string moduleHeaderText() {
    return lines({
        "'======================================================================",
        "' Module : {MODULENAME}",
        "' Purpose: {DESCRIPTION}",
        "' Author : {AUTHOR} ({INITIALS}), {COMPANYNAME}",
        "' Created: {DATE}",
        "' {COPYRIGHT}",
        "'======================================================================",
    });
}

// {MODULEHEADER} stands right before the first line that follows it: the
// filled header ends with a line break of its own, and a missing header
// template leaves nothing behind.
std::string errorHandleModuleText() {
    return lines({
        "Attribute VB_Name = \"{MODULENAME}\"",
        "{MODULEHEADER}Option Explicit",
        "",
        "' Every error handler of {PROJECTNAME} reports here: the error goes to the",
        "' Immediate window and to the user. strSource names the module and the",
        "' procedure that trapped it.",
        "Public Sub {PROCEDURENAME}(ByVal lngNumber As Long, ByVal strDescription As String, ByVal strSource As "
        "String)",
        "    Dim strMessage As String",
        "",
        "    strMessage = \"Error \" & lngNumber & \" in \" & strSource & \":\" & vbCrLf & strDescription",
        "    Debug.Print Format$(Now, \"yyyy-mm-dd hh:nn:ss\") & \"  \" & strMessage",
        "    MsgBox strMessage, vbExclamation, \"{PROJECTNAME}\"",
        "End Sub",
    });
}

std::string collectionClassText() {
    return lines({
        "VERSION 1.0 CLASS",
        "BEGIN",
        "  MultiUse = -1  'True",
        "END",
        "Attribute VB_Name = \"{MODULENAME}\"",
        "Attribute VB_GlobalNameSpace = False",
        "Attribute VB_Creatable = False",
        "Attribute VB_PredeclaredId = False",
        "Attribute VB_Exposed = False",
        "{MODULEHEADER}Option Explicit",
        "",
        "' The items, each a {BASECLASSNAME}.",
        "Private mcolItems As Collection",
        "",
        "Private Sub Class_Initialize()",
        "    Set mcolItems = New Collection",
        "End Sub",
        "",
        "Private Sub Class_Terminate()",
        "    Set mcolItems = Nothing",
        "End Sub",
        "",
        "' Adds an item at the end, under strKey when one is given.",
        "Public Function Add(ByVal objItem As {BASECLASSNAME}, Optional ByVal strKey As String) As {BASECLASSNAME}",
        "    If Len(strKey) = 0 Then",
        "        mcolItems.Add objItem",
        "    Else",
        "        mcolItems.Add objItem, strKey",
        "    End If",
        "    Set Add = objItem",
        "End Function",
        "",
        "Public Property Get Count() As Long",
        "    Count = mcolItems.Count",
        "End Property",
        "",
        "' An item by its position (from 1) or its key.",
        "Public Property Get Item(ByVal varIndex As Variant) As {BASECLASSNAME}",
        "Attribute Item.VB_UserMemId = 0",
        "    Set Item = mcolItems(varIndex)",
        "End Property",
        "",
        "Public Sub Remove(ByVal varIndex As Variant)",
        "    mcolItems.Remove varIndex",
        "End Sub",
        "",
        "' Lets For Each walk the items.",
        "Public Property Get NewEnum() As IUnknown",
        "Attribute NewEnum.VB_UserMemId = -4",
        "Attribute NewEnum.VB_MemberFlags = \"40\"",
        "    Set NewEnum = mcolItems.[_NewEnum]",
        "End Property",
    });
}

std::vector<std::pair<std::string, std::string>> defaultTypePrefixes() {
    return {
        {"Boolean Prefix", "bln"}, {"Byte Prefix", "byt"},    {"Integer Prefix", "int"},  {"Long Prefix", "lng"},
        {"Single Prefix", "sng"},  {"Double Prefix", "dbl"},  {"Currency Prefix", "cur"}, {"Date Prefix", "dtm, dat"},
        {"String Prefix", "str"},  {"Variant Prefix", "var"}, {"Object Prefix", "obj"},   {"Collection Prefix", "col"},
    };
}

std::vector<std::pair<std::string, std::string>> errorHandlerTemplates() {
    // Each is a wrapping fragment: the part before <end_of_top> goes to the
    // top of the procedure's body, the part after <begin_of_bottom> before
    // its exit. The first file's name is the default of the settings that
    // pick a handler; the second is the property builder's default.
    return {
        {"On Error GoTo HandleError.bas",
         lines({
             "    On Error GoTo {HANDLEERRORLABEL}",
             "<end_of_top>",
             "<begin_of_bottom>",
             "{HANDLEEXITLABEL}:",
             "    Exit {PROCEDURETYPE}",
             "",
             "{HANDLEERRORLABEL}:",
             "    {ERRORHANDLEPROCEDURE} Err.Number, Err.Description, \"{MODULENAME}.{PROCEDURENAME}\"",
             "    Resume {HANDLEEXITLABEL}",
         })},
        {"On Error GoTo ExitLabel.bas", lines({
                                            "    On Error GoTo {HANDLEEXITLABEL}",
                                            "<end_of_top>",
                                            "<begin_of_bottom>",
                                            "{HANDLEEXITLABEL}:",
                                        })},
        {"Message Box.bas", lines({
                                "    On Error GoTo {HANDLEERRORLABEL}",
                                "<end_of_top>",
                                "<begin_of_bottom>",
                                "{HANDLEEXITLABEL}:",
                                "    Exit {PROCEDURETYPE}",
                                "",
                                "{HANDLEERRORLABEL}:",
                                "    MsgBox \"Error \" & Err.Number & \": \" & Err.Description, vbExclamation, "
                                "\"{MODULENAME}.{PROCEDURENAME}\"",
                                "    Resume {HANDLEEXITLABEL}",
                            })},
    };
}

std::vector<std::pair<std::string, std::string>> defaultFragments() {
    // Indentation in steps of four spaces: the Fragment Builder turns each
    // step into the editor's own indent unit when it shows a fragment.
    return {
        {"Loops\\Count Up.bas", lines({
                                    "For {LONG:index} = 1 To {LONG:count=10}",
                                    "    <cursor>",
                                    "Next {LONG:index}",
                                })},
        {"Loops\\Each Item.bas", lines({
                                     "For Each {VARIANT:item} In {COLLECTION:items}",
                                     "    <cursor>",
                                     "Next {VARIANT:item}",
                                 })},
        {"Strings\\Contains Text.bas", lines({
                                           "If InStr(1, {STRING:text}, {STRING:part}, vbTextCompare) > 0 Then",
                                           "    <cursor>",
                                           "End If",
                                       })},
        {"Strings\\Split Lines.bas", lines({
                                         "' One entry per line of the text",
                                         "{VARIANT:lines} = Split({STRING:text}, vbCrLf)",
                                         "<cursor>",
                                     })},
        {"Files\\Read Lines.bas", lines({
                                      "{INTEGER:fileNumber} = FreeFile",
                                      "Open {STRING:path} For Input As #{INTEGER:fileNumber}",
                                      "<end_of_top>",
                                      "Do While Not EOF({INTEGER:fileNumber})",
                                      "    Line Input #{INTEGER:fileNumber}, {STRING:line}",
                                      "    <cursor>",
                                      "Loop",
                                      "<begin_of_bottom>",
                                      "Close #{INTEGER:fileNumber}",
                                  })},
        {"Files\\Write Text.bas", lines({
                                      "{INTEGER:fileNumber} = FreeFile",
                                      "Open {STRING:path} For Output As #{INTEGER:fileNumber}",
                                      "Print #{INTEGER:fileNumber}, {STRING:text}",
                                      "Close #{INTEGER:fileNumber}",
                                      "<cursor>",
                                  })},
    };
}

std::vector<std::pair<std::string, std::string>> defaultTips() {
    return {
        {"Quorvix_Startup",
         lines({
             "Every command of the Quorvan bar is also on the Quorvan menu, and most have a shortcut in the "
             "Shortcuts and Search window.",
             "The Settings dialog (Quorvan > Help > Settings) keeps your name, initials and copyright for the "
             "headers the builders write.",
             "Type prefixes live in the Prefix Standards File; edit them on the Prefixes tab of the Settings "
             "dialog.",
             "The Code Explorer lists the procedures of every open project; dock it beside the code pane.",
             "Code fragments are plain .bas files below the Fragments folder: add your own and they show up in "
             "the fragment builder.",
             "Turn these tips off with the check box below; the Help menu still shows them on request.",
         })},
        {"VarBuilder", lines({
                           "The variable builder puts the type prefix in front of the name as you type it.",
                           "Choose Module or Global scope and the scope prefix is added for you.",
                           "A variable can go into the procedure at the caret or into the declarations of any "
                           "module of the project.",
                           "OK and Paste also types the new name at the caret.",
                       })},
        {"CodeLineBuilder",
         lines({
             "The line-of-code builder lists the procedures of the project, of your code library and of the "
             "referenced libraries.",
             "Pick an argument's value from the variables and constants in scope, or type an expression.",
             "Explicit argument names (name:=value) can be switched on in the Settings dialog.",
             "Each argument can go on a line of its own: see the Lines of Code tab of the Settings dialog.",
         })},
        {"FragmentBuilder",
         lines({
             "A fragment can hold fill-in fields such as {STRING:strName}; click into one, or press Tab, to fill "
             "it from a list of the names in scope.",
             "The markers <end_of_top> and <begin_of_bottom> split a fragment so that it wraps the procedure's "
             "body.",
             "<cursor> in a fragment is where the caret goes after the insert.",
             "Shortcuts to fragments can be kept in folders of their own.",
         })},
        {"ProcBuilder", lines({
                            "The procedure builder writes the header comment from the Procedure Header File.",
                            "Error handling comes from the templates in the ErrorHandlers folder; pick the "
                            "default one in the Settings dialog.",
                            "Arguments can be added, moved and changed before the procedure is written.",
                            "A module name constant and a procedure name constant help error messages say "
                            "where they come from.",
                        })},
    };
}

// Every kind of entry once: the builders, code-insert commands, the default
// fragment folders and the object-name picker's nodes. The window lists each
// only where it can run (a code window, a procedure, a host that has them).
std::string defaultShortcutsText() {
    return lines({
        "; Shortcuts of the Shortcuts and Search window, one a line: Caption,Procedure,Argument",
        "; Procedure: procOpenBuilder, procQuorvan, procFragmentBuilder, procCodeLine or procObjectName.",
        "; A line that starts with a semicolon is a comment; a caption that starts with ---- is a separator.",
        "Builders",
        "Variable,procOpenBuilder,Variable",
        "Constant,procOpenBuilder,Constant",
        "Property,procOpenBuilder,Property",
        "Procedure,procOpenBuilder,Procedure",
        "Class,procOpenBuilder,Class",
        "----",
        "Code",
        "Dim,procQuorvan,Dim",
        "Const,procQuorvan,Const",
        "Select Case,procQuorvan,Select Case",
        "For Each ... Next,procQuorvan,ForEachNext",
        "On Error GoTo,procQuorvan,On Error GoTo",
        "Error Handling,procQuorvan,ErrorHandling",
        "Comment Lines Add,procQuorvan,Comment Lines Add",
        "Comment Lines Remove,procQuorvan,Comment Lines Remove",
        "Folder,procQuorvan,Folder",
        "Insert Objectname,procQuorvan,Insert Objectname",
        "----",
        "Fragments",
        "Loops,procFragmentBuilder,Loops",
        "Strings,procFragmentBuilder,Strings",
        "Files,procFragmentBuilder,Files",
        "----",
        "Object names",
        "Environment Variables,procObjectName,Environ",
        "Command Bars,procObjectName,CommandBars",
        "Tables,procObjectName,AllTables",
        "Queries,procObjectName,AllQueries",
        "Forms,procObjectName,AllForms",
        "Reports,procObjectName,AllReports",
        "Word Dialogs,procObjectName,Dialogs",
    });
}

std::vector<DefaultFile> defaultFiles() {
    std::vector<DefaultFile> files = {
        {modCodeFolders::ProcedureHeaderFile(), procedureHeaderText()},
        {modCodeFolders::ModuleHeaderFile(), moduleHeaderText()},
        {modCodeFolders::ErrorHandleFile(), errorHandleModuleText()},
        {modCodeFolders::CollectionClassTemplateFile(), collectionClassText()},
    };
    const std::string handlers = modCodeFolders::ErrorHandlersFolder();
    for (auto& [name, text] : errorHandlerTemplates())
        files.push_back({modCodeFolders::PathCombine({handlers, name}), text});
    const std::string fragments = modCodeFolders::FragmentsFolder();
    for (auto& [name, text] : defaultFragments())
        files.push_back({modCodeFolders::PathCombine({fragments, name}), text});
    for (auto& [name, text] : defaultTips())
        files.push_back({modCodeFolders::PathCombine({modCodeFolders::AppFolder(), name + ".txt"}), text});
    files.push_back(
        {modCodeFolders::PathCombine({modCodeFolders::AppFolder(), "DirectAccess.txt"}), defaultShortcutsText()});
    return files;
}

int DefaultFilesInstall() {
    int written = 0;
    const std::string base = modCodeFolders::CodeFolder();
    if (!win::PathFileExistsA(base)) return 0;
    const std::string baseFolder = modCodeFolders::PathBackslashEnsure(base);
    for (const auto& file : defaultFiles()) {
        vb::trapSilent([&] {
            const std::string folder = modCodeFolders::PathFolderPart(file.path);
            if (folder.empty() || win::PathFileExistsA(file.path)) return;
            if (!win::PathFileExistsA(folder)) {
                // Folders are made only inside the code-folder tree.
                if (!startsWithFolder(folder, baseFolder) || !foldersMake(baseFolder, folder)) return;
            }
            vb::writeTextFile(file.path, file.text);
            ++written;
        });
    }
    return written;
}

}  // namespace quorvix::DefaultFiles
