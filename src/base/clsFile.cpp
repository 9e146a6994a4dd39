#include "src/base/clsFile.h"

#include "platform/core/ScopeGuard.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Strings.h"
#include "platform/vbide/ModuleFiles.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Shell.h"
#include "platform/win/System.h"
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

// A new, empty file made for the text about to replace fileName, which no
// file held before (GetTempFileNameA makes it exclusively, so no file of the
// user's is ever taken for it, nor removed as it). Beside the file where its
// folder leaves room for the scratch name within MAX_PATH, else in the
// user's temporary folder: the text is copied over the file, so the scratch
// file may lie anywhere, and a name the user's path takes is never refused
// for the length of the scratch file's.
std::string scratchFileMake(const std::string& fileName) {
    const auto cut = fileName.find_last_of('\\');
    std::string name(win::MAX_PATH + 1, '\0');
    if (cut == std::string::npos || win::GetTempFileNameA(fileName.substr(0, cut + 1), "qv", 0, name.data()) == 0) {
        if (win::GetTempFileNameA(win::tempFolder(), "qv", 0, name.data()) == 0)
            throw vb::Error(75, "Path/File access error: '" + fileName + "'");
    }
    name.resize(name.find('\0'));
    return name;
}

// A file's text as the add-in reads it: decoded as a module file is, every
// line (the last one too) ended with CRLF.
std::string textOf(std::string_view bytes) {
    std::string text;
    for (const auto& line : vbide::splitModuleLines(vbide::decodeModuleBytes(bytes))) text += line + "\r\n";
    return text;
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
    m_error = 0;
    m_refusal.clear();
    try {
        vb::Kill(m_fullName);
        return true;
    } catch (const vb::Error& e) {
        m_error = e.Number();
        m_refusal = e.Description();
        return false;
    }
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
        // Read whole and decoded here rather than through Line Input, which
        // reads bytes as Windows-1252 characters: a UTF-8 file shows its
        // characters, and its form is known again when it is written.
        text = textOf(vb::readFileBytes(fileName));
        return true;
    } catch (const vb::Error& err) {
        fail(err);
        return false;
    }
}

bool clsFile::WriteFile(const std::string& fileName, const std::string& text) {
    m_error = 0;
    m_refusal.clear();
    // The new text is written into a scratch file first and copied over the
    // old file only once complete, so a failed write loses nothing. Copied,
    // not renamed into a name freed by Kill: a Linux folder may hold
    // "case.bas" beside "Case.bas", and once "Case.bas" were gone its name
    // would find the other file.
    std::string fresh;
    try {
        // The form of the file written over: its encoding, byte-order mark
        // and line break, found as a module file's is.
        vbide::ModuleFileForm form;
        if (normalFileExists(fileName)) {
            const std::string old = vb::readFileBytes(fileName);
            // Unchanged: every byte stays, whatever its line ends.
            if (textOf(old) == text) return true;
            form = vbide::moduleFileFormOf(old);
        }
        std::string character;
        long line = 0;
        const auto bytes = vbide::encodeModuleText(text, form, &character, &line);
        if (!bytes) {
            m_refusal = "the character \"" + character + "\" on line " + std::to_string(line) +
                        " cannot be written in " + vbide::encodingName(form.encoding) + ", the file's encoding";
            throw vb::Error(vbide::errInvalidCall, "The character \"" + character + "\" (line " + std::to_string(line) +
                                                       " of '" + fileName + "') cannot be written in " +
                                                       vbide::encodingName(form.encoding) +
                                                       ": the file was not written");
        }
        fresh = scratchFileMake(fileName);
        platform::ScopeGuard freshRemoved([&] { vb::trapSilent([&] { vb::Kill(fresh); }); });
        vb::writeFileBytes(fresh, *bytes);
        vb::FileCopy(fresh, fileName);
        return true;
    } catch (const vb::Error& err) {
        m_error = err.Number();
        if (!m_silent) basErrHandler::ErrorReport(err, 0, "clsFile.WriteFile");
        return false;
    }
}

}  // namespace quorvix
