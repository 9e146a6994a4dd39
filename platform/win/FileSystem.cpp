#include "platform/win/FileSystem.h"

#include "platform/win/FileCheck.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string_view>
#include <system_error>
#include <tuple>

#include "platform/core/Machine.h"
#include "platform/core/ScopeGuard.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/win/TextBuffer.h"

namespace fs = std::filesystem;

namespace vb {

namespace {

// ---- paths --------------------------------------------------------------------

struct CurrentDirs {
    char drive = 'C';
    std::map<char, std::string> dirs;  // "C:\" or "C:\a\b", per drive
};

CurrentDirs& currentDirs() {
    return platform::Machine::current().state<CurrentDirs>();
}

char upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

std::string curDirOf(char drive) {
    auto& cd = currentDirs();
    auto it = cd.dirs.find(drive);
    return it == cd.dirs.end() ? std::string{drive, ':', '\\'} : it->second;
}

// A Windows path made absolute ("C:\a\b", "." and ".." gone), from the current
// folder for a relative one. allowPattern lets the last component hold '*'
// and '?'. Raises 52 for a name Windows would refuse.
std::string absolutePath(const std::string& pathIn, bool allowPattern = false) {
    std::string p = pathIn;
    std::replace(p.begin(), p.end(), '/', '\\');
    if (p.rfind("\\\\", 0) == 0) throw Error(52);  // no network paths here
    std::string base;
    std::string rest;
    if (p.size() >= 2 && p[1] == ':') {
        if (!std::isalpha(static_cast<unsigned char>(p[0]))) throw Error(52);
        char d = upper(p[0]);
        if (p.size() >= 3 && p[2] == '\\') {
            base = std::string{d, ':'};
            rest = p.substr(2);
        } else {
            base = curDirOf(d);
            rest = "\\" + p.substr(2);
        }
    } else if (!p.empty() && p[0] == '\\') {
        base = std::string{currentDirs().drive, ':'};
        rest = p;
    } else {
        base = curDirOf(currentDirs().drive);
        rest = "\\" + p;
    }
    std::vector<std::string> parts;
    {
        std::string cur = base.size() > 2 ? base.substr(3) + "\\" + rest : rest;
        std::string part;
        for (std::size_t i = 0; i <= cur.size(); ++i) {
            if (i == cur.size() || cur[i] == '\\') {
                if (part == "..") {
                    if (!parts.empty()) parts.pop_back();
                } else if (!part.empty() && part != ".") {
                    parts.push_back(part);
                }
                part.clear();
            } else {
                part += cur[i];
            }
        }
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        for (char c : parts[i]) {
            if ((c == '*' || c == '?') && allowPattern && i + 1 == parts.size()) continue;
            if (platform::Machine::refusedInNames(c)) throw Error(52);
        }
    }
    std::string out = base.substr(0, 2);
    for (auto& part : parts) out += "\\" + part;
    if (parts.empty()) out += "\\";
    // A device name or a path past MAX_PATH: Windows' file functions make no
    // such file or folder, so none of VB's does either.
    if (platform::Machine::refusedPath(out) != platform::Machine::PathRefusal::None) throw Error(52);
    return out;
}

// The Linux path of an absolute Windows path, or nullopt for an unmapped drive.
std::optional<fs::path> toLinux(const std::string& absWin) {
    return platform::Machine::current().resolve(absWin);
}

fs::path toLinuxOr(const std::string& absWin, int err) {
    auto p = toLinux(absWin);
    if (!p) throw Error(err);
    return *p;
}

// Parent folder and last component of an absolute Windows path.
std::pair<std::string, std::string> splitLast(const std::string& absWin) {
    auto pos = absWin.rfind('\\');
    std::string folder = absWin.substr(0, pos);
    if (folder.size() == 2) folder += "\\";
    return {folder, absWin.substr(pos + 1)};
}

bool isRoot(const std::string& absWin) {
    return absWin.size() == 3;
}

bool existsAny(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}
bool isDir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

}  // namespace

Error fileError(const std::error_code& code, const std::filesystem::path& file) {
    long number = 75;
    if (code.category() == std::generic_category() || code.category() == std::system_category()) {
        switch (code.value()) {
            case ENOENT: {
                // A file missing in a folder that is there, else the way to it.
                std::error_code ec;
                number = file.empty() || fs::is_directory(file.parent_path(), ec) ? 53 : 76;
                break;
            }
            case ENOTDIR:
                number = 76;
                break;
            case ENAMETOOLONG:
                number = 52;
                break;
            case EEXIST:
                number = 58;
                break;
            case ENOSPC:
            case EDQUOT:
            // A file-size limit stops a write as a full disk does.
            case EFBIG:
                number = 61;
                break;
            case EMFILE:
            case ENFILE:
                number = 67;
                break;
            default:
                break;
        }
    }
    std::string text = standardErrorText(number);
    if (!file.empty())
        if (auto* machine = platform::Machine::tryCurrent())
            text += ": " + machine->inWindowsTerms(machine->windowsNameOf(file));
    return Error(number, text);
}

Error errorOf(const std::exception& e) {
    if (const auto* error = dynamic_cast<const Error*>(&e)) return *error;
    if (const auto* failure = dynamic_cast<const fs::filesystem_error*>(&e))
        return fileError(failure->code(), failure->path1());
    // An I/O stream's failure (reading a folder as a file) names no file.
    if (const auto* failure = dynamic_cast<const std::ios_base::failure*>(&e)) return fileError(failure->code());
    std::string text = e.what();
    if (auto* machine = platform::Machine::tryCurrent()) text = machine->inWindowsTerms(text);
    return Error(51, standardErrorText(51) + ": " + text);
}

FileIdentity fileIdentity(const std::filesystem::path& file) {
    FileIdentity id;
    std::error_code ec;
    const auto real = fs::weakly_canonical(file, ec);
    id.path = ec ? file.lexically_normal() : real;
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) {
        id.there = true;
        id.device = static_cast<std::uint64_t>(st.st_dev);
        id.inode = static_cast<std::uint64_t>(st.st_ino);
    }
    return id;
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    return fileIdentity(a) == fileIdentity(b);
}

