#pragma once
// basGlobal: the code a builder or command writes against VBA's limits on a
// line, a statement and a module, the characters a module holds, and one
// line of the user's that goes into a procedure's body.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/model/basGlobal_area.h"

namespace vbide {
class CodeModule;
class CodePane;
}  // namespace vbide

namespace quorvix::basGlobal {

// Whether code a builder is about to write keeps within VBA's limits on lines
// (modelText::lineOverLimits: 1,023 characters on a line, 24 continuations in
// a statement). False, after saying which line would break them, otherwise;
// the caller writes nothing and keeps the dialog open. advice: the message's
// last line, what the user may do.
// The same check holds the text to what a module can hold: no character the
// editor's code page (Windows-1252) lacks, which would keep the module from
// being saved or exported (a Constant's value of an emoji, CJK text in a Case
// answer or a description). advice "" gives the fault's own advice.
// intoModule: the active project's module the code goes into ("" for a new
// one): with its lines the module may hold no more than VBA takes, 65,534
// lines (ModuleLinesRefusal). CodeLinesRefusal gives the message in words
// ("" when the code fits) for a caller that says it its own way (`build`).
bool CodeLinesFit(const std::string& code, const std::string& advice = {}, const std::string& intoModule = {});
std::string CodeLinesRefusal(const std::string& code, const std::string& advice = {},
                             const std::string& intoModule = {});

// Why a write of addedLines lines into a module of moduleLines lines would
// leave it holding more than VBA takes (65,534 lines), in words ("" when it
// fits); the template that makes most of them is named where leaving it out
// would make the write fit (TemplateLinesSaid), among those the written code
// holds when it is given. moduleName "" for a new one.
std::string ModuleLinesRefusal(const std::string& moduleName, std::size_t moduleLines, std::size_t addedLines,
                               const std::string& written = {});

// Why one line of code the user keeps as a setting (the Case Else line of the
// Select Case builder) cannot go into a procedure's body as it stands, in
// words ("" when it can): what a template's line is refused for (bytes no
// module holds, ModuleTextRefusal; a line past VBA's limits) and what VBA
// refuses of a statement in a body: more than one line, a string literal not
// closed, a " _" inside the line, a statement VBA takes only outside a
// procedure, one that ends the procedure ("End Sub"), or a block it opens
// and does not close or closes and did not open (End Select, Next, a block
// If ...), which would leave the blocks around it unpaired; a block opened
// and closed on the line is VBA's ("For i = 1 To 2: Next", "Select Case a:
// Case 1: End Select").
//
// Given its place (BodyLinePlace::known), the line is read as VBA reads it
// there: an Exit of another kind of procedure ("Exit Sub" in a Function),
// "Exit For" or "Exit Do" outside a loop of the kind, a jump (GoTo, GoSub,
// Resume) to a label neither the procedure nor the line has, a label the
// procedure has already, and, behind a statement's ":" ("Case Else: ..."),
// a line number or label, which VBA takes only at a line's start.
// Each statement is read by the statement grammar (StatementGrammarRefusal),
// and a For of the line may not count with a variable a For around it (or
// before it on the line) counts with ("For control variable already in
// use"). A jump's target, there, is any label VBA jumps to: also the line
// number behind a one-line If's Then or Else ("If i Then 30"). A Dim,
// Static or Const of a name the procedure declares already, or twice on the
// line, is VBA's "Duplicate declaration in current scope".
struct BodyLinePlace {
    bool known = false;
    std::string kindWord;               // the procedure's: "Sub", "Function" or "Property"
    std::vector<BlockKind> blocks;      // the blocks open around the line (BlocksOpenAt)
    std::vector<std::string> forNames;  // the control variables of the For loops open around it
    std::vector<std::string> labels;    // the labels the procedure defines (codeLabels)
    bool behindColon = false;           // the line goes behind a statement and its ":"
    std::vector<std::string> declared;  // the names the procedure declares (arguments, Dim, Static, Const)
    std::vector<std::string> names;     // the names the module and the project declare where the line goes
};
std::string BodyLineRefusal(const std::string& line, const BodyLinePlace& place = {});

// Why VBA's parser refuses one statement (or a line of them), in words; ""
// when the statement grammar takes it (LineGrammarRefusal,
// src/model/StatementGrammar.h): a part a statement needs missing or one it
// has no place for, brackets that do not pair ("Debug.Print (1", "i = 1)";
// in string literals, names in square brackets and date literals they are
// text), an expression cut short by an operator with nothing behind it
// ("i =", "s = s &", "x = a And"; a type character behind a name or number,
// "n&", "d^", is none).
std::string StatementGrammarRefusal(const std::string& statement);

// Why VBA refuses a call of the line that gives arguments to a procedure of
// VBA's library that takes none ("Beep 1", "Call Beep(1)": "Wrong number of
// arguments or invalid property assignment"), read from the library the
// add-in describes; "" when no statement makes one. A procedure the code
// declares under that name (`names`) is the one called, and is not judged.
std::string LibraryCallArgumentsRefusal(const std::string& line, const std::vector<std::string>& names);

// What is said of text holding a character a module cannot hold (the first
// one, named with its code point); "" when the module holds all of it.
std::string UnwritableCharacterRefusal(const std::string& text);

// The same check for a command that edits lines the user wrote (a line
// number, a comment mark, a statement behind a ":", a name typed at the
// caret), where the result is only known once it is written: the guard
// watches the lines written into a module from its making, and check() holds
// each of them, with the statement it belongs to, to VBA's limits through
// CodeLinesFit, and the module to the lines VBA holds (ModuleLinesRefusal).
// Where one breaks them the module gets back the text it had
// (and the caret its place), the user is told which line, and check() is
// false: the command wrote nothing. Every command that writes into the code
// passes through one (the dispatcher, the line numbers, the dialogs that
// write after the dispatcher returned); guards may nest, the inner one
// checking first. Only the lines written are held to the limits: a long line
// of the user's own that the command leaves alone stops nothing.
class CodeLinesGuard {
public:
    // Watches the module of the active code pane; nothing without one.
    CodeLinesGuard();
    explicit CodeLinesGuard(std::shared_ptr<vbide::CodeModule> module);
    ~CodeLinesGuard();
    CodeLinesGuard(const CodeLinesGuard&) = delete;
    CodeLinesGuard& operator=(const CodeLinesGuard&) = delete;

    // True when every line written since keeps within VBA's limits; else
    // undoes the writes, says so and gives false. The watch ends here.
    bool check();

private:
    void watch(std::shared_ptr<vbide::CodeModule> module);
    void stop();

    std::shared_ptr<vbide::CodeModule> m_module;
    std::shared_ptr<vbide::CodePane> m_pane;  // the active pane on the module, whose caret goes back
    long m_selection[4] = {0, 0, 0, 0};
    std::vector<std::string> m_before;
    std::vector<std::string> m_shadow;      // the module's lines as the last edit left them
    std::vector<char> m_written;            // per line of m_shadow: written since the guard began
    std::vector<std::string> m_components;  // the project's modules when the watch began
    int m_connection = 0;
};

// Runs write under a CodeLinesGuard on the active code pane's module: false
// (nothing written, said) when a line it wrote breaks VBA's limits.
bool CodeLinesGuarded(const std::function<void()>& write);

}  // namespace quorvix::basGlobal
