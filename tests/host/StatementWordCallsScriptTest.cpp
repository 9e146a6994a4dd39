// Procedures named by the first word of one of VBA's own statements (Reset,
// Name, Kill, Error, Mid ...), called through every door that writes a call,
// as a user reaches it: the Line of Code Builder, Explicit Argument names
// and the error handler whose ErrorHandle Procedure names one. Where VBA
// would read the call as its statement the call goes in with Call
// ("Call Reset(s)", a bare "Call Beep"); where the statement's form does not
// follow (Mid without "(", Width without "#", Line without Input) it goes in
// as written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/host/VbehostProcess.h"

namespace {

class StatementWordCallsScript : public qvtest::RegisteredAddin {};

// Every statement of VBA whose first word a procedure may bear, and the
// procedures of VBA's library beside them, and whether a call of it by its
// bare name at a statement's start, "Word s", is read as the statement: a
// library procedure's name is read as a call (of the project's procedure
// where there is one). Beep and Reset take no argument, as VBA's own.
struct Word {
    const char* name;
    bool read;
    bool arguments;
};
const std::vector<Word> kWords = {
    {"AppActivate", false, true},   {"Beep", false, false},       {"ChDir", false, true},     {"ChDrive", false, true},
    {"DeleteSetting", false, true}, {"Error", true, true},        {"FileCopy", false, true},  {"Kill", false, true},
    {"Line", false, true},          {"Load", true, true},         {"Mid", false, true},       {"MidB", false, true},
    {"MkDir", false, true},         {"Name", true, true},         {"Randomize", false, true}, {"Reset", true, false},
    {"RmDir", false, true},         {"SaveSetting", false, true}, {"SendKeys", false, true},  {"SetAttr", false, true},
    {"Unload", true, true},         {"Width", false, true},
};

// A project of one standard module: a Public Sub for each word, and Work,
// whose body holds the lines given (from line `firstLine` on) for the door
// to write at.
std::string wordsProject(const std::filesystem::path& folder, const std::vector<std::string>& body, long& firstLine) {
    std::filesystem::create_directories(folder);
    std::string code = "Attribute VB_Name = \"basMain\"\r\nOption Explicit\r\n\r\n";
    long line = 2;
    for (const Word& w : kWords) {
        code += std::string("Public Sub ") + w.name + (w.arguments ? "(ByVal s As String)" : "()") +
                "\r\n    Debug.Print 1\r\nEnd Sub\r\n\r\n";
        line += 4;
    }
    code += "Public Sub Work()\r\n    Dim s As String\r\n";
    line += 3;
    firstLine = line;
    for (const std::string& each : body) code += each + "\r\n";
    code += "End Sub\r\n";
    std::ofstream(folder / "basMain.bas", std::ios::binary) << code;
    return folder.string();
}

// The Line of Code Builder: each procedure picked, s given as its argument.
TEST_F(StatementWordCallsScript, TheLineOfCodeBuilderCallsEachWithCallWhereVbaReadsItsStatement) {
    long first = 0;
    const std::string project = wordsProject(m_dir / "Words", std::vector<std::string>(kWords.size(), "    "), first);
    std::string script = std::string(kFirstStart) + "open " + project + "\n";
    for (std::size_t i = 0; i < kWords.size(); ++i) {
        const Word& w = kWords[i];
        script += "caret basMain " + std::to_string(first + static_cast<long>(i)) +
                  " 5\n"
                  "dialog frmCodeLineTLI\n"
                  "  choose lstGroups \"<Current Project>\"\n"
                  "  choose lstProcs " +
                  w.name + "\n";
        if (w.arguments)
            script +=
                "  key txtProcLine Tab\n"
                "  choose lstVars s\n"
                "  key lstVars Enter\n";
        script += "  click cmdOK\nclick \"Quorvan/Insert &Line Of Code...\"\n";
    }
    script += "print basMain\n";
    const auto r = runScript(script);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::string body = "Public Sub Work()\n    Dim s As String\n";
    for (const Word& w : kWords) {
        const std::string call = std::string(w.name) + (w.arguments ? " s" : "");
        const std::string asCall = std::string("Call ") + w.name + (w.arguments ? "(s)" : "");
        body += "    " + (w.read ? asCall : call) + "\n";
    }
    body += "End Sub\n";
    EXPECT_NE(r.out.find(body), std::string::npos) << body << "\n---\n" << r.out;
}

// Explicit Argument names: behind "Word " VBA reads its statement, which
// takes no argument names: said, and nothing is typed ("Name s:= " would not
// compile). Behind "Mid " the call is a call: its argument is offered.
TEST_F(StatementWordCallsScript, ExplicitArgumentNamesNoArgumentOfAStatement) {
    // The statement typed so far on each line, the caret behind it.
    std::vector<std::string> typed, lines;
    std::vector<const Word*> words;
    for (const Word& w : kWords) {
        if (!w.arguments) continue;
        words.push_back(&w);
        typed.push_back("    " + std::string(w.name) + (std::string(w.name) == "Mid" ? "(" : " "));
    }
    long first = 0;
    const std::string project = wordsProject(m_dir / "Words", typed, first);
    std::string script = std::string(kFirstStart) + "open " + project + "\n";
    for (std::size_t i = 0; i < words.size(); ++i) {
        const Word& w = *words[i];
        const bool statement = w.read || std::string(w.name) == "Mid";
        script += "caret basMain " + std::to_string(first + static_cast<long>(i)) + " " +
                  std::to_string(typed[i].size() + 1) + "\n";
        if (statement)
            script += std::string("answer msgbox ok \"VBA reads ") + w.name + " at the start of a statement as its " +
                      w.name + " statement, which takes no argument names\"\n";
        else
            script += "dialog frmSelectFromList\n  choose lstList s\n  click cmdOK\n";
        script += "click \"Quorvan/&Quorvan/Explicit Arg&ument...\"\n";
        lines.push_back(typed[i] + (statement ? "" : "s:= "));
    }
    script += "print basMain\n";
    const auto r = runScript(script);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const std::string& expected : lines)
        EXPECT_NE(r.out.find("\n" + expected + "\n"), std::string::npos) << expected << "\n---\n" << r.out;
}

