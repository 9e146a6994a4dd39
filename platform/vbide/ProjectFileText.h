#pragma once
// A project file (.vbp) as lines of text that keep their bytes. The editor
// writes "Key=Value" lines: Type, Reference, Object, the components
// (Module=Name; File.bas, Class=Name; File.cls, Form=File.frm ...), Name and
// the project's settings (HelpContextID, VersionCompatible32 ...), and after
// them sections of their own ("[MS Transaction Server]") whose keys belong to
// whoever wrote the section, not to the project.
//
// A line keeps the bytes and the line end it was read with, so that a file
// written back with some lines changed has every other line as it was, in
// its encoding, with its line end; a new line takes the file's encoding and
// its first line end.

#include <string>
#include <string_view>
#include <vector>

#include "platform/vbide/ModuleFiles.h"

namespace vbide {

struct ProjectFileLine {
    std::string bytes;        // as read (its encoding), without its line end
    std::string lineEnd;      // "\r\n", "\n" or "\r"; "" for a last line without one, or a new line
    std::string text;         // the line as text (UTF-8)
    std::string key;          // the text before the first '=', trimmed ("" without '=')
    std::string value;        // the text after it, trimmed
    bool mainSection = true;  // before the file's first "[Section]" line
};

struct ProjectFileText {
    ModuleFileForm form;
    bool finalNewline = true;  // whether the last line ends with a line break
    std::vector<ProjectFileLine> lines;
};

// The file's lines (a byte-order mark is the form's, not a line's).
ProjectFileText readProjectFileText(std::string_view bytes);

// A new line of `text` (without a line break) in the file's encoding. A
// character the encoding cannot hold raises 5 naming the file (`fileName`):
// it is never written as '?'.
ProjectFileLine newProjectFileLine(const ProjectFileText& file, const std::string& text, const std::string& fileName);

// The file's bytes: the read ones again for a file whose lines are as read.
// A line without a line end takes the file's first one, but the last line
// when the file's last line had none.
std::string projectFileBytes(const ProjectFileText& file);

}  // namespace vbide
