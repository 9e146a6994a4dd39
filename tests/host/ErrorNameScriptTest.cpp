// Error and Property as the names VBA takes them, and reserved words as the
// members of a Type, through vbehost as a user meets them: a project whose
// code declares "Public Sub Error(...)", "Optional error As Object", "ByVal
// Property As Object", "Event Error(...)", a module named Error and a Type of
// the members "Type As Long", "sUB As Long" and "Error As ErrorInfo". The
// editor indexes Error as any procedure, the commands that work on the
// procedure at the caret find it, the scanners table no type of a member's
// line, and the builders ask about Error, Property and a Type's reserved
// member as about any keyword VBA takes, Yes writing the name.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/host/VbehostProcess.h"

namespace {

// The script lines that type `text` into a text box key by key, as a user
// types it (Enter for a line break).
std::string typed(const std::string& control, const std::string& text) {
    std::string lines;
    for (char c : text) {
        const std::string key = c == '\n'                ? std::string("Enter")
                                : c == ' '               ? std::string("Space")
                                : (c >= 'A' && c <= 'Z') ? "Shift+" + std::string(1, c)
                                                         : std::string(1, c);
        lines += "  key " + control + " " + key + "\n";
    }
    return lines;
}

class ErrorNameScript : public qvtest::RegisteredAddin {
protected:
    void write(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::string crlf;
        for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        std::ofstream(file, std::ios::binary) << crlf;
    }