// VBA's library procedures called by their bare name, no procedure of the
// project so named: Explicit Argument offers the library's argument names.
TEST_F(StatementWordCallsScript, ExplicitArgumentOffersTheArgumentsOfVbasLibraryProcedures) {
    struct Library {
        const char* name;
        const char* first;  // its first argument, as the library lists it
    };
    const Library procedures[] = {
        {"SendKeys", "String"},  {"Kill", "PathName"},       {"FileCopy", "Source"},
        {"MkDir", "Path"},       {"ChDir", "Path"},          {"RmDir", "Path"},
        {"ChDrive", "Drive"},    {"SaveSetting", "AppName"}, {"DeleteSetting", "AppName"},
        {"SetAttr", "PathName"}, {"AppActivate", "Title"},   {"Randomize", "Number"},
    };
    const auto folder = m_dir / "Library";
    std::filesystem::create_directories(folder);
    std::string code = "Attribute VB_Name = \"basMain\"\r\nOption Explicit\r\n\r\nPublic Sub Work()\r\n";
    for (const Library& p : procedures) code += std::string("    ") + p.name + " \r\n";
    code += "End Sub\r\n";
    std::ofstream(folder / "basMain.bas", std::ios::binary) << code;
    std::string script = std::string(kFirstStart) + "open " + folder.string() + "\n";
    long line = 4;
    for (const Library& p : procedures) {
        script += "caret basMain " + std::to_string(line++) + " " + std::to_string(std::string(p.name).size() + 6) +
                  "\ndialog frmSelectFromList\n  choose lstList " + p.first +
                  "\n  click cmdOK\nclick \"Quorvan/&Quorvan/Explicit Arg&ument...\"\n";
    }
    script += "print basMain\n";
    const auto r = runScript(script);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const Library& p : procedures) {
        const std::string expected = std::string("\n    ") + p.name + " " + p.first + ":= \n";
        EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n---\n" << r.out;
    }
}

// The error handler calls the procedure its ErrorHandle Procedure setting
// names at a statement's start: for each word, the setting and the module
// named anew in the Settings dialog, a handler added to a procedure of its
// own, and the call written as VBA reads it.
TEST_F(StatementWordCallsScript, TheErrorHandlerCallsItsProcedureWithCallWhereVbaReadsItsStatement) {
    const auto folder = m_dir / "Handlers";
    std::filesystem::create_directories(folder);
    std::string code = "Attribute VB_Name = \"basMain\"\r\nOption Explicit\r\n\r\n";
    for (std::size_t i = 0; i < kWords.size(); ++i)
        code += "Public Sub Work" + std::to_string(i) + "()\r\n    Debug.Print 1\r\nEnd Sub\r\n\r\n";
    std::ofstream(folder / "basMain.bas", std::ios::binary) << code;
    std::string script = std::string(kFirstStart) + "open " + folder.string() + "\n";
    // The last procedure first: a handler written moves those below it.
    for (std::size_t i = kWords.size(); i-- > 0;) {
        const Word& w = kWords[i];
        script += std::string(
                      "dialog frmSettings\n"
                      "  set tabOptions 1\n"
                      "  set txtErrorHandleProcedure ") +
                  w.name + "\n  set txtErrorHandleModule basErr" + w.name +
                  "\n"
                  "  click cmdOK\n"
                  "click \"Quorvan/Hel&p/&Settings...\"\n"
                  "caret basMain " +
                  std::to_string(4 + 4 * static_cast<long>(i)) +
                  " 1\n"
                  "click \"Quorvan/&Quorvan/&Error/&Add Error Handling\" \"On Error GoTo HandleError\"\n";
    }
    script += "print basMain\n";
    const auto r = runScript(script);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const Word& w : kWords) {
        const std::string call = std::string("\n    ") +
                                 (w.read ? std::string("Call ") + w.name + "(" : w.name + std::string(" ")) +
                                 "Err.Number, Err.Description, ";
        EXPECT_NE(r.out.find(call), std::string::npos) << call << "\n---\n" << r.out;
    }
}

}  // namespace
