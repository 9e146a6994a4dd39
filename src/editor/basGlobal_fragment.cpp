#include "src/editor/basGlobal_fragment.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/ScopeGuard.h"

#include "platform/vb/Collection.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Like.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "platform/vbide/VBE.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal.h"
#include "src/base/basGlobal_lists.h"
#include "src/base/basGlobal_pane.h"
#include "src/base/modCodeFolders.h"
#include "src/editor/basGlobal_checks.h"
#include "src/editor/basGlobal_decl.h"
#include "src/editor/basGlobal_errcode.h"
#include "src/editor/basGlobal_names.h"
#include "src/editor/basGlobal_prefix.h"
#include "src/editor/basGlobal_templates.h"
#include "src/model/ModelLists.h"
#include "src/model/StatementPlace.h"
#include "src/model/basGlobal_area.h"
#include "src/model/basGlobal_tables.h"
#include "src/model/clsScanProc.h"
#include "src/model/modelText.h"

namespace quorvix::basGlobal {

using namespace modelText;

namespace {

const std::string kEndOfTop = "<end_of_top>";
const std::string kBeginOfBottom = "<begin_of_bottom>";
const std::string kBeforeHandleExitLabel = "<BeforeHandleExitLabel>";

// Leading and trailing line breaks removed (a text of line breaks alone stays
// as it is, as StrTrimToken leaves it).
std::string breaksTrimmed(const std::string& text) {
    return StrTrimToken(text, vb::vbCrLf, 1);
}

// Nothing to write: empty, or line breaks alone.
bool holdsNoCode(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); i += 2)
        if (text.compare(i, 2, vb::vbCrLf) != 0) return false;
    return true;
}

// Letters are the characters that have a case (a-z, accented Latin letters,
// Greek, Cyrillic ...): digits, blanks, punctuation and symbols are not.
bool isLetter(char32_t c) {
    return vb::toLowerChar(c) != vb::toUpperChar(c);
}

bool holdsLetter(const std::string& text) {
    for (char32_t c : vb::toU32(text))
        if (isLetter(c)) return true;
    return false;
}

// The type a field declares: trailing characters that are not letters
// dropped ("STRING1" -> "STRING"), then the first character in upper case
// and the rest in lower case ("EXCEL.RANGE" -> "Excel.range").
std::string declaredType(const std::string& type) {
    std::u32string t = vb::toU32(type);
    while (!t.empty() && !isLetter(t.back())) t.pop_back();
    if (t.empty()) return "";
    const std::string s = vb::fromU32(t);
    return vb::UCase(vb::Left(s, 1)) + vb::LCase(vb::Mid(s, 2));
}

// The type that names a field's variable and chooses its prefix: for
// "EXCEL.RANGE" (a dot with text on both sides) the part after the first dot
// up to the next one, else the type itself.
std::string bareType(const std::string& type) {
    if (!vb::Like(type, "*?.?*")) return type;
    const std::string afterDot = type.substr(type.find('.') + 1);
    return afterDot.substr(0, afterDot.find('.'));
}

// A "{...}" is a fill-in field only when its content holds a letter: "{0}"
// of a format string and an empty "{}" are text of the fragment's code.
bool isFieldText(const std::string& fieldText) {
    return !fieldText.empty() && holdsLetter(fieldText);
}

// Where a field stands in a fragment: its "{" and its length; closed false
// for a "{" that starts a field ("{" and a letter) but has no "}" on its
// line (its length is then that of the "{" and the name behind it).
struct FragmentFieldAt {
    std::size_t at = 0;
    std::size_t size = 0;
    bool closed = true;
    // In a comment: text VBA takes as it stands, filled where it can be and
    // otherwise kept as written.
    bool inComment = false;
};

bool isNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// An opened "{" that never closed on its line: a field when a letter
// follows the brace ("{HANDLEERRORLABEL"), text otherwise ("' { see below").
void unclosedAdd(const std::string& text, std::size_t open, bool inComment, std::vector<FragmentFieldAt>& fields) {
    if (open + 1 >= text.size() || !isAsciiLetter(text[open + 1])) return;
    std::size_t end = open + 1;
    while (end < text.size() && isNameChar(text[end])) ++end;
    fields.push_back({open, end - open, false, inComment});
}

