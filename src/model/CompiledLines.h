#pragma once
// Which lines of a module VBA compiles. VBA reads a module's conditional
// compilation before anything else: each "#If ... Then", "#ElseIf ... Then",
// "#Else" and "#End If" block compiles the first branch whose condition is
// true (or its #Else), and a declaration in a branch that is off declares
// nothing. Code keeps such branches on purpose: "#If VBA7 Then" around
// PtrSafe Declares, and "#If False Then" around Const or Dim lines that only
// keep the letter case of an Enum's members as the editor shows them.
//
// A condition is read as VBA reads it: literals (numbers, &H and &O,
// strings, True, False, Empty), the module's "#Const" names defined above it
// (a #Const may name other #Const names), the host's compile constants
// (HostCompileConstants below), And, Or, Not, Xor, Eqv, Imp, comparisons,
// arithmetic, & and brackets. What the reader cannot decide it leaves
// undecided: a name that is neither the module's #Const nor the host's (a
// project's conditional compilation argument, set in the project's
// properties, which the module does not show; VBA reads an unset name as
// Empty), a #Const defined twice, text it cannot read (a function call, a
// date, Like), a type VBA would refuse, values past a Long. A branch whose
// turn depends on an undecided condition is undecided too, and so is every
// line inside it.
//
// Which way undecided goes is the asker's: a check that refuses a name VBA
// declares already reads only the lines VBA surely compiles (an undecided
// declaration refuses nothing); a check that refuses a name that is no
// constant the module sees reads the undecided lines too (an undecided
// constant may be one).

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvix {

// The compile constants the session assumes its host gives every module:
// VBA 7 in 64-bit Office on Windows. VBA7, VBA6 (VBA 7 keeps it), Win64 and
// Win32 (True on every Windows VBA) are True; Win16 and Mac False. The one
// place the add-in writes them down (docs/ARCHITECTURE.md names them too).
struct HostCompileConstant {
    std::string_view name;
    bool value;
};
std::span<const HostCompileConstant> HostCompileConstants();

// The project's conditional compilation arguments (a project file's CondComp
// line, "DEBUGX = 1 : FEATURE = -1"), which VBA reads every #If of the
// project with. Known or not: where they are known, a name neither they, the
// module's #Const lines nor the host set is Empty, as VBA reads it; where
// the session does not know them (a document's project), such a name is
// undecided. A value the reader cannot take (nullopt) is undecided.
struct CompileArguments {
    bool known = false;
    std::vector<std::pair<std::string, std::optional<double>>> values;
};
// The arguments of a CondComp text, known: each "name = value" between the
// ":" separators (a blank piece is none).
CompileArguments CompileArgumentsParse(std::string_view text);

// What VBA does with one physical line of a module.
enum class LineCompiled {
    yes,        // compiled: outside every #If, or in the branch VBA takes
    no,         // in a branch VBA does not take (or one inside it)
    undecided,  // in a branch whose turn the reader cannot decide
    directive,  // a conditional-compilation line (#If, #ElseIf, #Else, #End If, #Const), continued lines included
};

// The state of each of the lines (one element a line, in order). Never
// raises; a line of any text is read (an unpaired #Else or #End If is a
// directive that changes nothing).
std::vector<LineCompiled> CompiledLinesRead(const std::vector<std::string>& lines,
                                            const CompileArguments& arguments = {});

// The lines as VBA compiles them, one a line (numbers stay): a line of a
// branch that is off, and every directive, made blank; an undecided line
// blank (`undecided` dropped) or kept, and with it the directives of the
// #If blocks that hold an undecided branch, so that a reader of values sees
// where VBA's choice stands ("#If DEBUG_BUILD Then").
enum class UndecidedLines { dropped, kept };
std::vector<std::string> CompiledText(const std::vector<std::string>& lines, UndecidedLines undecided,
                                      const CompileArguments& arguments = {});

// An #If block on lines VBA surely compiles whose choice the reader cannot
// decide, of which one branch surely compiles when its turn comes (it ends
// in #Else, a condition of it is surely true, or its conditions between them
// are true whatever the values the reader cannot know: "X = 1" then
// "X <> 1", "X" then "Not X", as VBA reads an unset name as Empty): VBA
// compiles exactly one of its undecided branches, so what every one of them
// declares is surely declared. Each branch is the numbers of its own lines
// (0-based, in order), a block inside the branch left out: the module were
// that branch the one is the lines VBA surely compiles and these.
struct UndecidedChoice {
    std::size_t ifLine = 0;     // the block's #If line, 0-based
    std::size_t endIfLine = 0;  // its #End If line (its last line)
    std::vector<std::vector<std::size_t>> branches;
    // Each branch's lines [first, end), its nested blocks' among them.
    std::vector<std::pair<std::size_t, std::size_t>> spans;
};
// In one pass over the lines, with their states (CompiledLinesRead) where
// `states` is given.
std::vector<UndecidedChoice> UndecidedChoicesRead(const std::vector<std::string>& lines,
                                                  std::vector<LineCompiled>* states = nullptr,
                                                  const CompileArguments& arguments = {});

// The #If blocks over each line of a module, with their conditions and the
// constants each is read with: what decides whether two declarations of a
// name conflict (DeclarationsConflict).
class CompiledPlaces {
public:
    CompiledPlaces() = default;
    explicit CompiledPlaces(const std::vector<std::string>& lines, const CompileArguments& arguments = {});
    struct Data;
    const Data* data() const { return m_data.get(); }

private:
    std::shared_ptr<const Data> m_data;
};

// A place outside every #If block (where a module's declarations go below
// its section, say).
inline constexpr std::size_t kPlaceOutsideBlocks = static_cast<std::size_t>(-1);

// The one rule for two declarations of a name in a module: they conflict
// (VBA says "Duplicate declaration" or "Ambiguous name detected") exactly
// when some choice of the conditions the reader cannot decide compiles both.
// `place` is the line (0-based) a new declaration will have once written
// (inserted there, or written over the blank line there: it stands in the
// branch of the line above it), `other` a line that declares the name
// already. Branches of one #If block never conflict, also
// where the session decides the block. The new line is checked against what
// compiles together with its place: where the session's host does not
// compile the place ("#Else" of "#If Win64"), the place is read as on the
// hosts VBA runs on that compile it (Windows 64-bit and 32-bit with VBA 7,
// 32-bit with VBA 6, the Mac). Conditions the reader cannot follow
// (a call, more comparisons than it keeps apart) judge nothing: no conflict.
bool DeclarationsConflict(const CompiledPlaces& places, std::size_t place, std::size_t other);

// One condition (the text between #If and Then) read with the module's
// #Const names as `defines` gives them ("name = value" lines, in order, as
// #Const lines write them) and the host's constants: true, false or
// undecided. For tests and the fuzz program; the module readers above go
// through it.
enum class ConditionIs { isTrue, isFalse, undecided };
ConditionIs ConditionRead(std::string_view condition, const std::vector<std::string>& defines = {});

}  // namespace quorvix
