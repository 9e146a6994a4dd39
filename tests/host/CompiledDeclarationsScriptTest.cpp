// Declarations as VBA compiles them, through vbehost as a user meets them:
// every door that refuses a name the module declares already (Add Constant
// to Enum, the quick Constant and Dim dialogs, the Constant Builder in an
// Enum and at the module's level, New Enum, the Variable Builder, the
// Procedure Builder) takes a name declared only in an #If branch VBA does
// not compile ("#If False Then", the idiom that keeps the case of an Enum's
// members; "#If Mac Then"; a project's conditional argument its project file
// does not set, which VBA reads as Empty), and still refuses one the module
// declares where some choice of the conditions compiles it with the new
// line, also where each branch of such a choice declares it.
// A member named as a member of another Enum of the module is VBA's to take.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/host/VbehostProcess.h"

namespace {

class CompiledDeclarationsScript : public qvtest::RegisteredAddin {
protected:
    // basT: an Enum whose members' case a dead "#If False" block keeps,
    // declarations in a branch the add-in cannot decide, a procedure of the
    // Mac build. clsUnk: two Enums of an interface's methods.
    std::string project() {
        const auto dir = m_dir / "T";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "T.vbp")
            << "Type=Exe\r\nModule=basT; basT.bas\r\nClass=clsUnk; clsUnk.cls\r\nName=\"T\"\r\n";
        std::ofstream(dir / "basT.bas")
            << "Attribute VB_Name = \"basT\"\r\n"
               "Option Explicit\r\n"
               "Public Enum Shade\r\n"
               "    shLight = 1\r\n"
               "End Enum\r\n"
               "#If False Then\r\n"
               "    Private Const shLight = 1, shDark = 2, shPale = 3, shDim = 4, shDeep = 5\r\n"
               "    Private mDead As Long, cDead As Long\r\n"
               "#End If\r\n"
               "#If DEBUG_BUILD Then\r\n"
               "    Private Const shMaybe = 6, shPerhaps = 7, shLikely = 8, shUnsure = 9\r\n"
               "    Private mMaybe As Long, cMaybe As Long\r\n"
               "#End If\r\n"
               "\r\n"
               "Public Sub Main()\r\n"
               "End Sub\r\n"
               "#If Mac Then\r\n"
               "Private Sub MacOnly()\r\n"
               "End Sub\r\n"
               "#End If\r\n";
        std::ofstream(dir / "clsUnk.cls") << "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
                                             "Attribute VB_Name = \"clsUnk\"\r\n"
                                             "Option Explicit\r\n"
                                             "Private Enum IUnknownVtbl\r\n"
                                             "    QueryInterface\r\n"
                                             "    AddRef\r\n"
                                             "    Release\r\n"
                                             "End Enum\r\n"
                                             "Private Enum IDispatchVtbl\r\n"
                                             "    QueryInterface\r\n"
                                             "    AddRef\r\n"
                                             "End Enum\r\n";
        return dir.string();
    }
};