// Whether the statement at `at` (its first character that is no blank) is a
// Rem comment.
bool isRemAt(const std::string& text, std::size_t at) {
    if (text.size() < at + 3 || vb::StrComp(text.substr(at, 3), "Rem", vb::vbTextCompare) != 0) return false;
    return at + 3 == text.size() || text[at + 3] == ' ' || text[at + 3] == '\t' || text[at + 3] == '\r' ||
           text[at + 3] == '\n';
}

// The fill-in fields of a fragment's code, read in one pass. Braces inside a
// string literal are text: the rule is the fragment editor's own
// (IsInsideString), so that what it shows and fills as a field is what the
// insertion takes for one. Quotes are counted from the fragment's start, and
// after an odd number of them a brace stands in a literal when a quote still
// follows it (braces behind a last, unclosed quote are code). A field is a
// "{" in code and the first "}" in code after it on its line, with no other
// "{" in code between: fields do not nest (of "{ {LONG}" the field is
// "{LONG}"); a field's value may be a literal ({STRING:Title="Orders"}).
std::vector<FragmentFieldAt> fragmentFieldsFind(const std::string& fragment) {
    std::vector<FragmentFieldAt> fields;
    const std::size_t lastQuote = fragment.rfind('"');
    bool oddQuotes = false;
    std::size_t open = std::string::npos;
    // A comment runs from an apostrophe in code, or a Rem statement, to the
    // end of its line (and on over continued lines). An apostrophe between a
    // "{" and its "}" is the field's text ({STRING:Title='x'}); when no "}"
    // comes, it started a comment after all.
    bool inComment = false;
    bool openInComment = false;
    bool apostropheInOpen = false;
    std::size_t lineStart = 0;
    bool statementStart = true;
    auto unclosed = [&] {
        if (open == std::string::npos) return;
        unclosedAdd(fragment, open, openInComment, fields);
        inComment = inComment || apostropheInOpen;
        open = std::string::npos;
        apostropheInOpen = false;
    };
    for (std::size_t i = 0; i < fragment.size(); ++i) {
        const char c = fragment[i];
        if (c == '\n' && i > 0 && fragment[i - 1] == '\r') {
            lineStart = i + 1;
            continue;
        }
        if (c == '\r' || c == '\n') {
            unclosed();
            // A comment continued with " _" goes on in the next line.
            inComment =
                inComment && modelText::endsInContinuation(std::string_view(fragment).substr(lineStart, i - lineStart));
            lineStart = i + 1;
            statementStart = true;
            continue;
        }
        const bool inString = oddQuotes && lastQuote != std::string::npos && lastQuote > i;
        if (statementStart && c != ' ' && c != '\t') {
            statementStart = false;
            if (!inString && isRemAt(fragment, i)) inComment = true;
        }
        if (c == '"') {
            oddQuotes = !oddQuotes;
            continue;
        }
        if (c == '\'' && !inString && !inComment) {
            if (open == std::string::npos)
                inComment = true;
            else
                apostropheInOpen = true;
        }
        if (c != '{' && c != '}') continue;
        if (inString) continue;
        if (c == '{') {
            unclosed();
            open = i;
            openInComment = inComment;
        } else if (open != std::string::npos) {
            fields.push_back({open, i - open + 1, true, openInComment});
            open = std::string::npos;
            apostropheInOpen = false;
        }
    }
    unclosed();
    return fields;
}

// Whether the text between a field's braces has the form of a field the
// add-in fills: an include ("INCLUDE file"), or a type of names joined by
// dots ("LONG", "EXCEL.RANGE", "STRING1"), or none before a ":" ("{:Item}"),
// optionally followed by ":" and a name and "=" and a value. Other text in
// braces ("{0}", "{a note}", JSON) is text of the code.
bool isIncludeField(const std::string& content) {
    return vb::StrComp(vb::Left(content, 8), "INCLUDE ", vb::vbTextCompare) == 0;
}

bool isFieldSyntax(const std::string& content) {
    if (!holdsLetter(content)) return false;
    if (isIncludeField(content)) return true;
    const std::string type = content.substr(0, content.find(':'));
    if (type.empty()) return content.find(':') != std::string::npos;
    bool wordStart = true;
    for (const char c : type) {
        if (c == '.') {
            if (wordStart) return false;
            wordStart = true;
            continue;
        }
        if (wordStart ? !isAsciiLetter(c) : !isNameChar(c)) return false;
        wordStart = false;
    }
    return !wordStart;
}

