#pragma once
// Module files as the editor reads and writes them.
//
// A standard module (.bas):
//     Attribute VB_Name = "Module1"
//     <code>
// A class (.cls), and a host document exported as one:
//     VERSION 1.0 CLASS
//     BEGIN
//       MultiUse = -1  'True
//     END
//     Attribute VB_Name = "Class1"
//     Attribute VB_GlobalNameSpace = False
//     Attribute VB_Creatable = False
//     Attribute VB_PredeclaredId = False
//     Attribute VB_Exposed = False
//     <code>
// A form (.frm): "VERSION 5.00", the designer block "Begin {GUID} Name " ...
// "End" (its binary part, when it has one, in the .frx beside it), then the
// attributes and the code.
//
// Attribute lines are not part of the code the editor shows: the module-level
// ones come right after the header; member attributes ("Attribute
// Item.VB_UserMemId = 0") follow the declaration of their member inside the
// code and are put back there on export.
//
// The editor writes the text in Windows-1252 with CRLF line ends, and that is
// how Export writes a module of no file. Reading also accepts UTF-8 (with or
// without a byte-order mark) and lone CR or LF line ends; a module remembers
// how its file held its text (ModuleFileForm), so that saving the project
// writes it back the same way, and Export in the same encoding (as the
// editor, reading and writing bytes in the ANSI code page, gives a file's
// bytes back).

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vbide/Enums.h"