std::filesystem::path resolveFrom(const std::filesystem::path& folder, const std::string& winPath) {
    const auto& machine = platform::Machine::current();
    std::string p = winPath;
    std::replace(p.begin(), p.end(), '/', '\\');
    auto asWritten = [&] {
        std::string written = winPath;
        std::replace(written.begin(), written.end(), '\\', '/');
        return folder / written;
    };
    const bool drive = p.size() >= 2 && p[1] == ':';
    if (drive || p.rfind("\\", 0) == 0) {
        if (p.rfind("\\\\", 0) != 0 && !drive) {
            // From the root of the folder's drive.
            const auto folderOnDrive = machine.toWindowsPath(folder);
            if (folderOnDrive.empty()) return asWritten();
            p = folderOnDrive.substr(0, 2) + p;
        }
        return machine.resolve(p).value_or(asWritten());
    }
    // A way from the folder, as Windows takes it: ".." leaves the name
    // written before it ("p\..\Util.bas" is "Util.bas" whether p is there
    // or not) and stops at the root of the folder's drive
    // ("..\..\..\x.bas" from C:\p is C:\x.bas); from a folder on no
    // drive it climbs the Linux folders. Each name that is there is found
    // as Windows finds it.
    std::error_code none;
    std::filesystem::path cur = std::filesystem::absolute(folder, none).lexically_normal();
    if (!cur.has_filename() && cur != cur.root_path()) cur = cur.parent_path();
    std::filesystem::path root = cur.root_path();
    if (const auto onDrive = machine.toWindowsPath(cur); onDrive.size() >= 2) {
        // The drive's root as `cur` names it: the folder less its names below it.
        root = cur;
        for (const char c : std::string_view(onDrive).substr(2))
            if (c == '\\' && root != root.root_path()) root = root.parent_path();
        if (onDrive.size() == 3) root = cur;
    }
    bool existing = true;
    for (std::size_t pos = 0; pos <= p.size();) {
        std::size_t next = p.find('\\', pos);
        if (next == std::string::npos) next = p.size();
        std::string part = p.substr(pos, next - pos);
        pos = next + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (cur != root && cur != cur.root_path()) cur = cur.parent_path();
            // Back from a name that is not there to a folder that may be.
            if (!existing) existing = std::filesystem::is_directory(cur, none);
            continue;
        }
        if (part.find_first_not_of(". ") == std::string::npos ||
            std::any_of(part.begin(), part.end(), platform::Machine::refusedInNames))
            return asWritten();
        part = platform::Machine::windowsLeafName(std::move(part));
        if (existing) {
            if (auto found = platform::Machine::findEntry(cur, part)) {
                cur = *found;
                continue;
            }
            existing = false;
        }
        cur /= part;
    }
    return cur;
}

namespace {

// ---- the attribute table ------------------------------------------------------

// Where a name leads, every link on the way followed, its own too: the path
// part of a file's identity (fileIdentity), and the name of a file in use.
fs::path resolvedPath(const fs::path& p) {
    return fileIdentity(p).path;
}

// An attribute belongs to the file, not to a name of it: the table is kept
// by the file's identity (a read-only file reached through a second hard
// link, or a link to it or its folder, is read-only), with the names it was
// known by (set, written or asked), which the home folder's file keeps from
// one session to the next. An entry holds only while one of those names
// still leads to its file: a file removed by another program leaves its
// number to be taken again by a new file, which is not born with its
// attributes.
struct AttributeTable {
    struct Entry {
        int attrs = 0;
        std::set<fs::path> names;  // links followed
    };
    bool loaded = false;
    fs::path file;
    std::map<FileIdentity, Entry> byFile;

    static std::string escape(const std::string& s) {
        std::string out;
        for (char c : s) {
            if (c == '\\') {
                out += "\\\\";
            } else if (c == '\n') {
                out += "\\n";
            } else {
                out += c;
            }
        }
        return out;
    }
    static std::string unescape(const std::string& s) {
        std::string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '\\' && i + 1 < s.size()) {
                out += s[i + 1] == 'n' ? '\n' : s[i + 1];
                ++i;
            } else {
                out += s[i];
            }
        }
        return out;
    }
    void load() {
        if (loaded) return;
        loaded = true;
        file = platform::Machine::current().home() / "attributes.txt";
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            auto tab = line.find('\t');
            if (tab == std::string::npos) continue;
            try {
                // Written by a name the file was known by: taken for the file
                // that name leads to now. A name that leads to nothing names
                // a file gone since.
                const auto id = fileIdentity(unescape(line.substr(tab + 1)));
                if (!id.there) continue;
                auto& entry = byFile[id];
                entry.attrs = std::stoi(line.substr(0, tab));
                entry.names.insert(id.path);
            } catch (const std::exception&) {
                // A damaged line loses only its own entry.
            }
        }
    }
    void save() {
        std::random_device rd;
        fs::path tmp = file;
        tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(rd());
        {
            std::ofstream out(tmp, std::ios::trunc);
            for (auto& [id, e] : byFile)
                for (const auto& name : e.names)
                    if (fileIdentity(name) == id) out << e.attrs << '\t' << escape(name.string()) << '\n';
        }
        std::error_code ec;
        fs::rename(tmp, file, ec);
        if (ec) fs::remove(tmp, ec);
    }
    // The file's entry while a name it was known by still leads to it
    // (asked by `id`'s name, which it is known by from then on); a stale
    // one goes.
    Entry* find(const FileIdentity& id) {
        const auto it = byFile.find(id);
        if (it == byFile.end()) return nullptr;
        auto& names = it->second.names;
        if (names.count(id.path) == 0 &&
            std::none_of(names.begin(), names.end(), [&](const fs::path& name) { return fileIdentity(name) == id; })) {
            byFile.erase(it);
            save();
            return nullptr;
        }
        names.insert(id.path);
        return &it->second;
    }
};

AttributeTable& attributes() {
    auto& t = platform::Machine::current().state<AttributeTable>();
    t.load();
    return t;
}

// A name as one entry of a folder, links followed: the same entry by two
// names (a folder named through a link) is one; a second hard link is not.
std::string key(const fs::path& p) {
    return resolvedPath(p).string();
}

constexpr int kStoredBits = vbReadOnly | vbHidden | vbSystem | vbArchive;

int attrsOf(const fs::path& p) {
    const bool dir = isDir(p);
    const auto* entry = attributes().find(fileIdentity(p));
    int stored = entry ? entry->attrs : (dir ? 0 : vbArchive);
    return stored | (dir ? vbDirectory : 0);
}

void storeAttrs(const fs::path& p, int attrs) {
    auto& t = attributes();
    const auto id = fileIdentity(p);
    if (!id.there) return;
    auto* entry = t.find(id);
    if (!entry) entry = &(t.byFile[id] = {0, {id.path}});
    entry->attrs = attrs & kStoredBits;
    t.save();
}