// Why a field of a text goes in unfilled ("" for text in braces that is no
// field). typed: whether a typed field is filled (a fragment's fields are,
// a template's are not: its placeholders were filled already).
std::string fieldLeftWhy(const std::string& text, const FragmentFieldAt& f, bool typed) {
    if (!f.closed) return "it has no closing brace on its line";
    const std::string content = text.substr(f.at + 1, f.size - 2);
    if (!isFieldSyntax(content)) return {};
    if (isIncludeField(content)) return IncludeFieldRefusal(content.substr(8));
    if (!typed) return "it is none of the placeholders the add-in fills";
    std::string type, name, value;
    FragmentVarParse(text.substr(f.at, f.size), type, name, value, false, true);
    if (const std::string why = NameRefusal(name); !name.empty() && !why.empty()) return why;
    if (!type.empty() && !TypeNameIsValid(type)) return type + " is no type name";
    if (!type.empty() && !TypeNameKnown(type))
        return "its type " + content.substr(0, content.find(':')) +
               " is none that VBA knows in this project (neither one of its own, nor an enumeration, type or class of "
               "the project, nor a class of a referenced library)";
    return {};
}

// The first field of a text that goes in unfilled, and why; "" when none.
// Each field is looked at once, whatever its letter case: a fragment may
// hold thousands of them.
std::string fieldLeft(const std::string& text, bool typed, std::string& why) {
    std::unordered_set<std::string> seen;
    for (const FragmentFieldAt& f : fragmentFieldsFind(text)) {
        // A comment holds any text: what is left there stays as written.
        if (f.inComment) continue;
        const std::string field = text.substr(f.at, f.size);
        if (!seen.insert(vb::textFold(field) + (f.closed ? "" : "\n")).second) continue;
        why = fieldLeftWhy(text, f, typed);
        if (!why.empty()) return field;
    }
    why.clear();
    return {};
}

// The active code pane's module, or nothing.
vb::Ref<vbide::CodePane> requiredPane() {
    return notNothing(activeCodePane());
}

// The procedure already declares the name: a local variable or argument, or
// a local constant (keys ignore letter case).
bool procedureDeclares(const clsScanProc& scan, const std::string& name) {
    return (scan.ProcVars && scan.ProcVars->contains(name)) || (scan.ProcConsts && scan.ProcConsts->contains(name));
}

// Copies lines [from, to] (1-based, clipped to the text) to out, each with a
// line break; returns the next line to copy.
long copyLines(const std::vector<std::string>& lines, long from, long to, std::string& out) {
    const long last = std::min<long>(to, static_cast<long>(lines.size()));
    for (long n = std::max(from, 1L); n <= last; ++n) out += lines[static_cast<std::size_t>(n - 1)] + vb::vbCrLf;
    return std::max(from, last + 1);
}

// Appends a part of a fragment as whole lines: a part that does not end with
// a line break gets one, so the next copied line starts a line of its own.
void appendLines(std::string& out, const std::string& part) {
    out += part;
    if (!part.empty() && !endsWith(part, vb::vbCrLf)) out += vb::vbCrLf;
}

// The text before and after a marker at `at` (its length `size`). A marker
// on a line of its own takes that line's blanks with it: the Fragment Builder
// indents every line of a fragment, the markers' lines too, and their indent
// would be left as a line of blanks in the user's procedure.
std::string fragmentBeforeMarker(const std::string& text, std::size_t at) {
    std::size_t b = at;
    while (b > 0 && (text[b - 1] == ' ' || text[b - 1] == '\t')) --b;
    return text.substr(0, b == 0 || text[b - 1] == '\n' ? b : at);
}
std::string fragmentAfterMarker(const std::string& text, std::size_t at, std::size_t size) {
    std::size_t e = at + size;
    while (e < text.size() && (text[e] == ' ' || text[e] == '\t')) ++e;
    return text.substr(e == text.size() || text[e] == '\r' || text[e] == '\n' ? e : at + size);
}

// The three parts of a fragment: the top part (before "<end_of_top>"), the
// bottom part (after "<begin_of_bottom>", hasBottom when that marker is
// there) and the part that goes at the caret (between them), each with the
// line breaks at its ends trimmed.
struct FragmentParts {
    std::string top;
    std::string middle;
    std::string bottom;
    bool hasBottom = false;
};

