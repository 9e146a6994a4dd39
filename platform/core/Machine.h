#pragma once
// platform::Machine: everything a Windows session holds for the add-in, so that
// each test can start from nothing. The platform's free functions (the Win32
// ones, the VB run-time's) act on the current Machine.

#include <any>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {

// Something that owns timers (platform/ui). The Machine asks it when it next
// wants to run and lets it run what is due; that is how virtual time moves.
class TimerSource {
public:
    virtual ~TimerSource() = default;
    // Absolute clock time (ms, see Machine::clockMs) of the earliest due tick.
    virtual std::optional<int64_t> nextDue() const = 0;
    // Runs every tick due at or before now.
    virtual void fireDue(int64_t now) = 0;
};

class Machine {
public:
    // home: the folder that holds drive C: and the files a session keeps. An
    // empty path makes a fresh private folder that is removed with the Machine.
    explicit Machine(std::filesystem::path home = {});
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // The most recently made live Machine is current; destroying it makes the
    // one before current again.
    static Machine& current();
    static Machine* tryCurrent();

    const std::filesystem::path& home() const { return m_home; }

    // ---- drives -------------------------------------------------------------
    // Drive letters map onto Linux folders; C: is <home>/C at start.
    void mapDrive(char letter, const std::filesystem::path& root);
    void unmapDrive(char letter);
    std::vector<char> driveLetters() const;
    std::optional<std::filesystem::path> driveRoot(char letter) const;
    // A Windows path ("C:\Program Files\x.ini", "c:/a/b", "\a\b" on the current
    // drive C:) to the Linux path. Each existing component is found without
    // regard to letter case, as Windows does; the rest is kept as written.
    // "." and ".." stay inside the drive;
    // trailing dots and spaces of a component are dropped, as Windows drops
    // them. nullopt for a relative path, a UNC path, an unmapped drive, a
    // component made only of dots and spaces other than "." and ".."
    // ("...", ".. .") or one holding a character Windows refuses in names
    // (<>:"|?* and control characters), which names no file, and for a path
    // refusedPath refuses (a device name, a path past MAX_PATH).
    std::optional<std::filesystem::path> resolve(const std::string& winPath) const;
    // resolve for a library about to be loaded (CreateObject, regsvr32): a
    // last component "<name>.dll" that is not there finds "<name>.so", the
    // installed Linux library of that name, as programs and the registry
    // name the Windows file. Only the loader translates the name: a file
    // written, replaced or removed as "<name>.dll" is that file, never the
    // library.
    std::optional<std::filesystem::path> resolveLibrary(const std::string& winPath) const;
    // The entry of a Linux folder that a name names, as Windows finds it: the
    // entry of that exact name, else the first one whose name is the same
    // without regard to letter case ("FORM1.FRX" finds "Form1.frx"); nullopt
    // when the folder holds none (or the one it holds leads nowhere: a link
    // to nothing).
    static std::optional<std::filesystem::path> findEntry(const std::filesystem::path& folder, const std::string& name);
    // What findEntry finds, folder / name when it finds none.
    static std::filesystem::path entryNamed(const std::filesystem::path& folder, const std::string& name);
    // A component of a Windows path as Windows takes it: without its trailing
    // dots and blanks ("X.BAS. " is "X.BAS").
    static std::string windowsLeafName(std::string name);
    // A character Windows refuses in a file name: <>:"|?* and the control
    // characters ('*' and '?' being wildcards, only in patterns).
    static bool refusedInNames(char c);
    // Why Windows refuses a whole path it is given, whatever the file
    // function: a component that names a device (CON, PRN, AUX, NUL, COM1 to
    // COM9, LPT1 to LPT9, in any letter case, with or without an extension or
    // trailing dots and blanks: "con", "Aux.bas", "C:\NUL\x"), which opens
    // the device instead of a file, or a path longer than MAX_PATH allows
    // (259 characters and the NUL), which Windows' file functions do not take.
    enum class PathRefusal { None, DeviceName, TooLong };
    static PathRefusal refusedPath(const std::string& winPath);
    // The longest path Windows' file functions take, in characters.
    static constexpr std::size_t kMaxPathLength = 259;
    // The longest path of a folder Windows makes (CreateDirectory leaves
    // room for a file of an 8.3 name in it: MAX_PATH less 12), in characters.
    static constexpr std::size_t kMaxFolderPathLength = 248;
    // Why Windows makes no folder of a path: what refusedPath refuses, or a
    // path past kMaxFolderPathLength (TooLong).
    static PathRefusal refusedFolder(const std::string& winPath);
    // The Windows spelling of a Linux path below some drive's root ("" if none).
    std::string toWindowsPath(const std::filesystem::path& path) const;
    // The Windows spelling of a Linux path, as a session shows a file the user
    // named: one outside every drive is reached through the first free drive
    // letter from D:, mapped to root (a folder that holds the path). "" when
    // no letter is free or the path is not below root.
    std::string reachWindowsPath(const std::filesystem::path& path, const std::filesystem::path& root);
    // How a message names a file: its Windows spelling when it lies on one of
    // the drives, else the path as the caller gave it (a file of the user's
    // outside the session). What a Windows program says never holds the
    // Linux folder a drive stands on.
    std::string windowsNameOf(const std::filesystem::path& path) const;
    // A Linux folder the user named for the session (a project's folder given
    // by its Linux path to open or save): the platform writes below it as it
    // writes below a drive's root, though it lies on no drive.
    void addUserFolder(const std::filesystem::path& folder);
    // Whether an absolute Linux path lies below the root of one of the drives
    // or a user folder, each taken as named or with its links followed: the
    // places a link followed from the session's files may lead to.
    bool withinReach(const std::filesystem::path& path) const;
    // Text for the user (a message that came from the C++ library) with each
    // Linux path below a drive's root written as the Windows path, and any
    // other mention of the home folder as "<home>".
    std::string inWindowsTerms(std::string text) const;

