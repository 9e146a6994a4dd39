#include "src/base/Vx_IniFile.h"

#include "platform/vb/Encoding.h"
#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Strings.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Profile.h"
#include "platform/win/System.h"
#include "src/base/basErrHandler.h"
#include "src/base/basGlobal_shell.h"
#include "src/base/modCodeFolders.h"

namespace quorvix {

namespace {

const std::string kNul(1, '\0');

bool report(const std::string& source, const std::function<void()>& fn) {
    return vb::trapReport(source, basErrHandler::reporter(), fn);
}

// A profile list call with Windows' buffer contract: start at 1024 and, while
// the count says the buffer was cut (size - 2), ask again with twice the count.
template <class Call>
std::string readList(Call call) {
    win::DWORD size = 1024;
    for (;;) {
        std::string buffer(size, '\0');
        win::DWORD count = call(buffer.data(), size);
        if (count == 0) return "";
        if (count == size - 2) {
            size = count * 2;
            continue;
        }
        return buffer.substr(0, count - 1);
    }
}

bool isComment(const std::string& line) {
    return vb::Left(vb::Trim(line), 1) == "#";
}

// The values of keys a NUL byte stands in (section, key), when every NUL of
// the text stands in one; none when one stands elsewhere (a section's name,
// a key, a line without "=").
std::vector<Vx_IniFile::NulValue> nulValuesOf(const std::string& text) {
    std::vector<Vx_IniFile::NulValue> values;
    std::string section;
    for (const std::string& raw : vb::Split(text, "\n")) {
        const std::string line = vb::Replace(raw, "\r", "");
        const auto nul = line.find('\0');
        const std::string trimmed = vb::Trim(line);
        if (nul == std::string::npos) {
            if (vb::Left(trimmed, 1) == "[" && vb::Right(trimmed, 1) == "]")
                section = vb::Mid(trimmed, 2, vb::Len(trimmed) - 2);
            continue;
        }
        const auto equals = line.find('=');
        if (section.empty() || isComment(line) || equals == std::string::npos || equals > nul) return {};
        const std::string key = vb::Trim(line.substr(0, equals));
        if (key.empty()) return {};
        values.push_back({section, key});
    }
    return values;
}

// Why a profile write of the file failed, in VB's words for the error the
// last error stands for (3 its folder gone, 5 access denied: read-only,
// hidden or a folder, 123 a name Windows refuses).
std::string unsavedWhy() {
    const long lastError = static_cast<long>(win::GetLastError());
    return vb::standardErrorText(lastError == 3 ? 76 : lastError == 123 ? 52 : 75);
}

// A section (or a key of it) not written: the file named, and why.
[[noreturn]] void raiseUnableToSave(long code, const std::string& section, const std::string& file,
                                    const std::string& why) {
    throw vb::Error(code, "Unable to save INI file section '" + section + "' of '" + file + "': " + why);
}

[[noreturn]] void raiseFileUnsaved(const std::string& file) {
    throw vb::Error(75, "Unable to save INI file '" + file + "': " + unsavedWhy());
}

}  // namespace

// ---- Vx_IniFileItem ---------------------------------------------------------------

void Vx_IniFileItem::Save() {
    report("Vx_IniFileItem.Save", [&] {
        auto section = Parent();
        auto file = section ? section->Parent() : nullptr;
        if (!section || !file) throw vb::Error(91);
        if (file->Name().empty() || file->readFailed())
            raiseUnableToSave(3, section->Name(), file->Name(), "it could not be read");
        if (!win::WritePrivateProfileStringA(section->Name(), m_name.c_str(), m_value.c_str(), file->Name()))
            raiseUnableToSave(static_cast<long>(win::GetLastError()), section->Name(), file->Name(), unsavedWhy());
    });
}

// ---- Vx_IniFileSection ------------------------------------------------------------

Vx_IniFileSection::Vx_IniFileSection() : m_items(std::make_unique<IniItems>()) {}

long Vx_IniFileSection::Count() const {
    if (!m_items) throw vb::Error(91);
    return m_items->Count();
}

std::shared_ptr<Vx_IniFileItem> Vx_IniFileSection::Item(long index) const {
    if (!m_items || index < 1 || index > m_items->Count()) return nullptr;
    return m_items->Item(index);
}

std::shared_ptr<Vx_IniFileItem> Vx_IniFileSection::Item(const std::string& key) const {
    if (!m_items || !m_items->contains(key)) return nullptr;
    return m_items->Item(key);
}

void Vx_IniFileSection::Remove(long index) {
    report("Vx_IniFileSection.Remove", [&] {
        if (!m_items) throw vb::Error(91);
        m_items->Remove(index);
    });
}

void Vx_IniFileSection::Remove(const std::string& key) {
    report("Vx_IniFileSection.Remove", [&] {
        if (!m_items) throw vb::Error(91);
        m_items->Remove(key);
    });
}

std::shared_ptr<Vx_IniFileItem> Vx_IniFileSection::addItem(const std::string& key, const std::string& value) {
    if (!m_items) throw vb::Error(91);
    auto item = std::make_shared<Vx_IniFileItem>();
    item->Name(key);
    item->Value(value);
    item->Parent(std::static_pointer_cast<Vx_IniFileSection>(shared_from_this()));
    // A key already held gives way: the later line wins and goes to the end.
    if (m_items->contains(key)) m_items->Remove(key);
    m_items->Add(item, key);
    return item;
}

std::shared_ptr<Vx_IniFileItem> Vx_IniFileSection::Add(const std::string& key, const std::string& value) {
    std::shared_ptr<Vx_IniFileItem> item;
    report("Vx_IniFileSection.Add", [&] { item = addItem(key, value); });
    return item;
}

std::string Vx_IniFileSection::SectionContentBuild() const {
    if (!m_items) return "";
    std::string text;
    for (auto& item : *m_items) {
        if (isComment(item->Name()))
            text += item->Name();
        else
            text += item->Name() + "=" + item->Value();
        text += kNul;
    }
    return text + kNul;
}

void Vx_IniFileSection::Save(const std::string& givenText) {
    report("Vx_IniFileSection.Save", [&] {
        auto file = Parent();
        if (!file) throw vb::Error(91);
        // No file to write to, or one whose contents could not be read: writing
        // would create a stray file or replace what the user has.
        if (file->Name().empty() || file->readFailed())
            raiseUnableToSave(3, m_name, file->Name(), "it could not be read");
        std::string text = givenText.empty() ? SectionContentBuild() : givenText;
        // The section's lines, comments included, are replaced where they
        // stand. (Removing the section first would move it to the end of the
        // file and take with it the lines of any later section of its name,
        // which the model never read.)
        if (!win::WritePrivateProfileSectionA(m_name, text, file->Name()))
            raiseUnableToSave(static_cast<long>(win::GetLastError()), m_name, file->Name(), unsavedWhy());
    });
}

void Vx_IniFileSection::Initialize() {
    auto file = Parent();
    if (!file) throw vb::Error(91);
    const std::string fileName = file->Name();
    m_content = readList(
        [&](char* buffer, win::DWORD size) { return win::GetPrivateProfileSectionA(m_name, buffer, size, fileName); });
    if (m_content.empty()) return;
    for (auto& line : Vx_IniFile::splitPieces(m_content, kNul)) {
        if (line.empty()) continue;
        if (isComment(line)) {
            addItem(vb::Trim(line), "");
            continue;
        }
        auto eq = line.find('=');
        if (eq == std::string::npos)
            addItem(vb::Trim(line), "");
        else
            addItem(vb::Trim(line.substr(0, eq)), vb::Trim(line.substr(eq + 1)));
    }
}

// ---- Vx_IniFile -----------------------------------------------------------------

void Vx_IniFile::Name(const std::string& givenPath) {
    if (givenPath.empty()) return;
    std::string path = givenPath;
    std::string app = modCodeFolders::AppFolder();
    std::string folder = modCodeFolders::PathFolderPart(path);
    // "\qrnusr.ini" means the add-in's file too, not one in the current
    // drive's root.
    auto folderExists = [](const std::string& f) { return !f.empty() && f != "\\" && win::PathFileExistsA(f) != 0; };
    if (!folderExists(folder) && vb::InStr(path, app, vb::vbTextCompare) == 0) {
        std::string rest = vb::Left(path, 1) == "\\" ? vb::Mid(path, 2) : path;
        path = modCodeFolders::PathBackslashEnsure(app) + rest;
        folder = modCodeFolders::PathFolderPart(path);
    }
    if (!folderExists(folder)) {
        m_name.clear();
        return;
    }
    m_name = path;
    ReadData();
}

void Vx_IniFile::ReadData() {
    report("Vx_IniFile.ReadData", [&] {
        // A folder where the file should be: nothing can be read from it or
        // written to it, and the user's folder is not the add-in's to move.
        // Said once in the session, naming it, however often it is opened.
        bool folder = false;
        vb::trapSilent([&] { folder = (vb::GetAttr(m_name) & vb::vbDirectory) != 0; });
        if (folder) {
            m_readFailed = true;
            if (FolderFirstSaying(m_name))
                throw vb::Error(75, "The INI file cannot be read or written: " + basGlobal::FilePathRefusal(m_name) +
                                        ". Its settings keep their defaults.");
            return;
        }
        // The profile functions read what they can and say nothing about a
        // file they could not read; find that out before trusting "no sections".
        if (basGlobal::FileExists(m_name)) {
            std::string bytes;
            try {
                bytes = vb::readFileBytes(m_name);
            } catch (const vb::Error& e) {
                m_readFailed = true;
                throw vb::Error(e.Number(), "The INI file '" + m_name + "' cannot be read");
            }
            // A file saved as "Unicode" starts with the UTF-16 byte-order mark
            // FF FE; the profile functions read it as Windows does, and its
            // NULs are its encoding.
            const bool utf16 = bytes.rfind("\xFF\xFE", 0) == 0;
            if (!utf16 && bytes.find('\0') != std::string::npos) {
                // A file the add-in does not own may be a team's or no
                // settings file at all (a library): it is not the add-in's
                // to change.
                if (!ownSettingsFile()) {
                    m_readFailed = true;
                    if (basGlobal::FirstSaying("INI file text\n" + vb::LCase(m_name)))
                        throw vb::Error(75, "The file '" + m_name +
                                                "' cannot be read as settings text: it holds NUL bytes, which no text "
                                                "holds. It is left as it is; nothing is read from it.");
                    return;
                }
                // Keep the file as it is, then read the rest: the settings the
                // user made are in there, and the NULs are no part of them.
                bool utf8 = false;
                const std::string text = vb::readTextFile(m_name, &utf8);
                const std::vector<NulValue> inValues = nulValuesOf(text);
                const std::string copy = DamagedCopyKeep();
                std::string cleaned = text;
                std::erase(cleaned, '\0');
                try {
                    if (copy.empty()) throw vb::Error(75);
                    if (utf8)
                        vb::writeUtf8File(m_name, cleaned);
                    else
                        vb::writeTextFile(m_name, cleaned);
                } catch (const vb::Error&) {
                    // Said once in the session, with why when the write rule
                    // refuses the file: it stays as it is at every start.
                    const std::string why = writeRefusal();
                    m_readFailed = true;
                    if (!basGlobal::FirstSaying("INI file mend\n" + vb::LCase(m_name))) return;
                    throw vb::Error(75, "The INI file '" + m_name +
                                            "' is damaged: it holds NUL bytes, which are no text, and could not "
                                            "be mended" +
                                            (why.empty() ? std::string() : ": it" + why) +
                                            ". It is left as it is; its settings keep their defaults.");
                }
                if (m_nulNamed && !inValues.empty()) {
                    m_nulValues = inValues;
                } else {
                    basErrHandler::ErrorReport(
                        vb::Error(75, "The INI file '" + m_name +
                                          "' held NUL bytes, which are no text: they were left out and the rest was "
                                          "read. The file as it was is kept as '" +
                                          copy + "'."),
                        0, "Vx_IniFile.ReadData");
                }
            }
        }
        std::string names = readList(
            [&](char* buffer, win::DWORD size) { return win::GetPrivateProfileSectionNamesA(buffer, size, m_name); });
        if (names.empty()) return;
        for (auto& name : splitPieces(names, kNul)) AddSection(name, false);
    });
}

bool Vx_IniFile::FolderFirstSaying(const std::string& path) {
    return basGlobal::FirstSaying("INI file read\n" + vb::LCase(path));
}

bool Vx_IniFile::ownSettingsFile() const {
    if (m_name.empty()) return false;
    const std::string app = modCodeFolders::PathBackslashEnsure(modCodeFolders::AppFolder());
    for (const char* own : {"qrnusr.ini", "qrntp.ini"})
        if (vb::textEquals(m_name, app + own)) return true;
    return false;
}

std::string Vx_IniFile::DamagedCopyKeep() {
    // A file that cannot be written cannot be mended: a copy would keep
    // nothing that is not in the file still, and a copy made at every start
    // piles up.
    if (!m_damagedCopy.empty() || m_name.empty() || !ownSettingsFile() || !writeRefusal().empty()) return m_damagedCopy;
    vb::trapSilent([&] {
        const std::string folder = modCodeFolders::PathFolderPart(m_name);
        std::string stem = vb::Mid(m_name, vb::Len(folder) + 1);
        std::string extension;
        if (const long dot = vb::InStrRev(stem, "."); dot > 1) {
            extension = vb::Mid(stem, dot);
            stem = vb::Left(stem, dot - 1);
        }
        for (int n = 1; n < 1000; ++n) {
            const std::string copy =
                folder + stem + " (damaged" + (n == 1 ? std::string() : " " + std::to_string(n)) + ")" + extension;
            if (win::PathFileExistsA(copy)) continue;
            vb::FileCopy(m_name, copy);
            m_damagedCopy = copy;
            return;
        }
    });
    return m_damagedCopy;
}

std::shared_ptr<Vx_IniFileSection> Vx_IniFile::AddSection(const std::string& name, bool noRead) {
    auto section = std::make_shared<Vx_IniFileSection>();
    report("Vx_IniFile.AddSection", [&] {
        section->Name(name);
        section->Parent(std::static_pointer_cast<Vx_IniFile>(shared_from_this()));
        if (!noRead) section->Initialize();
        if (auto held = find(name)) {
            section = held;
            return;
        }
        m_sections.Add(section, name);
    });
    return section;
}

std::shared_ptr<Vx_IniFileSection> Vx_IniFile::find(const std::string& name) const {
    if (name.empty() || !m_sections.contains(name)) return nullptr;
    return m_sections.Item(name);
}

std::shared_ptr<Vx_IniFileSection> Vx_IniFile::Add(const std::string& section, const std::optional<std::string>& key,
                                                   const std::string& value) {
    auto s = find(section);
    if (!s) s = AddSection(section, true);
    if (key) s->Add(*key, value);
    return s;
}

std::shared_ptr<Vx_IniFileSection> Vx_IniFile::Item(long index) {
    std::shared_ptr<Vx_IniFileSection> s;
    report("Vx_IniFile.Item", [&] { s = m_sections.Item(index); });
    return s;
}

std::shared_ptr<Vx_IniFileSection> Vx_IniFile::Item(const std::string& section) {
    std::shared_ptr<Vx_IniFileSection> s;
    report("Vx_IniFile.Item", [&] { s = m_sections.Item(section); });
    return s;
}

void Vx_IniFile::DeleteSection(long index) {
    report("Vx_IniFile.DeleteSection", [&] { m_sections.Item(index)->Delete(); });
}

void Vx_IniFile::DeleteSection(const std::string& section) {
    report("Vx_IniFile.DeleteSection", [&] { m_sections.Item(section)->Delete(); });
}

void Vx_IniFile::Save() {
    report("Vx_IniFile.Save", [&] {
        if (m_sections.Count() == 0) return;
        // No file to write to, or one that could not be read (see Section's Save).
        if (m_name.empty() || m_readFailed)
            throw vb::Error(75, "Unable to save INI file '" + m_name + "': it could not be read");
        // Every section where it stands, the file written once: a file of
        // many sections (other programs' beside the add-in's) is written in
        // the time of its size, not once for each of its sections.
        std::vector<std::pair<std::string, std::string>> texts;
        texts.reserve(static_cast<std::size_t>(m_sections.Count()));
        for (auto& s : m_sections) texts.emplace_back(s->Name(), s->SectionContentBuild());
        if (!win::WritePrivateProfileSectionsA(texts, m_name)) raiseFileUnsaved(m_name);
    });
}

std::string Vx_IniFile::writeRefusal() const {
    if (m_name.empty()) return {};
    if (const auto refused = basGlobal::FileToWriteRefusal(m_name); refused.number != 0)
        return refused.why.empty() ? " has a name Windows makes no file of" : refused.why;
    return m_readFailed ? " could not be read" : "";
}

bool Vx_IniFile::SectionExists(const std::string& section) const {
    return find(section) != nullptr;
}

bool Vx_IniFile::ValueExists(const std::string& section, const std::string& key) const {
    auto s = find(section);
    return s && s->Item(key) != nullptr;
}

void Vx_IniFile::Value(const std::string& section, const std::string& key, const std::string& value) {
    report("Vx_IniFile.Value(Let)", [&] {
        auto s = find(section);
        if (!s) s = AddSection(section, true);
        if (auto item = s->Item(key))
            item->Value(value);
        else
            s->addItem(key, value);
    });
}

std::string Vx_IniFile::Value(const std::string& section, const std::string& key) const {
    auto s = find(section);
    auto item = s ? s->Item(key) : nullptr;
    return item ? item->Value() : std::string();
}

std::string Vx_IniFile::SectionContent(const std::string& section) const {
    auto s = find(section);
    return s ? s->SectionContent() : std::string();
}

void Vx_IniFile::ValueEx(const std::string& section, const std::string& key, const std::string& value) {
    report("Vx_IniFile.ValueEx(Let)", [&] {
        Value(section, key, value);
        Save();
    });
}

void Vx_IniFile::RemoveValue(const std::string& section, const std::string& key) {
    report("Vx_IniFile.RemoveValue", [&] {
        auto s = find(section);
        if (!s) throw vb::Error(91);
        if (!s->Items()) throw vb::Error(91);
        s->Items()->Remove(key);
    });
}

std::vector<std::string> Vx_IniFile::splitPieces(const std::string& text, const std::string& delimiter) {
    if (delimiter.empty()) throw vb::Error(5);
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(delimiter, start);
        std::string piece = text.substr(start, at == std::string::npos ? std::string::npos : at - start);
        if (!piece.empty()) pieces.push_back(piece);
        if (at == std::string::npos) break;
        start = at + delimiter.size();
    }
    if (pieces.empty()) pieces.emplace_back();
    return pieces;
}

vb::Variant Vx_IniFile::Split(const std::string& text, const std::string& delimiter) {
    std::vector<vb::Variant> items;
    for (auto& p : splitPieces(text, delimiter)) items.emplace_back(p);
    vb::Array a;
    a.elementType = vb::vbString;
    a.items = std::move(items);
    return vb::Variant(std::move(a));
}

void Vx_IniFile::AddLine(const std::string& text) {
    report("Vx_IniFile.AddLine", [&] { vb::appendTextFile(m_name, text + "\r\n"); });
}

}  // namespace quorvix