FragmentParts fragmentParts(const std::string& fragment) {
    FragmentParts parts;
    std::string middle = fragment;
    std::size_t at = findNoCase(middle, kEndOfTop);
    if (at != std::string::npos) {
        parts.top = breaksTrimmed(fragmentBeforeMarker(middle, at));
        middle = fragmentAfterMarker(middle, at, kEndOfTop.size());
    }
    at = findNoCase(middle, kBeginOfBottom);
    if (at != std::string::npos) {
        parts.bottom = breaksTrimmed(fragmentAfterMarker(middle, at, kBeginOfBottom.size()));
        parts.hasBottom = true;
        middle = fragmentBeforeMarker(middle, at);
    }
    parts.middle = breaksTrimmed(middle);
    return parts;
}

// The part of a fragment that goes at the caret.
std::string fragmentMiddle(const std::string& fragment) {
    return fragmentParts(fragment).middle;
}

// One line may continue the statement at the caret as an expression (as a
// typed call would); several lines stand on lines of their own.
PlaceKind fragmentPlaceKind(const std::string& middle) {
    return middle.find(vb::vbCrLf) == std::string::npos ? PlaceKind::Expression : PlaceKind::Line;
}

// Where the part for the caret goes. With the caret on the procedure's End
// line, behind its leading blanks, the part goes where it goes from those
// blanks: above the End line, the body's last place (below the End line, or
// into it, it would stand outside the procedure).
StatementPlace fragmentCaretPlace(PlaceKind kind) {
    StatementPlace place = statementPlaceAtCaret(kind);
    if (!place.refused() || place.refusal != PlaceRefusal::ProcedureLine) return place;
    const auto pane = activeCodePane();
    if (!pane) return place;
    long sl = 0, sc = 0, el = 0, ec = 0;
    pane->GetSelection(sl, sc, el, ec);
    const auto module = pane->CodeModule();
    const ProcFrame frame = procFrameOf(*module, sl);
    if (frame.header < 1 || frame.oneLine() || frame.endLine < 1 || sl != frame.endLine || el != sl) return place;
    place = statementPlaceIn(module->lineVector(), frame, frame.endLine, 1, kind, vb::Len(IndentUnitGet()));
    // At the body's indent, one step in from the End line.
    if (!place.refused()) place.indent += IndentUnitGet();
    return place;
}

}  // namespace

bool FragmentHasCaretPart(const std::string& fragment) {
    return !holdsNoCode(fragmentMiddle(fragment));
}

StatementPlace FragmentPlaceAtCaret(const std::string& fragment) {
    return fragmentCaretPlace(fragmentPlaceKind(fragmentMiddle(fragment)));
}

CodeTextKind FragmentTextKind(const std::string& fragment) {
    if (findNoCase(fragment, kEndOfTop) != std::string::npos ||
        findNoCase(fragment, kBeginOfBottom) != std::string::npos)
        return CodeTextKind::Statements;
    return codeTextKind(vb::Replace(fragment, "<cursor>", "", 1, -1, vb::vbTextCompare));
}

namespace {

// The code a fragment writes, its parts in their order: its markers read as
// line breaks ("<cursor>" as nothing).
std::string fragmentCode(const std::string& fragment) {
    std::string text = vb::Replace(fragment, "<cursor>", "", 1, -1, vb::vbTextCompare);
    for (const std::string* marker : {&kEndOfTop, &kBeginOfBottom, &kBeforeHandleExitLabel})
        text = vb::Replace(text, *marker, vb::vbCrLf, 1, -1, vb::vbTextCompare);
    return text;
}

}  // namespace

std::string FragmentModuleOnlyStatement(const std::string& fragment) {
    return codeTextModuleOnly(fragmentCode(fragment));
}

std::string FragmentEdgeRefusal(const std::string& text) {
    // The parts the markers cut the text into, each written before other
    // code: the user's next statement, the procedure's End line.
    std::size_t from = 0;
    for (;;) {
        std::size_t at = std::string::npos, size = 0;
        for (const std::string* marker : {&kEndOfTop, &kBeginOfBottom, &kBeforeHandleExitLabel}) {
            const std::size_t found = findNoCase(text, *marker, from);
            if (found < at) {
                at = found;
                size = marker->size();
            }
        }
        std::string_view part = std::string_view(text).substr(from, at == std::string::npos ? at : at - from);
        while (!part.empty() && (part.back() == '\r' || part.back() == '\n')) part.remove_suffix(1);
        const std::size_t lineStart = part.rfind('\n');
        const std::string_view line = lineStart == std::string_view::npos ? part : part.substr(lineStart + 1);
        if (modelText::endsInContinuation(line))
            return "its line \"" + vb::Trim(std::string(line)) +
                   "\" ends in a line continuation (\" _\") where its code ends, so VBA would read the code written "
                   "below it (the procedure's next line, its End line) as part of that line";
        if (at == std::string::npos) return {};
        from = at + size;
    }
}