namespace vbide {

class CodeModule;

// An Attribute line found inside the code.
struct MemberAttribute {
    std::string line;      // as written
    long afterLine = 0;    // the code line it followed (0: before the first)
    std::string anchor;    // that line's text
    std::string procName;  // the procedure whose declaration it follows ("": declarations section)
    long procKind = 0;
};

struct ModuleFileData {
    vbext_ComponentType type = vbext_ct_StdModule;
    std::string name;                        // from Attribute VB_Name ("" when absent)
    std::vector<std::string> header;         // VERSION line, BEGIN .. END, Object = ... (not the designer block)
    std::vector<std::string> designerBlock;  // a form's "Begin ... End", as written
    std::vector<std::string> attributes;     // module attribute lines other than VB_Name, as written
    std::vector<MemberAttribute> memberAttributes;
    std::vector<std::string> code;
    bool finalNewline = true;  // whether the last line ended with a line break
    // The binary files (.frx) the designer block names, read from where
    // their lines name them (frxPathOf): by the name as a line writes it,
    // their bytes, and the file each was read from.
    std::map<std::string, std::string> frxFiles;
    std::map<std::string, std::filesystem::path> frxFrom;
    // The folder of the form's file those names were read from.
    std::filesystem::path frxFolder;
    // The form's own .frx, which is named after the form's file: the one its
    // OleObjectBlob names, else the one of the file's name ("" when none).
    std::string ownFrx;
    // A designer's cache (.dca) read from beside its file, named after it
    // and by no line (its key in frxFiles and frxFrom; "" when none).
    std::string cacheBinary;
    // The .frx files the designer block names that could not be read (a
    // folder, an unreadable or missing file, a line naming none: "":0000):
    // the error each raised. The form is without their binary properties,
    // and is no whole form to save, export or import.
    struct UnreadFrx {
        long number = 0;
        std::string description;
    };
    std::vector<UnreadFrx> frxUnread;
};

// How a module file holds its text. Read from the bytes: a UTF-8 byte-order
// mark makes UTF-8 with one; text that holds other bytes than ASCII and is
// valid UTF-8 is UTF-8 (files written by other tools than the editor); any
// other text is Windows-1252, as the editor reads it. The line break is the
// file's first one (CRLF for a file without any).
struct ModuleFileForm {
    enum Encoding { Windows1252, Utf8, Utf8WithBom };
    Encoding encoding = Windows1252;
    std::string lineBreak = "\r\n";
    bool operator==(const ModuleFileForm&) const = default;
};
ModuleFileForm moduleFileFormOf(std::string_view bytes);
// "Windows-1252", "UTF-8", "UTF-8 with a byte-order mark".
std::string encodingName(ModuleFileForm::Encoding encoding);

// Module text as writeModuleText gives it (UTF-8, CRLF) to the bytes of a
// file of that form. A character the encoding cannot hold is never written
// as '?': nothing is given, and `unwritable` (when given) gets the first such
// character and `unwritableLine` the line of the text it stands on (1-based).
std::optional<std::string> encodeModuleText(std::string_view text, const ModuleFileForm& form,
                                            std::string* unwritable = nullptr, long* unwritableLine = nullptr);

// File bytes to text: UTF-8 when valid (a BOM dropped), else Windows-1252.
std::string decodeModuleBytes(std::string_view bytes);
// Splits text at CRLF, lone CR or lone LF. `finalNewline` tells whether the
// text ended with a line break (which then makes no extra empty line);
// `lineEnds` gets each line's line end ("\r\n", "\r" or "\n"; "" for a last
// line without one).
std::vector<std::string> splitModuleLines(std::string_view text, bool* finalNewline = nullptr,
                                          std::vector<std::string>* lineEnds = nullptr);

// Parses module text (already decoded). A VERSION line without its closing
// END, or a designer block without its End or nested deeper than
// vb::kMaxNesting, raises 321 "Invalid file format".
// The type: "VERSION 1.0 CLASS" makes a class, a designer block a form (its
// class {C62A69F0-16DC-11CE-9E98-00AA00574A4F} a UserForm, VB.Form a VB form,
// VB.MDIForm an MDI form), anything else a standard module.
ModuleFileData parseModuleText(std::string_view text);

// Finds each member attribute's procedure (name and kind) in `code`,
// once the code module is built from the file's code lines.
void anchorMemberAttributes(ModuleFileData& data, const CodeModule& code);

// The module file's text (UTF-8, CRLF) for a component called `name`.
// `codeUnchanged`: the code is still the one the member attributes were read
// with, so they go back exactly where they were; otherwise each goes after its
// procedure's declaration (or after the line it followed, found by its text,
// in the declarations section) and is dropped when that is gone.
std::string writeModuleText(const ModuleFileData& data, const std::string& name, const CodeModule& code,
                            bool codeUnchanged);

// The header and attributes a new component of a type gets from the editor.
ModuleFileData newModuleFile(vbext_ComponentType type, const std::string& name);

// The extension the editor exports a type with ("bas", "cls", "frm", "dsr"; ""
// for types it cannot export).
std::string moduleFileExtension(vbext_ComponentType type);
// The extension of the binary file beside a designed component's file (its
// form's .frx, a user control's .ctx, a property page's .pgx, a user
// document's .dox, a designer's .dca): the one its own binary file takes.
std::string binaryFileExtension(vbext_ComponentType type);
// Whether a name's extension (without its dot, any letter case) is one of a
// designed component's binary files: a designer block names such a file.
bool isBinaryFileExtension(std::string_view extension);
// The kind of component a module file's extension (without its dot, any
// letter case) holds: .bas, .cls, .frm (a form: its designer block tells
// which), .ctl, .pag, .dob, .dsr; nullopt for a file that is no module
// (README.md, a backup "basText.bas.bak", "clsOrder.cls~").
std::optional<vbext_ComponentType> moduleFileType(std::string_view extension);

// A file's bytes, whole. `shownName` is the file as the error names it. A
// file that is not there raises 53 "File not found" (MissingFile::NotFound:
// a file the user named) or 75 "Path/File access error"
// (MissingFile::AccessError: one the folder listed, gone since); one that is
// no file (a folder) or cannot be read raises 75.
enum class MissingFile { NotFound, AccessError };
std::string readFileBytes(const std::filesystem::path& file, const std::string& shownName,
                          MissingFile missing = MissingFile::NotFound);

// The class id of the UserForm designer, as written in a .frm.
inline constexpr const char* kUserFormDesignerClsid = "{C62A69F0-16DC-11CE-9E98-00AA00574A4F}";

}  // namespace vbide