// A written file gets the archive bit, as Windows sets it on every change.
void markWritten(const fs::path& p) {
    auto& t = attributes();
    auto* entry = t.find(fileIdentity(p));
    if (entry && !(entry->attrs & vbArchive)) {
        entry->attrs |= vbArchive;
        t.save();
    }
}

// A file or folder made anew: an entry an earlier file left under its
// identity (one removed by another program, its number taken again) goes.
void forgetAttrs(const fs::path& p) {
    auto& t = attributes();
    if (t.byFile.erase(fileIdentity(p)) != 0) t.save();
}

// What a name leads to, taken before the name goes (Kill, RmDir, removeFile,
// a replace): the file keeps its attributes while another hard link of it
// stays.
struct NameGoing {
    FileIdentity id;
    bool lastName = true;
};
NameGoing nameGoing(const fs::path& p) {
    NameGoing going{fileIdentity(p), true};
    struct stat st {};
    if (going.id.there && ::stat(p.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) going.lastName = st.st_nlink <= 1;
    return going;
}
// The name has gone: the file's entry goes with its last name.
void nameGone(const NameGoing& going) {
    if (!going.id.there) return;
    auto& t = attributes();
    const auto it = t.byFile.find(going.id);
    if (it == t.byFile.end()) return;
    if (going.lastName)
        t.byFile.erase(it);
    else
        it->second.names.erase(going.id.path);
    t.save();
}

// A file put in place of `going` (a whole-file write renamed over it) takes
// its attributes, and the archive bit; the one replaced keeps them while a
// hard link of it stays.
void replacedBy(const NameGoing& going, const fs::path& p) {
    if (!going.id.there) return;
    auto& t = attributes();
    const auto* was = t.find(going.id);
    if (!was) return;
    const int attrs = was->attrs | vbArchive;
    nameGone(going);
    if (const auto now = fileIdentity(p); now.there) t.byFile[now] = {attrs, {now.path}};
    t.save();
}

// A file or folder renamed (Name) stays the file it was: the names of the
// entries that name it or what lies below it by its old name change with it.
void moveAttrs(const fs::path& from, const fs::path& to) {
    auto& t = attributes();
    const fs::path k = resolvedPath(from);
    const fs::path nk = resolvedPath(to);
    bool changed = false;
    for (auto& [id, e] : t.byFile) {
        std::set<fs::path> names;
        for (const auto& name : e.names) {
            const auto rel = name.lexically_relative(k);
            if (rel.empty() || *rel.begin() == "..") {
                names.insert(name);
                continue;
            }
            names.insert(rel == "." ? nk : nk / rel);
            changed = true;
        }
        e.names = std::move(names);
    }
    if (changed) t.save();
}

// ---- open files ----------------------------------------------------------------

struct Channel {
    fs::path path;
    OpenMode mode = OpenMode::Input;
    std::string content;  // Input: the whole file, a character of the code page for each byte
    std::size_t pos = 0;
    std::unique_ptr<std::ofstream> out;
};

struct Channels {
    std::map<int, Channel> open;
};

Channels& channels() {
    return platform::Machine::current().state<Channels>();
}

// A file open on a channel is open by any of its names.
const Channel* openChannelOn(const fs::path& p) {
    if (channels().open.empty()) return nullptr;
    const auto id = fileIdentity(p);
    for (auto& [n, c] : channels().open)
        if (fileIdentity(c.path) == id) return &c;
    return nullptr;
}

bool anyOpenBelow(const fs::path& p) {
    if (openChannelOn(p)) return true;
    std::string k = key(p);
    for (auto& [n, c] : channels().open)
        if (key(c.path).rfind(k + "/", 0) == 0) return true;
    return false;
}

// ---- Dir --------------------------------------------------------------------------

struct DirState {
    bool active = false;
    std::deque<std::string> pending;
};

// NTFS keeps a folder's names in the order of their upper-cased characters.
bool ntfsLess(const std::string& a, const std::string& b) {
    auto ua = toU32(toUpperText(a));
    auto ub = toU32(toUpperText(b));
    if (ua != ub) return ua < ub;
    return a < b;
}

bool validWindowsName(const std::string& name) {
    for (char c : name)
        if (platform::Machine::refusedInNames(c) || c == '\\') return false;
    return !name.empty();
}

struct Listed {
    std::string name;
    fs::path path;
    int attrs;
};

// Entries of a folder that match the pattern, in NTFS order ("." and ".."
// first outside a root). A pattern without wildcards names one entry, the one
// the drive's lookup finds, as on Windows: a Linux folder may hold "Case.bas"
// beside "case.bas", and "case.bas" is only the second of them.
std::vector<Listed> listFolder(const std::string& folderWin, const fs::path& folder, const std::string& pattern) {
    std::vector<Listed> out;
    if (pattern.find_first_of("*?") == std::string::npos) {
        // The entry itself, a link too, even one that leads nowhere (Kill
        // takes the link away).
        const auto leaf = platform::Machine::windowsLeafName(pattern);
        auto found = existsAny(folder / leaf) && !leaf.empty() ? std::optional(folder / leaf)
                                                               : platform::Machine::findEntry(folder, leaf);
        if (found && validWindowsName(found->filename().string()))
            out.push_back({found->filename().string(), *found, attrsOf(*found)});
        return out;
    }
    std::error_code ec;
    for (auto& e : fs::directory_iterator(folder, ec)) {
        std::string name = e.path().filename().string();
        if (!validWindowsName(name) || !matchesFilePattern(name, pattern)) continue;
        out.push_back({name, e.path(), attrsOf(e.path())});
    }
    std::sort(out.begin(), out.end(), [](const Listed& a, const Listed& b) { return ntfsLess(a.name, b.name); });
    if (!isRoot(folderWin)) {
        std::vector<Listed> dots;
        for (const char* d : {".", ".."})
            if (matchesFilePattern(d, pattern)) dots.push_back({d, folder, vbDirectory});
        out.insert(out.begin(), dots.begin(), dots.end());
    }
    return out;
}

bool passesFilter(int entryAttrs, int wanted) {
    if ((entryAttrs & vbHidden) && !(wanted & vbHidden)) return false;
    if ((entryAttrs & vbSystem) && !(wanted & vbSystem)) return false;
    if ((entryAttrs & vbDirectory) && !(wanted & vbDirectory)) return false;
    return true;
}

std::string nextDir(DirState& st) {
    if (!st.active) throw Error(5);
    if (st.pending.empty()) {
        st.active = false;
        return "";
    }
    std::string n = st.pending.front();
    st.pending.pop_front();
    return n;
}

// An existing file or folder, or 53.
fs::path existing(const std::string& pathName) {
    auto abs = absolutePath(pathName);
    auto p = toLinux(abs);
    if (!p || !existsAny(*p)) throw Error(53);
    return *p;
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw Error(75);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Where a write or a remove of `file` lands, the file system's links
// followed: those of every folder on the way, and the entry's own when
// entryToo (a write goes through a link to its target, a remove takes the
// link itself away). Empty for a loop of links, which leads nowhere.
fs::path landing(const fs::path& file, bool entryToo) {
    std::error_code ec;
    auto at = fs::absolute(file, ec).lexically_normal();
    for (int hops = 0; hops < 40; ++hops) {
        const auto folder = fs::weakly_canonical(at.parent_path(), ec);
        if (ec) return {};
        at = folder / at.filename();
        if (!entryToo || !fs::is_symlink(fs::symlink_status(at, ec))) return at;
        const auto target = fs::read_symlink(at, ec);
        if (ec) return {};
        at = (target.is_absolute() ? target : folder / target).lexically_normal();
    }
    return {};
}

Error namingFile(int number, const fs::path& file);

// Windows writes through a link wherever it leads, but no write, replace or
// remove leaves the session's drives and the folders the user named
// (Machine::withinReach) through a link: one planted in a project's folder or
// beside a settings file would otherwise have a save write over any file the
// process may write, every file of the machine when it runs as root. Such a
// file is refused as a path off the drives is, 76 naming it; the file the
// link leads to keeps its bytes. A link that stays within keeps working.
void checkWithinReach(const fs::path& file, bool entryToo) {
    const auto& machine = platform::Machine::current();
    std::error_code ec;
    const auto named = fs::absolute(file, ec);
    if (ec || !machine.withinReach(named)) return;  // named off the drives by its caller: no link took it there
    const auto real = landing(named, entryToo);
    if (real.empty() || !machine.withinReach(real)) throw namingFile(76, file);
}

// The files in use: the libraries the process has loaded (libraryInUseMark)
// and the files programs hold open (FilesHeldOpen), each by its canonical
// path in one letter case, under the name Windows takes (without trailing
// dots and blanks): "SHOP.SQLITE." is the file Shop.sqlite.
struct FilesInUse {
    std::mutex mutex;
    std::multiset<std::string> paths;
};
FilesInUse& filesInUse() {
    static FilesInUse* held = new FilesInUse;  // never destroyed: libraries outlive static teardown
    return *held;
}

std::string canonicalKey(const fs::path& p) {
    const auto canonical = resolvedPath(p);
    return textFold(
        (canonical.parent_path() / platform::Machine::windowsLeafName(canonical.filename().string())).string());
}

// The file itself, whatever names it: a second hard link to a file in use is
// that file, as Windows refuses to write it by any of its names. "" for a
// file that is not there (a side file its engine has yet to make is known by
// its name alone).
std::string fileIdOf(const fs::path& p) {
    const auto id = fileIdentity(p);
    if (!id.there || isDir(p)) return {};
    return "#" + std::to_string(id.device) + ":" + std::to_string(id.inode) + "\n";
}

// The keys a file in use is held by: its name, and the file itself with the
// path it was held by ("#dev:ino\n<path>"), so that the file is only that
// file while that path still leads to it: once it is gone, a new file may
// take its number.
std::vector<std::string> inUseKeys(const fs::path& p) {
    std::vector<std::string> keys{canonicalKey(p)};
    if (auto id = fileIdOf(p); !id.empty()) keys.push_back(id + resolvedPath(p).string());
    return keys;
}

bool inUse(const fs::path& p) {
    auto& held = filesInUse();
    std::lock_guard lock(held.mutex);
    if (held.paths.empty()) return false;
    if (held.paths.count(canonicalKey(p)) != 0) return true;
    const auto id = fileIdOf(p);
    if (id.empty()) return false;
    for (auto it = held.paths.lower_bound(id); it != held.paths.end() && it->rfind(id, 0) == 0; ++it)
        if (fileIdOf(it->substr(id.size())) == id) return true;
    return false;
}

// Whether a file in use lies in the folder (or is the file): Windows renames
// no folder with a file held open below it.
bool inUseBelow(const fs::path& p) {
    auto& held = filesInUse();
    std::lock_guard lock(held.mutex);
    if (held.paths.empty()) return false;
    const std::string k = canonicalKey(p);
    if (held.paths.count(k) != 0) return true;
    const auto below = held.paths.lower_bound(k + "/");
    return below != held.paths.end() && below->rfind(k + "/", 0) == 0;
}

// The number of the error a file about to be written raises for what
// stands there, 0 when it may be written. byHolder: the program that holds
// the file open writes it in place.
int refusedForWriting(const fs::path& p, bool replacing, bool byHolder = false) {
    if (isDir(p)) return 75;
    if (!byHolder && inUse(p)) return 70;
    const int refused = vbReadOnly | (replacing ? vbHidden | vbSystem : 0);
    if (existsAny(p) && (attrsOf(p) & refused)) return 75;
    if (openChannelOn(p)) return 55;
    return 0;
}

// The Linux path of a file about to be written: 76 when its folder is
// missing, 75 when it is a folder or read-only, 55 when it is open, 70 when
// it is in use. A file written anew (replacing: Open For Output) may not be
// hidden or system either: Windows creates a file over an existing one only
// when the new one is to have its hidden and system attributes, and VB asks
// for none, so CreateFile is denied (75) where it would otherwise take on
// the old file's.
fs::path writableFile(const std::string& pathName, bool replacing) {
    auto abs = absolutePath(pathName);
    if (isRoot(abs)) throw Error(75);
    auto p = toLinuxOr(abs, 76);
    if (!isDir(p.parent_path())) throw Error(76);
    checkWithinReach(p, true);
    if (const int refused = refusedForWriting(p, replacing)) throw Error(refused);
    return p;
}

// A file written: the archive bit on one written over; one written anew
// starts without the entry an earlier file of its name may have left.
void noteWritten(const fs::path& p, bool existed) {
    if (existed)
        markWritten(p);
    else
        forgetAttrs(p);
}

// How the platform's messages name a file: by its Windows path when it lies
// on a drive, else as given.
std::string namedInMessages(const fs::path& file) {
    const std::string windows = platform::Machine::current().toWindowsPath(file);
    return windows.empty() ? file.string() : windows;
}

Error namingFile(int number, const fs::path& file) {
    return Error(number, Error(number).Description() + ": '" + namedInMessages(file) + "'");
}

// The scratch file beside `file` that holds its new bytes until they are
// whole: made anew in the file's folder (O_EXCL: never a file that was
// there), with the permissions of the file it is to replace. Its name starts
// with a dot, so that one a killed process left is read by nobody as a
// module or a setting. Raises the failure's error naming `file`; nothing is
// left of a write that failed.
fs::path writeBeside(const fs::path& file, std::string_view bytes) {
    std::error_code ec;
    const auto status = fs::status(file, ec);
    const bool replacing = fs::exists(status);
    const auto mode = replacing ? static_cast<mode_t>(status.permissions() & fs::perms::mask) : 0666;
    std::random_device random;
    const auto fail = [&](int error) {
        return namingFile(fileError(std::error_code(error, std::generic_category()), file).Number(), file);
    };
    // A file Linux keeps us from writing is not replaced either.
    if (replacing && ::access(file.c_str(), W_OK) != 0) throw fail(errno);
    for (int attempt = 0;; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, ".~qv%08x.tmp", static_cast<unsigned>(random()));
        const fs::path scratch = file.parent_path() / name;
        const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST && attempt < 100) continue;
            throw fail(errno);
        }
        // A new file takes the process's umask, as any other does.
        int error = !replacing || ::fchmod(fd, mode) == 0 ? 0 : errno;
        for (std::size_t done = 0; !error && done < bytes.size();) {
            const auto n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error = n < 0 ? errno : ENOSPC;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        if (::close(fd) != 0 && !error) error = errno;
        if (error) {
            ::unlink(scratch.c_str());
            throw fail(error);
        }
        return scratch;
    }
}