std::string FragmentInProcedureRefusal(const std::string& fragment, const clsScanProc& scan, const std::string& what) {
    if (const std::string why = FragmentEdgeRefusal(fragment); !why.empty()) return TextUnusableMessage(what, why);
    if (const std::string statement = FragmentModuleOnlyStatement(fragment); !statement.empty()) {
        const CodeTextKind kind = FragmentTextKind(fragment);
        return TextUnusableMessage(
            what,
            "\"" + statement + "\" stands only outside every procedure" +
                (kind == CodeTextKind::Procedures ? ", not in the procedure \"" + scan.ProcName() +
                                                        "\": place the caret between two procedures and insert it there"
                 : kind == CodeTextKind::Declarations
                     ? std::string(", among the module's declarations")
                     : std::string(", and the rest of the fragment only in a procedure's body")));
    }
    const auto module = requiredPane()->CodeModule();
    const long last = std::min(module->CountOfLines(), scan.ProcEndLine());
    std::vector<std::string> procedure;
    for (long line = std::max(1L, scan.ProcStartLine()); line <= last; ++line)
        procedure.push_back(module->Lines(line, 1));
    const std::vector<std::string> had = codeLabels(procedure);
    std::vector<std::string> seen;
    const auto holds = [](const std::vector<std::string>& labels, const std::string& label) {
        return std::any_of(labels.begin(), labels.end(),
                           [&](const std::string& l) { return codeLabelEquals(l, label); });
    };
    for (const std::string& label : codeLabels(vb::Split(fragmentCode(fragment), vb::vbCrLf))) {
        const bool before = holds(had, label);
        if (!before && !holds(seen, label)) {
            seen.push_back(label);
            continue;
        }
        const bool number = std::isdigit(static_cast<unsigned char>(label[0])) != 0;
        const std::string said = number ? "the line number " + label : "the label \"" + label + ":\"";
        if (!before) return what + " holds " + said + " twice: VBA takes each label once in a procedure.";
        std::string named = what;
        named[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(named[0])));
        return "The procedure \"" + scan.ProcName() + "\" has " + said + " already, which " + named +
               " would add again.";
    }
    return {};
}

bool FragmentDeclarationsAdd(const std::string& fragment) {
    bool written = false;
    vb::trapReport("basGlobal.FragmentDeclarationsAdd", basErrHandler::reporter(), [&] {
        std::string declaration = StrTrimToken(fragment, vb::vbCrLf, 1);
        std::string moduleName = requiredPane()->CodeModule()->Name();
        written = VarConstCodeAdd(declaration, moduleName, true, false);
    });
    return written;
}

std::string FragmentVarParse(const std::string& field, std::string& type, std::string& name, std::string& value,
                             bool constant, bool constantFromValue) {
    std::string fieldText;
    vb::trapSilent([&] {
        if (vb::Len(field) < 2) return;
        fieldText = vb::Mid(field, 2, vb::Len(field) - 2);
        if (!isFieldText(fieldText)) return;

        std::string typeText = fieldText;
        std::string givenName = name;
        std::string valueText;
        const std::size_t colon = fieldText.find(':');
        if (colon != std::string::npos) {
            typeText = fieldText.substr(0, colon);
            const std::string rest = fieldText.substr(colon + 1);
            const std::size_t equals = rest.find('=');
            givenName = vb::Trim(rest.substr(0, equals));
            if (equals != std::string::npos) valueText = vb::Trim(rest.substr(equals + 1));
        }
        type = typeText;
        name = givenName;
        value = valueText;

        const std::string bare = bareType(typeText);
        if (bare.empty()) return;
        long scope = 3;
        std::string prefixFound;
        const bool isConstant = constantFromValue ? !valueText.empty() : constant;
        std::string newName = NameWithPrefix(givenName, bare, nullptr, scope, isConstant, prefixFound);
        if (givenName.empty() && newName.empty()) newName = "var" + vb::UCase(vb::Left(bare, 1)) + vb::Mid(bare, 2);
        ValidateVarName(newName, true);
        name = newName;
        type = declaredType(typeText);
    });
    return fieldText;
}

