#pragma once
// basGlobal: checks of the identifiers the builders write into the user's
// code, and the table of reserved words they check against.
//
// Three checks raise an application-defined error when a name fails:
//   NameSyntaxCheck     kNameMissing (no text) or kNameInvalid "Name is invalid."
//   NameIsKeywordCheck  kNameIsKeyword "Name coincides with VB keyword."
//   NameIsUsedCheck     kNameUsed "Name is already used."
// (the texts are string resources 1001 to 1003). CheckNewNameIsOK runs all
// three for a name the user typed and asks whether to keep a failing one;
// ValidateVarName makes a generated name free by appending 1, 2, 3 ...;
// IdentifierFromText makes an identifier of free text.
//
// Letters and digits are those of the Windows-1252 code page (the editor
// keeps code in it); a character the code page lacks is never part of an
// identifier.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/vb/Error.h"
#include "src/model/CompiledLines.h"

namespace quorvix {

// One name-list argument of the used-name checks: a keyed list whose keys
// are names and whose items have a Name (a vb::Collection of records, the
// editor's VBComponents, the model's list classes). A list holds a name when
// looking the name up as a key succeeds (keys ignore letter case) and the
// item found has a Name; a failing lookup, a list of plain texts, or no list
// at all (a null pointer: a symbol table not built yet) holds nothing. A
// list class without Item(key) but with Items() (Vx_ProcDefs) is searched
// through its Items(). A NameList made from a vector of NameLists is VB's
// array of lists: each element is searched in turn.
//
// A NameList refers to the list it was made from (a shared_ptr is kept), so
// it is meant for the call it is passed to.
class NameList {
public:
    NameList() = default;

    template <class List>
    requires(!std::is_same_v<std::remove_cvref_t<List>, NameList> &&
             (
                 requires(const List& l, const std::string& k) { l.Item(k); } ||
                 requires(const List& l) { l.Items(); })) NameList(const List& list) {
        m_lookups.emplace_back([&list](const std::string& name) { return holdsIn(list, name); });
    }

    template <class List>
    NameList(const std::shared_ptr<List>& list) {
        if (list) m_lookups.emplace_back([list](const std::string& name) { return holdsIn(*list, name); });
    }

    template <class List>
    NameList(const List* list) {
        if (list) m_lookups.emplace_back([list](const std::string& name) { return holdsIn(*list, name); });
    }

    // An array of lists.
    NameList(const std::vector<NameList>& lists) {
        for (const auto& l : lists) m_lookups.insert(m_lookups.end(), l.m_lookups.begin(), l.m_lookups.end());
    }

    // Names that are no keyed list (read from code): holds(name) asks `holds`.
    static NameList matching(std::function<bool(const std::string&)> holds) {
        NameList list;
        if (holds) list.m_lookups.push_back(std::move(holds));
        return list;
    }

    // Whether one of the lists holds the name. Never raises.
    bool holds(const std::string& name) const {
        for (const auto& lookup : m_lookups)
            if (lookup(name)) return true;
        return false;
    }

private:
    template <class List>
    static bool holdsIn(const List& list, const std::string& name) {
        try {
            if constexpr (requires(const List& l, const std::string& k) { l.Item(k); }) {
                decltype(auto) item = list.Item(name);
                if constexpr (requires { item->Name(); }) {
                    if (!item) return false;
                    (void)item->Name();
                    return true;
                } else if constexpr (requires { item.Name(); }) {
                    (void)item.Name();
                    return true;
                } else {
                    // A pointer to a class only declared here would land in this branch and
                    // hold nothing: make that a compile error instead.
                    using Item = std::remove_cvref_t<decltype(item)>;
                    if constexpr (requires { typename Item::element_type; })
                        static_assert(sizeof(typename Item::element_type) > 0,
                                      "the list's record class must be complete where the NameList is made");
                    return false;  // items without a Name (texts)
                }
            } else {
                const auto& items = list.Items();
                if constexpr (requires { items->Count(); })
                    return items && holdsIn(*items, name);
                else
                    return holdsIn(items, name);
            }
        } catch (const vb::Error&) {
            return false;
        }
    }

    std::vector<std::function<bool(const std::string&)>> m_lookups;
};

}  // namespace quorvix