// The scratch file renamed over `file`, which keeps its bytes until then.
// The new file is the one that was there to Windows, its attributes too.
void putInPlace(const fs::path& scratch, const fs::path& file) {
    const bool existed = existsAny(file);
    const auto going = nameGoing(file);
    std::error_code ec;
    fs::rename(scratch, file, ec);
    if (ec) {
        fs::remove(scratch, ec);
        throw namingFile(fileError(ec, file).Number(), file);
    }
    if (existed)
        replacedBy(going, file);
    else
        forgetAttrs(file);
}

// A file a link leads to is written, as Windows writes through a link.
fs::path writtenThrough(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_symlink(file, ec)) return file;
    auto target = fs::weakly_canonical(file, ec);
    return ec ? file : target;
}

void writeBytes(const fs::path& p, const std::string& bytes, bool append) {
    if (!append) {
        // Written whole or not at all: a failed write leaves the old file.
        const auto file = writtenThrough(p);
        putInPlace(writeBeside(file, bytes), file);
        return;
    }
    const bool existed = existsAny(p);
    std::ofstream out(p, std::ios::binary | std::ios::app);
    if (!out) throw Error(75);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw Error(75);
    noteWritten(p, existed);
}

Channel& channel(int fileNumber) {
    auto& ch = channels().open;
    auto it = ch.find(fileNumber);
    if (it == ch.end()) throw Error(52);
    return it->second;
}

}  // namespace