void FragmentUseDefaults(std::string& fragment, const std::shared_ptr<clsScanProc>& scanner) {
    vb::trapReport("basGlobal.FragmentUseDefaults", basErrHandler::reporter(), [&] {
        const std::vector<FragmentFieldAt> fields = fragmentFieldsFind(fragment);
        if (fields.empty()) return;
        // A given scanner holds a scan of the procedure as it is now; one of
        // its own scans it before the first declaration.
        const auto scan = scanner ? scanner : std::make_shared<clsScanProc>();
        bool scanned = scanner != nullptr;
        // Each field once, whatever its letter case: its name ("" for braces
        // without a field, or a field that gave no name: they stay as they
        // are written), and the names declared here on the way.
        std::unordered_map<std::string, std::string> names;
        std::unordered_set<std::string> declared;
        // The text is built once, field by field: a large fragment holds
        // thousands of fields.
        std::string out;
        std::size_t from = 0;
        // Fields after a failure stay as they are; those before it keep
        // their names, whose declarations were written.
        platform::FailureGuard rest([&] {
            out.append(fragment, from);
            fragment = std::move(out);
        });
        for (const FragmentFieldAt& f : fields) {
            if (!f.closed) continue;
            const std::string field = fragment.substr(f.at, f.size);
            auto known = names.find(vb::textFold(field));
            if (known == names.end()) {
                std::string type, name, value;
                if (isFieldSyntax(field.substr(1, field.size() - 2)))
                    FragmentVarParse(field, type, name, value, false, true);
                // A field that yields no declaration VBA takes (an include
                // that was not read, "{FOO}" a type nothing here defines) is
                // refused before anything is written (FragmentFieldLeft);
                // should one come here all the same, it declares nothing.
                if (!name.empty() &&
                    (!NameRefusal(name).empty() || !TypeNameIsValid(type) || (!type.empty() && !TypeNameKnown(type))))
                    name.clear();
                known = names.emplace(vb::textFold(field), name).first;
                if (!scanned && !name.empty()) {
                    scan->init(true);
                    scanned = true;
                }
                if (!name.empty() && !procedureDeclares(*scan, name) && !declared.contains(vb::textFold(name))) {
                    // "Dim x As" would not compile: a field without a type
                    // declares a Variant.
                    const std::string asType = type.empty() ? "" : " As " + type;
                    std::string line =
                        value.empty() ? "Dim " + name + asType : "Const " + name + asType + " = " + value;
                    std::string moduleName = requiredPane()->CodeModule()->Name();
                    if (VarConstCodeAdd(line, moduleName, false, value.empty(), "", 0, false))
                        declared.insert(vb::textFold(name));
                }
            }
            if (known->second.empty()) continue;
            out.append(fragment, from, f.at - from);
            out += known->second;
            from = f.at + f.size;
        }
        out.append(fragment, from);
        fragment = std::move(out);
    });
}

std::string FragmentFieldLeft(const std::string& fragment, std::string& why) {
    return fieldLeft(fragment, true, why);
}

std::string TemplateFieldLeft(const std::string& text, std::string& why) {
    return fieldLeft(text, false, why);
}

std::string FieldLeftRefusal(const std::string& field, const std::string& why) {
    return field.empty() ? std::string() : "its field " + field + " cannot be filled: " + why;
}

