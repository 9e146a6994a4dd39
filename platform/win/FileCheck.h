#pragma once
// The rule every file the platform writes meets, whichever writer: VB's file
// functions (platform/win/FileSystem.h) make its check of a file they are to
// write, and the writers that name their files by Linux path call it and
// write through WholeFiles, so that a file is written whole or not at all.

#include <compare>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vb {

// Ours: what a file is, whichever way it is named. Windows knows a file by
// the file itself: a drive path, a way from another folder, another letter
// case (found as Windows finds it, Machine::resolve), a link to it or to a
// folder on the way, and a second hard link all reach one file, with one set
// of attributes, open or in use by any of its names. Here that is the device
// and inode the path leads to, every link on the way followed, its own too.
// A name that leads to nothing there is known by where it leads (its
// folders' links followed), so that two names of a file not yet written are
// one while they name one place. The one lookup every question about a file
// asks: its attributes, whether it is open on a channel or in use, and the
// session's record of what its projects read and wrote (SessionFiles).
struct FileIdentity {
    bool there = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    // Where the name leads, links followed: for a file that is there, the
    // path it was found by (not part of what it is: its other names lead
    // elsewhere).
    std::filesystem::path path;

    friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
        if (a.there != b.there) return false;
        return a.there ? a.device == b.device && a.inode == b.inode : a.path == b.path;
    }
    friend std::strong_ordering operator<=>(const FileIdentity& a, const FileIdentity& b) {
        if (a.there != b.there) return a.there <=> b.there;
        if (!a.there) return a.path.native() <=> b.path.native();
        if (a.device != b.device) return a.device <=> b.device;
        return a.inode <=> b.inode;
    }
};
FileIdentity fileIdentity(const std::filesystem::path& file);
// Whether two paths lead to one file (fileIdentity).
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Ours: the check VB's file functions make of a file about to be written anew
// (Open For Output), for the platform's writers that name their files by
// Linux path (a project's module files, their .frx and the project file), so
// that every file the platform writes meets one rule. The file is named by
// its Windows path (Machine::windowsNameOf). 52 "Bad file name or number" for
// a name Windows refuses: a device name (CON, aux.bas, Com1, LPT9 ...), a
// character Windows never takes in a name (<>:"|?* and control characters),
// a path past MAX_PATH (a file outside every drive: its name only). With
// attributes true also 75 "Path/File access error" for a folder or a
// read-only, hidden or system file there (the session's attribute table),
// 55 for a file open on a channel and 70 "Permission denied" for one in use
// (fileInUse); a missing folder is the writer's to say.
// 76 "Path not found" for a file a link takes off the session's drives and
// the folders the user named (Machine::withinReach), as for a path off the
// drives: the file the link leads to is never written (checkFileToRemove
// likewise, for a remove through a linked folder).
// A file written in place (replacing false: a database file its host opens
// for writing) may be hidden or system, as Windows opens one that is there,
// and is the program's own to write while it holds it open (FilesHeldOpen).
void checkFileToWrite(const std::filesystem::path& file, bool attributes = true, bool replacing = true);

// Ours: a library the process has loaded (the COM loader marks each, by its
// Linux path). Windows maps a loaded library's image from its file and
// refuses to write it, or copy another file onto it, while it is loaded: the
// platform's writers then raise 70 "Permission denied" (checkFileToWrite and
// VB's file functions). Libraries stay loaded for the life of the process.
void libraryInUseMark(const std::filesystem::path& file);
// Ours: the mark libraryInUseMark made taken back, once the process frees
// the library it loaded for one call (FreeLibrary: regsvr32 frees the
// library once its DllRegisterServer returned). The image stays mapped here
// (Linux keeps a mapped file's bytes when the file is replaced), but the
// file may be written again, as on Windows.
void libraryFreed(const std::filesystem::path& file);