TEST_F(CompiledDeclarationsScript, EveryDoorTakesANameOnlyABranchOffOrUndecidedDeclares) {
    const std::string script = std::string(kFirstStart) + "open \"" + project() +
                               "\"\n"
                               // The Variable Builder and the quick Dim dialog at the module's level.
                               "caret basT 14 1\n"
                               "dialog frmVar\n"
                               "  set txtName mDead\n"
                               "  click cmdOK\n"
                               "click \"Quorvan/&Add Variable...\"\n"
                               "caret basT 14 1\n"
                               "dialog frmVar\n"
                               "  set txtName mMaybe\n"
                               "  click cmdOK\n"
                               "click \"Quorvan/&Add Variable...\"\n"
                               // The Constant Builder at the module's level.
                               "caret basT 14 1\n"
                               "dialog frmConst\n"
                               "  set txtName cDead\n"
                               "  set txtValue 1\n"
                               "  click cmdOK\n"
                               "click \"Quorvan/&Add Constant...\"\n"
                               "caret basT 14 1\n"
                               "dialog frmConst\n"
                               "  set txtName cMaybe\n"
                               "  set txtValue 1\n"
                               "  click cmdOK\n"
                               "click \"Quorvan/&Add Constant...\"\n"
                               // New Enum.
                               "caret basT 14 1\n"
                               "dialog frmEnumOrType\n"
                               "  set txtName Tone\n"
                               "  set txtItems \"shDeep = 5\"\n"
                               "  click cmdOK\n"
                               "click \"Quorvan/&Quorvan/&Constant/New &Enum...\"\n"
                               "caret basT 14 1\n"
                               "dialog frmEnumOrType\n"
                               "  set txtName Hue\n"
                               "  set txtItems \"shUnsure = 9\"\n"
                               "  click cmdOK\n"
                               "click \"Quorvan/&Quorvan/&Constant/New &Enum...\"\n"
                               // Add Constant to Enum: a name of the dead branch, one of the undecided.
                               "caret basT 15 1\n"
                               "dialog frmItemAdd\n"
                               "  choose cboList Shade\n"
                               "  set txtName \"shDark = 2\"\n"
                               "  click cmdNext\n"
                               "  set txtName \"shMaybe = 6\"\n"
                               "  click cmdOK\n"
                               "click \"Quorvan/&Quorvan/&Constant/Add Constant to En&um...\"\n"
                               // The quick Constant dialog at a caret in the Enum.
                               "caret basT 4 5\n"
                               "dialog frmInputBox\n"
                               "  set txtName shPale\n"
                               "  set txtValue 3\n"
                               "  click cmdOK\n"
                               "click \"Quorvan/&Quorvan/&Constant/&Long...\"\n"
                               "caret basT 4 5\n"
                               "dialog frmInputBox\n"
                               "  set txtName shPerhaps\n"
                               "  set txtValue 7\n"
                               "  click cmdOK\n"
                               "click \"Quorvan/&Quorvan/&Constant/&Long...\"\n"
                               // The Constant Builder at a caret in the Enum.
                               "caret basT 4 5\n"
                               "dialog frmConst\n"
                               "  set txtName shDim\n"
                               "  set txtValue 4\n"
                               "  click cmdOK\n"
                               "click \"Quorvan/&Add Constant...\"\n"
                               "caret basT 4 5\n"
                               "dialog frmConst\n"
                               "  set txtName shLikely\n"
                               "  set txtValue 8\n"
                               "  click cmdOK\n"
                               "click \"Quorvan/&Add Constant...\"\n"
                               // The Procedure Builder: a procedure of the Mac build's name.
                               "caret basT 14 1\n"
                               "dialog frmProcedure\n"
                               "  set txtName MacOnly\n"
                               "  click cmdOK\n"
                               "click \"Quorvan/Add P&rocedure...\"\n"
                               // A name the module surely declares: still refused.
                               "answer msgbox ok \"Name shLight is already declared in module basT.\"\n"
                               "caret basT 14 1\n"
                               "dialog frmVar\n"
                               "  set txtName shLight\n"
                               "  click cmdOK\n"
                               "  click cmdCancel\n"
                               "click \"Quorvan/&Add Variable...\"\n"
                               "print basT\n";
    const auto r = run("--script '" + writeScript(script).string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* part : {
             "shDark = 2\n",
             "shMaybe = 6\n",
             "shPale = 3\n",
             "shPerhaps = 7\n",
             "shDim = 4\n",
             "shLikely = 8\n",
             "Enum Tone\n    shDeep = 5\nEnd Enum\n",
             "Enum Hue\n    shUnsure = 9\nEnd Enum\n",
             " mDead As ",
             " mMaybe As ",
             " cDead As ",
             " cMaybe As ",
             "Function MacOnly()\n",
         })
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
    EXPECT_EQ(r.out.find(" shLight As "), std::string::npos) << r.out;
}