bool FragmentToProcedureAdd(std::string& fragment, const std::shared_ptr<clsScanProc>& scanner) {
    if (!scanner) return false;
    bool written = false;
    vb::trapReport("basGlobal.FragmentToProcedureAdd", basErrHandler::reporter(), [&] {
        // The parts go to places inside the procedure at the caret: without
        // one they would land at the top of the module. The fields'
        // declarations read this scan: nothing is written before them.
        scanner->init(true);
        if (scanner->ProcName().empty()) return;
        // A procedure written on one line has no body for the top and bottom
        // parts: above and below its line they would stand between two
        // procedures.
        if (procFrameOf(*requiredPane()->CodeModule(), scanner->ProcRealStartLine()).oneLine()) {
            statementPlaceRefused(statementPlaceRefusal(PlaceRefusal::OneLineProcedure), "A fragment");
            return;
        }
        // The part for the caret needs a place there before anything is
        // written: no part of a fragment goes in without the rest.
        const bool caretPart = FragmentHasCaretPart(fragment);
        if (caretPart && statementPlaceRefused(FragmentPlaceAtCaret(fragment))) return;
        // A statement VBA takes only outside a procedure, or a label the
        // procedure has already, would not compile there.
        if (const std::string why = FragmentInProcedureRefusal(fragment, *scanner, "The fragment"); !why.empty()) {
            vb::MsgBox(why, vb::vbExclamation | vb::vbOKOnly);
            return;
        }
        // Nothing goes in with a field left in braces: the callers name the
        // file when they refuse it first; this is what any other text gets.
        std::string why;
        if (const std::string field = FragmentFieldLeft(fragment, why); !field.empty()) {
            vb::MsgBox(TextUnusableMessage("The fragment", FieldLeftRefusal(field, why)),
                       vb::vbExclamation | vb::vbOKOnly);
            return;
        }

        FragmentUseDefaults(fragment, scanner);
        const auto pane = requiredPane();
        const auto module = pane->CodeModule();

        FragmentParts parts = fragmentParts(fragment);
        fragment = std::move(parts.middle);

        // The part for the caret goes first, where the caret stands now (the
        // fields' declarations moved the lines: asked again). The caret is
        // the selection's start: a fragment typed over a selection goes where
        // it begins.
        long caretPartLine = 0;
        if (caretPart && !holdsNoCode(fragment)) {
            const StatementPlace place = fragmentCaretPlace(fragmentPlaceKind(fragment));
            if (statementPlaceRefused(place)) return;
            if (place.where == PlaceWhere::Inline) {
                caretPartLine = place.statement;
                // A caret line that would grow longer than VBA takes keeps
                // its text (InstanceAdd said so): nothing of the fragment
                // goes in.
                const auto edits = module->changeCount();
                InstanceAdd(pane, fragment, true, false);
                if (module->changeCount() == edits) return;
            } else {
                // One line written beside the caret line was not indented by
                // the caller: it takes the statement's indent.
                const bool oneLine = fragment.find(vb::vbCrLf) == std::string::npos;
                std::string text = fragment;
                if (oneLine && place.where != PlaceWhere::BlankLine) text = place.indent + vb::LTrim(text);
                caretPartLine = statementPlaceWrite(*module, place, text);
            }
        }
        // The fields' declarations and the part for the caret moved the
        // procedure's lines: scanned again for the top and bottom parts.
        scanner->init(true);

        // The top part runs first: at the top of the body, below the local
        // declarations, but never below the part for the caret. With the
        // caret among the Dim lines the declarations end below it, and the
        // top part (a "Set" the middle uses, an "On Error") would run after
        // the code it is the top of.
        if (!holdsNoCode(parts.top)) {
            long line = std::stol(scanner->ProcDeclAreaEndLine()) + 1;
            if (caretPartLine > 0) line = std::min(line, caretPartLine);
            module->InsertLines(line, parts.top);
            scanner->init(true);
        }

        if (parts.hasBottom) {
            // An End behind the procedure's last statement or label ("L1: End
            // Sub"), also on a line continued from above, gets its own line
            // first: above that line the bottom part would run before the
            // statement, below it outside the procedure. So does the last
            // Exit behind a statement ("x = 10: Exit Sub"): the bottom part
            // goes above the Exit, and the statement would never run.
            if (!holdsNoCode(parts.bottom)) {
                if (ProcEndLineOwn(scanner->ProcRealEndLine())) scanner->init(true);
                if (ProcExitLineOwn(scanner->ProcRealStartLine(), scanner->ProcRealEndLine(), scanner->ProcTypeStr()))
                    scanner->init(true);
            }
            std::string procText;
            const long exitLine = ProcExitLineGet(scanner->ProcRealStartLine(), scanner->ProcRealEndLine(),
                                                  scanner->ProcTypeStr(), procText, true);
            if (!holdsNoCode(parts.bottom)) module->InsertLines(exitLine, parts.bottom);
        }

        long searchFrom = 1;
        SetCursor(searchFrom, false, nullptr);
        written = true;
    });
    return written;
}

