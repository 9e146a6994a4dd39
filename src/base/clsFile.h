#pragma once
// clsFile: one text file by its full path, read and written whole. A read
// goes line by line, so every line (the last one too) ends with CRLF; hidden
// and system files count as missing. A write never leaves the user without
// the old text: the new text goes into a scratch file that the write itself
// makes under a name no file held (GetTempFileNameA: beside the old one, or
// in the temporary folder where the folder's path leaves no room for the
// scratch name), and the old file is replaced only once that write has
// succeeded. No file but the scratch file is ever removed.
//
// The text is decoded as a module file is (platform/vbide/ModuleFiles.h):
// UTF-8 with or without a byte-order mark when the bytes are that, else
// Windows-1252; lines end at CRLF, CR or LF. A write over a file keeps the
// form the file has: a text that reads the same as the file leaves every
// byte of it as it was, and a changed one is written in the file's encoding
// (its byte-order mark too) with the file's line break. A new file is
// Windows-1252 with CRLF. A character the encoding cannot hold is never
// written as '?': the write is refused (error 5, Refusal() says why in
// words) and the file stays as it was.

#include <string>

#include "platform/vb/Object.h"

namespace quorvix {

class clsFile : public vb::Object {
public:
    std::string TypeName() const override { return "clsFile"; }

    // True: failed reads and writes are not reported.
    void Silent(bool v) { m_silent = v; }
    // The error number of the last failed read or write (0 after success).
    long Error() const { return m_error; }
    // After a write refused for a character the file's encoding cannot hold:
    // which character, on which line, and the encoding ("the character "Ω"
    // on line 3 cannot be written in Windows-1252, the file's encoding");
    // "" otherwise.
    const std::string& Refusal() const { return m_refusal; }
    std::string FullName() const { return m_fullName; }
    void FullName(const std::string& v) { m_fullName = v; }
    // Up to the last "\" (without it); "" when the name has none.
    std::string Path() const;
    std::string NameWithExtension() const;
    std::string Name() const;
    std::string Extension() const;
    // The whole text; "" for a missing file.
    std::string Contents();
    void Contents(const std::string& text);
    // False when the file could not be deleted, Refusal() then saying why
    // (the error's text); never reported.
    bool Delete();

private:
    bool WriteFile(const std::string& fileName, const std::string& text);
    bool ReadFile(const std::string& fileName, std::string& text);

    std::string m_fullName;
    long m_error = 0;
    std::string m_refusal;
    bool m_silent = false;
};

}  // namespace quorvix
