#include "src/base/clsFile.h"

#include "platform/core/ScopeGuard.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Strings.h"
#include "platform/win/FileSystem.h"
#include "src/base/basErrHandler.h"

namespace quorvix {

namespace {

// Whether the path is a file a program may see: not a folder, not hidden or system.
bool normalFileExists(const std::string& path) {
    bool ok = false;
    vb::trapSilent([&] {
        int attr = vb::GetAttr(path);
        ok = (attr & (vb::vbDirectory | vb::vbHidden | vb::vbSystem)) == 0;
    });
    return ok;
}

}  // namespace

std::string clsFile::Path() const {
    size_t last = m_fullName.rfind('\\');
    return last == std::string::npos ? std::string() : m_fullName.substr(0, last);
}

std::string clsFile::NameWithExtension() const {
    size_t last = m_fullName.rfind('\\');
    return last == std::string::npos ? m_fullName : m_fullName.substr(last + 1);
}

std::string clsFile::Name() const {
    std::string n = NameWithExtension();
    size_t dot = n.rfind('.');
    return dot == std::string::npos ? n : n.substr(0, dot);
}

std::string clsFile::Extension() const {
    std::string n = NameWithExtension();
    size_t dot = n.rfind('.');
    return dot == std::string::npos ? std::string() : n.substr(dot + 1);
}

std::string clsFile::Contents() {
    std::string text;
    ReadFile(m_fullName, text);
    return text;
}

void clsFile::Contents(const std::string& text) {
    WriteFile(m_fullName, text);
}

bool clsFile::Delete() {
    return vb::trapSilent([&] { vb::Kill(m_fullName); });
}

bool clsFile::ReadFile(const std::string& fileName, std::string& text) {
    m_error = 0;
    text.clear();
    auto fail = [&](const vb::Error& err) {
        m_error = err.Number();
        if (!m_silent) basErrHandler::ErrorReport(err, 0, "clsFile.ReadFile " + m_fullName);
    };
    try {
        if (!normalFileExists(fileName)) return true;
        int n = vb::FreeFile();
        vb::Open(fileName, vb::OpenMode::Input, n);
        platform::ScopeGuard closed([n] { vb::Close(n); });
        while (!vb::Eof(n)) text += vb::LineInput(n) + "\r\n";
        return true;
    } catch (const vb::Error& err) {
        fail(err);
        return false;
    }
}

bool clsFile::WriteFile(const std::string& fileName, const std::string& text) {
    m_error = 0;
    // The new text is written beside the old file first and copied over it
    // only once complete, so a failed write loses nothing. Copied, not
    // renamed into a name freed by Kill: a Linux folder may hold "case.bas"
    // beside "Case.bas", and once "Case.bas" were gone its name would find the
    // other file.
    const std::string fresh = fileName + ".new";
    try {
        if (normalFileExists(fresh)) vb::Kill(fresh);
        vb::writeTextFile(fresh, text);
        {
            platform::FailureGuard freshRemoved([&] { vb::trapSilent([&] { vb::Kill(fresh); }); });
            vb::FileCopy(fresh, fileName);
        }
        vb::Kill(fresh);
        return true;
    } catch (const vb::Error& err) {
        m_error = err.Number();
        if (!m_silent) basErrHandler::ErrorReport(err, 0, "clsFile.WriteFile");
        return false;
    }
}

}  // namespace quorvix