// ---- patterns -------------------------------------------------------------------------

bool matchesFilePattern(const std::string& name, const std::string& pattern) {
    // Windows turns the pattern into its DOS form before matching:
    // "?" -> DOS_QM, "." before "?" or "*" or at the end -> DOS_DOT,
    // "*" before "." -> DOS_STAR; and "*.*" is just "*".
    enum Tok : char32_t { Star = 0x110000, DosStar, DosQm, DosDot };
    std::u32string pat = toU32(toUpperText(pattern == "*.*" ? std::string("*") : pattern));
    std::u32string nm = toU32(toUpperText(name));
    std::u32string toks;
    for (std::size_t i = 0; i < pat.size(); ++i) {
        char32_t c = pat[i];
        char32_t next = i + 1 < pat.size() ? pat[i + 1] : 0;
        if (c == U'?') {
            toks += DosQm;
        } else if (c == U'.' && (next == U'?' || next == U'*' || next == 0)) {
            toks += DosDot;
        } else if (c == U'*') {
            toks += next == U'.' ? DosStar : Star;
        } else {
            toks += c;
        }
    }
    const std::size_t lastDot = nm.rfind(U'.');
    const std::size_t n = nm.size(), m = toks.size();
    // memo[i][j]: 0 unknown, 1 match, 2 no match (name from i, pattern from j)
    std::vector<char> memo((n + 1) * (m + 1), 0);
    std::function<bool(std::size_t, std::size_t)> at = [&](std::size_t i, std::size_t j) -> bool {
        char& slot = memo[i * (m + 1) + j];
        if (slot) return slot == 1;
        bool r = false;
        if (j == m) {
            r = i == n;
        } else {
            char32_t t = toks[j];
            if (t == Star) {
                for (std::size_t k = i; k <= n && !r; ++k) r = at(k, j + 1);
            } else if (t == DosStar) {
                // Any run that does not take the name's final dot.
                for (std::size_t k = i; k <= n && !r; ++k) {
                    if (lastDot != std::u32string::npos && lastDot >= i && k > lastDot) break;
                    r = at(k, j + 1);
                }
            } else if (t == DosQm) {
                if (i == n || nm[i] == U'.') {
                    r = at(i, j + 1);  // none before a dot or at the end
                } else {
                    r = at(i + 1, j + 1);
                }
            } else if (t == DosDot) {
                r = (i < n && nm[i] == U'.' && at(i + 1, j + 1)) || (i == n && at(i, j + 1));
            } else {
                r = i < n && nm[i] == t && at(i + 1, j + 1);
            }
        }
        slot = r ? 1 : 2;
        return r;
    };
    return at(0, 0);
}

// ---- Dir and friends ---------------------------------------------------------------------

std::string Dir(const std::string& pathName, int attributes) {
    auto& st = platform::Machine::current().state<DirState>();
    st.active = false;
    st.pending.clear();
    if (attributes == vbVolume) return "";  // our drives have no volume label
    std::string abs = absolutePath(pathName.empty() ? std::string("*") : pathName, true);
    const bool trailing = !pathName.empty() && (pathName.back() == '\\' || pathName.back() == '/');
    std::string folderWin, pattern;
    if (trailing || isRoot(abs)) {
        folderWin = abs;
        pattern = "*";
    } else {
        std::tie(folderWin, pattern) = splitLast(abs);
    }
    auto folder = toLinux(folderWin);
    if (!folder) throw Error(52);
    st.active = true;
    if (isDir(*folder))
        for (auto& e : listFolder(folderWin, *folder, pattern))
            if (passesFilter(e.attrs, attributes)) st.pending.push_back(e.name);
    return nextDir(st);
}

