// The tests' compile check itself: each rule catches what it claims to, and
// passes what VBA compiles.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/CompileCheck.h"

namespace {

using qvtest::ModuleKind;

struct CompileCase {
    const char* code;
    const char* found;  // "" when the text compiles; else "line N: [rule]" of its first problem
    ModuleKind kind = ModuleKind::Unknown;
};

std::string firstProblem(const std::string& code, ModuleKind kind = ModuleKind::Unknown) {
    auto problems = qvtest::compileCheck(code, kind);
    if (problems.empty()) return "";
    return "line " + std::to_string(problems[0].line) + ": [" + problems[0].rule + "]";
}

void expectCases(const std::vector<CompileCase>& cases) {
    for (const auto& c : cases)
        EXPECT_EQ(firstProblem(c.code, c.kind), c.found)
            << c.code << "\n=> " << qvtest::describe(qvtest::compileCheck(c.code, c.kind));
}

TEST(CompileCheck, ReservedWordsNameNothing) {
    expectCases({
        // Words that look like keywords but are not reserved; a user type's
        // members may use most keywords; brackets escape.
        {"Public Property Get Step() As Long\nEnd Property\n"
         "Public Property Get Name() As String\nEnd Property\n"
         "Public Property Get Count() As Long\nEnd Property\n"
         "Public Function Text(ByVal Value As Long, Optional Month As Long) As String\nEnd Function\n",
         ""},
        {"Private Type tRow\n    Date As Date\n    Print As String\nEnd Type\n"
         "Public Enum eKeys\n    [Do] = 1\n    [_First] = 0\nEnd Enum\n",
         ""},
        {"Public Const Do As String = \"Do\"\n", "line 1: [reserved-name]"},
        {"Private mlngA As Long, Not As Long\n", "line 1: [reserved-name]"},
        {"Property Get Call() As Long\nEnd Property\n", "line 1: [reserved-name]"},
        {"Sub A(ByVal Mod As Long)\nEnd Sub\n", "line 1: [reserved-name]"},
        {"Sub A()\n    Dim x As Long, String As String\nEnd Sub\n", "line 2: [reserved-name]"},
        {"Sub A()\n    Const Stop = 1\nEnd Sub\n", "line 2: [reserved-name]"},
        {"Public Enum Xor\n    a = 1\nEnd Enum\n", "line 1: [reserved-name]"},
        {"Public Enum eA\n    Nothing = 1\nEnd Enum\n", "line 2: [reserved-name]"},
        {"Private Type tA\n    Integer As Long\nEnd Type\n", "line 2: [reserved-name]"},
        {"Sub A()\nGoSub:\n    x = 1\nEnd Sub\n", "line 2: [reserved-name]"},
        {"Private Declare Function Open Lib \"x\" () As Long\n", "line 1: [reserved-name]"},
        {"Public Event Implements()\n", "line 1: [reserved-name]"},
        {"Function Date1() As Date\nEnd Function\nFunction Date() As Date\nEnd Function\n", "line 3: [reserved-name]"},
    });
}

TEST(CompileCheck, NamesAreDefinedOnce) {
    expectCases({
        // One property's Get, Let and Set; one name in both branches of an #If;
        // a local named like a module variable.
        {"Private mlngCount As Long\n"
         "#If Win64 Then\n"
         "Private Declare PtrSafe Function GetTickCount Lib \"kernel32\" () As LongPtr\n"
         "#Else\n"
         "Private Declare Function GetTickCount Lib \"kernel32\" () As Long\n"
         "#End If\n"
         "Property Get Count() As Long\nEnd Property\n"
         "Property Let Count(ByVal v As Long)\nEnd Property\n"
         "Property Set Item(ByVal v As Object)\nEnd Property\n"
         "Property Get Item() As Object\nEnd Property\n"
         "#If Win64 Then\n"
         "Public Function Handle() As LongPtr\n"
         "#Else\n"
         "Public Function Handle() As Long\n"
         "#End If\n"
         "    Handle = 0\n"
         "End Function\n"
         "Sub A(ByVal n As Long)\n"
         "    Dim mlngCount As Long\n"
         "#If DEBUG Then\n"
         "    Dim s As String\n"
         "#Else\n"
         "    Dim s As Variant\n"
         "#End If\n"
         "End Sub\n",
         ""},
        {"#If Win64 Then\nSub A()\nEnd Sub\n#Else\nSub A()\nEnd Sub\n#End If\n", ""},
        {"Sub Load()\nEnd Sub\nPublic Sub Load()\nEnd Sub\n", "line 3: [duplicate-name]"},
        {"Property Get Count() As Long\nEnd Property\nProperty Get Count() As Long\nEnd Property\n",
         "line 3: [duplicate-name]"},
        {"Private Recordset As Object\nProperty Get Recordset() As Object\nEnd Property\n", "line 2: [duplicate-name]"},
        {"Public Const A = 1, B = 2, a = 3\n", "line 1: [duplicate-name]"},
        {"Function F(ByVal x As Long, X As String) As Long\nEnd Function\n", "line 1: [duplicate-name]"},
        {"Sub A(ByVal x As Long)\n    Dim y As Long\n    Dim x As Long\nEnd Sub\n", "line 3: [duplicate-name]"},
        {"Sub A()\n    Const c = 1\n    Static c As Long\nEnd Sub\n", "line 3: [duplicate-name]"},
        {"Sub A()\n10  x = 1\n10  x = 2\nEnd Sub\n", "line 3: [duplicate-name]"},
        {"Public Enum E\n    eA\n    eB\n    eA\nEnd Enum\n", "line 4: [duplicate-name]"},
        {"Public Enum E\n    eA\nEnd Enum\nPrivate Type E\n    x As Long\nEnd Type\n", "line 4: [duplicate-name]"},
        {"#If A Then\nSub S()\nEnd Sub\n#End If\nSub S()\nEnd Sub\n", "line 5: [duplicate-name]"},
        // The module's names are one scope: types, enumerations and their
        // members among the variables, constants, procedures, Declares and
        // Events ("Ambiguous name detected").
        {"Public Enum eColour\n    eRed\nEnd Enum\nPrivate eRed As Long\n", "line 4: [duplicate-name]"},
        {"Private Type tPoint\n    X As Long\nEnd Type\nSub tPoint()\nEnd Sub\n", "line 4: [duplicate-name]"},
        {"Public Enum eA\n    eRed\nEnd Enum\nSub eRed()\nEnd Sub\n", "line 4: [duplicate-name]"},
        {"Private Const Count = 1\nPublic Event Count()\n", "line 2: [duplicate-name]"},
        {"Private Declare Sub Sleep Lib \"kernel32\" (ByVal n As Long)\nPrivate Enum Sleep\n    a\nEnd Enum\n",
         "line 2: [duplicate-name]"},
        // Two enumerations may each have a member of one name (the Enums of
        // an interface's methods each hold AddRef): VBA finds it ambiguous
        // only where code names it without its enumeration.
        {"Private Enum eA\n    AddRef\nEnd Enum\nPrivate Enum eB\n    AddRef\nEnd Enum\n", ""},
        // A user type's members are its own, and a local may be named as a
        // module's name.
        {"Private Type tA\n    X As Long\nEnd Type\nPrivate Type tB\n    X As Long\nEnd Type\nPrivate X As Long\n"
         "Public Enum eA\n    eOne\nEnd Enum\nSub S()\n    Dim eOne As Long\nEnd Sub\n",
         ""},
        // A Function's or Property Get's name is its return value, in its own
        // scope; a Sub's or a Property Let's name is not.
        {"Function Total(ByVal Total As Long) As Long\nEnd Function\n", "line 1: [duplicate-name]"},
        {"Property Get Count(Count As Long) As Long\nEnd Property\n", "line 1: [duplicate-name]"},
        {"Function Total() As Long\n    Dim Total As Long\nEnd Function\n", "line 2: [duplicate-name]"},
        {"Function Total() As Long\n    Const Total = 1\nEnd Function\n", "line 2: [duplicate-name]"},
        {"Sub Total(ByVal Total As Long)\nEnd Sub\nProperty Let Count(ByVal Count As Long)\nEnd Property\n"
         "Function F() As Long\nF:\n    F = 1\nEnd Function\n",
         ""},
    });
}

TEST(CompileCheck, ObjectModulesHaveNoPublicConstantsArraysStringsOrTypes) {
    const ModuleKind cls = ModuleKind::Class;
    expectCases({
        // What an object module may declare: Private ones, Public scalars,
        // objects and enumerations, events, Implements and WithEvents.
        {"Implements IShape\nPublic Event Changed()\nPrivate WithEvents mobjApp As Application\n"
         "Private Const mcstrName As String = \"x\"\nConst clngMax As Long = 9\nPrivate mstrCode As String * 4\n"
         "Private malngItems() As Long\nPrivate Type tPoint\n    X As Long\nEnd Type\nPrivate mudtAt As tPoint\n"
         "Private Declare Sub Sleep Lib \"kernel32\" (ByVal n As Long)\nPublic Enum eSide\n    eLeft\nEnd Enum\n"
         "Public Name As String, Items As Collection, Side As eSide\nPublic Owner As New Collection\n",
         "", cls},
        {"Public Const gclngMax As Long = 9\n", "line 1: [object-module]", cls},
        {"Global Const gclngMax As Long = 9\n", "line 1: [object-module]", cls},
        {"Public mstrCode As String * 4\n", "line 1: [object-module]", cls},
        {"Public malngItems() As Long\n", "line 1: [object-module]", cls},
        {"Public Name As String, Items(3) As Long\n", "line 1: [object-module]", cls},
        {"Private Type tPoint\n    X As Long\nEnd Type\nPublic At As tPoint\n", "line 4: [object-module]", cls},
        {"Public At As tPoint\nPrivate Type tPoint\n    X As Long\nEnd Type\n", "line 1: [object-module]", cls},
        {"Declare Sub Sleep Lib \"kernel32\" (ByVal n As Long)\n", "line 1: [object-module]", cls},
        {"Public Declare PtrSafe Function GetTickCount Lib \"kernel32\" () As Long\n", "line 1: [object-module]", cls},
        {"Type tPoint\n    X As Long\nEnd Type\n", "line 1: [object-module]", cls},
        {"Public Const gclngMax As Long = 9\n", "line 1: [object-module]", ModuleKind::UserForm},
        {"Public Const gclngMax As Long = 9\n", "line 1: [object-module]", ModuleKind::Document},
        // A class file's header tells its kind.
        {"VERSION 1.0 CLASS\nBEGIN\n  MultiUse = -1  'True\nEND\nAttribute VB_Name = \"clsA\"\n"
         "Public Const gclngMax As Long = 9\n",
         "line 6: [object-module]"},
        // A standard module takes them all, but events, WithEvents and
        // Implements; a text of no known kind is not checked for either.
        {"Public Const gclngMax As Long = 9\nPublic mstrCode As String * 4\nPublic malngItems() As Long\n"
         "Type tPoint\n    X As Long\nEnd Type\nPublic At As tPoint\n"
         "Declare Sub Sleep Lib \"kernel32\" (ByVal n As Long)\n",
         "", ModuleKind::Standard},
        {"Public Event Changed()\n", "line 1: [object-module]", ModuleKind::Standard},
        {"Private WithEvents mobjApp As Application\n", "line 1: [object-module]", ModuleKind::Standard},
        {"Implements IShape\n", "line 1: [object-module]", ModuleKind::Standard},
        {"Public Const gclngMax As Long = 9\nPublic Event Changed()\n", ""},
    });
}

TEST(CompileCheck, EventHandlersKeepTheirEventsDeclaration) {
    expectCases({
        {"Private Sub Class_Initialize()\nEnd Sub\nPrivate Sub Class_Terminate()\nEnd Sub\n", "", ModuleKind::Class},
        {"Private Sub Class_Initialize(ByVal lngId As Long)\nEnd Sub\n", "line 1: [event-handler]", ModuleKind::Class},
        {"Private Function Class_Terminate() As Long\nEnd Function\n", "line 1: [event-handler]", ModuleKind::Class},
        {"Private Sub UserForm_Initialize()\nEnd Sub\n"
         "Private Sub UserForm_QueryClose(Cancel As Integer, CloseMode As Integer)\nEnd Sub\n",
         "", ModuleKind::UserForm},
        {"Private Sub UserForm_Activate(Optional x As Long)\nEnd Sub\n", "line 1: [event-handler]",
         ModuleKind::UserForm},
        {"Private Sub Form_Load()\nEnd Sub\nPrivate Sub Form_Open(Cancel As Integer)\nEnd Sub\n"
         "Private Sub Report_Open(Cancel As Integer)\nEnd Sub\n",
         "", ModuleKind::Document},
        {"Private Sub Form_Load(ByVal strArgs As String)\nEnd Sub\n", "line 1: [event-handler]", ModuleKind::Document},
        {"Private Sub Form_Open()\nEnd Sub\n", "line 1: [event-handler]", ModuleKind::Document},
        // In a standard module these are procedures like any other; a
        // control's event is declared by the control.
        {"Public Sub Class_Initialize(ByVal n As Long)\nEnd Sub\nPublic Sub Form_Load(ByVal n As Long)\nEnd Sub\n", "",
         ModuleKind::Standard},
        {"Private Sub cmdOK_Click()\nEnd Sub\nPrivate Sub Form_Load()\nEnd Sub\n", "", ModuleKind::Class},
    });
}

TEST(CompileCheck, OptionalAndParamArrayArgumentsComeLast) {
    expectCases({
        {"Sub A(ByVal a As Long, Optional ByVal b As Long = 1, Optional c)\nEnd Sub\n"
         "Function T(ByVal r As Double, ParamArray v()) As Double\nEnd Function\n"
         "Property Let P(Optional ByVal i As Long = 0, ByVal v As Long)\nEnd Property\n"
         "Sub B(ByVal a As Long, _\n      Optional ByVal b As Long = 0, _\n      Optional ByVal c As String = \"x, "
         "y\")\n"
         "End Sub\n",
         ""},
        {"Sub A(Optional ByVal State As Long = 1, Qty As Long)\nEnd Sub\n", "line 1: [argument-order]"},
        {"Sub A(Optional ByVal b As Long, ParamArray v())\nEnd Sub\n", "line 1: [argument-order]"},
        {"Sub A(ParamArray v(), ByVal b As Long)\nEnd Sub\n", "line 1: [argument-order]"},
        {"Sub A(ByVal a As Long, _\n      Optional ByVal b As Long, _\n      c As Long)\nEnd Sub\n",
         "line 1: [argument-order]"},
        {"Private Declare Sub Z Lib \"x\" (Optional ByVal a As Long, ByVal b As Long)\n", "line 1: [argument-order]"},
    });
}

TEST(CompileCheck, OnlyDeclarationsStandOutsideProcedures) {
    expectCases({
        // A class file's header, the declarations of every kind, comments
        // (continued, and Rem), conditional compilation, attributes.
        {"VERSION 1.0 CLASS\nBEGIN\n  MultiUse = -1  'True\nEND\nAttribute VB_Name = \"clsOrder\"\n"
         "Attribute VB_PredeclaredId = False\n"
         "Option Explicit\nOption Compare Database\nDefLng A-Z\n#Const DEV = 1\n"
         "Implements IOrder\nPublic Event Changed(ByVal lngId As Long)\n"
         "Private WithEvents mApp As Application\nDim mlngA As Long: Private mstrB As String\n"
         "Const gA = 1\nPrivate Type tA\n    a As Long\nEnd Type\n"
         "Rem a comment\n' a comment that goes on _\n  x = 1\n"
         "Public Sub Main()\nAttribute Main.VB_Description = \"Runs\"\n    x = 1\nEnd Sub\n"
         "' only comments after it\n\n#If DEV Then\n#End If\n",
         ""},
        {"VERSION 5.00\nBegin VB.Form frmA\n   Caption = \"A\"\n   Begin VB.TextBox txtA\n      BeginProperty Font\n"
         "         Name = \"Arial\"\n      EndProperty\n   End\nEnd\nAttribute VB_Name = \"frmA\"\nOption Explicit\n",
         ""},
        {"Option Explicit\nx = 1\nSub A()\nEnd Sub\n", "line 2: [outside-procedure]"},
        {"Option Explicit\nMsgBox \"Hi\"\n", "line 2: [outside-procedure]"},
        {"Sub A()\nEnd Sub\nOption Explicit\n", "line 3: [outside-procedure]"},
        {"Sub A()\nEnd Sub\nPrivate mlngA As Long\n", "line 3: [outside-procedure]"},
        {"Sub A()\nEnd Sub\n    x = 1\nSub B()\nEnd Sub\n", "line 3: [outside-procedure]"},
        {"HandleExit:\nSub A()\nEnd Sub\n", "line 1: [outside-procedure]"},
        // What only the module level takes has no place in a body; a
        // procedure's Dim, Static and Const lines have.
        {"Sub A()\n    Dim a As Long\n    Static b As Long\n    Const c = 1\nEnd Sub\n", ""},
        {"Sub A()\n    If a Then\n        Private mlngCount As Long\n    End If\nEnd Sub\n", "line 3: [in-procedure]"},
        {"Sub A()\n#If VBA7 Then\n    Private Declare PtrSafe Sub Sleep Lib \"kernel32\" (ByVal n As Long)\n#Else\n"
         "    Declare Sub Sleep Lib \"kernel32\" (ByVal n As Long)\n#End If\nEnd Sub\n",
         "line 3: [in-procedure]"},
        {"Function F()\n    Public Const c = 1\nEnd Function\n", "line 2: [in-procedure]"},
        {"Sub A()\n    Option Explicit\n    DefLng A-Z\nEnd Sub\n", "line 2: [in-procedure]"},
        {"Sub A()\n    Type tA\n        a As Long\n    End Type\nEnd Sub\n", "line 2: [in-procedure]"},
        // Option statements first, however many comments and blank lines
        // stand above them.
        {"' header comment\n\nOption Explicit\n\nOption Compare Text\nPrivate Const c = 1\n", ""},
        {"' header comment\nPrivate Const cstrModule As String = \"EdgeMod\"\n\nOption Explicit\n",
         "line 4: [option-first]"},
        {"Dim a\nOption Explicit\nOption Base 1\n", "line 2: [option-first]"},
    });
}

TEST(CompileCheck, ConditionalCompilationLinesArePaired) {
    expectCases({
        {"#If Mac Then\n#ElseIf Win64 Then\n#Else\n#End If\n#If A Then\n#If B Then\n#End If\n#End If\n", ""},
        {"Sub A()\nEnd Sub\n#Else\nSub B()\nEnd Sub\n#End If\n", "line 3: [directives]"},
        {"#If Mac Then\nSub A()\nEnd Sub\n#Else\nSub B()\nEnd Sub\n", "line 1: [directives]"},
        {"Sub A()\n#ElseIf x Then\nEnd Sub\n", "line 2: [directives]"},
    });
}

TEST(CompileCheck, JumpsGoToLabelsOfTheirProcedure) {
    expectCases({
        {"Function G(ByVal a As Boolean) As Boolean\n"
         "    On Error GoTo HandleError\n"
         "    If a Then GoTo 200 Else GoSub Sub1\n"
         "    If a Then 100 Else 200\n"
         "    On a GoTo 100, 200\n"
         "    On Error GoTo 0\n"
         "    On Error GoTo -1\n"
         "    On Error Resume Next\n"
         "100 G = True\n"
         "200: G = False: Exit Function\n"
         "Sub1: Return\n"
         "HandleExit:\n"
         "    Exit Function\n"
         "HandleError:\n"
         "    If Err Then Resume HandleExit Else Resume Next\n"
         "    Resume\n"
         "    Resume 0\n"
         "    Debug.Print \"GoTo Nowhere\"  ' GoTo Nowhere\n"
         "    x.Resume Later\n"
         "    Call Total(Of:=1, resume:=2)\n"
         "End Function\n",
         ""},
        {"Sub A()\n    On Error GoTo HandleError\nEnd Sub\n", "line 2: [jump-target]"},
        {"Sub A()\n    GoTo 200\n100 x = 1\nEnd Sub\n", "line 2: [jump-target]"},
        {"Sub A()\n    Resume 100\nEnd Sub\n", "line 2: [jump-target]"},
        {"Sub A()\n    On x GoSub 10, 20\n10  Return\nEnd Sub\n", "line 2: [jump-target]"},
        {"Sub A()\n    If x Then 300\nEnd Sub\n", "line 2: [jump-target]"},
        // A label of another procedure is no target.
        {"Sub A()\nHandleExit:\nEnd Sub\nSub B()\n    Resume HandleExit\nEnd Sub\n", "line 5: [jump-target]"},
        // A constant holds literals, constants and operators, no call.
        {"Public Const s As String = \"Two\" & vbLf & \"Lines\", n = 1 + 2 * &H10\n", ""},
        {"Public Const s As String = \"Two\" & Chr$(10) & \"Lines\"\n", "line 1: [const-expression]"},
        {"Sub A()\n    Const n As Long = Len(\"ab\")\nEnd Sub\n", "line 2: [const-expression]"},
    });
}

// A local is declared above the statements that read it: VBA reads the
// body from its top. Members, argument names and names in literals or
// comments are no use of the local; a module's variable may be read above a
// local of another procedure.
TEST(CompileCheck, LocalsAreDeclaredAboveTheirUse) {
    expectCases({
        {"Private n As Long\n"
         "Sub A(ByVal v As Long)\n"
         "    Dim s As String\n"
         "    s = \"lines\" ' lines\n"
         "    x.lines = v: Set rs!lines = Nothing\n"
         "    MsgBox s, Title:=s\n"
         "    Const k As Long = 1\n"
         "    Dim lines As Variant, Title As String\n"
         "    n = k\n"
         "End Sub\n"
         "Sub B()\n"
         "    Dim n As Long\n"
         "End Sub\n",
         ""},
        {"Sub A()\n    lines = Split(text, vbCrLf)\n    Dim lines As Variant\nEnd Sub\n",
         "line 3: [declared-before-use]"},
        {"Sub A()\n    Debug.Print cstrName\n    Const cstrName As String = \"A\"\nEnd Sub\n",
         "line 3: [declared-before-use]"},
        {"Sub A()\n    Ret = Left(varString, 2)\n    Dim s As String, varString As Variant\nEnd Sub\n",
         "line 3: [declared-before-use]"},
    });
}

// What VBA reads at most: 1,023 characters a line, 24 continuations a
// statement, 255 characters a name (a literal or a comment may hold longer
// runs of letters).
TEST(CompileCheck, LinesAndNamesKeepWithinVbasLimits) {
    std::string continued = "Sub A(a0, _\n";
    for (int i = 1; i < 24; ++i) continued += "    a" + std::to_string(i) + ", _\n";
    const std::string name255(255, 'n');
    const std::vector<std::pair<std::string, const char*>> cases = {
        {"' " + std::string(1021, 'x') + "\n", ""},
        {"' " + std::string(1022, 'x') + "\n", "line 1: [line-limits]"},
        {continued + "    b)\nEnd Sub\n", ""},
        {continued + "    b, _\n    c)\nEnd Sub\n", "line 26: [line-limits]"},
        {"Private " + name255 + " As Long\n", ""},
        {"Private " + name255 + "n As Long\n", "line 1: [line-limits]"},
        {"Private Const s As String = \"" + name255 + "n\" ' " + name255 + "n\n", ""},
    };
    for (const auto& [code, found] : cases) expectCases({{code.c_str(), found}});
}

// Shapes of real modules that VBA compiles: nested #If branches declaring the
// same names, a procedure begun in each branch with its locals, line numbers
// on most lines, labels in one branch, named arguments, file numbers.
TEST(CompileCheck, RealModuleShapesPass) {
    expectCases({
        {"Attribute VB_Name = \"basWheel\"\n"
         "Option Explicit\n"
         "Private Type WheelRect\n    Left As Long\n    Right As Long\nEnd Type\n"
         "#If VBA7 Then\n"
         "    Private Declare PtrSafe Function GetWindow Lib \"user32\" _\n"
         "        (ByVal hWnd As LongPtr, ByVal command As Long) As LongPtr\n"
         "#If Win64 Then\n"
         "    Private Declare PtrSafe Function FromPoint Lib \"user32\" (ByVal pt As LongLong) As LongPtr\n"
         "#Else\n"
         "    Private Declare PtrSafe Function FromPoint Lib \"user32\" (ByVal x As Long, ByVal y As Long) As LongPtr\n"
         "#End If\n"
         "    Private mHook As LongPtr\n"
         "#Else\n"
         "    Private Declare Function GetWindow Lib \"user32\" (ByVal hWnd As Long, ByVal command As Long) As Long\n"
         "    Private Declare Function FromPoint Lib \"user32\" (ByVal x As Long, ByVal y As Long) As Long\n"
         "    Private mHook As Long\n"
         "#End If\n"
         "Public Enum Result\n    UserCancelled = -3\n    Optimal = 0\nEnd Enum\n"
         "#If VBA7 Then\n"
         "Public Function MouseProc(ByVal code As Long, ByVal wParam As LongPtr) As LongPtr\n"
         "    Dim w As LongPtr, o As LongPtr\n"
         "#Else\n"
         "Public Function MouseProc(ByVal code As Long, ByVal wParam As Long) As Long\n"
         "    Dim w As Long, o As Long\n"
         "#End If\n"
         "          Dim message As String\n"
         "          On Error GoTo ErrorHandler\n"
         "#If Mac Then\n"
         "6976      MouseProc = 0\n"
         "6978      Exit Function\n"
         "#Else\n"
         "6981      On Error GoTo NotFound\n"
         "7105      Open \"log\" For Input As #3\n"
         "7106      message = Input$(LOF(3), 3)\n"
         "7107      Close #3\n"
         "          Err.Raise Number:=5, Description:=\"x: y\"\n"
         "          Exit Function\n"
         "NotFound:\n"
         "6986      MouseProc = 1\n"
         "#End If\n"
         "ExitFunction:\n"
         "          Exit Function\n"
         "ErrorHandler:\n"
         "          If Not ReportError(\"basWheel\") Then Resume\n"
         "          GoTo ExitFunction\n"
         "End Function\n"
         "Sub UpdateVar(X As Variant, Optional Best As Variant = Nothing, Optional Bad As Boolean = False)\n"
         "End Sub\n",
         ""},
    });
}

TEST(CompileCheck, ReportsEveryProblemWithItsLineAndReason) {
    auto problems = qvtest::compileCheck(
        "Option Explicit\r\n"
        "Public Const Do As String = \"Do\"\r\n"
        "Sub Load()\r\n"
        "    GoTo 100\r\n"
        "End Sub\r\n"
        "Sub Load()\r\n"
        "    If x Then\r\n"
        "End Sub\r\n");
    EXPECT_EQ(qvtest::describe(problems),
              "line 2: [reserved-name] the constant \"Do\" is a reserved word\n"
              "line 4: [jump-target] \"100\" is no label of Load (a jump to nothing)\n"
              "line 6: [duplicate-name] \"Load\" (Sub) is already defined on line 3 (Sub)\n"
              "line 8: [blocks] \"End Sub\" without an open sub (open: if of line 7)\n");
}

}  // namespace
