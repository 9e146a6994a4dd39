#pragma once
// basGlobal: what the builders check before they write, beside the names
// (basGlobal_names): a type typed into a type box, the bounds of an array, the
// length of a fixed-length String, and the code itself against VBA's limits on
// a line. VBA refuses each of them as the editor reads the line, so a builder
// says so and stays open with the user's input instead of writing it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/model/ModelLists.h"
#include "src/model/basGlobal_area.h"

namespace ui {
class ComboBox;
}

namespace vbide {
class CodeModule;
class CodePane;
}  // namespace vbide

namespace quorvix::basGlobal {

// Whether the text names a type as an "As" clause takes it: a name (Long,
// clsOrder) or names joined by "." (Excel.Range, ADODB.Recordset), each
// passing NameSyntaxCheck. A reserved word stands alone only where it is one
// of VBA's type names (Long, String, Variant ...; not Any, which only a
// Declare takes, nor Decimal, which no variable is declared as), and never
// first of joined names. "" (no type) passes.
bool TypeNameIsValid(const std::string& text);

// Whether a name (as written, qualified or not) is a constant the
// declaration sees; the builders answer with basGlobal::ConstantIsKnown.
using BoundsConstantKnown = std::function<bool(const std::string& name)>;

// A named constant's value where it is known: the whole number and whether
// VBA holds it as an Integer (declared As Integer, or without a type from an
// Integer's value: "Const cI = 200"), whose arithmetic with another Integer
// overflows past 32767 as a literal's does ("cI * 200"), or as a Byte
// ("Const cB As Byte = 200": "cB + cB" overflows past 255). A name may also
// be known to be no number VBA takes in a constant expression: a String
// constant (vbCrLf, "Const cText = \"x\""), or no constant at all (a
// variable, a procedure, a Private constant of another module, a name no
// one declares): `is` says which.
struct ConstantNumber {
    enum class Is { number, string, noConstant };
    ConstantNumber(long v = 0, bool integer = false) : value(v), isInteger(integer) {}
    static ConstantNumber byteOf(long v) {
        ConstantNumber n(v, true);
        n.isByte = true;
        return n;
    }
    static ConstantNumber of(Is what) {
        ConstantNumber n;
        n.is = what;
        return n;
    }
    long value;
    bool isInteger;
    bool isByte = false;
    Is is = Is::number;
};
// The value of a named constant where it is known (nullopt where it is a
// constant of no value worked out here, which VBA is left to work out).
using ConstantLongOf = std::function<std::optional<ConstantNumber>(const std::string& name)>;

// What code in `module` (of the active project) sees under a name in a
// constant expression, worked out as VBA works it out as it compiles: the
// module's constants of any accessibility and its Enums' members, the
// project's Public constants (of standard modules) and the members of its
// Enums that are not Private, each constant's value read from its
// declaration with VBA's typing (a type given by As or a type character, else
// the value's own: "Const cI = 200" an Integer, "Const pB = 40000" a Long,
// "Const cChain = cI" an Integer), a member without a value one more than the
// member above; VBA's own constants (vbObjectError; its String constants);
// the referenced libraries' enumeration members. A name qualified by a
// module, an Enum or a library ("basMain.kMax", "Size.[_First]",
// "VBA.vbYes") is looked up there; square brackets around a name and a
// type character after it are no part of it. `narrower` (a procedure's
// constants) comes first. A name declared in more than one place of a module
// (the branches of an #If) is a constant of no value worked out here. A name
// found nowhere is no constant, unless the project references a library the
// platform cannot describe (DAO in an Access session) or another project,
// whose names the add-in cannot look up: then its value is VBA's to know.
ConstantLongOf ModuleConstantsSeen(const std::string& module, const ConstantList* narrower = nullptr);

// Whether the text reads as what stands between a declared array's
// parentheses: "" (a dynamic array), or 1 to 60 dimensions separated by
// commas, each an upper bound or "lower To upper"; a bound is an expression of
// numbers as code writes them, True and False, names of constants (kMax,
// basMain.kMax) that constantKnown takes (VBA wants a constant expression:
// "Dim a(x)" with x no constant it can see does not compile), brackets and
// the operators ^ - * / \ Mod + - = <> < > <= >= Not And Or Xor Eqv Imp (no
// function call, no string). Where a dimension's bounds are worked out (of
// numbers, and of the constants constantValue gives values for: "cI * 200"
// overflows as "200 * 200" does), both are whole numbers a Long holds once
// rounded, the lower is not above the upper, and an upper bound alone is not
// below 0: VBA refuses a range without values.
bool ArrayBoundsAreValid(const std::string& text, const BoundsConstantKnown& constantKnown,
                         const ConstantLongOf& constantValue = {});

// What VBA makes of a constant expression it holds in a Long (an Enum
// member's value), read as ArrayBoundsAreValid reads a bound: its value where
// it is made of numbers and of names constantValue gives values for
// (isInteger: VBA holds it as an Integer); Overflow where VBA's arithmetic
// goes past a Long ("65536 * 65536": + - * of Longs is a Long) or the result
// does (2147483648, "4294967296 / 2"); Integer overflow past an Integer
// ("200 * 200": a literal up to 32767 is an Integer, and so is + - * \ Mod of
// two); Division by zero where it divides by zero; unreadable where the text
// is no constant expression of numbers, constants and operators ("(1",
// "1 +", "\"x\"", "CLng(5)", "Len(\"x\")"). A name of no given value leaves the
// value unknown.
// A name constantValue says is a String (stringConstant) or no constant
// (noConstant) makes the text no expression VBA takes there; name holds it.
// A text longer than a line of code, or nested deeper than VBA reads
// (tooComplex), is not read at all.
struct ConstantLong {
    enum class State {
        unknown,
        value,
        overflow,
        integerOverflow,
        byteOverflow,
        divisionByZero,
        unreadable,
        stringConstant,
        noConstant,
        tooComplex
    } state = State::unknown;
    long value = 0;
    bool isInteger = false;
    bool isByte = false;
    bool isDouble = false;  // worked out as a Double and rounded to the Long
    std::string name;
};
ConstantLong ConstantExpressionLong(const std::string& text, const ConstantLongOf& constantValue = {});
// What is said of an expression that overflows an Integer (after its text):
// VBA's Integer arithmetic, and the & that makes a Long.
std::string IntegerOverflowSaid();
// The same for a Byte's arithmetic ("cB + cB" of a Byte constant).
std::string ByteOverflowSaid();

// Whether the text is the length of a fixed-length String: a whole number from
// 1 to 65,526 in digits (blanks around them aside).
bool StringLengthIsValid(const std::string& text);

// What the builders say when one of the above refuses the user's text.
std::string TypeNameRefusal(const std::string& text);
// For bounds: names the first name that is no constant the declaration
// sees, where that is why they are refused, and says an Integer's overflow.
std::string ArrayBoundsRefusal(const std::string& text, const BoundsConstantKnown& constantKnown,
                               const ConstantLongOf& constantValue = {});
std::string StringLengthRefusal(const std::string& text);

// The type in a builder's type box as it is written: the trimmed text, an
// entry of the list in the list's own spelling.
std::string TypeBoxText(const ui::ComboBox& box);

// The type in a builder's type box, read before anything is written: an
// entry of its list in the list's own spelling (typed "long" gives "Long":
// the builders tell VBA's own types by their spelling), else the trimmed text
// when TypeNameIsValid takes it. False, after saying so in a message box, for
// text that names no type; the caller keeps the dialog open with its input.
bool TypeBoxRead(const ui::ComboBox& box, std::string& typeName);

// What a member declared Public is, for the rule of object modules below.
struct PublicMemberShape {
    bool constant = false;
    bool declare = false;
    bool fixedLengthString = false;
    bool array = false;
    bool userDefinedType = false;
};

// VBA takes no constant, Declare, fixed-length String, array or user-defined
// type as a Public member of an object module (a class, a form, a document
// module): what it says to such a member in a module of that component type
// (vbide::vbext_ComponentType), "" when the member may be Public there. The
// one rule of the builders that declare a Public member: the Constant
// Builder offers no Public then, the Variable Builder refuses it at OK.
std::string PublicMemberRefusal(long componentType, const PublicMemberShape& member);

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
struct BodyLinePlace {
    bool known = false;
    std::string kindWord;             // the procedure's: "Sub", "Function" or "Property"
    std::vector<BlockKind> blocks;    // the blocks open around the line (BlocksOpenAt)
    std::vector<std::string> labels;  // the labels the procedure defines (codeLabels)
    bool behindColon = false;         // the line goes behind a statement and its ":"
};
std::string BodyLineRefusal(const std::string& line, const BodyLinePlace& place = {});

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
