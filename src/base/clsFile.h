#pragma once
// clsFile: one text file by its full path, read and written whole. A read
// goes line by line, so every line (the last one too) ends with CRLF; hidden
// and system files count as missing. A write never leaves the user without
// the old text: the new text goes into a file beside the old one, which is
// replaced only once the write has succeeded.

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
    // False when the file could not be deleted; never reported.
    bool Delete();

private:
    bool WriteFile(const std::string& fileName, const std::string& text);
    bool ReadFile(const std::string& fileName, std::string& text);

    std::string m_fullName;
    long m_error = 0;
    bool m_silent = false;
};

}  // namespace quorvix