    // The project "Journal": basLog, the class clsJournal and the module Error.
    std::string journal() {
        const auto folder = m_dir / "Journal";
        write(folder / "Journal.vbp",
              "Type=Exe\nModule=basLog; basLog.bas\nClass=clsJournal; clsJournal.cls\nModule=Error; Error.bas\n"
              "Name=\"Journal\"\n");
        write(folder / "basLog.bas",
              "Attribute VB_Name = \"basLog\"\n"
              "Option Explicit\n"                                               // 1
              "\n"                                                              // 2
              "Public Type ErrorInfo\n"                                         // 3
              "    Number As Long\n"                                            // 4
              "    Text As String\n"                                            // 5
              "End Type\n"                                                      // 6
              "\n"                                                              // 7
              "Public Type LogEntry\n"                                          // 8
              "    Type As Long\n"                                              // 9
              "    sUB As Long\n"                                               // 10
              "    Error As ErrorInfo\n"                                        // 11
              "End Type\n"                                                      // 12
              "\n"                                                              // 13
              "Public Sub Error(ByVal Level As Long, ByVal Text As String)\n"   // 14
              "    Debug.Print Level, Text\n"                                   // 15
              "End Sub\n"                                                       // 16
              "\n"                                                              // 17
              "Public Function Describe(Optional error As Object) As String\n"  // 18
              "    If Not error Is Nothing Then Describe = \"set\"\n"           // 19
              "End Function\n"                                                  // 20
              "\n"                                                              // 21
              "Public Function Named(ByVal Property As Object) As String\n"     // 22
              "    Named = Property.Name\n"                                     // 23
              "End Function\n");                                                // 24
        write(folder / "clsJournal.cls",
              "VERSION 1.0 CLASS\nBEGIN\n  MultiUse = -1  'True\nEND\nAttribute VB_Name = \"clsJournal\"\n"
              "Option Explicit\n"                           // 1
              "\n"                                          // 2
              "Private Type Entry\n"                        // 3
              "Type As Long\n"                              // 4: a member typed at the line's start
              "    Public As String:  Kind As Long\n"       // 5
              "End Type\n"                                  // 6
              "\n"                                          // 7
              "Public Event Error(ByVal Text As String)\n"  // 8
              "\n"                                          // 9
              "Public Sub Report(ByVal Text As String)\n"   // 10
              "    RaiseEvent Error(Text)\n"                // 11
              "End Sub\n");                                 // 12
        write(folder / "Error.bas",
              "Attribute VB_Name = \"Error\"\n"
              "Option Explicit\n"
              "\n"
              "Public Sub Notify()\n"
              "    Debug.Print \"notified\"\n"
              "End Sub\n");
        return "open \"" + folder.string() + "\"\n";
    }
};

// The editor reads Error as the name it is: the index lists Sub Error with
// its own lines (the procedure above does not swallow them), the module of
// VB_Name "Error" opens as Error (not Module1), and the Code Explorer shows
// Error among basLog's procedures. The scanners table the Types alone: no
// type "As" of the member "Type As Long", no variable of "Public As String"
// in a class's Private Type, and the Variable Builder offers no type "As".
TEST_F(ErrorNameScript, TheEditorTheExplorerAndTheScannersReadErrorAsAName) {
    const auto r = runScript(std::string(kFirstStart) + journal() +
                             "modules\n"
                             "procs basLog\n"
                             "procs clsJournal\n"
                             "tables\n"
                             "caret clsJournal 2 1\n"
                             "scan clsJournal\n"
                             "advance 600\n"
                             "explorer Journal/basLog \"View &Code\"\n"
                             "explorer\n"
                             "caret basLog 2 1\n"
                             "dialog frmVar\n"
                             "  form\n"
                             "  click cmdCancel\n"
                             "click \"Quorvan/&Add Variable...\"\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* part : {
             "Error\t1\t5\n",
             "Error\t0\t13\t14\t4\nDescribe\t0\t17\t18\t4\nNamed\t0\t21\t22\t4\n",
             "Report\t0\t9\t10\t4\n",
             "gProjTypes ErrorInfo\ngProjTypes LogEntry\n",
             "ModuleTypes Entry\n",
             "        Error  [Journal(D:\\Journal\\Journal.vbp)..basLog..Error]\n",
             "    + Error  [Journal(D:\\Journal\\Journal.vbp)..Error]\n",
             "| \"ErrorInfo\" | \"LogEntry\" |",
         })
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
    for (const char* part : {"Module1", "gProjTypes As", "ModuleTypes As", "ModuleVars", "\"As\""})
        EXPECT_EQ(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
}

// The commands that work on the procedure at the caret find Sub Error: the
// Variable Builder offers the procedure's level and arguments, Add Error
// Handling writes its handler into it, Line Numbers numbers its body as every
// other one, and Exit Procedure writes its Exit Sub.
TEST_F(ErrorNameScript, CommandsAtTheCaretFindTheProcedureError) {
    auto r = runScript(std::string(kFirstStart) + journal() +
                       "caret basLog 15 5\n"
                       "dialog frmVar\n"
                       "  form\n"
                       "  click cmdCancel\n"
                       "click \"Quorvan/&Add Variable...\"\n"
                       "click \"Quorvan/&Quorvan/&Error/&Add Error Handling\" \"On Error GoTo HandleError\"\n"
                       "select basLog 1 1 30 1\n"
                       "click \"Quorvan/&Quorvan/&Error/&Line Numbers/&Add\"\n"
                       "print basLog\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* part : {
             "cboAccessibility ComboBox \"Dim - Procedure\" list \"Dim - Procedure\" | \"Dim - Module\"",
             "cboArgument ComboBox \"\" list \"\" | \"Level\" | \"Text\"",
             "Public Sub Error(ByVal Level As Long, ByVal Text As String)\n    Const cstrProcedure = \"Error\"\n",
             "On Error GoTo HandleError\n",
             "0     Debug.Print Level, Text\n",
             "0     If Not error Is Nothing Then Describe = \"set\"\n",
         })
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
    EXPECT_EQ(r.out.find("place the caret on a procedure"), std::string::npos) << r.out;

    r = runScript(journal() +
                  "caret basLog 15 5\n"
                  "click \"Quorvan/&Quorvan/E&xit Procedure\"\n"
                  "print basLog\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("Public Sub Error(ByVal Level As Long, ByVal Text As String)\n    Exit Sub\n"),
              std::string::npos)
        << r.out;
}