std::string Dir() {
    return nextDir(platform::Machine::current().state<DirState>());
}

int GetAttr(const std::string& pathName) {
    return attrsOf(existing(pathName));
}

void SetAttr(const std::string& pathName, int attrs) {
    if (attrs & ~kStoredBits) throw Error(5);
    auto p = existing(pathName);
    if (openChannelOn(p)) throw Error(55);
    storeAttrs(p, attrs);
}

long FileLen(const std::string& pathName) {
    auto p = existing(pathName);
    if (isDir(p)) return 0;
    std::error_code ec;
    auto size = fs::file_size(p, ec);
    if (ec) throw Error(75);
    return static_cast<long>(size);
}

Date FileDateTime(const std::string& pathName) {
    auto p = existing(pathName);
    std::error_code ec;
    auto t = fs::last_write_time(p, ec);
    if (ec) throw Error(75);
    // The file's time in the Machine's local time, which is kept as UTC here.
    auto sys = std::chrono::file_clock::to_sys(t);
    auto secs = std::chrono::duration_cast<std::chrono::seconds>(sys.time_since_epoch()).count();
    const int64_t unixDays = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
    const int64_t rest = secs - unixDays * 86400;
    return Date{platform::msToSerial((unixDays + 25569) * 86'400'000LL + rest * 1000)};
}

void FileCopy(const std::string& source, const std::string& destination) {
    auto src = existing(source);
    if (isDir(src)) throw Error(53);
    auto dstAbs = absolutePath(destination);
    auto dst = toLinuxOr(dstAbs, 76);
    if (!isDir(dst.parent_path())) throw Error(76);
    checkWithinReach(dst, true);
    if (isDir(dst)) throw Error(75);
    if (openChannelOn(src) || openChannelOn(dst) || inUse(dst)) throw Error(70);
    // CopyFile is denied (ERROR_ACCESS_DENIED) over a read-only or hidden
    // file, rather than replacing it and taking its hidden attribute off.
    if (existsAny(dst) && (attrsOf(dst) & (vbReadOnly | vbHidden))) throw Error(75);
    if (sameFile(src, dst)) throw Error(70);
    // The copy is whole before it takes the destination's place: a failed
    // copy (a full disk) leaves the file that was there.
    const auto target = writtenThrough(dst);
    putInPlace(writeBeside(target, readAll(src)), target);
    int a = attrsOf(src) & kStoredBits;
    storeAttrs(dst, a | vbArchive);
}

void MkDir(const std::string& path) {
    auto abs = absolutePath(path);
    if (isRoot(abs)) throw Error(75);
    if (platform::Machine::refusedFolder(abs) != platform::Machine::PathRefusal::None) throw Error(52);
    auto p = toLinuxOr(abs, 76);
    if (existsAny(p)) throw Error(75);
    if (!isDir(p.parent_path())) throw Error(76);
    checkWithinReach(p, false);
    std::error_code ec;
    if (!fs::create_directory(p, ec)) throw Error(75);
    forgetAttrs(p);  // a stale entry of an earlier folder of that name
}

void RmDir(const std::string& path) {
    auto abs = absolutePath(path);
    if (isRoot(abs)) throw Error(75);
    auto p = toLinux(abs);
    if (!p || !isDir(*p)) throw Error(76);
    checkWithinReach(*p, false);
    std::error_code ec;
    if (!fs::is_empty(*p, ec)) throw Error(75);
    const auto going = nameGoing(*p);
    if (!fs::remove(*p, ec)) throw Error(75);
    nameGone(going);
}

void Kill(const std::string& pathName) {
    auto abs = absolutePath(pathName, true);
    if (isRoot(abs)) throw Error(53);
    auto [folderWin, pattern] = splitLast(abs);
    auto folder = toLinux(folderWin);
    if (!folder || !isDir(*folder)) throw Error(76);
    std::vector<Listed> files;
    for (auto& e : listFolder(folderWin, *folder, pattern))
        if (e.name != "." && e.name != ".." && passesFilter(e.attrs, vbNormal)) files.push_back(e);
    if (files.empty()) throw Error(53);
    for (auto& f : files) {
        checkWithinReach(f.path, false);
        if (openChannelOn(f.path)) throw Error(55);
        if (f.attrs & vbReadOnly) throw Error(75);
        if (inUse(f.path)) throw Error(70);
        std::error_code ec;
        const auto going = nameGoing(f.path);
        if (!fs::remove(f.path, ec)) throw Error(75);
        nameGone(going);
    }
}

namespace {

// Renames from to to, never over a file of the new name (58): in one step
// where the file system can, else by a link made (which fails when the name
// is taken) and the old name dropped; a folder, which takes no link, after
// the check the caller made under its lock.
void renameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
    if (errno == EEXIST) throw Error(58);
    if (errno != EINVAL && errno != ENOSYS) throw Error(75);
    if (!isDir(from)) {
        if (::link(from.c_str(), to.c_str()) != 0) throw Error(errno == EEXIST ? 58 : 75);
        if (::unlink(from.c_str()) != 0) {
            ::unlink(to.c_str());
            throw Error(75);
        }
        return;
    }
    std::error_code ec;
    if (existsAny(to)) throw Error(58);
    fs::rename(from, to, ec);
    if (ec) throw Error(75);
}

}  // namespace

void Name(const std::string& oldPath, const std::string& newPath) {
    auto oldAbs = absolutePath(oldPath);
    auto newAbs = absolutePath(newPath);
    auto from = toLinux(oldAbs);
    if (!from || isRoot(oldAbs) || !existsAny(*from)) throw Error(53);
    if (upper(oldAbs[0]) != upper(newAbs[0])) throw Error(74);
    if (isRoot(newAbs)) throw Error(75);
    auto to = toLinuxOr(newAbs, 76);
    // The check that no file has the new name and the rename are one step:
    // the folder is locked for them against every other session, and the
    // rename itself never replaces a file, as Windows never does.
    const int folderFd = ::open(to.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) throw Error(76);
    platform::ScopeGuard unlockFolder([folderFd] { ::close(folderFd); });
    while (::flock(folderFd, LOCK_EX) != 0)
        if (errno != EINTR) throw Error(75);
    to = toLinuxOr(newAbs, 76);
    const bool sameEntry = key(*from) == key(to);
    if (sameEntry) {
        // Only the letter case changes: rename to the new spelling, as
        // Windows takes the name (without its trailing dots and blanks).
        to = to.parent_path() / platform::Machine::windowsLeafName(splitLast(newAbs).second);
        if (key(*from) == key(to)) return;
    } else {
        if (existsAny(to)) throw Error(58);
        if (!isDir(to.parent_path())) throw Error(76);
        std::string fk = key(*from), tk = key(to);
        if (isDir(*from) && tk.rfind(fk + "/", 0) == 0) throw Error(75);
    }
    checkWithinReach(*from, false);
    checkWithinReach(to, false);
    if (anyOpenBelow(*from)) throw Error(75);
    // A file in use is not renamed, nor one renamed to its name (the side
    // file of an open database).
    if (inUseBelow(*from) || inUse(to)) throw Error(70);
    renameNoReplace(*from, to);
    // The file takes its own attributes along (an earlier file of the new
    // name had its own, which went with it).
    moveAttrs(*from, to);
}