// Enums of an interface's methods each hold QueryInterface, AddRef and
// Release: Add Constant to Enum and New Enum take a member another Enum of
// the module has; a variable of such a name is still refused.
// An #If block whose choice is the project's (a conditional argument the
// module does not show, in a folder without a project file) but of which
// VBA compiles one branch or another: a name every branch declares is
// declared whichever it is, and a second declaration of it would not
// compile; so is a name one branch declares, where that branch is chosen.
// A procedure's local stays free.
TEST_F(CompiledDeclarationsScript, ANameEveryBranchOfAnUndecidedChoiceDeclaresIsRefused) {
    const auto dir = m_dir / "E";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "basE.bas") << "Attribute VB_Name = \"basE\"\r\n"
                                       "Option Explicit\r\n"
                                       "#If DEBUG_BUILD Then\r\n"
                                       "    Private Const LOG_LEVEL As Long = 2\r\n"
                                       "    Private mOnlyDebug As Long\r\n"
                                       "#Else\r\n"
                                       "    Private Const LOG_LEVEL As Long = 0\r\n"
                                       "#End If\r\n"
                                       "#If TRACE_ON Then\r\n"
                                       "Private Sub Trace(ByVal s As String)\r\n"
                                       "    Dim inBody As Long\r\n"
                                       "End Sub\r\n"
                                       "#ElseIf True Then\r\n"
                                       "Private Sub Trace(ByVal s As String)\r\n"
                                       "End Sub\r\n"
                                       "#End If\r\n"
                                       "\r\n"
                                       "Public Sub Main()\r\n"
                                       "End Sub\r\n";
    const std::string script = std::string(kFirstStart) + "open \"" + dir.string() +
                               "\"\n"
                               "answer msgbox ok \"Name LOG_LEVEL is already declared in module basE.\"\n"
                               "caret basE 16 1\n"
                               "dialog frmConst\n"
                               "  set txtName LOG_LEVEL\n"
                               "  set txtValue 1\n"
                               "  click cmdOK\n"
                               "  click cmdCancel\n"
                               "click \"Quorvan/&Add Constant...\"\n"
                               "answer msgbox ok \"Name Trace is already used in module basE.\"\n"
                               "caret basE 16 1\n"
                               "dialog frmProcedure\n"
                               "  set txtName Trace\n"
                               "  click cmdOK\n"
                               "  click cmdCancel\n"
                               "click \"Quorvan/Add P&rocedure...\"\n"
                               "answer msgbox ok \"Name mOnlyDebug is already declared in module basE.\"\n"
                               "caret basE 16 1\n"
                               "dialog frmVar\n"
                               "  set txtName mOnlyDebug\n"
                               "  click cmdOK\n"
                               "  click cmdCancel\n"
                               "click \"Quorvan/&Add Variable...\"\n"
                               "caret basE 16 1\n"
                               "dialog frmVar\n"
                               "  set txtName inBody\n"
                               "  click cmdOK\n"
                               "click \"Quorvan/&Add Variable...\"\n"
                               "print basE\n";
    const auto r = run("--script '" + writeScript(script).string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The branch's own declaration alone.
    EXPECT_EQ(r.out.find(" mOnlyDebug As "), r.out.rfind(" mOnlyDebug As ")) << r.out;
    EXPECT_NE(r.out.find(" inBody As "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(" LOG_LEVEL As Long = 1"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Function Trace"), std::string::npos) << r.out;
}

TEST_F(CompiledDeclarationsScript, AMemberOfAnotherEnumsNameIsTaken) {
    const std::string script = std::string(kFirstStart) + "open \"" + project() +
                               "\"\n"
                               "caret clsUnk 2 1\n"
                               "dialog frmItemAdd\n"
                               "  choose cboList IDispatchVtbl\n"
                               "  set txtName Release\n"
                               "  click cmdOK\n"
                               "click \"Quorvan/&Quorvan/&Constant/Add Constant to En&um...\"\n"
                               "caret clsUnk 2 1\n"
                               "dialog frmEnumOrType\n"
                               "  set txtName IClassFactoryVtbl\n"
                               "  set txtItems \"QueryInterface\"\n"
                               "  click cmdOK\n"
                               "click \"Quorvan/&Quorvan/&Constant/New &Enum...\"\n"
                               "answer msgbox ok \"Name AddRef is already declared in module clsUnk.\"\n"
                               "caret clsUnk 2 1\n"
                               "dialog frmVar\n"
                               "  set txtName AddRef\n"
                               "  click cmdOK\n"
                               "  click cmdCancel\n"
                               "click \"Quorvan/&Add Variable...\"\n"
                               "print clsUnk\n";
    const auto r = run("--script '" + writeScript(script).string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* part : {
             "    QueryInterface\n    AddRef\n    Release\nEnd Enum\n",
             "Enum IClassFactoryVtbl\n    QueryInterface\nEnd Enum\n",
         })
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
    EXPECT_EQ(r.out.find(" AddRef As "), std::string::npos) << r.out;
}

// Placeholder procedures of the Mac build in the declarations section: the
// editor's declarations section ends at them, VBA's goes on to the Enum
// below them, which the quick Constant dialog writes a member into at the
// caret and whose constants the module declares.
TEST_F(CompiledDeclarationsScript, AnEnumBelowPlaceholdersOfABranchThatIsOffIsTheModules) {
    const auto dir = m_dir / "P";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "basP.bas") << "Attribute VB_Name = \"basP\"\r\n"
                                       "Option Explicit\r\n"
                                       "#If Mac Then\r\n"
                                       "    Public Sub Hook(): End Sub\r\n"
                                       "#Else\r\n"
                                       "Private Const cLimit As Long = 3\r\n"
                                       "Private Enum Action\r\n"
                                       "    acScroll = 1\r\n"
                                       "End Enum\r\n"
                                       "\r\n"
                                       "Public Sub Hook()\r\n"
                                       "End Sub\r\n"
                                       "#End If\r\n";
    const std::string script = std::string(kFirstStart) + "open \"" + dir.string() +
                               "\"\n"
                               "caret basP 7 5\n"
                               "dialog frmInputBox\n"
                               "  set txtName acZoom\n"
                               "  set txtValue 2\n"
                               "  click cmdOK\n"
                               "click \"Quorvan/&Quorvan/&Constant/&Long...\"\n"
                               "answer msgbox ok \"Name cLimit is already declared in module basP.\"\n"
                               // Between the Enum and the compiled Hook: the
                               // module's level (its End line is Hook's own).
                               "caret basP 9 1\n"
                               "dialog frmVar\n"
                               "  set txtName cLimit\n"
                               "  click cmdOK\n"
                               "  click cmdCancel\n"
                               "click \"Quorvan/&Add Variable...\"\n"
                               "print basP\n";
    const auto r = run("--script '" + writeScript(script).string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("Private Enum Action\n    acScroll = 1\n    acZoom = 2\nEnd Enum\n"), std::string::npos)
        << r.out;
}

// An apostrophe inside a declaration's string literal is the literal's
// text: the constant declared behind it on the line is the module's, and a
// second one of its name is refused.
TEST_F(CompiledDeclarationsScript, AnApostropheInAStringHidesNoDeclarationBehindIt) {
    const auto dir = m_dir / "Q";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "basQ.bas") << "Attribute VB_Name = \"basQ\"\r\n"
                                       "Option Explicit\r\n"
                                       "Private Const Q3 As String = \"it's\", R3 = 3\r\n"
                                       "\r\n"
                                       "Public Sub Work()\r\n"
                                       "End Sub\r\n";
    const std::string script = std::string(kFirstStart) + "open \"" + dir.string() +
                               "\"\n"
                               "answer msgbox ok \"Name R3 is already declared in module basQ.\"\n"
                               "caret basQ 3 1\n"
                               "dialog frmVar\n"
                               "  set txtName R3\n"
                               "  click cmdOK\n"
                               "  click cmdCancel\n"
                               "click \"Quorvan/&Add Variable...\"\n"
                               "print basQ\n";
    const auto r = run("--script '" + writeScript(script).string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::size_t first = r.out.find("R3");
    ASSERT_NE(first, std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("R3", first + 1), std::string::npos) << r.out;
}

}  // namespace

// Every door that writes an Enum's member or a constant, over the patterns of
// a scope VBA compiles: a member both branches of an #If the project's
// argument decides declare (in an Enum, and with the conditions "X = 1" and
// "X <> 1", one of which is true whatever X holds: VBA reads an argument
// nobody set as Empty) is declared, at every door; one only a branch
// declares is free; a member another Enum of the module has is VBA's to
// take, at every door alike.
TEST_F(CompiledDeclarationsScript, EveryEnumDoorReadsTheScopeAsVbaCompilesIt) {
    const auto dir = m_dir / "S";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "basS.bas") << "Attribute VB_Name = \"basS\"\r\n"
                                       "Option Explicit\r\n"                    // 1
                                       "Public Enum Shade\r\n"                  // 2
                                       "#If DEBUGX Then\r\n"                    // 3
                                       "    shBoth = 1\r\n"                     // 4
                                       "    shDebug1 = 2: shDebug2 = 3\r\n"     // 5
                                       "    shDebug3 = 4\r\n"                   // 6
                                       "#Else\r\n"                              // 7
                                       "    shBoth = 5\r\n"                     // 8
                                       "#End If\r\n"                            // 9
                                       "#If X = 1 Then\r\n"                     // 10
                                       "    shPair = 6\r\n"                     // 11
                                       "#ElseIf X <> 1 Then\r\n"                // 12
                                       "    shPair = 7\r\n"                     // 13
                                       "#End If\r\n"                            // 14
                                       "End Enum\r\n"                           // 15
                                       "Private Enum Vtbl\r\n"                  // 16
                                       "    QueryInterface\r\n"                 // 17
                                       "    AddRef\r\n"                         // 18
                                       "    Release\r\n"                        // 19
                                       "End Enum\r\n"                           // 20
                                       "#If X = 1 Then\r\n"                     // 21
                                       "    Private Const cU3 As Long = 1\r\n"  // 22
                                       "#ElseIf X <> 1 Then\r\n"                // 23
                                       "    Private Const cU3 As Long = 2\r\n"  // 24
                                       "#End If\r\n"                            // 25
                                       "#If DEBUGX Then\r\n"                    // 26
                                       "Private Enum Twin\r\n"                  // 27
                                       "    twA = 1\r\n"                        // 28
                                       "End Enum\r\n"                           // 29
                                       "#Else\r\n"                              // 30
                                       "Private Enum Twin\r\n"                  // 31
                                       "    twA = 2\r\n"                        // 32
                                       "End Enum\r\n"                           // 33
                                       "#End If\r\n"                            // 34
                                       "\r\n"                                   // 35
                                       "Public Sub Main()\r\n"                  // 36
                                       "End Sub\r\n";
    enum class Door { itemAdd, builder, quick, newEnum };
    const struct Row {
        Door door;
        const char* caret;  // "line column" in basS
        const char* name;
        const char* refusal;  // "" where the name is written
        const char* block;    // Add Constant to Enum's
    } rows[] = {
        // Rows at the module's level first: the rows below write into the
        // Enums above it. "X = 1" / "X <> 1": one branch compiles whatever X
        // holds.
        {Door::builder, "35 1", "cU3", "Name cU3 is already declared in module basS.", "Shade"},
        {Door::quick, "35 1", "cU3", "Name cU3 is already declared in module basS.", "Shade"},
        {Door::newEnum, "35 1", "cU3", "cU3", "Shade"},
        // A member of another Enum of the module: taken at every door.
        {Door::newEnum, "35 1", "shBoth", "", "Shade"},
        // An Enum both branches declare: listed, its member written into both.
        {Door::itemAdd, "35 1", "twA", "Item exist.", "Twin"},
        {Door::itemAdd, "35 1", "twB", "", "Twin"},
        // Both branches of an undecided #If / #Else in the Enum.
        {Door::itemAdd, "15 1", "shBoth", "Item exist.", "Shade"},
        {Door::builder, "15 1", "shBoth", "Name shBoth is already declared in module basS.", "Shade"},
        {Door::quick, "15 1", "shBoth", "Name shBoth is already declared in module basS.", "Shade"},
        // "X = 1" / "X <> 1" in the Enum.
        {Door::itemAdd, "15 1", "shPair", "Item exist.", "Shade"},
        {Door::builder, "15 1", "shPair", "Name shPair is already declared in module basS.", "Shade"},
        {Door::quick, "15 1", "shPair", "Name shPair is already declared in module basS.", "Shade"},
        // Only one branch of an undecided #If declares it: a new member
        // below the block compiles with it where that branch is chosen.
        {Door::itemAdd, "15 1", "shDebug1", "Item exist.", "Shade"},
        {Door::builder, "15 1", "shDebug2", "Name shDebug2 is already declared in module basS.", "Shade"},
        {Door::quick, "15 1", "shDebug3", "Name shDebug3 is already declared in module basS.", "Shade"},
        // A member of another Enum of the module: taken at every door.
        {Door::itemAdd, "15 1", "QueryInterface", "", "Shade"},
        {Door::builder, "15 1", "AddRef", "", "Shade"},
        {Door::quick, "15 1", "Release", "", "Shade"},
    };
    std::string script = std::string(kFirstStart) + "open \"" + dir.string() + "\"\n";
    int value = 20;
    for (const Row& row : rows) {
        const bool refused = *row.refusal != '\0';
        const std::string v = std::to_string(++value);
        if (refused) script += std::string("answer msgbox ok \"") + row.refusal + "\"\n";
        script += std::string("caret basS ") + row.caret + "\n";
        switch (row.door) {
            case Door::itemAdd:
                script += std::string("dialog frmItemAdd\n  choose cboList ") + row.block + "\n  set txtName \"" +
                          row.name + " = " + v + "\"\n  click cmdOK\n" + (refused ? "  click cmdCancel\n" : "") +
                          "click \"Quorvan/&Quorvan/&Constant/Add Constant to En&um...\"\n";
                break;
            case Door::builder:
                script += std::string("dialog frmConst\n  set txtName ") + row.name + "\n  set txtValue " + v +
                          "\n  click cmdOK\n" + (refused ? "  click cmdCancel\n" : "") +
                          "click \"Quorvan/&Add Constant...\"\n";
                break;
            case Door::quick:
                script += std::string("dialog frmInputBox\n  set txtName ") + row.name + "\n  set txtValue " + v +
                          "\n  click cmdOK\n" + (refused ? "  click cmdCancel\n" : "") +
                          "click \"Quorvan/&Quorvan/&Constant/&Long...\"\n";
                break;
            case Door::newEnum:
                script += "dialog frmEnumOrType\n  set txtName NewEnum" + v + "\n  set txtItems \"" + row.name +
                          "\"\n  click cmdOK\n" + (refused ? "  click cmdCancel\n" : "") +
                          "click \"Quorvan/&Quorvan/&Constant/New &Enum...\"\n";
                break;
        }
    }
    script += "print basS\n";
    const auto r = run("--script '" + writeScript(script).string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    value = 20;
    for (const Row& row : rows) {
        const std::string v = std::to_string(++value);
        const std::string written = row.door == Door::newEnum ? std::string("Enum NewEnum") + v + "\n    " + row.name
                                                              : std::string(row.name) + " = " + v + "\n";
        if (*row.refusal != '\0') {
            EXPECT_TRUE(r.out.find("= " + v + "\n") == std::string::npos &&
                        r.out.find("NewEnum" + v) == std::string::npos)
                << row.name << "\n"
                << r.out;
            continue;
        }
        EXPECT_NE(r.out.find(written), std::string::npos) << written << "\n---\n" << r.out;
        if (std::string(row.block) == "Twin") {
            EXPECT_NE(r.out.find(written, r.out.find(written) + 1), std::string::npos) << "in both\n" << r.out;
        }
    }
}
