// Line numbers, comment lines, error handling and file and folder names in a
// vbehost script, as a user reaches them: a range selected in the code pane,
// the menu clicked, the drop-down's template chosen, the dialogs answered.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/host/VbehostProcess.h"
#include "tests/support/BlockCheck.h"

namespace {

class CodeEditsScript : public qvtest::RegisteredAddin {};

std::vector<std::string> codeEditsLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Every module of the sample project, numbered whole and then un-numbered:
// the same text byte for byte, its blank lines included.
TEST_F(CodeEditsScript, LineNumbersComeAndGoOverEveryModuleOfTheSampleProject) {
    auto r = runScript(std::string(kFirstStart) + "open examples/Orders\nmodules\n");
    ASSERT_EQ(r.code, 0) << r.err;
    std::string script = "open examples/Orders\n";
    std::vector<std::pair<std::string, std::size_t>> modules;
    for (const auto& row : codeEditsLines(r.out)) {
        const auto name = row.substr(0, row.find('\t'));
        const auto count = row.substr(row.rfind('\t') + 1);
        modules.emplace_back(name, std::stoul(count));
        script += "print " + name + "\n" + "select " + name + " 1 1 " + count + " 1\n" +
                  "click \"Quorvan/&Quorvan/&Error/&Line Numbers/&Add\"\n" + "print " + name + "\n" +
                  "click \"Quorvan/&Quorvan/&Error/&Line Numbers/&Remove\"\n" + "print " + name + "\n";
    }
    ASSERT_EQ(modules.size(), 4u) << r.out;
    r = runScript(script);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Each module printed three times: as it was, numbered, un-numbered.
    const auto lines = codeEditsLines(r.out);
    std::size_t at = 0;
    long numbered = 0;
    for (const auto& [name, length] : modules) {
        SCOPED_TRACE(name);
        ASSERT_LE(at + 3 * length, lines.size());
        for (std::size_t i = 0; i < length; ++i) {
            const std::string& plain = lines[at + i];
            const std::string& withNumber = lines[at + length + i];
            EXPECT_EQ(lines[at + 2 * length + i], plain);
            if (withNumber != plain) {
                ++numbered;
                EXPECT_EQ(withNumber, std::to_string(i + 1) + "0 " + plain);
            }
        }
        at += 3 * length;
    }
    EXPECT_EQ(at, lines.size());
    EXPECT_GT(numbered, 20);
    // Nothing in a declarations section got a number.
    EXPECT_EQ(r.out.find("0 Option Explicit"), std::string::npos);
    EXPECT_EQ(r.out.find("0 Private mOrders"), std::string::npos);
    EXPECT_EQ(r.out.find("0     osOpen"), std::string::npos);
    EXPECT_NE(r.out.find("\n320     If Amount < 0 Then Err.Raise"), std::string::npos) << r.out;
}

// Lines 45 to 47 are selected (the selection ends at the start of line 48).
TEST_F(CodeEditsScript, CommentLinesGoInAndOutOfTheSelectedRange) {
    const auto r = runScript(std::string(kFirstStart) +
                             "open examples/Orders\n"
                             "print basOrders\n"
                             "select basOrders 45 1 48 1\n"
                             "click \"Quorvan/&Quorvan/&Error/&Comment Lines/&Add\"\n"
                             "print basOrders\n"
                             "click \"Quorvan/&Quorvan/&Error/&Comment Lines/&Remove\"\n"
                             "print basOrders\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto lines = codeEditsLines(r.out);
    ASSERT_EQ(lines.size() % 3, 0u);
    const std::size_t n = lines.size() / 3;
    ASSERT_GT(n, 48u);
    for (std::size_t i = 0; i < n; ++i) {
        const bool selected = i + 1 >= 45 && i + 1 <= 47;
        EXPECT_EQ(lines[n + i], (selected ? "'" : "") + lines[i]) << i + 1;
        EXPECT_EQ(lines[2 * n + i], lines[i]) << i + 1;
    }
}

// The template is chosen in the drop-down; a second choice on the same
// procedure changes nothing, and the error-handling module comes in once.
TEST_F(CodeEditsScript, ErrorHandlingFromTheDropDown) {
    const auto r = runScript(std::string(kFirstStart) +
                             "open examples/Orders\n"
                             "caret basOrders 46 9\n"
                             "click \"Quorvan/&Quorvan/&Error/&Add Error Handling\" \"On Error GoTo HandleError\"\n"
                             "caret basOrders 22 5\n"
                             "click \"Quorvan/&Quorvan/&Error/&Add Error Handling\" \"On Error GoTo HandleError\"\n"
                             "print basOrders\n"
                             "caret basOrders 22 5\n"
                             "answer msgbox ok \"has its error handler already\"\n"
                             "click \"Quorvan/&Quorvan/&Error/&Add Error Handling\" \"On Error GoTo HandleError\"\n"
                             "print basOrders\n"
                             "modules\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto lines = codeEditsLines(r.out);
    const std::string out = r.out;
    EXPECT_NE(out.find("Public Function Orders() As clsOrders\n    Const cstrProcedure = \"Orders\"\n    On Error "
                       "GoTo HandleError\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Public Sub OrdersPrint()\n    Const cstrProcedure = \"OrdersPrint\"\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("Private Const cstrModule As String = \"basOrders\""), std::string::npos) << out;
    std::size_t handlers = 0;
    for (std::size_t at = 0; (at = out.find("\nHandleError:\n", at)) != std::string::npos; ++at) ++handlers;
    EXPECT_EQ(handlers, 4u);  // two procedures, printed twice
    std::size_t errorModules = 0;
    for (const auto& line : lines)
        if (line.rfind("basErrorHandle\t", 0) == 0 || line.rfind("modErrorHandle", 0) == 0) ++errorModules;
    EXPECT_EQ(errorModules, 1u) << out;
}

TEST_F(CodeEditsScript, FileAndFolderNamesFromTheirDialogs) {
    const auto r = runScript(std::string(kFirstStart) +
                             "open examples/Orders\n"
                             "caret basOrders 44 1\n"
                             "answer open \"C:\\Program Files\\Quorvix\\Quorvix.so\"\n"
                             "click \"Quorvan/&Quorvan/&Constant/&Filename...\"\n"
                             "select basOrders 46 21 46 31\n"
                             "answer folder \"C:\\Program Files\"\n"
                             "click \"Quorvan/&Quorvan/&Constant/F&older...\"\n"
                             "caret basOrders 48 9\n"
                             "answer folder cancel\n"
                             "click \"Quorvan/&Quorvan/&Constant/F&older...\"\n"
                             "print basOrders\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("\n    Dim t As OrderTotals\n\"C:\\Program Files\\Quorvix\\Quorvix.so\"\n    For Each"),
              std::string::npos)
        << r.out;
    // The selection is replaced; the cancelled browser changed nothing.
    EXPECT_NE(r.out.find("\n        Debug.Print \"C:\\Program Files\", Format$(o.Amount, \"#,##0.00\")\n        "
                         "t.Count = t.Count + 1\n"),
              std::string::npos)
        << r.out;
}

// A range outside the module, or one that ends before it starts, stops the
// script at its line; so does a text for a control that has no list.
TEST_F(CodeEditsScript, BadRangesAndChoicesStopTheScript) {
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"select basOrders 0 1 2 1", "script.vbh:6: line 0 is outside basOrders"},
        {"select basOrders 3 1 999 1", "script.vbh:6: line 999 is outside basOrders"},
        {"select basOrders 3 5 3 4", "script.vbh:6: the selection ends before it starts"},
        {"select basOrders 3 x 4 1", "script.vbh:6: 'x' is not a whole number"},
        {"click \"Quorvan/&Quorvan/&Error/&Comment Lines/&Add\" Standard", "has no list to choose from"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto r = runScript(std::string(kFirstStart) + "open examples/Orders\n" + c.line + "\n");
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    }
}

// A project written as a careless user types it, every keyword in lower case
// ("end sub", "next", "paramarray ... as variant"): the commands read it as
// the editor's own. Line numbers come and go leaving the text as it was; the
// error handler goes before each procedure's End line, after the With block
// and the loop; a Property Let's scan holds its own value argument, also
// below its Get; Insert Line Of Code declares the ParamArray function's
// argument as a Variant array.
TEST_F(CodeEditsScript, ALowerCaseModuleIsReadAsTheEditorsOwn) {
    const auto folder = m_dir / "Careless";
    std::filesystem::create_directories(folder);
    const auto write = [&](const char* name, const std::string& text) {
        std::string crlf;
        for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        std::ofstream(folder / name, std::ios::binary) << crlf;
    };
    write("Careless.vbp",
          "Type=Exe\nModule=basCareless; basCareless.bas\nClass=clsThing; clsThing.cls\nName=\"Careless\"\n");
    const std::string careless =
        "option explicit\n"                                                               // 1
        "\n"                                                                              // 2
        "private mcolItems as new collection\n"                                           // 3
        "\n"                                                                              // 4
        "public function total(byval lngA as long, optional lngB as long = 2) as long\n"  // 5
        "    dim lngSum as long\n"                                                        // 6
        "    with mcolItems\n"                                                            // 7
        "        lngSum = lngA + lngB + .count\n"                                         // 8
        "    end with\n"                                                                  // 9
        "    if lngSum > 10 then\n"                                                       // 10
        "        total = 10\n"                                                            // 11
        "        exit function\n"                                                         // 12
        "    end if\n"                                                                    // 13
        "    total = lngSum\n"                                                            // 14
        "end function\n"                                                                  // 15
        "\n"                                                                              // 16
        "public sub work()\n"                                                             // 17
        "    dim lngN as long\n"                                                          // 18
        "\n"                                                                              // 19
        "    for lngN = 1 to 3\n"                                                         // 20
        "        debug.print lngN\n"                                                      // 21
        "    next\n"                                                                      // 22
        "    with mcolItems\n"                                                            // 23
        "        .add lngN\n"                                                             // 24
        "    end with\n"                                                                  // 25
        "    debug.print \"done\"\n"                                                      // 26
        "end sub\n"                                                                       // 27
        "\n"                                                                              // 28
        "public function joined(paramarray avarParts() as variant) as string\n"           // 29
        "    joined = join(avarParts, \",\")\n"                                           // 30
        "end function";                                                                   // 31
    write("basCareless.bas", "Attribute VB_Name = \"basCareless\"\n" + careless + "\n");
    write("clsThing.cls",
          "VERSION 1.0 CLASS\nBEGIN\n  MultiUse = -1  'True\nEND\nAttribute VB_Name = \"clsThing\"\n"
          "option explicit\n"                                     // 1
          "\n"                                                    // 2
          "private mvarAmount as variant\n"                       // 3
          "\n"                                                    // 4
          "public property get Amount() as variant\n"             // 5
          "    Amount = mvarAmount\n"                             // 6
          "end property\n"                                        // 7
          "\n"                                                    // 8
          "public property let Amount(byval value as variant)\n"  // 9
          "    mvarAmount = value\n"                              // 10
          "end property\n");
    const std::string dir = folder.string();
    const auto r = runScript(std::string(kFirstStart) + "open \"" + dir +
                             "\"\n"
                             "select basCareless 1 1 31 1\n"
                             "click \"Quorvan/&Quorvan/&Error/&Line Numbers/&Add\"\n"
                             "print basCareless\n"
                             "click \"Quorvan/&Quorvan/&Error/&Line Numbers/&Remove\"\n"
                             "print basCareless\n"
                             "caret clsThing 10 5\n"
                             "scanproc args\n"
                             "caret basCareless 26 5\n"
                             "dialog frmCodeLineTLI\n"
                             "  choose lstGroups \"<Current Project>\"\n"
                             "  choose lstProcs joined\n"
                             "  click cmdOK\n"
                             "click \"Quorvan/Insert &Line Of Code...\"\n"
                             // work's "next", below the two declarations just written
                             "caret basCareless 24 5\n"
                             "click \"Quorvan/&Quorvan/&Error/&Add Error Handling\" \"On Error GoTo HandleError\"\n"
                             // total's With block, below the module constant just written
                             "caret basCareless 9 9\n"
                             "click \"Quorvan/&Quorvan/&Error/&Add Error Handling\" \"On Error GoTo HandleError\"\n"
                             "print basCareless\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto lines = codeEditsLines(r.out);
    const auto plain = codeEditsLines(careless);
    ASSERT_GT(lines.size(), 2 * plain.size());
    // Numbered: the statements, not "next", "end with", "exit function"...
    const std::vector<std::string> numbered(lines.begin(), lines.begin() + static_cast<long>(plain.size()));
    EXPECT_EQ(numbered[19], "200     for lngN = 1 to 3");
    for (const int keeps : {1, 6, 9, 12, 13, 15, 17, 18, 22, 25, 27}) EXPECT_EQ(numbered[keeps - 1], plain[keeps - 1]);
    // Taken away: the text as it was, blank lines included.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(plain.size()),
                                       lines.begin() + static_cast<long>(2 * plain.size())),
              plain);
    const std::string out = r.out;
    EXPECT_NE(out.find("ProcName Amount\nProcTypeStr Property\nProcType 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\nProcVars value\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("aramarray1"), std::string::npos) << out;
    EXPECT_NE(out.find("\n    Dim avarParts() As Variant\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\n    total = lngSum\nHandleExit:\n    Exit Function\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\n    Ret = joined(avarParts)\n    debug.print \"done\"\nHandleExit:\n    Exit Sub\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\n    Resume HandleExit\nend sub\n"), std::string::npos) << out;
    EXPECT_NE(out.find("option explicit\nPrivate Const cstrModule As String = \"basCareless\"\n"), std::string::npos)
        << out;
}

// Jumps to the numbers on a procedure's Exit and End lines keep their lines:
// Add renumbers those lines with the jumps that name them, Remove keeps the
// numbers the jumps need, and no new number is one a jump already names
// ("20 If x = 0 Then GoTo 20" would loop for ever).
TEST_F(CodeEditsScript, JumpsToTheExitAndEndLinesKeepTheirLines) {
    const auto folder = m_dir / "Jumps";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Jumps.vbp", std::ios::binary) << "Type=Exe\r\nModule=basJumps; basJumps.bas\r\n";
    std::ofstream(folder / "basJumps.bas", std::ios::binary) << "Attribute VB_Name = \"basJumps\"\r\n"
                                                                "Option Explicit\r\n"            // 1
                                                                "Dim x As Long\r\n"              // 2
                                                                "\r\n"                           // 3
                                                                "Sub A()\r\n"                    // 4
                                                                "    If x = 1 Then GoTo 10\r\n"  // 5
                                                                "    x = 1\r\n"                  // 6
                                                                "10 Exit Sub\r\n"                // 7
                                                                "20 End Sub\r\n"                 // 8
                                                                "\r\n"                           // 9
                                                                "Sub B()\r\n"                    // 10
                                                                "    If x = 0 Then GoTo 20\r\n"  // 11
                                                                "20 End Sub\r\n";                // 12
    const auto r = runScript(std::string(kFirstStart) + "open \"" + folder.string() +
                             "\"\n"
                             "select basJumps 1 1 12 1\n"
                             "click \"Quorvan/&Quorvan/&Error/&Line Numbers/&Add\"\n"
                             "print basJumps\n"
                             "click \"Quorvan/&Quorvan/&Error/&Line Numbers/&Remove\"\n"
                             "print basJumps\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string numbered =
        "Option Explicit\nDim x As Long\n\nSub A()\n50     If x = 1 Then GoTo 70\n60     x = 1\n70 Exit Sub\n"
        "End Sub\n\nSub B()\n110     If x = 0 Then GoTo 120\n120 End Sub\n";
    const std::string removed =
        "Option Explicit\nDim x As Long\n\nSub A()\n    If x = 1 Then GoTo 70\n    x = 1\n70 Exit Sub\nEnd Sub\n\n"
        "Sub B()\n    If x = 0 Then GoTo 120\n120 End Sub\n";
    EXPECT_EQ(r.out, numbered + removed);
    qvtest::expectBlocksClosed(numbered);
    qvtest::expectBlocksClosed(removed);
}

// A number Erl is compared with names the line an error came from, as a
// jump names its target: Add gives it its line's new number ("If Erl = 10",
// "20 <> Erl", the Case list of a "Select Case Erl" with its ranges and Is
// comparisons), Remove keeps the line's number, and also the number of a
// line that would otherwise be taken for the named one ("20" below "10"
// while "If Erl = 10" is asked); a number inside an expression or one no
// line carries stays as written.
TEST_F(CodeEditsScript, NumbersErlIsComparedWithAreTargets) {
    const auto folder = m_dir / "Erl";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Erl.vbp", std::ios::binary) << "Type=Exe\r\nModule=basErl; basErl.bas\r\n";
    std::ofstream(folder / "basErl.bas", std::ios::binary) << "Attribute VB_Name = \"basErl\"\r\n"
                                                              "Option Explicit\r\n"                     // 1
                                                              "Dim x As Long\r\n"                       // 2
                                                              "\r\n"                                    // 3
                                                              "Sub A()\r\n"                             // 4
                                                              "    On Error GoTo Fail\r\n"              // 5
                                                              "10  x = 1\r\n"                           // 6
                                                              "20  x = 2\r\n"                           // 7
                                                              "30  x = 3\r\n"                           // 8
                                                              "    Exit Sub\r\n"                        // 9
                                                              "Fail:\r\n"                               // 10
                                                              "    If Erl = 10 Then x = 0\r\n"          // 11
                                                              "    If 20 <> Erl Then x = Erl + 10\r\n"  // 12
                                                              "    Select Case VBA.Erl\r\n"             // 13
                                                              "    Case 30, Is > 100, 5 To 9\r\n"       // 14
                                                              "    End Select\r\n"                      // 15
                                                              "End Sub\r\n"                             // 16
                                                              "\r\n"                                    // 17
                                                              "Sub B()\r\n"                             // 18
                                                              "    On Error GoTo Fail\r\n"              // 19
                                                              "10  x = 1\r\n"                           // 20
                                                              "20  x = 2\r\n"                           // 21
                                                              "30  x = 3\r\n"                           // 22
                                                              "    Exit Sub\r\n"                        // 23
                                                              "Fail:\r\n"                               // 24
                                                              "    If Erl = 10 Then x = 0\r\n"          // 25
                                                              "    If Erl <> 0 Then x = 1\r\n"          // 26
                                                              "End Sub\r\n";                            // 27
    const struct Run {
        const char* what;
        const char* script;
        const char* expected;
    } runs[] = {
        {"Add over the module, then Remove",
         "select basErl 1 1 27 1\n"
         "click \"Quorvan/&Quorvan/&Error/&Line Numbers/&Add\"\n"
         "print basErl\n"
         "click \"Quorvan/&Quorvan/&Error/&Line Numbers/&Remove\"\n"
         "print basErl\n",
         // Add: each number Erl is compared with follows its line (10 is
         // 60); "Is > 100" and "5 To 9" are true for no line and stay. The
         // handler's lines, which gave Erl 30 that "Case 30" takes, stay
         // without a number of their own. Remove: the named lines keep their
         // numbers; in B, 210 stays below 200, which without its number would
         // give Erl 200 and be taken for line 200's error, and "Erl <> 0"
         // keeps none.
         "Option Explicit\n"
         "Dim x As Long\n"
         "\n"
         "Sub A()\n"
         "50     On Error GoTo Fail\n"
         "60  x = 1\n"
         "70  x = 2\n"
         "80  x = 3\n"
         "    Exit Sub\n"
         "Fail:\n"
         "    If Erl = 60 Then x = 0\n"
         "    If 70 <> Erl Then x = Erl + 10\n"
         "    Select Case VBA.Erl\n"
         "    Case 80, Is > 100, 5 To 9\n"
         "    End Select\n"
         "End Sub\n"
         "\n"
         "Sub B()\n"
         "190     On Error GoTo Fail\n"
         "200  x = 1\n"
         "210  x = 2\n"
         "220  x = 3\n"
         "    Exit Sub\n"
         "Fail:\n"
         "250     If Erl = 200 Then x = 0\n"
         "260     If Erl <> 0 Then x = 1\n"
         "End Sub\n"
         "Option Explicit\n"
         "Dim x As Long\n"
         "\n"
         "Sub A()\n"
         "    On Error GoTo Fail\n"
         "60  x = 1\n"
         "70  x = 2\n"
         "80  x = 3\n"
         "    Exit Sub\n"
         "Fail:\n"
         "    If Erl = 60 Then x = 0\n"
         "    If 70 <> Erl Then x = Erl + 10\n"
         "    Select Case VBA.Erl\n"
         "    Case 80, Is > 100, 5 To 9\n"
         "    End Select\n"
         "End Sub\n"
         "\n"
         "Sub B()\n"
         "    On Error GoTo Fail\n"
         "200  x = 1\n"
         "210  x = 2\n"
         " x = 3\n"
         "    Exit Sub\n"
         "Fail:\n"
         "    If Erl = 200 Then x = 0\n"
         "    If Erl <> 0 Then x = 1\n"
         "End Sub\n"},
        {"Remove alone",
         "select basErl 18 1 27 1\nclick \"Quorvan/&Quorvan/&Error/&Line Numbers/&Remove\"\nprint basErl\n",
         // Without Add: 10 is named, 20 keeps its number so that an error
         // there is not taken for line 10's, 30 goes.
         "Option Explicit\n"
         "Dim x As Long\n"
         "\n"
         "Sub A()\n"
         "    On Error GoTo Fail\n"
         "10  x = 1\n"
         "20  x = 2\n"
         "30  x = 3\n"
         "    Exit Sub\n"
         "Fail:\n"
         "    If Erl = 10 Then x = 0\n"
         "    If 20 <> Erl Then x = Erl + 10\n"
         "    Select Case VBA.Erl\n"
         "    Case 30, Is > 100, 5 To 9\n"
         "    End Select\n"
         "End Sub\n"
         "\n"
         "Sub B()\n"
         "    On Error GoTo Fail\n"
         "10  x = 1\n"
         "20  x = 2\n"
         " x = 3\n"
         "    Exit Sub\n"
         "Fail:\n"
         "    If Erl = 10 Then x = 0\n"
         "    If Erl <> 0 Then x = 1\n"
         "End Sub\n"},
    };
    bool first = true;
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        const auto r =
            runScript(std::string(first ? kFirstStart : "") + "open \"" + folder.string() + "\"\n" + run.script);
        first = false;
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, run.expected);
        // Each module printed is one VBA takes.
        for (std::size_t at = 0; at < r.out.size();) {
            const std::size_t next = r.out.find("Option Explicit\n", at + 1);
            qvtest::expectBlocksClosed(r.out.substr(at, next == std::string::npos ? next : next - at));
            at = next;
        }
    }
}

// Add keeps what every comparison of Erl answers for an error on every line:
// a bound between two lines' numbers goes between their new numbers ("Case
// 10 To 15" over lines 10 and 20 becomes "Case 60 To 65"), the user's own
// 100, 200 and 400 renumbered take "Erl < 300" and "Case 150 To 450" along,
// a number continued onto the next line follows its line; where the numbers
// asked for cannot keep an answer (a selection numbered 30 and 40 above a
// line 20 that "Erl >= 20" asks for), Add says so and writes nothing. Remove
// keeps the answers too.
TEST_F(CodeEditsScript, LineNumbersKeepWhatErlComparisonsAnswer) {
    const auto folder = m_dir / "ErlBounds";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Bounds.vbp", std::ios::binary) << "Type=Exe\r\nModule=basBounds; basBounds.bas\r\n";
    std::ofstream(folder / "basBounds.bas", std::ios::binary) << "Attribute VB_Name = \"basBounds\"\r\n"
                                                                 "Option Explicit\r\n"              // 1
                                                                 "Dim x As Long\r\n"                // 2
                                                                 "\r\n"                             // 3
                                                                 "Sub A()\r\n"                      // 4
                                                                 "    On Error GoTo Fail\r\n"       // 5
                                                                 "10  x = 1\r\n"                    // 6
                                                                 "20  x = 2\r\n"                    // 7
                                                                 "    Exit Sub\r\n"                 // 8
                                                                 "Fail:\r\n"                        // 9
                                                                 "    Select Case Erl\r\n"          // 10
                                                                 "    Case 10 To 15\r\n"            // 11
                                                                 "        x = 0\r\n"                // 12
                                                                 "    Case Is > 15\r\n"             // 13
                                                                 "        x = 1\r\n"                // 14
                                                                 "    End Select\r\n"               // 15
                                                                 "    If Erl < 15 Then x = 2\r\n"   // 16
                                                                 "End Sub\r\n"                      // 17
                                                                 "\r\n"                             // 18
                                                                 "Sub B()\r\n"                      // 19
                                                                 "    On Error GoTo Fail\r\n"       // 20
                                                                 "100 x = 1\r\n"                    // 21
                                                                 "200 x = 2\r\n"                    // 22
                                                                 "400 x = 3\r\n"                    // 23
                                                                 "    Exit Sub\r\n"                 // 24
                                                                 "Fail:\r\n"                        // 25
                                                                 "    If Erl < 300 Then x = 0\r\n"  // 26
                                                                 "    Select Case Erl\r\n"          // 27
                                                                 "    Case 150 To 450\r\n"          // 28
                                                                 "        x = 1\r\n"                // 29
                                                                 "    End Select\r\n"               // 30
                                                                 "End Sub\r\n"                      // 31
                                                                 "\r\n"                             // 32
                                                                 "Sub C()\r\n"                      // 33
                                                                 "    On Error GoTo Fail\r\n"       // 34
                                                                 "10  x = 1\r\n"                    // 35
                                                                 "20  x = 2\r\n"                    // 36
                                                                 "    Exit Sub\r\n"                 // 37
                                                                 "Fail:\r\n"                        // 38
                                                                 "    If Erl = _\r\n"               // 39
                                                                 "        10 Then x = 0\r\n"        // 40
                                                                 "End Sub\r\n"                      // 41
                                                                 "\r\n"                             // 42
                                                                 "Sub D()\r\n"                      // 43
                                                                 "    On Error GoTo Fail\r\n"       // 44
                                                                 "    x = 1\r\n"                    // 45
                                                                 "    x = 2\r\n"                    // 46
                                                                 "20  x = 3\r\n"                    // 47
                                                                 "    Exit Sub\r\n"                 // 48
                                                                 "Fail:\r\n"                        // 49
                                                                 "    If Erl >= 20 Then x = 0\r\n"  // 50
                                                                 "End Sub\r\n";                     // 51
    const auto r = runScript(std::string(kFirstStart) + "open \"" + folder.string() +
                             "\"\n"
                             // Lines 45 and 46 would be 450 and 460, above a 20.
                             "answer msgbox ok \"the comparison of Erl in \"\"If Erl >= 20 Then x = 0\"\" (line 50) "
                             "would give another answer for an error in line 45\"\n"
                             "select basBounds 45 1 46 1\n"
                             "click \"Quorvan/&Quorvan/&Error/&Line Numbers/&Add\"\n"
                             "print basBounds\n"
                             "select basBounds 1 1 41 1\n"
                             "click \"Quorvan/&Quorvan/&Error/&Line Numbers/&Add\"\n"
                             "print basBounds\n"
                             "click \"Quorvan/&Quorvan/&Error/&Line Numbers/&Remove\"\n"
                             "print basBounds\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // As it was; numbered (A: 10 and 20 are 60 and 70, 15 between them 65;
    // B: 100, 200 and 400 are 210, 220 and 230, 300 is 225 and 150 is 215;
    // C: the continued 10 is 350); the numbers taken away again, those the
    // comparisons need kept (B's 100 goes: no answer needs it).
    EXPECT_EQ(r.out, std::string("Option Explicit\n"
                                 "Dim x As Long\n"
                                 "\n"
                                 "Sub A()\n"
                                 "    On Error GoTo Fail\n"
                                 "10  x = 1\n"
                                 "20  x = 2\n"
                                 "    Exit Sub\n"
                                 "Fail:\n"
                                 "    Select Case Erl\n"
                                 "    Case 10 To 15\n"
                                 "        x = 0\n"
                                 "    Case Is > 15\n"
                                 "        x = 1\n"
                                 "    End Select\n"
                                 "    If Erl < 15 Then x = 2\n"
                                 "End Sub\n"
                                 "\n"
                                 "Sub B()\n"
                                 "    On Error GoTo Fail\n"
                                 "100 x = 1\n"
                                 "200 x = 2\n"
                                 "400 x = 3\n"
                                 "    Exit Sub\n"
                                 "Fail:\n"
                                 "    If Erl < 300 Then x = 0\n"
                                 "    Select Case Erl\n"
                                 "    Case 150 To 450\n"
                                 "        x = 1\n"
                                 "    End Select\n"
                                 "End Sub\n"
                                 "\n"
                                 "Sub C()\n"
                                 "    On Error GoTo Fail\n"
                                 "10  x = 1\n"
                                 "20  x = 2\n"
                                 "    Exit Sub\n"
                                 "Fail:\n"
                                 "    If Erl = _\n"
                                 "        10 Then x = 0\n"
                                 "End Sub\n"
                                 "\n"
                                 "Sub D()\n"
                                 "    On Error GoTo Fail\n"
                                 "    x = 1\n"
                                 "    x = 2\n"
                                 "20  x = 3\n"
                                 "    Exit Sub\n"
                                 "Fail:\n"
                                 "    If Erl >= 20 Then x = 0\n"
                                 "End Sub\n") +
                         std::string("Option Explicit\n"
                                     "Dim x As Long\n"
                                     "\n"
                                     "Sub A()\n"
                                     "50     On Error GoTo Fail\n"
                                     "60  x = 1\n"
                                     "70  x = 2\n"
                                     "    Exit Sub\n"
                                     "Fail:\n"
                                     "100     Select Case Erl\n"
                                     "    Case 60 To 65\n"
                                     "120         x = 0\n"
                                     "    Case Is > 65\n"
                                     "140         x = 1\n"
                                     "    End Select\n"
                                     "160     If Erl < 65 Then x = 2\n"
                                     "End Sub\n"
                                     "\n"
                                     "Sub B()\n"
                                     "200     On Error GoTo Fail\n"
                                     "210 x = 1\n"
                                     "220 x = 2\n"
                                     "230 x = 3\n"
                                     "    Exit Sub\n"
                                     "Fail:\n"
                                     "260     If Erl < 225 Then x = 0\n"
                                     "270     Select Case Erl\n"
                                     "    Case 215 To 450\n"
                                     "290         x = 1\n"
                                     "    End Select\n"
                                     "End Sub\n"
                                     "\n"
                                     "Sub C()\n"
                                     "340     On Error GoTo Fail\n"
                                     "350  x = 1\n"
                                     "360  x = 2\n"
                                     "    Exit Sub\n"
                                     "Fail:\n"
                                     "390     If Erl = _\n"
                                     "        350 Then x = 0\n"
                                     "End Sub\n"
                                     "\n"
                                     "Sub D()\n"
                                     "    On Error GoTo Fail\n"
                                     "    x = 1\n"
                                     "    x = 2\n"
                                     "20  x = 3\n"
                                     "    Exit Sub\n"
                                     "Fail:\n"
                                     "    If Erl >= 20 Then x = 0\n"
                                     "End Sub\n") +
                         std::string("Option Explicit\n"
                                     "Dim x As Long\n"
                                     "\n"
                                     "Sub A()\n"
                                     "    On Error GoTo Fail\n"
                                     "60  x = 1\n"
                                     "70  x = 2\n"
                                     "    Exit Sub\n"
                                     "Fail:\n"
                                     "    Select Case Erl\n"
                                     "    Case 60 To 65\n"
                                     "        x = 0\n"
                                     "    Case Is > 65\n"
                                     "        x = 1\n"
                                     "    End Select\n"
                                     "    If Erl < 65 Then x = 2\n"
                                     "End Sub\n"
                                     "\n"
                                     "Sub B()\n"
                                     "    On Error GoTo Fail\n"
                                     "x = 1\n"
                                     "220 x = 2\n"
                                     "230 x = 3\n"
                                     "    Exit Sub\n"
                                     "Fail:\n"
                                     "    If Erl < 225 Then x = 0\n"
                                     "    Select Case Erl\n"
                                     "    Case 215 To 450\n"
                                     "        x = 1\n"
                                     "    End Select\n"
                                     "End Sub\n"
                                     "\n"
                                     "Sub C()\n"
                                     "    On Error GoTo Fail\n"
                                     "350  x = 1\n"
                                     "360  x = 2\n"
                                     "    Exit Sub\n"
                                     "Fail:\n"
                                     "    If Erl = _\n"
                                     "        350 Then x = 0\n"
                                     "End Sub\n"
                                     "\n"
                                     "Sub D()\n"
                                     "    On Error GoTo Fail\n"
                                     "    x = 1\n"
                                     "    x = 2\n"
                                     "20  x = 3\n"
                                     "    Exit Sub\n"
                                     "Fail:\n"
                                     "    If Erl >= 20 Then x = 0\n"
                                     "End Sub\n"));
}

}  // namespace