// A reserved word VBA takes as a Type's member ("Type As Long", "sUB As Long";
// and Error, no reserved word) is asked about in Add Item to User-Defined Data
// Type and in New User-Defined Data Type, as every builder asks about a
// keyword: No keeps the dialog open, Yes writes the member. A type's name
// ("Long As Long") is refused outright: VBA takes no member of that name. A
// member of a class made on first use ("Items As New Collection") is VBA's.
// With the caret below a member "Type As Long" typed at the line's start, the
// block preselected is the Type the member stands in; a member of the name
// of one behind a ":" on a line of the block is one the block has.
TEST_F(ErrorNameScript, TypeMembersNamedByReservedWordsAreAskedAbout) {
    const auto r = runScript(std::string(kFirstStart) + journal() +
                             "caret basLog 2 1\n"
                             "answer msgbox ok \"\"\"Long As Long\"\": Name coincides with VB keyword.\"\n"
                             "answer msgbox no \"Name coincides with VB keyword. Using it again\"\n"
                             "answer msgbox yes \"Name coincides with VB keyword. Using it again\"\n"
                             "dialog frmItemAdd\n"
                             "  choose cboList ErrorInfo\n"
                             "  set txtName \"Long As Long\"\n"
                             "  click cmdNext\n"
                             "  set txtName \"Sub As Long\"\n"
                             "  click cmdNext\n"
                             "  form\n"
                             "  set txtName \"Type As Long\"\n"
                             "  click cmdNext\n"
                             "  set txtName \"Items As New Collection\"\n"
                             "  click cmdOK\n"
                             "click \"Quorvan/&Quorvan/&Variable/Add Item to User-Defined Data Ty&pe...\"\n"
                             "caret clsJournal 5 1\n"
                             "answer msgbox ok \"Item exist.\"\n"
                             "dialog frmItemAdd\n"
                             "  form\n"
                             "  set txtName \"Kind As Integer\"\n"
                             "  click cmdOK\n"
                             "  click cmdCancel\n"
                             "click \"Quorvan/&Quorvan/&Variable/Add Item to User-Defined Data Ty&pe...\"\n"
                             "caret basLog 15 1\n"
                             "answer msgbox no \"Name coincides with VB keyword. Using it again\"\n"
                             "answer msgbox yes \"Name coincides with VB keyword. Using it again\"\n"
                             "answer msgbox yes \"Name coincides with VB keyword. Using it again\"\n"
                             "answer msgbox yes \"Name coincides with VB keyword. Using it again\"\n"
                             "dialog frmEnumOrType\n"
                             "  set txtName tEntry\n"
                             "  set txtItems \"Type As \"\n" +
                             typed("txtItems", "\nsUB As \nError As ") +
                             "  click cmdOK\n"
                             "  form\n"
                             "  click cmdOK\n"
                             "dialog frmList\n"
                             "  choose lstList Long\n"
                             "  key lstList Enter\n"
                             "dialog frmList\n"
                             "  choose lstList Long\n"
                             "  key lstList Enter\n"
                             "dialog frmList\n"
                             "  choose lstList ErrorInfo\n"
                             "  key lstList Enter\n"
                             "click \"Quorvan/&Quorvan/&Variable/New &User-Defined Data Type...\"\n"
                             "print basLog\n"
                             "tables\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* part : {
             "  txtName TextBox \"Sub As Long\"\n",
             "  txtItems TextBox \"Type As Long\\nsUB As Long\\nError As ErrorInfo\"\n",
             "Public Type ErrorInfo\n    Number As Long\n    Text As String\n    Type As Long\n"
             "    Items As New Collection\nEnd Type\n",
             "Type tEntry\n    Type As Long\n    sUB As Long\n    Error As ErrorInfo\nEnd Type\n",
             "gProjTypes tEntry\n",
             "  cboList ComboBox \"Entry\" list ",
         })
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
    for (const char* part : {"Long As Long", "    Sub As Long", "gProjTypes As", "Kind As Integer\n"})
        EXPECT_EQ(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
}

}  // namespace
