#pragma once
// basGlobal: templates and placeholders.
//
// Much of the code the add-in writes comes from text files the user may edit
// (header comments, error handlers, the error-handling module, the
// collection-class template, fragments). Their placeholders in braces are
// filled here, always without regard to letter case and at every occurrence:
//
//   {AUTHOR} {INITIALS} {COMPANYNAME} {COPYRIGHT}   settings 0 to 3
//   {DATE} {TIME}                                  today / now, regional format
//   {DESCRIPTION}                                  a header's description ("" elsewhere)
//   {MODULENAME} {PROCEDURENAME} {PROCEDURETYPE}   the module / procedure worked on
//   {HANDLEEXITLABEL} {HANDLEERRORLABEL}           settings 8 and 7
//   {ERRORHANDLEPROCEDURE}                         setting 5 (the module holding it is added first)
//   {PROJECTNAME} {MODULEHEADER}                   the error-handling module only
//   {INCLUDE file}                                 the file's text (relative to the add-in's folder)
//
// Markers in angle brackets ("<cursor>", "<end_of_top>", "<begin_of_bottom>",
// "<BeforeHandleExitLabel>") pass through untouched: the code that writes the
// text acts on them. Runs of four spaces become one indent unit, so templates
// written with four-space indents follow the editor's tab width.

#include <memory>
#include <string>

#include "platform/vb/Nothing.h"

namespace vbide {
class VBComponent;
class VBComponents;
}  // namespace vbide

