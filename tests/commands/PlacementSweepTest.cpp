// The sweep of the one placement rule: every command that writes at the
// caret, with the caret at each kind of place of one module that holds the
// shapes real code has (continued statements, colon lines, one-line and block
// Ifs, comments, a Select Case before its first Case, twin #If headers, an
// End line). Each result passes the compile check, and no line changed but
// where the rule puts the code: above or below the statement the caret
// stands in, at its indent; in place of a blank line; into the line where VBA
// takes a statement; nowhere (with a message) outside a body or before the
// first Case. The fixture runs as the editor writes it and with its keywords
// in lower case, as modules written outside the editor hold them, and below
// module headers of comment and blank lines above its Option statements: no
// command writes above or among the Option statements, and every
// module-level declaration lands below the last of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/com/Com.h"
#include "platform/office/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/ReservedWords.h"
#include "platform/vb/Strings.h"
#include "src/base/basGlobal.h"
#include "src/base/modCodeFolders.h"
#include "src/builders/classes/frmClass.h"
#include "src/builders/classes/frmCodeLineTLI.h"
#include "src/builders/declarations/frmConst.h"
#include "src/builders/declarations/frmProcedure.h"
#include "src/builders/declarations/frmProperty.h"
#include "src/builders/declarations/frmVar.h"
#include "src/commands/basCommands.h"
#include "src/commands/basQuorvan.h"
#include "src/commands/frmEnumOrType.h"
#include "src/commands/frmInputBox.h"
#include "src/commands/frmSelectFromList.h"
#include "src/editor/basGlobal_errcode.h"
#include "src/editor/basGlobal_templates.h"
#include "src/fragments/frmFragments.h"
#include "src/model/basGlobal_tables.h"
#include "src/picker/frmObjectName.h"
#include "tests/commands/QuorvanFixture.h"
#include "tests/picker/PickerTestSupport.h"
#include "tests/support/CompileCheck.h"
#include "tests/support/StringExpression.h"
#include "tests/support/WorkbookFixture.h"

using namespace quorvix;