void FragmentToTextOfProcedureAdd(std::string& fragment, std::string& procText, const std::string& kindWord) {
    if (fragment.empty() || procText.empty()) return;
    vb::trapReport("basGlobal.FragmentToTextOfProcedureAdd", basErrHandler::reporter(), [&] {
        // Both searches number the lines of the same text, without line
        // breaks before or after it.
        std::string text = breaksTrimmed(procText);
        long areaStart = 0, areaEnd = 0, declLines = 0;
        ProcDeclAreaGet(areaStart, areaEnd, 0, declLines, true, text);
        const long lastDecl = areaEnd;
        const long exitLine = ProcExitLineGet(0, 0, kindWord, text, true);

        const std::vector<std::string> lines = vb::Split(text, vb::vbCrLf);
        const long lastLine = static_cast<long>(lines.size());
        std::string out;
        std::string frag = vb::Replace(fragment, kEndOfTop, "", 1, -1, vb::vbTextCompare);

        long next = copyLines(lines, 1, lastDecl, out);

        std::size_t at = findNoCase(frag, kBeforeHandleExitLabel);
        if (at != std::string::npos) {
            const std::string exitLabel = vb::CStr(globals().gSettings[8]);
            // The label line is looked for below the declarations only: a
            // header comment naming the label is not the label.
            long labelLine = 0;
            if (!exitLabel.empty())
                for (long n = next; n <= lastLine && labelLine == 0; ++n)
                    if (vb::InStr(lines[static_cast<std::size_t>(n - 1)], exitLabel, vb::vbTextCompare) > 0)
                        labelLine = n;
            if (labelLine > 0) {
                out += breaksTrimmed(frag.substr(0, at)) + vb::vbCrLf;
                next = copyLines(lines, next, labelLine - 1, out);
                frag = breaksTrimmed(frag.substr(at + kBeforeHandleExitLabel.size()));
                const std::size_t bottom = findNoCase(frag, kBeginOfBottom);
                if (bottom != std::string::npos) {
                    out += breaksTrimmed(frag.substr(0, bottom)) + vb::vbCrLf;
                    frag = frag.substr(bottom);
                } else {
                    out += breaksTrimmed(frag) + vb::vbCrLf;
                    frag.clear();
                }
            } else {
                frag = vb::Replace(frag, kBeginOfBottom, "", 1, -1, vb::vbTextCompare);
                frag = vb::Replace(frag, kBeforeHandleExitLabel, kBeginOfBottom, 1, -1, vb::vbTextCompare);
            }
        }

        at = findNoCase(frag, kBeginOfBottom);
        if (at == std::string::npos) {
            appendLines(out, frag);
            copyLines(lines, next, lastLine, out);
        } else {
            out += breaksTrimmed(frag.substr(0, at)) + vb::vbCrLf;
            next = copyLines(lines, next, exitLine - 1, out);
            out += breaksTrimmed(frag.substr(at + kBeginOfBottom.size())) + vb::vbCrLf;
            // Lines already copied are never copied twice.
            copyLines(lines, std::max(next, exitLine), lastLine, out);
        }
        procText = out;
    });
}

void IndentAddToFragment(std::string& text, short indentWidth) {
    vb::trapReport("basGlobal.IndentAddToFragment", basErrHandler::reporter(), [&] {
        const long width = indentWidth == -1 ? CursorIndentGet() : indentWidth;
        const std::string indent = vb::Space(width);
        // Line breaks at the end close the last line; they do not start
        // further lines to indent.
        std::string body = text;
        while (endsWith(body, vb::vbCrLf)) body.resize(body.size() - vb::vbCrLf.size());
        std::string result;
        for (const auto& line : vb::Split(body, vb::vbCrLf)) result += indent + line + vb::vbCrLf;
        text = StrTrimToken(result, vb::vbCrLf, 2);
    });
}

bool FragmentPathReferencesPresent(std::string& path) {
    std::shared_ptr<ItemList> refs;
    vb::trapSilent([&] { refs = FragmentReferencesGet(); });
    return FragmentPathReferencesPresent(path, refs);
}

bool FragmentPathReferencesPresent(std::string& path, const std::shared_ptr<ItemList>& refs) {
    bool present = true;
    vb::trapSilent([&] {
        const std::string folder = modCodeFolders::FragmentsFolder();
        // Inside the fragments folder: the folder itself or below it
        // ("...\Fragments" but not "...\FragmentsOld").
        if (!folder.empty() && startsWithNoCase(path, folder) &&
            (path.size() == folder.size() || path[folder.size()] == '\\'))
            path = path.substr(folder.size());
        path = StrTrimToken(path, "\\", 1);
        if (path.empty() || !refs) return;

        const auto& projectRefs = symbolTables().gLibRefs;
        for (const auto& part : vb::Split(path, "\\")) {
            std::shared_ptr<clsItem> tie;
            if (part.empty() || !KeyedItemGet(part, refs, tie)) continue;
            const std::string reference = vb::CStr(tie->Value());
            if (!projectRefs || !projectRefs->contains(reference)) {
                present = false;
                return;
            }
        }
    });
    return present;
}

}  // namespace quorvix::basGlobal