    // ---- clock --------------------------------------------------------------
    // Virtual time in milliseconds since VB's date zero (1899-12-30 00:00:00),
    // local time. A new Machine reads Monday 2026-01-05 09:00:00.
    int64_t clockMs() const { return m_clockMs; }
    // The clock as a VB Date serial (days since 1899-12-30, fraction = time).
    double vbNow() const;
    void setClock(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // Moves the clock by ms, running each timer tick at its own time on the way.
    void advance(int64_t ms);
    // Lets due timers run once at the current time (DoEvents, a message loop turn).
    void pump();
    void addTimerSource(TimerSource* source);
    void removeTimerSource(TimerSource* source);

    // ---- per-area state -------------------------------------------------------
    // Each platform area keeps its session state here (registry, clipboard,
    // window manager, the running editor ...), made on first use.
    template <class T>
    T& state() {
        auto key = std::type_index(typeid(T));
        auto it = m_states.find(key);
        if (it == m_states.end()) {
            auto made = std::make_shared<T>();
            it = m_states.emplace(key, std::shared_ptr<void>(made)).first;
            m_stateOrder.push_back(key);
        }
        return *static_cast<T*>(it->second.get());
    }
    template <class T>
    bool hasState() const {
        return m_states.count(std::type_index(typeid(T))) != 0;
    }

private:
    std::filesystem::path m_home;
    bool m_ownsHome = false;
    std::optional<std::filesystem::path> resolveAs(const std::string& winPath, bool library) const;
    std::map<char, std::filesystem::path> m_drives;
    std::vector<std::filesystem::path> m_userFolders;
    int64_t m_clockMs = 0;
    std::vector<TimerSource*> m_timerSources;
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_states;
    std::vector<std::type_index> m_stateOrder;
    Machine* m_previous = nullptr;
};

// VB Date serial <-> milliseconds since 1899-12-30 00:00:00.
int64_t serialToMs(double serial);
double msToSerial(int64_t ms);
// Days from 1899-12-30 to the given civil date (proleptic Gregorian).
int64_t daysFromCivil(int year, int month, int day);
void civilFromDays(int64_t days, int& year, int& month, int& day);

}  // namespace platform
