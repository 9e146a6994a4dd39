#pragma once
// The Windows Script Host shell object ("WScript.Shell") as far as shortcuts
// go: CreateShortcut opens a shortcut file (reading it when it exists) and
// the shortcut's Save writes it.
//
// A ".lnk" file is Windows' shell link (platform/win/ShellLink.h); one in the
// text form earlier versions wrote (the first line "ShellLink 1", then one
// line "Name=value" per property, "\\" and "\n" escaping backslashes and
// line breaks) is still read, and written as a shell link when saved. A
// ".url" file is the Internet shortcut format Windows uses
// ("[InternetShortcut]" and "URL=..."), its URL being the TargetPath.

#include <memory>
#include <string>

#include "platform/vb/Object.h"

namespace win {

class WshShortcut : public vb::Object {
public:
    explicit WshShortcut(std::string fullName);
    std::string TypeName() const override { return m_url ? "IWshURLShortcut" : "IWshShortcut"; }

    std::string FullName() const { return m_fullName; }
    std::string TargetPath() const { return m_targetPath; }
    void TargetPath(const std::string& v) { m_targetPath = v; }
    std::string Arguments() const { return m_arguments; }
    void Arguments(const std::string& v) { m_arguments = v; }
    std::string WorkingDirectory() const { return m_workingDirectory; }
    void WorkingDirectory(const std::string& v) { m_workingDirectory = v; }
    std::string Description() const { return m_description; }
    void Description(const std::string& v) { m_description = v; }
    std::string IconLocation() const { return m_iconLocation; }
    void IconLocation(const std::string& v) { m_iconLocation = v; }
    int WindowStyle() const { return m_windowStyle; }
    void WindowStyle(int v) { m_windowStyle = v; }
    std::string Hotkey() const { return m_hotkey; }
    void Hotkey(const std::string& v) { m_hotkey = v; }
    // Writes the file, replacing one of the same name. A missing folder raises
    // "Unable to save shortcut".
    void Save();

    // Ours: reads the file when it exists; a file that is not a shortcut
    // raises an error naming it.
    void load();

private:
    void registerMembers();
    std::string m_fullName;
    bool m_url = false;
    std::string m_targetPath;
    std::string m_arguments;
    std::string m_workingDirectory;
    std::string m_description;
    std::string m_iconLocation = ",0";
    int m_windowStyle = 1;
    std::string m_hotkey;
};

class WshShell : public vb::Object {
public:
    WshShell();
    std::string TypeName() const override { return "IWshShell3"; }
    // The path must end with ".lnk" or ".url" (else error 5). An existing
    // file is read; a new one exists only once saved.
    std::shared_ptr<WshShortcut> CreateShortcut(const std::string& pathLink);
};

}  // namespace win
