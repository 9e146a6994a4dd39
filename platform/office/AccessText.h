#pragma once
// The text form Access writes for a form or report (Application.SaveAsText)
// and reads back (LoadFromText):
//
//   Version =21
//   VersionRequired =20
//   Checksum =-1234
//   Begin Form
//       Width =5760
//       RecSrcDt = Begin
//           0x8227...
//       End
//       Begin
//           Begin Label               (a control type's defaults: no Name)
//               BackStyle =0
//           End
//           Begin FormHeader ... End
//           Begin Section             (the detail section)
//               Name ="Detail"
//               Begin
//                   Begin TextBox
//                       Name ="txtID"
//                       Caption ="first line"
//                           "continued"
//                       Begin
//                           Begin Label   (its attached label)
//                           ...
//                   End
//               End
//           End
//           Begin FormFooter ... End
//       End
//   End
//   CodeBehindForm
//   Attribute VB_GlobalNameSpace = False
//   ...
//
// Lines before the first Begin are the header; a block is "Begin [Kind]" ...
// "End" holding "Name =value" properties (a string value may go on over lines
// that start with a quote) and blocks; a property whose value is "Begin" holds
// binary data, hex lines up to its "End". After the root block may come the
// code of the form's module ("CodeBehindForm" / "CodeBehindReport" and the
// module's lines). Values are kept as written, and so are the blank lines
// Access leaves between properties, so text read and written again comes out
// the same, line for line (indentation and line ends made regular: four
// spaces a level and CRLF, as Access writes them).

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace office {

struct TextProperty {
    std::string name;
    std::string value;    // as written after '=' ("\"txtID\"", " NotDefault"); continuation lines joined with '\n'
    bool binary = false;  // "Name = Begin" ... "End": value holds the data lines, each ended by '\n'
    std::size_t blankBefore = 0;  // blank lines above it
    friend bool operator==(const TextProperty&, const TextProperty&) = default;
};

struct TextBlock {
    TextBlock() = default;
    explicit TextBlock(std::string kindName) : kind(std::move(kindName)) {}
    std::string kind;  // "Form", "Section", "TextBox" ...; "" for a bare Begin (a list of blocks)
    std::vector<TextProperty> properties;
    std::vector<TextBlock> blocks;
    std::size_t blankBefore = 0;     // blank lines above its Begin
    std::size_t blankBeforeEnd = 0;  // blank lines above its End
    friend bool operator==(const TextBlock&, const TextBlock&) = default;

    // The property of that name (any letter case), or nullptr.
    const TextProperty* find(std::string_view name) const;
    // A property's value as text: a quoted string unquoted ("" doubled
    // quotes made single, continuation lines joined), else as written; ""
    // when there is no such property.
    std::string text(std::string_view name) const;
    // Sets a property to a value as written (quote strings with quoteText).
    void set(std::string_view name, std::string value);
    // Sets a string property.
    void setText(std::string_view name, std::string_view text) { set(name, quoteText(text)); }
    static std::string quoteText(std::string_view text);
};

struct AccessText {
    std::vector<std::string> header;  // "Version =20" ... ("" for a blank line)
    TextBlock root;                   // Begin Form / Begin Report / a macro's bare Begin
    std::size_t blankAfter = 0;       // blank lines after the root's End (before the code keyword)
    std::string codeKeyword;          // "CodeBehindForm", "CodeBehindReport" or ""
    std::vector<std::string> code;    // the module's lines after it, as written
    friend bool operator==(const AccessText&, const AccessText&) = default;
};

// The code of the module behind the form or report (the lines after its
// CodeBehindForm, the "Attribute VB_..." lines Access writes first among
// them), joined with CRLF; "" when it has none.
std::string moduleCodeOf(const AccessText& text);
// Gives the form or report that code as its module (CodeBehindForm and the
// lines of the code); empty code takes the module away.
void setModuleCode(AccessText& text, std::string_view code);

// Reads the text (UTF-8). A text that is not in this form raises 2128 with
// the line it stops at.
AccessText parseAccessText(std::string_view text);
// Writes it with four spaces a level and CRLF line ends.
std::string writeAccessText(const AccessText& text);

// The bytes of a file Access wrote or reads: UTF-16LE with its byte-order
// mark, or UTF-8 with or without one (other bytes are taken as Windows-1252).
std::string decodeAccessTextFile(std::string_view bytes);
// UTF-16LE with a byte-order mark, as Access writes the text of a form.
std::string encodeAccessTextFile(std::string_view utf8);

// Blocks nested deeper than vb::kMaxNesting (platform/vb/Nesting.h) are
// refused (2128): a real form nests a few levels.

}  // namespace office