namespace quorvix::basGlobal {

// Item kinds that choose a header template.
constexpr long kItemKindProcedure = 10005;
constexpr long kItemKindModule = 10008;

// The procedure (10005) or module (10008) header template filled for one
// item: settings 0-3, {MODULENAME} and {PROCEDURENAME} both by name, {DATE},
// {TIME}, {DESCRIPTION} by description, each include by its file's text
// filled as Substitute fills it (the name for module and procedure), all in
// one reading (a value is text); then one indent unit and CRLF are
// appended (the header ends with a line holding only the indent). Any other
// kind, a missing or empty template, one HeaderTemplateRefusal refuses, or
// an error gives "" (never reported).
std::string HeaderTemplateGet(long itemKind, const std::string& name, const std::string& description);

// Why the header template of that kind (10005, 10008) cannot go into code,
// as a whole message ("" when it can, or when there is none): a file that
// cannot be read or is no text a module holds (ModuleTextRefusal), a field
// the template leaves in code after its placeholders were filled (one in a
// comment or a string literal stays as written), or lines, its includes'
// too, that VBA refuses or no module holds (TemplateTextRefusal).
// HeaderTemplateGet gives ""
// for such a template; a builder asked for a header says this before it
// writes (HeaderTemplateRefused: exclamation, OK, true when refused).
std::string HeaderTemplateRefusal(long itemKind);
bool HeaderTemplateRefused(long itemKind);
// For a module made with its header (a new module, a class): when the
// template is refused, says so and that the module was made without it.
void HeaderTemplateDroppedSay(long itemKind, const std::string& moduleName);

// Why the file of an "{INCLUDE fileName}" field did not go into the text in
// its place, in words: no such file (or a folder, or a file in place of a
// folder on its path), unreadable, empty, no text a module holds, or, when
// it is none of these, on a chain of includes that comes back to itself.
std::string IncludeFieldRefusal(const std::string& fileName);

// Why a template filled as Substitute fills it (includes too) cannot go into
// code, in the words after "cannot be used: " ("" when it can): the first
// field it leaves (FieldLeftRefusal), its lines as they are written
// (FilledLinesRefusal), or an included file whose text ends in a line
// continuation (" _") where the template goes on below it with a line of
// code, which VBA would read as part of that last line. Only the template is looked at: it is filled with
// empty values, and a value filled in (a setting holding braces) is text,
// never a field.
std::string SubstituteTemplateRefusal(const std::string& text);

// The one check of a template's text once filled (the template's own lines
// and those its includes brought alike), in the same words: the first field
// it leaves, else FilledLinesRefusal.
std::string TemplateTextRefusal(const std::string& filled);

// Why a text filled from a template cannot stand in a module as it is
// written ("" when it can): more lines than a module holds (65,534), or its
// first line that VBA refuses (modelText::lineOverLimits: longer than 1,023
// characters, or continued more than 24 times), in words that follow
// "cannot be used: ".
std::string FilledLinesRefusal(const std::string& text);

// The one message for a template or fragment file that cannot go into code:
// "<what> cannot be used: <why>. Nothing was written."
std::string TextUnusableMessage(const std::string& what, const std::string& why);

// Fills every placeholder of a code text ({ERRORHANDLEPROCEDURE} with the
// procedure's name only: see ErrorHandleModuleEnsureFor) and every include
// (as FileSubstitute), reading the text once: a value put in (a setting, a
// name, an included file's text, filled already) is never read again, so
// braces in a value stay as text. A text growing past what a module holds
// (65,534 lines, of 1,023 characters) stops at once: the includes not yet put in stay
// as fields, and the file that made it grow is said (error 7) once.
// moduleName / procName / procType: when empty and the
// text needs them they are taken from the active code pane (its module, the
// procedure at the caret and that procedure's kind word) and stay filled for
// the caller. True when it ran to the end; an error is reported
// ("basGlobal.Substitute") and leaves the replacements made so far.
bool Substitute(std::string& code, std::string& moduleName, std::string& procName, std::string& procType);

// Expands every "{INCLUDE name}" field (letter case of the keyword ignored,
// the name as written, relative to the add-in's folder): the file's text is
// filled by Substitute (so its own includes come first) and replaces every
// occurrence of that field. A missing or empty file, one that is no text a
// module holds, a field without "}", and a file that is already being
// included (directly or through other files), a chain deeper than
// vb::kMaxNesting files and includes that would make the text larger than a
// module holds leave the field as it stands (IncludeFieldRefusal says why,
// where the text is refused). Each file is read and filled once for all its
// fields in one text. Errors: reported
// ("basGlobal.FileSubstitute"), result False.
bool FileSubstitute(std::string& code, std::string& moduleName, std::string& procName, std::string& procType);

// A description as comment lines "'   text" each ending with CRLF. A line of
// more than 50 characters is broken at the first space at position 50 or
// later (the space dropped), again and again. "" gives "". A text ending with
// a line break ends with an empty comment line. Errors: reported, "".
std::string WrapText(const std::string& text);

// Adds the error-handling module (template: setting 51) to the active project
// and records its procedure (setting 5, module setting 6) in gProjProcs.
// Where ErrorHandleModuleRefusal refuses, nothing is imported: said
// (exclamation, OK), False. False after a report on any other error. The
// module text goes through a fresh temporary file (see moduleTextImport).
bool ErrorHandleModuleAdd();

// Whether the project has the procedure the error handlers call: in
// gProjProcs, or a Public one in the error-handling module (setting 6).
bool ErrorHandleProcedurePresent();

// Why the error-handling module cannot bring that procedure into the active
// project, in words that follow "cannot be added: " ("" when it can): its
// template is not named, not there (or a folder), unreadable or no text a
// module holds, empty, left with a field, past VBA's limits on a line, no
// standard module, a module of another name than setting 6, one without a
// Public Sub or Function of setting 5's name; or the project has a module of
// setting 6's name already (the editor would import it as "basText1").
std::string ErrorHandleModuleRefusal();
// The whole message for such a why.
std::string ErrorHandleModuleMessage(const std::string& why);

// Adds the error-handling module when the project has no procedure named by
// setting 5. True when the procedure is there now; False when it could not
// come (said by ErrorHandleModuleAdd): the caller writes no call of it.
bool ErrorHandleModuleEnsure();

// The same for code about to be written: only when the code calls the
// error-handling procedure (its name, setting 5, as a word of live code).
// Every writer of code made from the templates calls it just before it
// writes (Substitute fills {ERRORHANDLEPROCEDURE} with the name alone), so
// that a builder cancelled after its text was rendered leaves the project as
// it was; where it gives False the writer writes nothing.
bool ErrorHandleModuleEnsureFor(const std::string& code);

// The collection class's text as it is imported: the collection-class
// template (setting 52) with {MODULENAME} (className), {BASECLASSNAME}
// (baseClassName) and {MODULEHEADER} (the module header filled for
// className with headerDescription) filled and four spaces made an indent
// unit, "<cursor>" markers left in. Checked as the error-handling module's
// template is: bytes no module holds, a field left, a line VBA refuses, more
// lines than a module holds, and a text the editor would not import as a
// class module (one without its "VERSION 1.0 CLASS" header would come in as
// a standard module). Refused: "" with what and why for TextUnusableMessage.
// None named, a missing, empty or blank file: "" and no why (no collection
// class is made).
std::string CollectionClassText(const std::string& className, const std::string& baseClassName,
                                const std::string& headerDescription, std::string& what, std::string& why);

// Words naming the template whose filled text makes the most lines, for a
// write that would leave a module holding more than VBA takes: " The
// procedure header template <path> makes <n> lines each time it is written:
// please make it shorter." Looked at: the procedure and module header
// templates and the error-handler templates. "" when none makes atLeast
// lines (leaving any one out would not make the write fit). written: the
// code the write puts in, when known: only a template whose lines stand in it
// (each of its lines, its fields read as any text) is named, never one the
// write did not use.
std::string TemplateLinesSaid(std::size_t atLeast, const std::string& written = {});

// The Windows temporary folder as Windows gives it (normally with a trailing
// backslash). The user's own folder, readable by its owner only.
std::string TempPathGet();

// Ours: imports a module given as text into components through a temporary
// file that nobody else can have made or be holding: a new, empty, uniquely
// named file created by GetTempFileNameA in TempPathGet()'s folder. The file
// is deleted after the import, also when the import fails; errors (of the
// write or the import) reach the caller. Returns the new component.
vb::Ref<vbide::VBComponent> moduleTextImport(vbide::VBComponents& components, const std::string& text);

}  // namespace quorvix::basGlobal