namespace quorvix::basGlobal {

// The application-defined errors of the name checks (vbObjectError + offset).
constexpr long kNameInvalid = vb::vbObjectError + 17300;    // -2147204204
constexpr long kNameUsed = vb::vbObjectError + 17301;       // -2147204203
constexpr long kNameIsKeyword = vb::vbObjectError + 17302;  // -2147204202
constexpr long kNameMissing = vb::vbObjectError + 17303;    // -2147204201

// The editor keeps module names short: at most this many characters.
constexpr std::size_t kMaxComponentNameLength = 31;

// The keyword table, two lists in one: first the 77 keywords the add-in has
// always asked about (As, Binary, ByRef ... Debug, Rem, in that order), then
// each reserved word of the VBA language (platform/vb/ReservedWords.h) not
// among them (Call, Do, Not ...). A name of either list fails
// NameIsKeywordCheck. Of the 77, Binary, Error, Mid, Step, Time, Collection
// and Object are no reserved words: VBA takes them as names where the
// statement gives them no meaning, so CheckNewNameIsOK asks about them and the
// user may keep one, as it does for Property, a reserved word VBA takes as an
// argument's or a variable's name; any other reserved word never compiles as
// a name (but a Type's member's).
// Filled by KeywordsInit at the connection, or by the first check that finds
// it empty.
struct NamesGlobals {
    std::vector<std::string> gKeywords;
};
NamesGlobals& namesGlobals();

// Refills gKeywords with the reserved words. Run at every connection.
void KeywordsInit();

// Raises kNameMissing (no description) for an empty name, kNameInvalid for a
// name longer than 255 characters, not starting with a letter, or holding a
// character other than a letter, digit or "_" (a character outside
// Windows-1252 included). No trap: the error goes to the caller.
void NameSyntaxCheck(const std::string& name);

// Raises kNameIsKeyword when the name is a word of gKeywords (any letter case).
void NameIsKeywordCheck(const std::string& name);

// The 77 words of the keyword table, in its order.
std::span<const std::string_view> KeywordTableWords();

// Raises kNameUsed when the name is used: with checkProjectName, the active
// project's name (letter case counts); a key of one of the lists (letter case
// ignored), searched in order; with checkComponents, the Name of a component
// of the active project (letter case counts). Errors of the search count as
// not used.
void NameIsUsedCheck(const std::string& name, bool checkProjectName, bool checkComponents,
                     const std::vector<NameList>& lists = {});

// The editor's own rule for the name of a new component of the active
// project, checked before anything is written: the editor refuses a name that
// is invalid or longer than 31 characters (kNameInvalid), a reserved word
// (kNameIsKeyword), or the name of the project, of one of its components or
// references, or one of alsoTaken (kNameUsed), all compared without regard to
// letter case. A refused rename would leave the module under the editor's
// own name ("Class1") while its code names another.
void ComponentNameCheck(const std::string& name, const std::vector<std::string>& alsoTaken = {});
// ComponentNameCheck said to the user: true (and a message saying why and
// that nothing was written) when the editor would refuse the name; its other
// errors go on up.
bool ComponentNameRefused(const std::string& name, const std::vector<std::string>& alsoTaken = {});

// The scope a new name is declared in: where that is, for the message
// ("procedure Calc", "module basMain"), and the lists of the names declared
// there already. VBA refuses a second declaration of a name in one scope
// ("Duplicate declaration in current scope", "Ambiguous name detected"),
// whatever the user would answer, where a name of an outer scope (a module
// variable for a local, another module's Public variable for a module's
// own) is shadowed, which VBA takes. typeMembers: the members of a Type,
// where VBA takes a reserved word as a name ("Type As Long"), but for a type's
// name, Rem, End or EndIf (vb::namesTypeMember).
struct NameScope {
    std::string where;
    std::vector<NameList> lists;
    bool typeMembers = false;
    // The name of a procedure, an Enum, a Type or a module: a reserved word
    // VBA takes as an argument's or a variable's name (Property) names none
    // of these.
    bool procedureOrBlock = false;
    // The members of an Enum, where VBA takes a name in square brackets
    // ("[_Last]", BracketedNameIsValid) whatever it holds: such a name is
    // held to no syntax nor keyword, and is used where the lists hold it
    // with its brackets or without them.
    bool enumMembers = false;
    // A name the scope's module declares only where VBA never compiles it
    // together with the new line (another branch of the place's #If): no
    // second declaration, nor a name the new one would hide; the lists of
    // names used elsewhere ask nothing about it.
    std::function<bool(const std::string&)> declaredApart;
};

// Whether the text is a name in square brackets as an Enum's member may be
// ("[_First]", "[Sum of Parts]"): any characters but brackets and control
// characters between them, at least one.
bool BracketedNameIsValid(const std::string& name);

// The scope of a declaration at module level in the named module of the
// active project: the names declared in its declarations section (variables
// and constants of any accessibility, enumerations and every member of
// each, types, Declare statements, events) and its procedures. VBA keeps
// them all in one scope: a variable, a procedure or an Enum named as an
// Enum's member is ambiguous. A Type's members are the Type's own. A module
// not there yet ("", "<New Module>", no component of that name) declares
// nothing. Every builder that declares a name at module level checks it
// here (through basQuorvan::NewNameScope where the level is chosen).
// Read as VBA compiles the module (CompiledLines.h): a declaration holds a
// name there only where it compiles together with the new one's place
// (`place`, the 0-based line the new declaration goes on, or
// kPlaceOutsideBlocks), as DeclarationsConflict rules: one in another branch
// of the place's own #If block, or in a branch VBA never compiles ("#If
// False Then"), declares nothing here; one some choice of the conditions the
// session cannot decide compiles together with the place does.
NameScope ModuleLevelScope(const std::string& moduleName, std::size_t place = kPlaceOutsideBlocks);

// The same scope for a new member of the Enum `enumName` of the module (""
// for an Enum not written yet): VBA takes a member named as a member of
// another Enum of the module (Enums of an interface's methods each holding
// QueryInterface, AddRef and Release), ambiguous only where code names it
// unqualified; a member of its own Enum, and every other name of the
// module's level, it refuses.
NameScope EnumMemberScope(const std::string& moduleName, const std::string& enumName,
                          std::size_t place = kPlaceOutsideBlocks);

// Whether the Enum (isEnum) or Type `blockName` of the module holds a
// member `member` ("[_Last]" is _Last) that compiles together with a new
// one on line `place`: read as ModuleLevelScope reads the module.
bool BlockMemberDeclared(const std::string& moduleName, bool isEnum, const std::string& blockName,
                         const std::string& member, std::size_t place = kPlaceOutsideBlocks);

// What a module declares at its level under one name (letter case aside),
// read as ModuleLevelScope reads it: a variable (with its type as written,
// "" for none, and whether it is an array), a constant, something else (a
// procedure, an enumeration, a type, a Declare statement), or nothing. The
// add-in asks before it writes a name of its own making there (a property's
// member variable, the module-name constant): VBA takes no second
// declaration of the name, but a variable or constant that is already what
// would be written may serve.
struct ModuleLevelName {
    enum class Kind { none, variable, constant, other };
    Kind kind = Kind::none;
    std::string type;
    bool isArray = false;
    // Declared Public or Global (a variable, a constant), or a Public
    // procedure: in a standard module, a name the whole project sees.
    bool isPublic = false;
};
ModuleLevelName ModuleLevelNameOf(const std::string& moduleName, const std::string& name);

// The scope of a local or an argument of the named procedure: its
// variables, arguments and constants, as the lists hold them, and with
// returnsValue (a Function, a Property Get) the procedure's own name, which
// is its return value's ("Function Calc(Calc As Long)" is a duplicate
// declaration).
NameScope ProcedureScope(const std::string& procName, const std::vector<NameList>& lists, bool returnsValue = false);

// The same for the procedure at the caret of the active code pane, read from
// its code (its locals, arguments and constants), with what `alsoDeclared`
// holds (a dialog's lists, which may know more than the code shows).
// Outside a procedure: alsoDeclared alone.
NameScope CaretProcedureScope(const std::vector<NameList>& alsoDeclared = {});

// Runs the syntax, reserved-word and used-name checks for a name the user
// typed. A name VBA never takes (longer than 255 characters, no identifier,
// a reserved word) is refused without a question (the check's message and
// why, OK only) and gives vbNo 7; so is a name the new name's own scope
// holds ("Name x is already declared in procedure Calc."). A word of the
// keyword table's 77 that VBA takes where the name goes (Step, Time, Error
// ...; Property as an argument's or a variable's name, "ByVal Property As
// Object"; Type, Sub ... as a Type's member, scope.typeMembers), and a name of
// the other lists, asks (Yes/No/Cancel, exclamation) whether to keep it (VBA
// takes it there; the user may mean to shadow a used one); a reserved word
// beyond the 77 that VBA takes there (UBound, Call, Not as a Type's member)
// passes without a question, as the table has no such word: No
// (vbNo 7) and Cancel (vbCancel 2) end with that answer, Yes gives 6. 0:
// every check passed. An empty name shows "Name is missing." and gives
// kNameMissing. Any other error is reported ("basGlobal.CheckNewNameIsOK")
// and the result so far comes back.
long CheckNewNameIsOK(const std::string& name, bool checkProjectName = false, bool checkComponents = false,
                      const std::vector<NameList>& lists = {}, const NameScope& scope = {});

// What CheckNewNameIsOK says to a name its scope declares already ("Name x
// is already declared in module basMain." and what to do), "" when the
// scope's lists hold no such name (letter case ignored). For a check that
// reads many names at once (a block's members).
std::string NameDeclaredRefusal(const std::string& name, const NameScope& scope);

// What VBA says to a name that the add-in would write where the user may not
// keep a failing one (a member of an Enum or Type block, a setting that goes
// into code as a name): the description of the syntax or reserved-word check
// that fails ("Name is invalid.", "Name coincides with VB keyword." for a
// reserved word of the language), "Name is missing." for no name, or "" when
// VBA takes it: a keyword of the table that is no reserved word (Step, Mid)
// is taken here, as VBA takes it. typeMember: the name of a Type's member,
// which may be a reserved word but a type's name or Rem ("Type As Long").
// Used names are the caller's matter. Other errors go to the caller.
std::string NameRefusal(const std::string& name, bool typeMember = false);

// Says (exclamation, OK) that a builder's new name is taken in the module it
// goes into, which VBA refuses ("Ambiguous name detected") whatever the user
// would answer: "Name <name> is already used in module <module>." (without
// " in module" for a module not named yet) and, on a line of its own, what
// to do.
void NameUsedInModuleSay(const std::string& name, const std::string& module,
                         const std::string& advice = "Please choose another name.");

// Makes name free without asking: while it is a reserved word, (with
// checkLibrary) a member of the VBA library in gLibProcs ("VBA." & name), or
// used in one of the lists, the next candidate is the name passed in followed
// by 1, 2, 3 ... ("x", "x1", "x2"). The free candidate is written back. The
// syntax is not checked. Other errors are reported ("basGlobal.ValidateVarName")
// and name keeps its value.
void ValidateVarName(std::string& name, bool checkLibrary, const std::vector<NameList>& lists = {});

// When VBA reads a statement that begins with a word as its own statement
// rather than as a call of a procedure of that name: always, or only where
// the word is followed by "(" (Mid), by "#" (Width), or by the word Input
// (Line Input).
enum class CallReadWhen { always, beforeBracket, beforeHash, beforeInput };
struct CallStatementWord {
    std::string_view word;
    CallReadWhen when;
};

// The one table of them: every statement of VBA whose first word a user may
// declare as a procedure's name (no reserved word), with when the statement
// is read. Error, Name, Reset, Load and Unload always; Mid and MidB before
// "("; Width before "#"; Line before Input. VBA's library procedures (Kill,
// SendKeys, Beep ...) are procedures, called as any other.
std::span<const CallStatementWord> CallStatementWords();

// Whether VBA reads a statement that begins with `name`, followed by
// `rest` (the statement's text behind the name), as one of its own
// statements rather than as a call of a procedure of that name
// (CallStatementWords). Such a procedure is called in any expression, and
// at a statement's start with Call. Letter case aside. Any other name, and
// these where the statement reads otherwise ("Mid s, 1"), is a call as
// written.
bool CallReadAsStatement(std::string_view name, std::string_view rest);

// The one way a call statement of the procedure `procName` is written:
// `statement` as it stands ("OrderAdd s, 2"), or, where VBA would read it as
// its own statement (CallReadAsStatement), with Call and the arguments in
// round brackets ("Error s, 2" -> "Call Error(s, 2)", "Error" -> "Call
// Error"; arguments in brackets right behind the name keep them: "Error(s)"
// -> "Call Error(s)", but "Error (s)" -> "Call Error((s))", s passed by
// value as before). Leading blanks, continuation lines and a comment behind
// the arguments stay where they are. A statement that does not begin with
// the name as a whole word (an assignment, a call with Call) is returned
// unchanged. Every builder that writes a procedure's name at a statement's
// start writes it through this.
std::string CallStatementWritten(std::string_view statement, std::string_view procName);

// The same for every statement of a code text of several lines (joined by
// CRLF, continued lines read as one statement): each call of procName that
// VBA would read as its own statement is written with Call, the rest of the
// text as it stands. The error handlers' call of their procedure.
std::string CallStatementsWritten(const std::string& code, std::string_view procName);

// An identifier of free text, the one way a name is made from a text (a
// database's field, a picked object's name): the characters before the first
// letter dropped, then every letter, digit and "_" kept, everything else
// (blanks, punctuation, ":" and "\" of a path, characters outside
// Windows-1252) dropped; at most 255 characters; may be empty ("Order Date"
// -> "OrderDate", "2nd Qty" -> "ndQty", "12ab" -> "ab", "D:\Sales.xlsm" ->
// "DSalesxlsm"). It may still be a reserved word: the caller checks that.
std::string IdentifierFromText(const std::string& text);

// The same for the part of a name that a prefix goes in front of: digits at
// its start are kept ("2024" -> "2024", "12.5" -> "125", "Sheet 1" ->
// "Sheet1"), as the prefix ("mcstr2024") begins the name.
std::string IdentifierTailFromText(const std::string& text);

}  // namespace quorvix::basGlobal
