#pragma once
// basGlobal, shell services: what the add-in knows about itself, small file
// and window helpers, the Immediate window's handle. (The start-up routine,
// the release of the shared globals and the command bar's creation and
// removal belong to the connection: src/connect/basGlobal_connect.h.)

#include <string>

namespace quorvix::basGlobal {

// "Quorvix"
std::string AppTitleGet();
// "major.minor.revision" of the library's version.
std::string AppVersionGet();
// AppTitleGet & " v." & AppVersionGet
std::string AppTitleVersionGet();
// The library's file name without extension & ".chm".
std::string HelpFileNameGet();
// The add-in's folder joined with the help file's name.
std::string HelpFilePathGet();

// -1 (1 in check-box mode) for "true", "yes", "-1" or "1" in any letter case; else 0.
int BoolFromText(const std::string& text, bool checkBoxMode = false);
// The trimmed path with one backslash added when it had none ("" gives "\").
std::string PathWithBackslash(const std::string& path);
// False for folders and for anything that cannot be read.
bool FileExists(const std::string& path);
// Why the add-in cannot read a path as the folder it takes it for ("" when it
// is one): "<path> is a file, not a folder" for the path itself or the first
// folder above it that a file has replaced, else "there is no folder
// <path>". FilePathRefusal is the same for a file: "<path> is a folder, not a
// file", a folder above it replaced by a file, or "there is no file <path>".
// A library folder replaced by a file, or a list file by a folder, is news
// for the user, said in these words by what finds nothing there.
std::string FolderPathRefusal(const std::string& path);
std::string FilePathRefusal(const std::string& path);
// The add-in's one check of a file it is about to write anew (Export, the
// Fragment Editor's Save, the HTML view's page), made before the first byte
// so that Windows' refusal reaches the user in words that name the file: 52
// "Bad file name or number" for a name Windows makes no file of (a device
// name, a character it takes in no name, a path past MAX_PATH), 75
// "Path/File access error" for what stands there and Windows writes no new
// file over, saying what it is: a folder, a read-only, hidden or system file;
// 70 "Permission denied" for a file in use, which Windows neither writes,
// replaces nor removes: the document a host holds open (and the files its
// engine keeps beside it), the add-in's loaded library; then the rest of the
// platform's write rule (vb::checkFileToWrite), whatever it refuses that
// the name does not show: 76 "Path not found" for a file a link takes off
// the session's drives.
void FileToWriteCheck(const std::string& path);
// The same check without a throw: the error's number (0 when the file may be
// written) and what is said after the file's name (" is read-only", " is
// hidden", " is a system file", " is a folder", " is in use", " leads off the
// session's drives through a link"; empty for a name Windows refuses).
struct FileRefusal {
    long number = 0;
    std::string why;
};
FileRefusal FileToWriteRefusal(const std::string& path);
// Whether the system's active window is the editor (its main window, or a
// window whose title is the caption of a visible editor window).
bool VBEMainWindowIsActive();
// In an Outlook host, minimises Outlook's main window and gives the focus to
// the editor's first window.
void OutlookWindowMinimize();

// True the first time in the session it is asked for what (a key naming a
// thing said), false after: what the add-in finds wrong at every reading is
// said once.
bool FirstSaying(const std::string& what);
// The text whole when it has at most chars characters, else its first chars
// characters followed by "...".
std::string TextCut(const std::string& text, long chars);
// A stored text as a report quotes it: in double quotes, whole up to 260
// characters (any path Windows takes); a longer one cut there, followed by
// its length ("\"abc...\" (100000 characters)").
std::string QuotedValue(const std::string& text);

// A value the add-in keeps outside its code (the per-user settings store, the
// editor's options in the registry, an INI file) that it cannot use. Reported
// through the error reporter in words, once in the session for each value and
// text: where the value is kept, its name, the text it holds, why it cannot be
// used (why reads "which is no ..."), and what is used instead (nothing said
// of it when used is empty); the source is
// the reporting routine. after, when given, is a further sentence. The value's
// name and text are quoted with QuotedValue.
void StoredValueSay(const std::string& where, const std::string& value, const std::string& text, const std::string& why,
                    const std::string& used, const std::string& source, const std::string& after = {});
// A whole number kept in the per-user settings store (GetSetting of app,
// section and value). A missing value gives fallback; one that is no whole
// number from low to high is said (StoredValueSay, meaning naming what it
// should be) and gives fallback too, which is written over it in the store.
long StoredNumberGet(const std::string& app, const std::string& section, const std::string& value, long fallback,
                     long low, long high, const std::string& meaning, const std::string& source);
// Where GetSetting keeps a value, as the registry names it.
std::string StoredSettingPlace(const std::string& app, const std::string& section);

// The focus handle of the Immediate window while it is the editor's active
// window; 0 when it cannot be made active.
long ImmediateWindowHwndGet();

}  // namespace quorvix::basGlobal