bool InUse(const std::string& pathName) {
    try {
        const auto p = toLinux(absolutePath(pathName));
        return p && inUse(*p);
    } catch (const Error&) {
        return false;  // a name that names no file
    }
}

std::string CurDir(const std::string& drive) {
    auto& cd = currentDirs();
    char d = drive.empty() ? cd.drive : upper(drive[0]);
    if (d < 'A' || d > 'Z') throw Error(68);
    if (!platform::Machine::current().driveRoot(d)) throw Error(68);
    return curDirOf(d);
}

void ChDir(const std::string& path) {
    auto abs = absolutePath(path);
    auto p = toLinux(abs);
    if (!p || !isDir(*p)) throw Error(76);
    currentDirs().dirs[upper(abs[0])] = abs;
}

void ChDrive(const std::string& drive) {
    if (drive.empty()) throw Error(5);
    char d = upper(drive[0]);
    if (d < 'A' || d > 'Z' || !platform::Machine::current().driveRoot(d)) throw Error(68);
    currentDirs().drive = d;
}

// ---- text files ---------------------------------------------------------------------------

std::string readTextFile(const std::string& pathName, bool* readAsUtf8) {
    const std::string bytes = readFileBytes(pathName);
    if (readAsUtf8)
        *readAsUtf8 = isValidUtf8(bytes) && std::any_of(bytes.begin(), bytes.end(),
                                                        [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return decodeText(bytes);
}

void writeTextFile(const std::string& pathName, const std::string& text) {
    writeBytes(writableFile(pathName, true), toCp1252(text), false);
}

void appendTextFile(const std::string& pathName, const std::string& text) {
    writeBytes(writableFile(pathName, false), toCp1252(text), true);
}

void writeUtf8File(const std::string& pathName, const std::string& text) {
    writeBytes(writableFile(pathName, true), text, false);
}

std::string readFileBytes(const std::string& pathName) {
    auto p = toLinux(absolutePath(pathName));
    if (!p || !isDir(p->parent_path())) throw Error(76);
    if (!existsAny(*p)) throw Error(53);
    if (isDir(*p)) throw Error(75);
    return readAll(*p);
}

void writeFileBytes(const std::string& pathName, const std::string& bytes) {
    writeBytes(writableFile(pathName, true), bytes, false);
}

void libraryInUseMark(const std::filesystem::path& file) {
    const auto keys = inUseKeys(file);
    auto& held = filesInUse();
    std::lock_guard lock(held.mutex);
    held.paths.insert(keys.begin(), keys.end());
}

void libraryFreed(const std::filesystem::path& file) {
    const auto keys = inUseKeys(file);
    auto& held = filesInUse();
    std::lock_guard lock(held.mutex);
    for (const auto& k : keys)
        if (auto it = held.paths.find(k); it != held.paths.end()) held.paths.erase(it);
}

FilesHeldOpen::FilesHeldOpen(const std::vector<std::filesystem::path>& files) {
    for (const auto& file : files)
        for (auto& k : inUseKeys(file)) m_keys.push_back(std::move(k));
    auto& held = filesInUse();
    std::lock_guard lock(held.mutex);
    for (const auto& k : m_keys) held.paths.insert(k);
}

FilesHeldOpen::~FilesHeldOpen() {
    auto& held = filesInUse();
    std::lock_guard lock(held.mutex);
    for (const auto& k : m_keys)
        if (auto it = held.paths.find(k); it != held.paths.end()) held.paths.erase(it);
}

bool fileInUse(const std::filesystem::path& file) {
    return inUse(file);
}

void checkFileToWrite(const std::filesystem::path& file, bool attributes, bool replacing) {
    std::string windows = platform::Machine::current().toWindowsPath(file);
    const bool onDrive = !windows.empty();
    auto refuse = [&](int number) { throw namingFile(number, file); };
    // The part Windows reads: the whole path on a drive, else the name only.
    const std::string checked = onDrive ? windows.substr(3) : file.filename().string();
    for (char c : checked)
        if (c != '\\' && platform::Machine::refusedInNames(c)) refuse(52);
    if (platform::Machine::refusedPath(onDrive ? windows : checked) != platform::Machine::PathRefusal::None) refuse(52);
    checkWithinReach(file, true);
    if (!attributes || !isDir(file.parent_path())) return;
    if (const int refused = refusedForWriting(file, replacing, !replacing)) refuse(refused);
}

void checkFileToRemove(const std::filesystem::path& file) {
    if (!existsAny(file)) return;
    checkWithinReach(file, false);
    // DeleteFile takes no folder and no read-only file; a hidden or system
    // one it deletes.
    if (isDir(file) || (attrsOf(file) & vbReadOnly)) throw namingFile(75, file);
    if (openChannelOn(file)) throw namingFile(55, file);
    if (inUse(file)) throw namingFile(70, file);
}

void removeFile(const std::filesystem::path& file) {
    checkFileToRemove(file);
    const auto going = nameGoing(file);
    std::error_code ec;
    if (!fs::remove(file, ec) && ec) throw namingFile(fileError(ec, file).Number(), file);
    nameGone(going);
}

void makeFolders(const std::filesystem::path& folder, bool privateToOwner) {
    checkWithinReach(folder, true);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!ec && privateToOwner) fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    if (ec) throw namingFile(fileError(ec, folder).Number(), folder);
}

bool createFileAnew(const std::filesystem::path& file) {
    checkFileToWrite(file, false);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST) return false;
        throw namingFile(fileError(std::error_code(errno, std::generic_category()), file).Number(), file);
    }
    ::close(fd);
    noteWritten(file, false);
    return true;
}

