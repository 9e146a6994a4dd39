#pragma once
// ComDlg: the system's Open and Save As dialogs (GetOpenFileNameA,
// GetSaveFileNameA) without a dialog control. The caller sets the title,
// filter, initial folder and file and the flags, calls ShowOpen or ShowSave,
// and reads the choice. Each caller makes a new object per dialog; an object
// keeps its settings and results between dialogs, and a second dialog starts
// with the previous choice as its initial file name.
//
// With multiple selection the dialog hands back "folder\0name\0name\0\0"; the
// names are then in FileNames/FileTitles and FileName is empty. A drive's root
// comes back as "D:\" (never "D:" nor "D:\\a.bas").

#include <string>
#include <vector>

#include "platform/win/CommonDialog.h"

namespace quorvix {

class ComDlg {
public:
    ComDlg();

    // Flag OFN_ALLOWMULTISELECT (ShowSave always clears it).
    void AllowMultiSelect(bool on);
    void DialogTitle(const std::string& title);
    // "Text files|*.txt|All files|*.*": description and pattern pairs split
    // by "|". The array form joins its pieces first, so a piece may be a whole
    // pair ("Text files|*.txt") or one half of one.
    void Filter(const std::string& filter);
    void Filter(const std::vector<std::string>& pieces);
    // The pair numbered FilterIndex as "description|pattern"; "" for index 0
    // or one past the pairs.
    std::string Filter() const;
    // 1-based; after a dialog, the filter the user chose.
    void FilterIndex(long index);
    long FilterIndex() const;
    // Flag OFN_NOCHANGEDIR: the process's current folder is left as it was.
    void RestoreCurDir(bool on);
    // Adds the flag bits (OFN_FILEMUSTEXIST ...); never removes any.
    void ExistFlags(long flags);
    // Shows (clears OFN_HIDEREADONLY) or hides the read-only box.
    void CheckBoxVisible(bool visible);
    // Flag OFN_READONLY: the box starts ticked; afterwards, how the user left it.
    void CheckBoxSelected(bool selected);
    bool CheckBoxSelected() const;
    // The initial file name. A name that does not fit the system's file
    // buffer (260 bytes and its NUL) is ignored and the earlier one kept.
    void FileName(const std::string& name);
    // The chosen file's full path ("" after a choice of several files).
    const std::string& FileName() const { return m_fileName; }
    // Every full path and name chosen by this object's dialogs, oldest first.
    const std::vector<std::string>& FileNames() const { return m_fileNames; }
    const std::string& FileTitle() const { return m_fileTitle; }
    const std::vector<std::string>& FileTitles() const { return m_fileTitles; }
    // The initial folder.
    void Directory(const std::string& folder);
    // The folder of the choice.
    const std::string& Directory() const { return m_folder; }
    // The default extension: without any ".", its first 3 characters, lower
    // case (".BAS" gives "bas").
    void Extension(const std::string& extension);
    // The chosen file's extension ("" for none, or for several files).
    const std::string& Extension() const { return m_extension; }

    // True when the user chose; False on Cancel or when the dialog failed
    // (nothing is reported, and the earlier results stay).
    bool ShowOpen();
    // Single selection with the overwrite prompt, and the folder must exist.
    bool ShowSave();

    // Ours: the flags as the next dialog gets them (before ShowDialog's own
    // adjustment of the read-only box).
    long flags() const { return static_cast<long>(m_flags); }
    const std::string& defaultExtension() const { return m_defaultExt; }

private:
    bool ShowDialog(bool open);
    void FlagSet(win::DWORD flag, bool on);

    win::DWORD m_flags;
    std::string m_filter;  // NUL-separated pieces, ending with a NUL
    long m_filterIndex = 0;
    std::string m_title, m_initialDir, m_defaultExt;
    std::string m_fileName, m_fileTitle, m_folder, m_extension;
    std::vector<std::string> m_fileNames, m_fileTitles;
};

}  // namespace quorvix