// Ours: files a program of the session holds open for as long as this lives
// (by Linux path): the document an Office host has open, and the files its
// engine keeps beside it. Windows refuses to write, replace, rename or remove
// a file another program holds open (a sharing violation), as it refuses a
// loaded library's: the platform's writers (checkFileToWrite,
// checkFileToRemove, WholeFiles) and VB's file functions (Open for writing,
// FileCopy, Kill, Name, the text-file writers) raise 70 "Permission denied"
// for one. Names are matched without regard to letter case, as Windows
// matches them. The program itself writes its file in place
// (checkFileToWrite with replacing false).
class FilesHeldOpen {
public:
    explicit FilesHeldOpen(const std::vector<std::filesystem::path>& files);
    ~FilesHeldOpen();
    FilesHeldOpen(const FilesHeldOpen&) = delete;
    FilesHeldOpen& operator=(const FilesHeldOpen&) = delete;

private:
    std::vector<std::string> m_keys;
};
// Whether the file is a loaded library or one a program holds open.
bool fileInUse(const std::filesystem::path& file);

// Ours: the check made of a file about to be removed, as DeleteFile makes it:
// 75 for a read-only file or a folder, 55 for a file open on a channel, 70
// for one in use (a loaded library, a file a program holds open), each
// naming the file as checkFileToWrite does; a file that is not there passes.
void checkFileToRemove(const std::filesystem::path& file);
// Removes the file once it passes checkFileToRemove (75 when Linux refuses),
// and its attributes with it: a later file of that name starts without them.
void removeFile(const std::filesystem::path& file);

// Ours: the folder made, with those above it that are missing, as
// CreateDirectory makes each; privateToOwner makes it the user's alone (mode
// 0700: the temporary folder). A folder a link on the way takes off the
// session's drives and the folders the user named is refused as a file is
// (76 "Path not found" naming it): nothing is made or changed where the link
// leads. A failure raises fileError's error naming the folder.
void makeFolders(const std::filesystem::path& folder, bool privateToOwner = false);

// Ours: a new, empty file made under a name nothing holds yet (never a file
// or link that is there: O_EXCL), for a name only the caller may take
// (GetTempFileNameA). False when the name is taken; checkFileToWrite's
// refusals of the name and of a link off the drives raise, as does a failure
// to make it, naming the file.
bool createFileAnew(const std::filesystem::path& file);

// Ours: files the platform's writers write whole or not at all. write() checks
// the file (checkFileToWrite; 76 "Path not found" for a folder that is not
// there) and writes its bytes into a scratch file beside it, one made anew
// in the same folder, never a file that was there; the file itself is not
// touched. A write that fails part-way (a full disk: 61 "Disk full") raises
// naming the file, and its scratch file goes. commit() then puts each file in
// place, in the order written, the new file renamed over the old one (which
// keeps its bytes until then), and runs what whenInPlace was given once every
// file is there; a file that cannot be put in place stops it there, raising
// naming that file. Whatever was not put in place is removed with the batch.
// A file written anew starts with no attribute but the archive bit, and one
// written over keeps its own and gets the archive bit, as on Windows.
class WholeFiles {
public:
    WholeFiles() = default;
    WholeFiles(const WholeFiles&) = delete;
    WholeFiles& operator=(const WholeFiles&) = delete;
    WholeFiles(WholeFiles&& other) noexcept;
    WholeFiles& operator=(WholeFiles&& other) noexcept;
    ~WholeFiles();

    void write(const std::filesystem::path& file, std::string_view bytes);
    // What write() was given so far, in order: each file (links followed, the
    // file the bytes go into) with its bytes, for a writer that must know
    // what each file will hold before it commits and once it has.
    struct Written {
        std::filesystem::path file;
        std::string bytes;
    };
    std::vector<Written> written() const;
    // Runs at the end of a commit that put every file in place: a writer's
    // record of what the files now hold.
    void whenInPlace(std::function<void()> done);
    // Another batch's files and what it runs when they are in place join
    // this one, after its own.
    void take(WholeFiles&& other);
    void commit();

private:
    struct Staged {
        std::filesystem::path file;
        std::filesystem::path scratch;
        std::string bytes;
    };
    void discard() noexcept;
    std::vector<Staged> m_staged;
    std::vector<std::function<void()>> m_done;
};

// One file written whole: a WholeFiles of that file, committed.
void writeFileWhole(const std::filesystem::path& file, std::string_view bytes);

}  // namespace vb