namespace {

using SweepLines = std::vector<std::string>;

const SweepLines kSweepModule = {
    "Option Explicit",                                     // 1
    "Private mlngCount As Long",                           // 2
    "",                                                    // 3
    "#If VBA7 Then",                                       // 4
    "Public Function Ptr() As LongPtr",                    // 5
    "#Else",                                               // 6
    "Public Function Ptr() As Long",                       // 7
    "#End If",                                             // 8
    "    Dim total As Long",                               // 9
    "    Dim msg As String",                               // 10
    "    Dim col As Collection",                           // 11
    "    total = 0",                                       // 12
    "    msg = \"a\" & _",                                 // 13
    "        \"b\" & _",                                   // 14
    "        \"c\"",                                       // 15
    "    total = 1: msg = \"x\":",                         // 16
    "    If total > 0 Then msg = \"y\" Else msg = \"z\"",  // 17
    "    If total > 1 Then",                               // 18
    "        msg = \"w\" ' note",                          // 19
    "    End If",                                          // 20
    "    ' a comment line",                                // 21
    "",                                                    // 22
    "    Select Case total",                               // 23
    "",                                                    // 24
    "        Case 1",                                      // 25
    "            msg = \"v\"",                             // 26
    "        Case Else",                                   // 27
    "    End Select",                                      // 28
    "Done:",                                               // 29
    "    Ptr = 0",                                         // 30
    "End Function",                                        // 31
    "",                                                    // 32
    "Public Sub Other()",                                  // 33
    "End Sub",                                             // 34
};

// The fixture with its keywords in lower case ("end function", "select
// case", "#if vba7 then"), as a module written outside the editor holds them:
// the rule reads the same places from it.
SweepLines sweepKeywordsLowered(const SweepLines& lines) {
    SweepLines out;
    for (const std::string& line : lines) {
        std::string low;
        bool inString = false;
        for (std::size_t i = 0; i < line.size();) {
            const char c = line[i];
            if (c == '\'' && !inString) {
                low += line.substr(i);
                break;
            }
            if (c == '"') inString = !inString;
            std::size_t end = i;
            while (!inString && end < line.size() &&
                   (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_'))
                ++end;
            if (end == i) {
                low += c;
                ++i;
                continue;
            }
            std::string word = line.substr(i, end - i);
            if (vb::isReservedWord(word) || word == "Explicit")
                for (char& w : word) w = static_cast<char>(std::tolower(static_cast<unsigned char>(w)));
            low += word;
            i = end;
        }
        out.push_back(low);
    }
    return out;
}

// Module headers as real modules have them: comment and blank lines above
// the Option statements (of one line, of several with a second Option).
const SweepLines kSweepHeaderShort = {"' header comment", ""};
const SweepLines kSweepHeaderLong = {"'---------------------------------------------------",
                                     "' basMain: the sweep's module",
                                     "'---------------------------------------------------",
                                     "",
                                     "",
                                     "Option Compare Text",
                                     ""};

SweepLines sweepWithHeader(const SweepLines& header, const SweepLines& lines) {
    SweepLines out = header;
    out.insert(out.end(), lines.begin(), lines.end());
    return out;
}

// The index of a fixture's last Option line (the lines above the fixture's
// own first line are its header).
std::size_t sweepLastOption(const SweepLines& lines) {
    std::size_t last = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (vb::LCase(vb::Left(vb::Trim(lines[i]), 7)) == "option ") last = i;
    return last;
}

// Nothing written above or among the Option statements: the lines up to the
// last of them stand as they stood, so every module-level declaration went
// below them.
void expectOptionsFirst(const SweepLines& before, const SweepLines& after) {
    const std::size_t last = sweepLastOption(before);
    ASSERT_GT(after.size(), last);
    for (std::size_t i = 0; i <= last; ++i) EXPECT_EQ(after[i], before[i]) << "line " << i + 1;
}

std::string sweepJoin(const SweepLines& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
    return text;
}

SweepLines sweepSplit(const std::string& text) {
    return vb::Split(text, "\r\n");
}

// What a command writes.
enum class Writes {
    Line,       // a statement or block on lines of its own
    Statement,  // one VBA also takes behind a ":" (Exit, GoTo, a typed Debug.Print)
    Call,       // a call, which may continue the statement as an expression
    Module,     // declarations only the module level takes: below the last
                // Option statement, above the procedures, from every place
};

// What the rule does with the code at a place.
enum class Outcome { Above, Below, Blank, Inline, OutsideBody, BeforeCase };

struct Expected {
    Outcome outcome;
    long line = 0;
};

struct SweepPlace {
    const char* what;
    long line;
    long column;                     // 0: behind the line's last character
    const char* indent;              // the statement's, for Above and Below
    Expected asLine;                 // a statement or block on lines of its own
    Expected asStatement;            // one that VBA also takes behind a ":" (Exit, GoTo, a typed Debug.Print)
    Expected asCall;                 // a call, which may continue the statement as an expression
    bool outsideProcedures = false;  // in no procedure's lines at all
};

constexpr Expected above(long l) {
    return {Outcome::Above, l};
}
constexpr Expected below(long l) {
    return {Outcome::Below, l};
}
constexpr Expected blank(long l) {
    return {Outcome::Blank, l};
}
constexpr Expected inLine(long l) {
    return {Outcome::Inline, l};
}
constexpr Expected kOutside{Outcome::OutsideBody, 0};
constexpr Expected kBeforeCase{Outcome::BeforeCase, 0};

const SweepPlace kSweepPlaces[] = {
    {"a line's start", 12, 1, "    ", above(12), above(12), above(12)},
    {"a statement's leading blanks", 12, 3, "    ", above(12), above(12), above(12)},
    {"a statement's middle", 12, 10, "    ", below(12), below(12), below(12)},
    {"behind a statement's last token", 12, 0, "    ", below(12), below(12), below(12)},
    {"in a comment behind code", 19, 22, "        ", below(19), below(19), below(19)},
    {"in a comment line", 21, 0, "    ", below(21), below(21), below(21)},
    {"a continued statement's first line", 13, 0, "    ", below(15), below(15), below(15)},
    {"a continued statement's middle line", 14, 10, "    ", below(15), below(15), below(15)},
    {"a colon line, before its second statement", 16, 16, "    ", below(16), below(16), below(16)},
    {"a colon line, behind its last colon", 16, 0, "    ", below(16), inLine(16), inLine(16)},
    {"a one-line If", 17, 0, "    ", below(17), below(17), below(17)},
    {"a block If's header", 18, 0, "    ", below(18), below(18), below(18)},
    {"Select Case before its first Case", 23, 0, "", kBeforeCase, kBeforeCase, kBeforeCase},
    {"a blank line before the first Case", 24, 1, "", kBeforeCase, kBeforeCase, kBeforeCase},
    {"the first Case's leading blanks", 25, 5, "", kBeforeCase, kBeforeCase, kBeforeCase},
    {"a blank line", 22, 1, "    ", blank(22), blank(22), blank(22)},
    {"a label", 29, 0, "", below(29), inLine(29), inLine(29)},
    {"between twin #If headers", 6, 0, "", kOutside, kOutside, kOutside},
    {"on the twin headers' #End If", 8, 1, "", kOutside, kOutside, kOutside},
    {"the declarations", 2, 0, "", kOutside, kOutside, kOutside, true},
    {"an End line's leading blanks", 31, 1, "", above(31), above(31), above(31)},
    {"behind an End line", 31, 0, "", kOutside, kOutside, kOutside},
    {"between procedures", 32, 1, "", kOutside, kOutside, kOutside, true},
};

// The lines of a fixture's header: outside every procedure (line numbers
// of the fixture without header, so 0 and below).
std::vector<SweepPlace> sweepHeaderPlaces(long headerLines) {
    std::vector<SweepPlace> places;
    for (long k = 0; k < headerLines; ++k)
        places.push_back(
            {"a line of the module's header", k + 1 - headerLines, 0, "", kOutside, kOutside, kOutside, true});
    return places;
}

class PlacementSweep : public quorvantest::QuorvanTest {
protected:
    void SetUp() override {
        QuorvanTest::SetUp();
        start(qvtest::TestVbe()
                  .withStdModule("basMore", "Option Explicit\r\n\r\nPublic Sub Beat()\r\nEnd Sub", false)
                  .withStdModule("basMain", sweepJoin(kSweepModule), false));
        g().gSettings[36] = false;  // the line-of-code builder opens on its groups
        vb::setSendKeysHandler([](const std::string&, bool) {});
    }
    void TearDown() override {
        for (ui::Form* f : ui::Forms().list())
            if (f->isLoaded() && f->Name() != "frmTimer") ui::Unload(*f);
        QuorvanTest::TearDown();
    }
    // The module as the fixture holds it, the caret at the place.
    void placeCaret(const SweepPlace& p) {
        auto module = t->module("basMain");
        const std::string text = sweepJoin(fixture);
        if (t->code("basMain") != text) {
            module->DeleteLines(1, module->CountOfLines());
            module->InsertLines(1, text);
        }
        const long line = lineOf(p);
        const long column = p.column > 0 ? p.column : caretColumnOf(p);
        t->pane("basMain")->Show();
        t->pane("basMain")->SetSelection(line, column, line, column);
    }
    // The line of a place in the fixture (below its header).
    long lineOf(const SweepPlace& p) const { return p.line + offset; }
    long caretColumnOf(const SweepPlace& p) const {
        return p.column > 0 ? p.column : vb::Len(fixture[static_cast<std::size_t>(lineOf(p) - 1)]) + 1;
    }
    Expected shifted(const Expected& e) const { return {e.outcome, e.line > 0 ? e.line + offset : e.line}; }
    // Every place of the fixture: the main ones and its header's lines.
    std::vector<SweepPlace> places() const {
        std::vector<SweepPlace> all(std::begin(kSweepPlaces), std::end(kSweepPlaces));
        for (const SweepPlace& p : sweepHeaderPlaces(offset)) all.push_back(p);
        return all;
    }
    // The module's lines: the fixture as written, with its keywords in lower
    // case, and below a module header (offset: the header's lines).
    SweepLines fixture = kSweepModule;
    long offset = 0;
    const std::vector<SweepLines> fixtures = {kSweepModule, sweepKeywordsLowered(kSweepModule),
                                              sweepWithHeader(kSweepHeaderShort, kSweepModule),
                                              sweepKeywordsLowered(sweepWithHeader(kSweepHeaderLong, kSweepModule))};
    // The sweeps over the fixture in place.
    void everyCommandAtEveryPlace();
    void namesAtEveryPlace();
    void builderNamesAtEveryPlace();
    // Runs a sweep over each fixture in turn.
    void forEachFixture(const std::function<void()>& sweep) {
        for (const SweepLines& lines : fixtures) {
            fixture = lines;
            offset = static_cast<long>(lines.size() - kSweepModule.size());
            SCOPED_TRACE(fixture[0] + " (" + std::to_string(offset) + " lines of header)");
            sweep();
        }
        fixture = kSweepModule;
        offset = 0;
    }

    void dispatch(const std::string& command, std::string dataType = "") {
        basQuorvan::QuorvanHandle(command, dataType);
    }
    void listCommand(const std::string& command, const std::string& entry, bool refused) {
        if (!refused)
            user.onForm<frmSelectFromList>("frmSelectFromList", [entry](frmSelectFromList& f, ui::UserActions& u) {
                u.choose(f.lstList, entry);
                u.click(f.cmdOk);
            });
        dispatch(command);
    }
    // The list dialog's answer: the entry chosen and OK; a dialog that
    // stayed open (nothing written) is cancelled.
    void listAnswer(const std::string& entry) {
        user.onForm<frmSelectFromList>("frmSelectFromList", [entry](frmSelectFromList& f, ui::UserActions& u) {
            u.choose(f.lstList, entry);
            u.click(f.cmdOk);
            if (f.isShown()) u.click(f.cmdCancel);
        });
    }
    void codeLine(bool) {
        auto& f = ui::defaultInstance<frmCodeLineTLI>();
        basGlobal::ProjectRefresh(false);
        f.init();
        f.Show(vb::vbModeless);
        user.actions().choose(f.lstGroups, "<Current Project>");
        user.actions().choose(f.lstProcs, "Beat");
        user.actions().click(f.cmdOK);
        ui::Unload(f);
    }
    void fragment(const std::string& text) {
        // Its load finds the procedure at the caret; the library's list (init)
        // plays no part in where the text goes.
        auto& f = ui::defaultInstance<frmFragments>();
        ui::Load(f);
        f.Show(vb::vbModeless);
        f.rtxtContent.Text(text);
        user.actions().click(f.cmdOK);
        ui::Unload(f);
    }

    // Where a command's own rule reaches past the statement rule: a Select
    // Case block goes below the caret line, so from the declaration's lines
    // into the top of the body, below its Dim lines; a fragment from behind the End line goes
    // above it, into the body's last place. Both at the body's indent.
    enum class Reach { Rule, BelowDeclaration, AboveEndLine };
    struct Command {
        const char* name;
        Writes kind;
        std::function<void(bool refused)> run;
        Reach reach = Reach::Rule;
    };
    // One command of each writer: the Error menu's statements share
    // On Error Resume Next's route (On Error GoTo 0) or On Error GoTo's
    // (Resume), the If blocks one writer, the loops another.
    std::vector<Command> commands() {
        return {
            {"On Error Resume Next", Writes::Line, [this](bool) { dispatch("On Error Resume Next"); }},
            {"Exit Procedure", Writes::Statement, [this](bool) { dispatch("Exit"); }},
            {"GoTo", Writes::Statement, [this](bool r) { listCommand("GoTo", "Done", r); }},
            {"On Error GoTo", Writes::Line, [this](bool r) { listCommand("On Error GoTo", "Done", r); }},
            {"Debug.Print typed", Writes::Statement,
             [this](bool r) { listCommand("Debug.Print ", "<Start Typing>", r); }},
            {"Debug.Print a variable", Writes::Line, [this](bool r) { listCommand("Debug.Print ", "total", r); }},
            {"With", Writes::Line, [this](bool r) { listCommand("With", "col", r); }},
            {"If Then ElseIf Else", Writes::Line,
             [this](bool r) {
                 if (!r) user.expectInputBox("1", "Number of 'ElseIf'");
                 dispatch("If Then ElseIf Else");
             }},
            {"For Next", Writes::Line, [this](bool) { dispatch("ForNext"); }},
            {"Select Case", Writes::Line,
             [this](bool r) {
                 if (!r) {
                     user.onForm<frmSelectFromList>("frmSelectFromList", [](frmSelectFromList& f, ui::UserActions& u) {
                         u.choose(f.lstList, "total");
                         u.click(f.cmdOk);
                     });
                     user.expectInputBox("1", "Value").expectInputBox("", "Value");
                 }
                 dispatch("Select Case");
             },
             Reach::BelowDeclaration},
            {"Insert Line Of Code", Writes::Call, [this](bool r) { codeLine(r); }},
            // A fragment of statements goes into a body only, as every
            // statement does (outside every procedure only module text goes in).
            {"Insert Fragment (one line)", Writes::Call, [this](bool) { fragment("Beep"); }, Reach::AboveEndLine},
            {"Insert Fragment (lines)", Writes::Line, [this](bool) { fragment("Beep\r\nBeep\r\n"); },
             Reach::AboveEndLine},
            // A fragment of declarations VBA takes only above the procedures
            // goes there from every place, a body's included.
            {"Insert Fragment (a module-level declaration)", Writes::Module,
             [this](bool) { fragment("Private mlngHits As Long\r\n"); }},
            {"Insert Fragment (Declares in #If branches)", Writes::Module,
             [this](bool) {
                 fragment(
                     "#If VBA7 Then\r\n"
                     "Private Declare PtrSafe Function GetTickCount Lib \"kernel32\" () As Long\r\n"
                     "#Else\r\n"
                     "Private Declare Function GetTickCount Lib \"kernel32\" () As Long\r\n"
                     "#End If\r\n");
             }},
        };
    }
};

// Whether after is before with the code written where expected.
void expectWrittenAt(const SweepLines& before, const SweepLines& after, const Expected& e, const std::string& indent,
                     long caretColumn) {
    const std::size_t n = before.size();
    const auto same = [&](std::size_t headBefore, std::size_t tailBefore) {
        // The first headBefore lines and the last tailBefore lines of before
        // stand unchanged at the start and the end of after.
        ASSERT_GE(after.size(), headBefore + tailBefore);
        for (std::size_t i = 0; i < headBefore; ++i) EXPECT_EQ(after[i], before[i]) << "line " << i + 1;
        for (std::size_t i = 0; i < tailBefore; ++i)
            EXPECT_EQ(after[after.size() - 1 - i], before[n - 1 - i]) << "line " << n - i << " of the fixture";
    };
    const std::size_t line = static_cast<std::size_t>(e.line);
    switch (e.outcome) {
        case Outcome::Above:
        case Outcome::Below: {
            const std::size_t head = e.outcome == Outcome::Above ? line - 1 : line;
            ASSERT_GT(after.size(), n);
            same(head, n - head);
            // The first new line stands at the statement's indent.
            const std::string& first = after[head];
            EXPECT_EQ(first.substr(0, first.find_first_not_of(" \t")), indent) << first;
            break;
        }
        case Outcome::Blank:
            ASSERT_GE(after.size(), n);
            same(line - 1, n - line);
            EXPECT_NE(vb::Trim(after[line - 1]), "");
            break;
        case Outcome::Inline: {
            ASSERT_EQ(after.size(), n);
            same(line - 1, n - line);
            const std::string& was = before[line - 1];
            const std::string& now = after[line - 1];
            const std::size_t at = static_cast<std::size_t>(caretColumn - 1);
            EXPECT_EQ(now.substr(0, at), was.substr(0, at));
            EXPECT_GT(now.size(), was.size());
            break;
        }
        case Outcome::OutsideBody:
        case Outcome::BeforeCase:
            EXPECT_EQ(after, before);
            break;
    }
}

// Every line of the fixture stands, in its order, and what came in stands
// below the last Option statement and above the first procedure (the #If
// its twin headers stand in).
void expectDeclaredAboveTheProcedures(const SweepLines& before, const SweepLines& after) {
    expectOptionsFirst(before, after);
    std::size_t kept = 0;
    for (const auto& line : after)
        if (kept < before.size() && line == before[kept]) ++kept;
    EXPECT_EQ(kept, before.size()) << sweepJoin(after);
    ASSERT_GT(after.size(), before.size());
    // The first line that differs is the first line written.
    std::size_t first = 0;
    while (first < before.size() && after[first] == before[first]) ++first;
    std::size_t header = 0;
    while (header < after.size() && !vb::textEquals(after[header], "Public Function Ptr() As LongPtr")) ++header;
    ASSERT_LT(header, after.size());
    ASSERT_GT(header, 0u);
    EXPECT_GT(first, sweepLastOption(before)) << sweepJoin(after);
    // Nothing new between the #If of the twin headers and the first of them.
    EXPECT_TRUE(vb::textEquals(after[header - 1], "#If VBA7 Then")) << sweepJoin(after);
    EXPECT_LT(first + (after.size() - before.size()), header) << sweepJoin(after);
}

TEST_F(PlacementSweep, EveryCommandAtEveryPlace) {
    ASSERT_EQ(fixtures[1][22], "    select case total");
    ASSERT_EQ(fixtures[1][30], "end function");
    forEachFixture([this] { everyCommandAtEveryPlace(); });
}

void PlacementSweep::everyCommandAtEveryPlace() {
    for (const auto& command : commands()) {
        for (const auto& p : places()) {
            SCOPED_TRACE(std::string(command.name) + " at " + p.what + " (line " + std::to_string(lineOf(p)) + ")");
            if (command.kind == Writes::Module) {
                placeCaret(p);
                clearReports();
                command.run(false);
                EXPECT_EQ(user.pending(), 0u);
                EXPECT_EQ(reported(), "");
                const std::string code = t->code("basMain");
                EXPECT_EQ(qvtest::describe(qvtest::compileCheck(code)), "") << code;
                expectDeclaredAboveTheProcedures(fixture, sweepSplit(code));
                EXPECT_EQ(t->code("basMore"), "Option Explicit\r\n\r\nPublic Sub Beat()\r\nEnd Sub");
                continue;
            }
            Expected e = shifted(command.kind == Writes::Line        ? p.asLine
                                 : command.kind == Writes::Statement ? p.asStatement
                                                                     : p.asCall);
            std::string indent = p.indent;
            const std::string what = p.what;
            if ((command.reach == Reach::BelowDeclaration &&
                 (what == "between twin #If headers" || what == "on the twin headers' #End If")) ||
                (command.reach == Reach::AboveEndLine && what == "behind an End line")) {
                e = shifted(command.reach == Reach::BelowDeclaration ? below(11) : above(31));
                indent = "    ";
            }
            placeCaret(p);
            clearReports();
            const bool refused = e.outcome == Outcome::OutsideBody || e.outcome == Outcome::BeforeCase;
            if (e.outcome == Outcome::OutsideBody) user.expectMsgBox("goes into the body of a procedure");
            if (e.outcome == Outcome::BeforeCase) user.expectMsgBox("cannot go between Select Case and its first Case");
            command.run(refused);
            EXPECT_EQ(user.pending(), 0u);
            EXPECT_EQ(reported(), "");
            const std::string code = t->code("basMain");
            EXPECT_EQ(qvtest::describe(qvtest::compileCheck(code)), "") << code;
            expectWrittenAt(fixture, sweepSplit(code), e, indent, caretColumnOf(p));
            expectOptionsFirst(fixture, sweepSplit(code));
            EXPECT_EQ(t->code("basMore"), "Option Explicit\r\n\r\nPublic Sub Beat()\r\nEnd Sub");
        }
    }
}

// Code that brings its own locals (a fragment's fields, a line of code's
// argument variables) with the caret among the procedure's declarations: the
// code goes where the rule puts it, between or above the Dim lines, and its
// Dim lines go above it, since VBA reads a procedure from its top. Nothing
// of the user's changes.
TEST_F(PlacementSweep, LocalsOfTheCodeStandAboveIt) {
    const SweepPlace places[] = {
        {"the first declaration's leading blanks", 9, 3, "    ", {}, {}, {}},
        {"a declaration's middle", 10, 10, "    ", {}, {}, {}},
        {"behind a declaration", 10, 0, "    ", {}, {}, {}},
        {"behind the last declaration", 11, 0, "    ", {}, {}, {}},
        {"the first statement's leading blanks", 12, 1, "    ", {}, {}, {}},
    };
    const struct {
        const char* name;
        std::function<void()> run;
        const char* local;  // a declaration the code needs
    } writers[] = {
        {"Insert Fragment with a field", [this] { fragment("{LONG:lngHits} = 1\r\nBeep\r\n"); }, "Dim lngHits As Long"},
        {"Insert Line Of Code with arguments",
         [this] {
             auto& f = ui::defaultInstance<frmCodeLineTLI>();
             basGlobal::ProjectRefresh(false);
             f.init();
             f.Show(vb::vbModeless);
             user.actions().choose(f.lstGroups, "Strings");
             user.actions().choose(f.lstProcs, "Left");
             user.actions().click(f.cmdOK);
             ui::Unload(f);
         },
         "Dim varString As Variant"},
    };
    for (const auto& w : writers) {
        for (const auto& p : places) {
            SCOPED_TRACE(std::string(w.name) + " at " + p.what);
            placeCaret(p);
            clearReports();
            w.run();
            EXPECT_EQ(user.pending(), 0u);
            EXPECT_EQ(reported(), "");
            const std::string code = t->code("basMain");
            EXPECT_NE(code.find(w.local), std::string::npos) << code;
            EXPECT_EQ(qvtest::describe(qvtest::compileCheck(code)), "") << code;
            // The fixture's lines all stand, in their order.
            const SweepLines after = sweepSplit(code);
            std::size_t kept = 0;
            for (const auto& line : after)
                if (kept < kSweepModule.size() && line == kSweepModule[kept]) ++kept;
            EXPECT_EQ(kept, kSweepModule.size()) << code;
        }
    }
}

// Every other writer of module-level declarations, with the fixture below
// module headers: Add Error Handling's module-name constant, the Procedure
// and Property Builders' (with a property's member variable), the Enum and
// Type Builders' blocks and a fragment of declarations, with the caret on the
// header's lines, in the declarations, in a body and between procedures. The
// declaration lands below the last Option statement (nothing written above
// or among them) and the module compiles; outside a body Add Error Handling
// names no procedure and says so.
TEST_F(PlacementSweep, ModuleLevelDeclarationsGoBelowTheOptions) {
    int runs = 0;
    const struct {
        const char* name;
        std::function<void()> run;
        const char* declared;  // a part of the declaration's line
        bool bodyOnly;         // outside a body: said, nothing written
    } writers[] = {
        {"Add Error Handling", [this] { dispatch("ErrorHandling"); },
         "Private Const cstrModule As String = \"basMain\"", true},
        {"the Procedure Builder",
         [this] {
             user.onForm<frmProcedure>("frmProcedure", [](frmProcedure& f, ui::UserActions& u) {
                 u.choose(f.cboModule, "basMain");
                 u.choose(f.cboProcType, "Function");
                 u.choose(f.cboReturnValueType, "Long");
                 u.setText(f.txtName, "Report");
                 u.click(f.cmdOK);
             });
             click("mnuhAddProcedure");
         },
         "Private Const cstrModule As String = \"basMain\"", false},
        {"the Property Builder",
         [this] {
             user.onForm<frmProperty>("frmProperty", [](frmProperty& f, ui::UserActions& u) {
                 u.choose(f.cboModule, "basMain");
                 u.choose(f.cboDataType, "Long");
                 u.setText(f.txtName, "Size");
                 u.click(f.cmdOK);
             });
             click("mnuhAddProperty");
         },
         "Private mlngSize As Long", false},
        // The blocks' names are new at each run: the symbol tables still
        // know those of the runs before.
        {"the Enum Builder",
         [this, &runs] {
             user.onForm<frmEnumOrType>("frmEnumOrType", [&runs](frmEnumOrType& f, ui::UserActions& u) {
                 u.choose(f.cboModule, "basMain");
                 u.setText(f.txtName, "eSizes" + std::to_string(++runs));
                 u.setText(f.txtPrefix, "");
                 u.setText(f.txtItems, "esOne");
                 u.click(f.cmdOK);
             });
             click("mnuhEnum");
         },
         "Enum eSizes", false},
        {"the Type Builder",
         [this, &runs] {
             user.onForm<frmEnumOrType>("frmEnumOrType", [&runs](frmEnumOrType& f, ui::UserActions& u) {
                 u.choose(f.cboModule, "basMain");
                 u.setText(f.txtName, "tLine" + std::to_string(++runs));
                 f.txtItems.Text("Item As Long");  // typed, " As " would open the list of types
                 u.click(f.cmdOK);
             });
             click("mnuhType");
         },
         "Type tLine", false},
        {"a fragment of declarations", [this] { fragment("Private mlngHits As Long\r\n"); }, "Private mlngHits As Long",
         false},
    };
    const SweepPlace bodyAndAround[] = {
        {"the declarations", 2, 0, "", kOutside, kOutside, kOutside, true},
        {"a blank line", 22, 1, "    ", {}, {}, {}},
        {"between procedures", 32, 1, "", kOutside, kOutside, kOutside, true},
    };
    for (std::size_t f = 2; f < fixtures.size(); ++f) {
        fixture = fixtures[f];
        offset = static_cast<long>(fixture.size() - kSweepModule.size());
        std::vector<SweepPlace> at = sweepHeaderPlaces(offset);
        at.insert(at.end(), std::begin(bodyAndAround), std::end(bodyAndAround));
        for (const auto& w : writers) {
            for (const auto& p : at) {
                SCOPED_TRACE(std::string(w.name) + " at " + p.what + " (line " + std::to_string(lineOf(p)) + ") of " +
                             fixture[0]);
                const bool inBody = p.asLine.outcome != Outcome::OutsideBody;
                placeCaret(p);
                clearReports();
                if (w.bodyOnly && !inBody) user.expectMsgBox("Error handling is added to the procedure at the caret");
                w.run();
                EXPECT_EQ(user.pending(), 0u);
                EXPECT_EQ(reported(), "");
                const std::string code = t->code("basMain");
                EXPECT_EQ(qvtest::describe(qvtest::compileCheck(code)), "") << code;
                expectOptionsFirst(fixture, sweepSplit(code));
                if (w.bodyOnly && !inBody)
                    EXPECT_EQ(code, sweepJoin(fixture));
                else
                    EXPECT_NE(code.find(w.declared), std::string::npos) << code;
                for (ui::Form* form : ui::Forms().list())
                    if (form->isLoaded() && form->Name() != "frmTimer") ui::Unload(*form);
            }
        }
    }
    fixture = kSweepModule;
    offset = 0;
}

// The explicit argument names at the same places: no argument name goes
// outside a body, and in one the call's procedure must be there.
TEST_F(PlacementSweep, NamesAtEveryPlace) {
    forEachFixture([this] { namesAtEveryPlace(); });
}

void PlacementSweep::namesAtEveryPlace() {
    for (const auto& p : places()) {
        SCOPED_TRACE(p.what);
        const bool inBody = p.asLine.outcome != Outcome::OutsideBody;
        placeCaret(p);
        clearReports();
        user.expectMsgBox(inBody ? "The called procedure is missing" : "An argument name goes into the body");
        dispatch("Explicit Argument");
        EXPECT_EQ(user.pending(), 0u);
        EXPECT_EQ(t->code("basMain"), sweepJoin(fixture));
        EXPECT_EQ(reported(), "");
    }
}

// The quick name dialog and the declaration builders' "OK && Paste" at the
// same places: each writes its declaration where declarations go and types
// its name only where a name fits (a blank body line, behind a ":", where an
// expression or a call's first argument goes): never into a word, "Option
// Explicit", a Select Case before its first Case or between twin #If headers.
// Outside a body the declaration is all that is written (no name typed into a
// line that holds code, none between procedures), and behind a statement the
// name would break it.
TEST_F(PlacementSweep, BuildersTypeTheirNamesOnlyWhereANameFits) {
    forEachFixture([this] { builderNamesAtEveryPlace(); });
}

void PlacementSweep::builderNamesAtEveryPlace() {
    const struct {
        const char* name;
        const char* form;
        const char* source;           // the menu's item
        const char* typed;            // the new name
        const char* declared;         // the declaration's line, its indent left out
        const char* declaredOutside;  // the same outside a body; nullptr: as in one
        std::function<void(ui::Form&, ui::UserActions&, bool inBody)> answer;
    } builders[] = {
        {"the quick name dialog", "frmInputBox", "mnuhDimLong", "lngNew", "Dim lngNew As Long", nullptr,
         [](ui::Form& form, ui::UserActions& u, bool) {
             auto& f = dynamic_cast<frmInputBox&>(form);
             u.setText(f.txtName, "lngNew");
             u.click(f.cmdOK);
         }},
        {"the Variable Builder", "frmVar", "mnuhAddVariable", "lngNew", "Dim lngNew As Long", nullptr,
         [](ui::Form& form, ui::UserActions& u, bool inBody) {
             auto& f = dynamic_cast<frmVar&>(form);
             u.choose(f.cboAccessibility, inBody ? "Dim - Procedure" : "Dim - Module");
             u.choose(f.cboDataType, "Long");
             u.setText(f.txtName, "lngNew");
             u.click(f.cmdOKAndPaste);
         }},
        {"the Constant Builder", "frmConst", "mnuhAddConstant", "clngNew", "Const clngNew As Long = 1",
         "Private Const clngNew As Long = 1",
         [](ui::Form& form, ui::UserActions& u, bool inBody) {
             auto& f = dynamic_cast<frmConst&>(form);
             if (!inBody) u.choose(f.cboAccessibility, "Private");
             u.choose(f.cboDataType, "Long");
             u.setText(f.txtName, "clngNew");
             u.setText(f.txtValue, "1");
             u.click(f.cmdOKAndPaste);
         }},
    };
    for (const auto& b : builders) {
        const std::string name = b.typed;
        for (const auto& p : places()) {
            SCOPED_TRACE(std::string(b.name) + " at " + p.what + " (line " + std::to_string(lineOf(p)) + ")");
            const bool inBody = p.asLine.outcome != Outcome::OutsideBody;
            const bool typed = p.asCall.outcome == Outcome::Inline || p.asCall.outcome == Outcome::Blank;
            const std::string declared = inBody || !b.declaredOutside ? b.declared : b.declaredOutside;
            placeCaret(p);
            clearReports();
            user.onForm(b.form, [&](ui::Form& f, ui::UserActions& u) { b.answer(f, u, inBody); });
            click(b.source);
            EXPECT_EQ(user.pending(), 0u);
            EXPECT_EQ(reported(), "");
            const std::string code = t->code("basMain");
            EXPECT_EQ(qvtest::describe(qvtest::compileCheck(code)), "") << code;
            expectOptionsFirst(fixture, sweepSplit(code));
            // One declaration came in; with it taken out, only the caret line
            // may differ, by the name typed where it fits.
            SweepLines after = sweepSplit(code);
            std::size_t declarations = 0;
            for (auto it = after.begin(); it != after.end();) {
                if (vb::Trim(*it) == declared) {
                    it = after.erase(it);
                    ++declarations;
                } else {
                    ++it;
                }
            }
            EXPECT_EQ(declarations, 1u) << code;
            ASSERT_EQ(after.size(), fixture.size()) << code;
            for (std::size_t i = 0; i < after.size(); ++i) {
                if (typed && static_cast<long>(i + 1) == lineOf(p)) {
                    EXPECT_NE(after[i].find(name), std::string::npos) << after[i];
                    EXPECT_EQ(vb::Replace(vb::Replace(after[i], name, ""), " ", ""), vb::Replace(fixture[i], " ", ""));
                } else {
                    EXPECT_EQ(after[i], fixture[i]) << "line " << i + 1;
                }
            }
        }
    }
}

// The shapes of public code the main fixture has not: procedures written on
// one line ("Private Sub A_Click(): Debug.Print 1: End Sub"), whose body has
// no line, and lines at VBA's limit of 1,023 characters and near it. Every
// command that writes into a body, with the caret at each, says in words why
// it writes nothing (no body; a line VBA would refuse) or writes what VBA
// takes: the module passes the compile check, and a refusal leaves it as it
// was.
std::string sweepPadded(const std::string& head, const std::string& tail, std::size_t length) {
    return head + std::string(length - head.size() - tail.size(), 'x') + tail;
}

const SweepLines kSweepShapes = {
    "Option Explicit",                                // 1
    "Private mlngCount As Long",                      // 2
    "",                                               // 3
    "Private Sub A_Click(): Debug.Print 1: End Sub",  // 4
    "Private Sub B_Click(): Beep: End Sub",           // 5
    "",                                               // 6
    "Public Sub Wide()",                              // 7
    sweepPadded("    Debug.Print \"", "\":", 1023),   // 8
    sweepPadded("    Debug.Print \"", "\"", 1021),    // 9
    sweepPadded("    Debug.Print \"", "\"", 1023),    // 10
    "Done:",                                          // 11
    "End Sub",                                        // 12
};

TEST_F(PlacementSweep, OneLineProceduresAndLinesAtTheLimit) {
    ASSERT_EQ(kSweepShapes[7].size(), 1023u);
    ASSERT_EQ(kSweepShapes[9].size(), 1023u);
    // What a command does at a place: the message it says ("" for none) and
    // whether the module changed.
    struct Result {
        const char* says;
        bool writes;
        bool beforeDialog = false;  // refused before a dialog would open
    };
    const Result oneLine{"written on one line", false, true};
    const Result tooLong{"VBA takes at most 1023 characters on a line", false};
    const Result writes{"", true};
    const Result nothing{"", false};
    // The declaration goes in; the name it types at the caret would make the
    // line too long and is not typed.
    const Result nameNotTyped{"VBA takes at most 1023 characters on a line", true};
    // A builder opens (its place is asked for at OK) and says the same.
    const Result builderOneLine{"written on one line", false};
    const struct {
        const char* what;
        long line, column;  // column 0: behind the line's last character
    } places[] = {
        {"behind a ':' of a one-line procedure", 4, 38},
        {"behind a one-line procedure's End", 4, 0},
        {"a one-line procedure's start", 5, 1},
        {"behind the ':' of a line of 1023", 8, 0},
        {"behind a line of 1021", 9, 0},
        {"behind a line of 1023", 10, 0},
    };
    // Each command answers its dialogs where one opens (the place is not
    // refused before it), then expects what is said, then runs.
    const auto says = [this](const char* text) {
        if (*text) user.expectMsgBox(text);
    };
    const struct {
        const char* name;
        std::function<void(bool opens, const char* says)> run;
        Result at[6];  // per place
    } commands[] = {
        {"On Error Resume Next",
         [&](bool, const char* said) {
             says(said);
             dispatch("On Error Resume Next");
         },
         {oneLine, oneLine, oneLine, writes, writes, writes}},
        {"Exit Procedure",
         [&](bool, const char* said) {
             says(said);
             dispatch("Exit");
         },
         {oneLine, oneLine, oneLine, tooLong, writes, writes}},
        {"GoTo",
         [&](bool opens, const char* said) {
             if (opens) listAnswer("Done");
             says(said);
             dispatch("GoTo");
         },
         {oneLine, oneLine, oneLine, tooLong, writes, writes}},
        {"Debug.Print typed",
         [&](bool opens, const char* said) {
             if (opens) listAnswer("<Start Typing>");
             says(said);
             dispatch("Debug.Print ");
         },
         {oneLine, oneLine, oneLine, tooLong, writes, writes}},
        {"For Next",
         [&](bool, const char* said) {
             says(said);
             dispatch("ForNext");
         },
         {oneLine, oneLine, oneLine, writes, writes, writes}},
        {"Insert Line Of Code",
         [&](bool opens, const char* said) {
             says(said);
             codeLine(!opens);
         },
         {oneLine, oneLine, oneLine, tooLong, writes, writes}},
        {"Insert Fragment (one line)",
         [&](bool, const char* said) {
             says(said);
             fragment("Beep");
         },
         {oneLine, oneLine, oneLine, tooLong, writes, writes}},
        {"Insert Fragment (top and bottom)",
         [&](bool, const char* said) {
             says(said);
             fragment("Beep\r\n<end_of_top>\r\n<begin_of_bottom>\r\nBeep\r\n");
         },
         {oneLine, oneLine, oneLine, writes, writes, writes}},
        {"Add Error Handling",
         [&](bool, const char* said) {
             says(said);
             dispatch("ErrorHandling");
         },
         {oneLine, oneLine, oneLine, writes, writes, writes}},
        {"the quick name dialog's Dim",
         [&](bool opens, const char* said) {
             if (opens)
                 user.onForm<frmInputBox>("frmInputBox", [](frmInputBox& f, ui::UserActions& u) {
                     u.setText(f.txtName, "lngNew");
                     u.click(f.cmdOK);
                 });
             says(said);
             click("mnuhDimLong");
         },
         // Behind the ":" the name typed at the caret would make the line
         // too long: the Dim is written, the name is not typed, said.
         {oneLine, oneLine, oneLine, nameNotTyped, writes, writes}},
        {"the Variable Builder's local",
         [&](bool opens, const char* said) {
             if (opens)
                 user.onForm<frmVar>("frmVar", [](frmVar& f, ui::UserActions& u) {
                     u.choose(f.cboAccessibility, "Dim - Procedure");
                     u.choose(f.cboDataType, "Long");
                     u.setText(f.txtName, "lngNew");
                     u.click(f.cmdOKAndPaste);
                     if (f.isShown()) u.click(f.cmdCancel);
                 });
             says(said);
             click("mnuhAddVariable");
         },
         {builderOneLine, builderOneLine, builderOneLine, nameNotTyped, writes, writes}},
        {"Comment Lines Add",
         [&](bool, const char* said) {
             says(said);
             dispatch("Comment Lines Add");
         },
         {writes, writes, writes, tooLong, writes, tooLong}},
        // A one-line procedure has no line a number goes on; "90 " makes the
        // line of 1021 one of 1024.
        {"Line Numbers Add",
         [&](bool, const char* said) {
             says(said);
             basCommands::LineNumbers(0);
         },
         {nothing, nothing, nothing, tooLong, tooLong, tooLong}},
    };
    fixture = kSweepShapes;
    for (const auto& command : commands) {
        for (std::size_t i = 0; i < std::size(places); ++i) {
            const auto& p = places[i];
            const Result& r = command.at[i];
            SCOPED_TRACE(std::string(command.name) + " at " + p.what);
            placeCaret({p.what, p.line, p.column, "", {}, {}, {}});
            clearReports();
            command.run(!r.beforeDialog, r.says);
            EXPECT_EQ(user.pending(), 0u);
            EXPECT_EQ(reported(), "");
            const std::string code = t->code("basMain");
            EXPECT_EQ(qvtest::describe(qvtest::compileCheck(code)), "") << code.substr(0, 600);
            if (r.writes)
                EXPECT_NE(code, sweepJoin(fixture));
            else
                EXPECT_EQ(code, sweepJoin(fixture));
            for (ui::Form* f : ui::Forms().list())
                if (f->isLoaded() && f->Name() != "frmTimer") ui::Unload(*f);
        }
    }
}

// The object-name picker with the caret in each string literal of the
// fixture (a continued statement's lines, a colon line, both branches of a
// one-line If, in front of a comment, under a Case; after the opening quote,
// before the closing one, and between the two quotes of a doubled ""): a name
// holding quotes and one whose letters
// the code page lacks, in every notation of the "Use" box and in none,
// become text of that literal. The module passes the compile check, no other
// line changes, and the caret line's string expressions read as they did,
// but the one the caret stood in, which holds the picked name.
TEST_F(PlacementSweep, ThePickerInAStringLiteral) {
    auto parts = qvtest::workbookParts();
    for (auto& [name, text] : parts)
        if (name == "xl/workbook.xml")
            text = vb::Replace(vb::Replace(text, "name=\"Data\"", "name=\"Bob's &quot;Q1&quot;\""), "name=\"Hidden\"",
                               "name=\"\xE5\x90\x8D\xE5\x89\x8D\xE8\xA1\xA8\"");
    std::filesystem::create_directories(*machine.resolve("C:\\Data"));
    qvtest::writeZip(*machine.resolve("C:\\Data\\Sweep.xlsm"), parts);
    auto excel = std::make_shared<office::Application>(office::OfficeHost::Excel);
    excel->openWorkbookFile("C:\\Data\\Sweep.xlsm");
    g().HostExcelApp = excel;
    com::registerInProcClass("Tabrimel.CExcel", [] { return std::make_shared<pickertest::FakeExcelEnumerator>(); });
    auto picker = std::make_shared<frmObjectName>();
    ui::Load(*picker);
    ASSERT_TRUE(picker->isLoaded());
    std::vector<std::string> notations = {""};
    for (const std::string& opener : frmObjectName::Openers()) notations.push_back(vb::Replace(opener, " ", ""));

    const struct {
        const char* what;
        long line;
        const char* literal;
        long caretAfter;  // the literal's characters before the caret, its opening quote not counted
    } literals[] = {
        {"a continued statement's first line", 13, "\"a\"", 0},
        {"a continued statement's first line, at the literal's end", 13, "\"a\"", 1},
        {"a continued statement's middle line", 14, "\"b\"", 0},
        {"a continued statement's last line", 15, "\"c\"", 1},
        {"a colon line", 16, "\"x\"", 0},
        {"a one-line If's Then", 17, "\"y\"", 0},
        {"a one-line If's Else", 17, "\"z\"", 1},
        {"in front of a comment", 19, "\"w\"", 0},
        {"under a Case", 26, "\"v\"", 0},
        // Between the two quotes of a doubled "", which is one double quote
        // of the literal's text: the caret stands in the literal.
        {"between the quotes of a doubled quote", 26, "\"v\"\"u\"", 2},
        {"between the quotes of a doubled quote in a continued line", 14, "\"b\"\"\"\"\"", 4},
        {"between the quotes of a doubled quote in a one-line If", 17, "\"y\"\"\"", 2},
    };
    forEachFixture([&] {
        // The literals of the doubled quotes: "v""u" under the Case, "b""""" (b
        // and two double quotes) in the continued line, "y""" in the If.
        const auto doubled = [&](long line, const std::string& from, const std::string& to) {
            std::string& text = fixture[static_cast<std::size_t>(line + offset - 1)];
            text = vb::Replace(text, from, to);
        };
        doubled(26, "\"v\"", "\"v\"\"u\"");
        doubled(14, "\"b\"", "\"b\"\"\"\"\"");
        doubled(17, "\"y\"", "\"y\"\"\"");
        for (const auto& l : literals) {
            const SweepPlace place{l.what, l.line, 0, "", {}, {}, {}};
            const std::string& was = fixture[static_cast<std::size_t>(lineOf(place) - 1)];
            const std::size_t quote = was.find(l.literal);
            ASSERT_NE(quote, std::string::npos) << was;
            const long column = static_cast<long>(quote) + 2 + l.caretAfter;
            for (const std::string name : {"Bob's \"Q1\"", "\xE5\x90\x8D\xE5\x89\x8D\xE8\xA1\xA8"}) {
                for (const std::string& notation : notations) {
                    // The name as the notation's own quotes inside the
                    // literal's text hold it: a quoted string ("x", & "x")
                    // doubles its double quotes, an SQL literal ('x') its
                    // apostrophes. A leading quote makes the string the
                    // literal already is.
                    const std::string inner = notation.starts_with("\"") ? notation.substr(1) : notation;
                    std::string held = name;
                    if (inner.find('"') != std::string::npos) held = vb::Replace(held, "\"", "\"\"");
                    if (inner.find('\'') != std::string::npos) held = vb::Replace(held, "'", "''");
                    SCOPED_TRACE(std::string("the picker at ") + l.what + ", " + name + " in the notation '" +
                                 notation + "'");
                    placeCaret({l.what, l.line, column, "", {}, {}, {}});
                    clearReports();
                    picker->txtUse.Text(notation);
                    bool cancel = false;
                    picker->txtUse_Validate(cancel);
                    ui::Node& node = picker->tvObjects.Nodes().Item("C:\\Data\\Sweep.xlsm_Worksheets");
                    picker->tvObjects.SelectedItem(&node);
                    picker->tvObjects_NodeClick(&node);
                    picker->lvNames.SelectedItem(&picker->lvNames.ListItems().Item("key:" + name));
                    const std::size_t said = user.msgBoxes().size();
                    picker->cmdOK_Click();
                    picker->tmrIntelleSense_Timer();
                    EXPECT_EQ(user.msgBoxes().size(), said);
                    EXPECT_EQ(reported(), "");
                    const std::string code = t->code("basMain");
                    EXPECT_EQ(qvtest::describe(qvtest::compileCheck(code)), "") << code;
                    const SweepLines after = sweepSplit(code);
                    ASSERT_EQ(after.size(), fixture.size());
                    for (std::size_t i = 0; i < after.size(); ++i)
                        if (static_cast<long>(i + 1) != lineOf(place)) {
                            EXPECT_EQ(after[i], fixture[i]);
                        }
                    const std::string& now = after[static_cast<std::size_t>(lineOf(place) - 1)];
                    const auto before = qvtest::stringExpressionsOf(was);
                    const auto texts = qvtest::stringExpressionsOf(now);
                    ASSERT_EQ(texts.size(), before.size()) << now;
                    std::size_t changed = 0;
                    for (std::size_t i = 0; i < texts.size(); ++i) {
                        if (texts[i] == before[i]) continue;
                        ++changed;
                        // What came in between what the literal held before.
                        std::size_t head = 0, tail = 0;
                        while (head < before[i].size() && head < texts[i].size() && texts[i][head] == before[i][head])
                            ++head;
                        while (tail < before[i].size() - head && tail < texts[i].size() - head &&
                               texts[i][texts[i].size() - 1 - tail] == before[i][before[i].size() - 1 - tail])
                            ++tail;
                        const std::string added = texts[i].substr(head, texts[i].size() - head - tail);
                        EXPECT_NE(added.find(held), std::string::npos) << now;
                    }
                    EXPECT_EQ(changed, 1u) << now;
                }
            }
        }
    });
    ui::Unload(*picker);
    g().HostExcelApp = nullptr;
}

// Templates the module cannot take at every kind of place: an error handler
// and a procedure header that each bring 65,500 lines through an include
// (each within what one template may fill, past what the 34 lines of the
// module can take with it), and a collection-class template that cannot go
// into code. Each writer says so in words naming the template, and the
// module and the project stay as they were.
TEST_F(PlacementSweep, TemplatesAModuleCannotTakeWriteNothing) {
    std::string lines;
    for (int i = 0; i < 65500; ++i) lines += "' line\r\n";
    put(inAddin("inc\\big.txt"), lines);
    // The handler Add Error Handling takes without a name (setting 4).
    const std::string handler = vb::CStr(g().gSettings[4]);
    put(modCodeFolders::ErrorHandlersFolder() + "\\" + handler + ".bas",
        "'{INCLUDE inc\\big.txt}\r\n" + basGlobal::ErrorHandlerTextGet(handler));
    put(modCodeFolders::ProcedureHeaderFile(), "' {PROCEDURENAME}\r\n{INCLUDE inc\\big.txt}");
    const std::string collection = get(modCodeFolders::CollectionClassTemplateFile());
    ASSERT_NE(collection.find("Private mcolItems As Collection"), std::string::npos);
    put(modCodeFolders::CollectionClassTemplateFile(),
        vb::Replace(collection, "Private mcolItems As Collection", "Private mcolItems As {NOSUCHFIELD}"));
    // The module the handlers call is there already: what is looked at is
    // what the write itself does to basMain.
    ASSERT_TRUE(basGlobal::ErrorHandleModuleEnsure());
    const struct {
        const char* name;
        const char* says;
        std::function<void()> answer;  // the dialog's answers, before what it says
        std::function<void()> run;
        const char* thenAsks = nullptr;  // a question the dialog's Cancel asks then (answered Yes)
    } writers[] = {
        {"Add Error Handling", "Module basMain would hold", [] {}, [this] { dispatch("ErrorHandling"); }},
        {"the Procedure Builder with its header", "Module basMain would hold",
         [this] {
             user.onForm<frmProcedure>("frmProcedure", [](frmProcedure& f, ui::UserActions& u) {
                 u.choose(f.cboModule, "basMain");
                 u.setText(f.txtName, "Report");
                 u.tick(f.chkAddHeader, 1);
                 u.click(f.cmdOK);
                 if (f.isShown()) u.click(f.cmdCancel);
             });
         },
         [this] { click("mnuhAddProcedure"); }},
        {"the Class Builder with its collection class", "The collection-class template",
         [this] {
             user.onForm<frmClass>("frmClass", [](frmClass& f, ui::UserActions& u) {
                 u.setText(f.txtClassName, "clsCustomer");
                 u.tick(f.chkMakeColClass, 1);
                 u.setText(f.txtColClassName, "clsCustomers");
                 u.click(f.cmdCreate);
                 if (f.isShown()) u.click(f.cmdCancel);
             });
         },
         [this] { click("mnuhAddClass"); }, "close the form without saving changes"},
    };
    const SweepPlace at[] = {
        {"a blank line", 22, 1, "    ", {}, {}, {}},
        {"a statement's middle", 12, 10, "    ", {}, {}, {}},
        {"behind an End line's first blank", 31, 1, "", {}, {}, {}},
    };
    const long components = t->project()->VBComponents()->Count();
    for (const auto& w : writers) {
        for (const auto& p : at) {
            SCOPED_TRACE(std::string(w.name) + " at " + p.what);
            placeCaret(p);
            clearReports();
            w.answer();
            user.expectMsgBox(w.says);
            if (w.thenAsks) user.expectMsgBox(w.thenAsks, vb::vbYes);
            w.run();
            EXPECT_EQ(user.pending(), 0u);
            EXPECT_EQ(reported(), "");
            EXPECT_EQ(t->code("basMain"), sweepJoin(fixture));
            EXPECT_EQ(t->project()->VBComponents()->Count(), components);
            for (ui::Form* f : ui::Forms().list())
                if (f->isLoaded() && f->Name() != "frmTimer") ui::Unload(*f);
        }
    }
    // The template is named where the module would hold too much: the one
    // the write used (the handler, which brings the 65,500 lines), never one
    // it did not (a header or another handler).
    const auto& said = user.prompts();
    const auto saidOnce = [&said](const std::string& part) {
        return std::any_of(said.begin(), said.end(),
                           [&](const std::string& m) { return m.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(saidOnce("The error handler \"" + handler + "\" makes 655")) << said.back();
    EXPECT_FALSE(saidOnce("procedure header template")) << said.back();
    EXPECT_FALSE(saidOnce("On Error GoTo ExitLabel")) << said.back();
}

}  // namespace
