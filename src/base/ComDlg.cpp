#include "src/base/ComDlg.h"

#include "platform/vb/Strings.h"

namespace quorvix {

namespace {

// The file buffer: 260 characters and the terminating NUL, or room for a
// folder and many names with multiple selection.
constexpr win::DWORD kFileBuffer = 261;
constexpr win::DWORD kMultiFileBuffer = 13001;
constexpr win::DWORD kTitleBuffer = 261;

std::vector<std::string> splitAtNul(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        auto nul = text.find('\0', start);
        pieces.push_back(text.substr(start, nul == std::string::npos ? std::string::npos : nul - start));
        if (nul == std::string::npos) return pieces;
        start = nul + 1;
    }
}

}  // namespace

ComDlg::ComDlg() : m_flags(win::OFN_HIDEREADONLY | win::OFN_EXPLORER | win::OFN_LONGNAMES) {}

void ComDlg::FlagSet(win::DWORD flag, bool on) {
    if (on)
        m_flags |= flag;
    else
        m_flags &= ~flag;
}

void ComDlg::AllowMultiSelect(bool on) {
    FlagSet(win::OFN_ALLOWMULTISELECT, on);
}

void ComDlg::DialogTitle(const std::string& title) {
    m_title = title;
}

void ComDlg::Filter(const std::string& filter) {
    // The system wants "description\0pattern\0...\0\0": the string's own
    // terminator is the list's last NUL.
    m_filter = vb::Replace(filter, "|", std::string(1, '\0')) + '\0';
}

void ComDlg::Filter(const std::vector<std::string>& pieces) {
    std::string joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i) joined += '\0';
        joined += pieces[i];
    }
    Filter(joined);
}

std::string ComDlg::Filter() const {
    if (m_filterIndex <= 0 || m_filter.empty()) return {};
    auto pieces = splitAtNul(m_filter);
    pieces.pop_back();  // after the list's closing NUL
    const auto first = static_cast<std::size_t>(m_filterIndex - 1) * 2;
    if (first + 1 >= pieces.size()) return {};
    return pieces[first] + "|" + pieces[first + 1];
}

void ComDlg::FilterIndex(long index) {
    m_filterIndex = index;
}

long ComDlg::FilterIndex() const {
    return m_filterIndex;
}

void ComDlg::RestoreCurDir(bool on) {
    FlagSet(win::OFN_NOCHANGEDIR, on);
}

void ComDlg::ExistFlags(long flags) {
    m_flags |= static_cast<win::DWORD>(flags);
}

void ComDlg::CheckBoxVisible(bool visible) {
    FlagSet(win::OFN_HIDEREADONLY, !visible);
}

void ComDlg::CheckBoxSelected(bool selected) {
    FlagSet(win::OFN_READONLY, selected);
}

bool ComDlg::CheckBoxSelected() const {
    return (m_flags & win::OFN_READONLY) != 0;
}

void ComDlg::FileName(const std::string& name) {
    // The name goes into the dialog's buffer with its NUL; one that would not
    // fit is left out rather than cut.
    if (name.size() >= kFileBuffer) return;
    m_fileName = name;
}

void ComDlg::Directory(const std::string& folder) {
    m_initialDir = folder;
}

void ComDlg::Extension(const std::string& extension) {
    m_defaultExt = vb::LCase(vb::Left(vb::Replace(extension, ".", ""), 3));
}

bool ComDlg::ShowOpen() {
    return ShowDialog(true);
}

bool ComDlg::ShowSave() {
    FlagSet(win::OFN_ALLOWMULTISELECT, false);
    FlagSet(win::OFN_PATHMUSTEXIST | win::OFN_OVERWRITEPROMPT, true);
    return ShowDialog(false);
}

bool ComDlg::ShowDialog(bool open) {
    win::OPENFILENAMEA ofn;
    ofn.lStructSize = 76;
    ofn.hwndOwner = win::GetActiveWindow();
    // A read-only box that starts ticked is always shown.
    if (m_flags & win::OFN_READONLY) FlagSet(win::OFN_HIDEREADONLY, false);

    const win::DWORD size = (m_flags & win::OFN_ALLOWMULTISELECT) ? kMultiFileBuffer : kFileBuffer;
    std::string file(size, '\0');
    if (m_fileName.size() < size) file.replace(0, m_fileName.size(), m_fileName);
    std::string title(kTitleBuffer, '\0');

    ofn.lpstrFilter = m_filter.empty() ? nullptr : m_filter.c_str();
    ofn.nFilterIndex = static_cast<win::DWORD>(m_filterIndex);
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = size;
    ofn.lpstrFileTitle = title.data();
    ofn.nMaxFileTitle = kTitleBuffer;
    ofn.lpstrInitialDir = m_initialDir.c_str();
    ofn.lpstrTitle = m_title.c_str();
    ofn.Flags = m_flags;
    ofn.lpstrDefExt = m_defaultExt.c_str();

    const win::BOOL chosen = open ? win::GetOpenFileNameA(&ofn) : win::GetSaveFileNameA(&ofn);
    if (!chosen) return false;
    m_flags = ofn.Flags;  // the read-only box as the user left it
    m_filterIndex = static_cast<long>(ofn.nFilterIndex);

    // One file: "C:\Code\a.bas\0\0..."; several: "C:\Code\0a.bas\0b.bas\0\0".
    const auto end = file.find(std::string(2, '\0'));
    std::string name = file.substr(0, end);
    // A name that fills the buffer ends in its one terminating NUL, which is
    // no character of the name.
    while (!name.empty() && name.back() == '\0') name.pop_back();
    const std::string fileTitle = title.substr(0, title.find('\0'));
    // The folder ends before the "\" in front of the (first) name; a name
    // without a folder has none.
    std::string folder = ofn.nFileOffset > 0 ? name.substr(0, ofn.nFileOffset - 1u) : std::string();
    m_extension = ofn.nFileExtension != 0 && ofn.nFileExtension <= name.size() ? name.substr(ofn.nFileExtension) : "";

    if (fileTitle.empty()) {
        auto pieces = splitAtNul(name);
        if (pieces.size() > 1) {
            folder = pieces[0];
            if (folder.size() == 3) folder.pop_back();  // "D:\" joins its names as "D:" & "\" & name
            for (std::size_t i = 1; i < pieces.size(); ++i) {
                m_fileTitles.push_back(pieces[i]);
                // A name from another folder comes with its whole path.
                m_fileNames.push_back(pieces[i].find('\\') != std::string::npos ? pieces[i]
                                                                                : folder + "\\" + pieces[i]);
            }
            name.clear();
        }
    } else {
        m_fileTitles.push_back(name.substr(std::min<std::size_t>(ofn.nFileOffset, name.size())));
        m_fileNames.push_back(name);
    }
    if (folder.size() == 2) folder += '\\';  // "D:" is the drive's current folder; its root is "D:\"

    m_fileName = name;
    m_fileTitle = fileTitle;
    m_folder = folder;
    return true;
}

}  // namespace quorvix