WholeFiles::WholeFiles(WholeFiles&& other) noexcept
    : m_staged(std::move(other.m_staged)), m_done(std::move(other.m_done)) {
    other.m_staged.clear();
    other.m_done.clear();
}

WholeFiles& WholeFiles::operator=(WholeFiles&& other) noexcept {
    if (this != &other) {
        discard();
        m_staged = std::move(other.m_staged);
        m_done = std::move(other.m_done);
        other.m_staged.clear();
        other.m_done.clear();
    }
    return *this;
}

WholeFiles::~WholeFiles() {
    discard();
}

void WholeFiles::discard() noexcept {
    for (const auto& staged : m_staged) {
        std::error_code ec;
        fs::remove(staged.scratch, ec);
    }
    m_staged.clear();
    m_done.clear();
}

void WholeFiles::write(const std::filesystem::path& file, std::string_view bytes) {
    checkFileToWrite(file);
    const auto target = writtenThrough(file);
    if (!isDir(target.parent_path())) throw namingFile(76, file);
    m_staged.push_back({target, writeBeside(target, bytes), std::string(bytes)});
}

std::vector<WholeFiles::Written> WholeFiles::written() const {
    std::vector<Written> all;
    for (const auto& staged : m_staged) all.push_back({staged.file, staged.bytes});
    return all;
}

void WholeFiles::whenInPlace(std::function<void()> done) {
    m_done.push_back(std::move(done));
}

void WholeFiles::take(WholeFiles&& other) {
    for (auto& staged : other.m_staged) m_staged.push_back(std::move(staged));
    for (auto& done : other.m_done) m_done.push_back(std::move(done));
    other.m_staged.clear();
    other.m_done.clear();
}

void WholeFiles::commit() {
    auto staged = std::move(m_staged);
    m_staged.clear();
    for (std::size_t i = 0; i < staged.size(); ++i) {
        try {
            putInPlace(staged[i].scratch, staged[i].file);
        } catch (...) {
            // The rest stays unwritten: what was to follow this file
            // (a project file naming it) must not be there without it.
            for (std::size_t j = i + 1; j < staged.size(); ++j) m_staged.push_back(std::move(staged[j]));
            discard();
            throw;
        }
    }
    auto done = std::move(m_done);
    m_done.clear();
    for (const auto& run : done) run();
}

void writeFileWhole(const std::filesystem::path& file, std::string_view bytes) {
    WholeFiles files;
    files.write(file, bytes);
    files.commit();
}

// ---- channels -----------------------------------------------------------------------------

int FreeFile() {
    auto& ch = channels().open;
    for (int n = 1; n <= 255; ++n)
        if (!ch.count(n)) return n;
    throw Error(67);
}

void Open(const std::string& pathName, OpenMode mode, int fileNumber) {
    if (fileNumber < 1 || fileNumber > 511) throw Error(52);
    auto& ch = channels().open;
    if (ch.count(fileNumber)) throw Error(55);
    auto abs = absolutePath(pathName);
    Channel c;
    c.mode = mode;
    if (mode == OpenMode::Input) {
        auto p = toLinux(abs);
        if (!p || !isDir(p->parent_path())) throw Error(76);
        if (!existsAny(*p)) throw Error(53);
        if (isDir(*p)) throw Error(75);
        for (auto& [n, other] : ch)
            if (sameFile(other.path, *p) && other.mode != OpenMode::Input) throw Error(55);
        c.path = *p;
        // VB reads a file's bytes as characters of the ANSI code page, one
        // for each byte, whatever the file's encoding: Print writes each
        // back as its byte, so a file read and written again keeps its bytes.
        c.content = fromCp1252(readAll(*p));
    } else {
        auto p = toLinux(abs);
        if (p && openChannelOn(*p)) throw Error(55);
        c.path = writableFile(pathName, mode == OpenMode::Output);
        const bool existed = existsAny(c.path);
        c.out = std::make_unique<std::ofstream>(
            c.path, std::ios::binary | (mode == OpenMode::Append ? std::ios::app : std::ios::trunc));
        if (!*c.out) throw Error(75);
        noteWritten(c.path, existed);
    }
    ch.emplace(fileNumber, std::move(c));
}

std::string LineInput(int fileNumber) {
    auto& c = channel(fileNumber);
    if (c.mode != OpenMode::Input) throw Error(54);
    if (c.pos >= c.content.size()) throw Error(62);
    // A line ends at CR, a CR LF counting as one end; a lone LF is no line
    // end to VB and stays in the line (a file of LF-only lines reads as one).
    auto end = c.content.find('\r', c.pos);
    if (end == std::string::npos) end = c.content.size();
    std::string line = c.content.substr(c.pos, end - c.pos);
    c.pos = end;
    if (c.pos < c.content.size()) {
        ++c.pos;
        if (c.pos < c.content.size() && c.content[c.pos] == '\n') ++c.pos;
    }
    return line;
}

void Print(int fileNumber, const std::string& text, bool newLine) {
    auto& c = channel(fileNumber);
    if (c.mode == OpenMode::Input) throw Error(54);
    bool lossless = true;
    std::string bytes = toCp1252(text, &lossless);
    if (!lossless) {
        // Never a '?' for a character the code page lacks: nothing of this
        // Print is written, and the caller is told which character it was.
        std::string character;
        for (std::size_t i = 0; i < text.size();) {
            const auto one = nthChar(std::string_view(text).substr(i), 0);
            if (cp1252FromCodePoint(toU32(one).front()) < 0) {
                character = std::string(one);
                break;
            }
            i += one.size();
        }
        throw Error(5, "Invalid procedure call or argument: the character \"" + character +
                           "\" cannot be written in Windows-1252 to '" +
                           platform::Machine::current().windowsNameOf(c.path) + "'");
    }
    if (newLine) bytes += "\r\n";
    c.out->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    c.out->flush();
    if (!*c.out) throw Error(75);
}

bool Eof(int fileNumber) {
    auto& c = channel(fileNumber);
    if (c.mode != OpenMode::Input) return true;
    return c.pos >= c.content.size();
}

long LOF(int fileNumber) {
    auto& c = channel(fileNumber);
    if (c.out) c.out->flush();
    std::error_code ec;
    auto size = fs::file_size(c.path, ec);
    return ec ? 0 : static_cast<long>(size);
}

void Close(int fileNumber) {
    channels().open.erase(fileNumber);
}

void Close() {
    channels().open.clear();
}

}  // namespace vb
