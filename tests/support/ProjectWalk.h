#pragma once
// ProjectWalk: a user working on a project folder over many editor sessions,
// and the checks that the folder stays the project. The test (qv_test_vbide's
// ProjectWalk) and the fuzz program fuzz_projectwalk share it: the test steers
// it with bytes made from fixed seeds, the fuzz program with its input.
//
// A session is a Machine of its own on one home (drive C: is <home>/C), with
// the editor started and a user who answers the replace question as the
// steering says. In a session the user adds, removes, renames and edits
// modules, imports files, exports modules (to a folder of exports, or over a
// file of the project's folder), opens a second project whose project file
// names files of the first one, and saves the project into its own folder and
// into another one. Between sessions the folder changes as users' folders do:
// files copied, linked (symbolic and hard links), deleted, renamed, their line
// ends changed, their name line naming another module (or standing after
// blank lines), the project file naming a file by another way to it.
//
// After every save the walk checks:
//   (a) the folder saved into opens in a fresh session with the session's
//       modules, which saved and opened again are the same modules; a save in
//       place writes no file of a module nobody changed, and asks about none;
//   (b) every module of the session lies in a file of the project's (one the
//       walk knows the project read or wrote there) with its text, and the
//       folder opens with it once, with its name and text, and with no
//       other module (unless the folder holds files of the user's, or the
//       save failed);
//   (c) no file that does not hold what the project read from it or put
//       there (or that the other open project names) is replaced or removed
//       without the question, answered Yes;
//   (d) a save either completes or raises an error that names each module it
//       did not save.
// The first broken one ends the walk; `trail()` then tells the steps that led
// there, for a repro.
//
// The walk never reads the editor's own record of where modules live to
// judge it: what the project read and wrote is the walk's own record, taken
// from the files before and after each open, save and export.

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/core/User.h"
#include "platform/ui/Form.h"
#include "platform/vb/Encoding.h"
#include "platform/vb/Error.h"
#include "platform/vbide/CodeModule.h"
#include "platform/vbide/ModuleFiles.h"
#include "platform/vbide/ProjectFileText.h"
#include "platform/vbide/ProjectFolder.h"
#include "platform/vbide/TextUtil.h"
#include "platform/vbide/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/VBProject.h"
#include "platform/win/FileSystem.h"

namespace qvwalk {

namespace fs = std::filesystem;

// What may happen, as bits: the session's actions are always there; each
// family adds a kind of change (tests enable them one by one).
enum Family : unsigned {
    Session = 0,                // add, remove, rename, edit, import, export elsewhere, saves, sessions
    Copies = 1u << 0,           // a file copied in the folder ("A - Copy.bas", a file named after another module)
    SymLinks = 1u << 1,         // a symbolic link to a module file
    HardLinks = 1u << 2,        // a hard link to a module file
    DiskMoves = 1u << 3,        // a module file deleted or renamed on disk
    LineEnds = 1u << 4,         // CRLF to LF and back
    NameLines = 1u << 5,        // a file's name line names another module, or follows blank lines
    ProjectPaths = 1u << 6,     // the project file names a file by a drive path, another letter case, a way round
    ExportsOver = 1u << 7,      // Export over a file of the project's folder
    SecondProject = 1u << 8,    // a second open project whose project file names files of the first
    Unchanged = 1u << 9,        // saves in place again; a file of an unchanged module not even rewritten as it was
    SavesElsewhere = 1u << 10,  // saves into a folder that holds an earlier save (else each into a new one)
    // With a project file: it names files in subfolders, in another letter
    // case and by ".." (a file the second project names too), beside files
    // that are no module and a module file it does not list.
    ProjectTree = 1u << 11,
    EveryKind = 1u << 12,      // with a project file: every kind of component, each with its binary file
    ManyCopies = 1u << 13,     // many copies of one module file ("A - Copy.bas" ... "A - Copy (40).bas")
    ReadOnlyFiles = 1u << 14,  // a form among the modules; a module's, a form's or a .frx file marked read-only
    AllFamilies = (1u << 15) - 1,
};

inline const std::vector<std::pair<Family, const char*>>& familyNames() {
    static const std::vector<std::pair<Family, const char*>> names = {
        {Session, "Session"},         {Copies, "Copies"},
        {SymLinks, "SymLinks"},       {HardLinks, "HardLinks"},
        {DiskMoves, "DiskMoves"},     {LineEnds, "LineEnds"},
        {NameLines, "NameLines"},     {ProjectPaths, "ProjectPaths"},
        {ExportsOver, "ExportsOver"}, {SecondProject, "SecondProject"},
        {Unchanged, "Unchanged"},     {SavesElsewhere, "SavesElsewhere"},
        {ProjectTree, "ProjectTree"}, {EveryKind, "EveryKind"},
        {ManyCopies, "ManyCopies"},   {ReadOnlyFiles, "ReadOnlyFiles"}};
    return names;
}

// The families that break an invariant today, each with what breaks first:
// the test skips a walk of one of them, saying so, and the fuzz program
// leaves them out, unless asked (QVTEST_WALK_ALL=1, QVFUZZ_WALK_ALL=1). Take a family out once its
// walks pass ("All" walks every family at once).
inline const std::map<std::string, std::string>& knownFailures() {
    static const std::map<std::string, std::string> known = {};
    return known;
}
// The families whose walks of the test's seeds pass, but whose random walks
// of the fuzz program still find a break now and then: the fuzz program
// leaves them out unless asked (QVFUZZ_WALK_ALL=1), so that a short run finds
// what is new.
inline const std::set<std::string>& fuzzedApart() {
    static const std::set<std::string> apart = {};
    return apart;
}
// The families that pass today, as bits.
inline unsigned passingFamilies() {
    unsigned out = 0;
    for (const auto& [family, name] : familyNames())
        if (!knownFailures().count(name)) out |= family;
    return out;
}
// The families the fuzz program walks by default.
inline unsigned fuzzedFamilies() {
    unsigned out = passingFamilies();
    for (const auto& [family, name] : familyNames())
        if (fuzzedApart().count(name)) out &= ~family;
    return out;
}

// The bytes that steer the walk: each choice takes one. A walk ends when they
// run out.
class Steering {
public:
    explicit Steering(std::string bytes) : m_bytes(std::move(bytes)) {}
    static Steering seeded(std::uint64_t seed, std::size_t count) {
        std::mt19937_64 random(seed);
        std::string bytes(count, '\0');
        for (auto& b : bytes) b = static_cast<char>(random() & 0xFF);
        return Steering(std::move(bytes));
    }
    bool done() const { return m_at >= m_bytes.size(); }
    // 0 .. n-1 (0 once the bytes ran out).
    unsigned pick(unsigned n) {
        if (n <= 1 || done()) return (void)++m_at, 0;
        return static_cast<unsigned char>(m_bytes[m_at++]) % n;
    }
    bool chance(unsigned inEight) { return pick(8) < inEight; }

private:
    std::string m_bytes;
    std::size_t m_at = 0;
};

// A broken invariant: which, what was seen, and the steps that led there.
struct Violation {
    std::string invariant;  // "(a) ...", "(b) ...", "(c) ...", "(d) ...", or "crash"
    std::string detail;
    std::vector<std::string> trail;
    std::string shown() const {
        std::string out = invariant + "\n" + detail + "\n---- steps:\n";
        for (const auto& s : trail) out += "  " + s + "\n";
        return out;
    }
};

// A file as found on disk: whether it is there (through links), whether it
// is a link, what it is (device and inode, links followed), when it was last
// written, its bytes.
struct FileState {
    bool there = false;
    bool link = false;
    std::uint64_t device = 0, inode = 0;
    std::int64_t written = 0;
    std::string bytes;
    std::pair<std::uint64_t, std::uint64_t> id() const { return {device, inode}; }
};
using Snapshot = std::map<fs::path, FileState>;

inline std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline void writeAll(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline FileState stateOf(const fs::path& file) {
    FileState s;
    std::error_code ec;
    s.link = fs::is_symlink(fs::symlink_status(file, ec));
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return s;
    s.there = true;
    s.device = static_cast<std::uint64_t>(st.st_dev);
    s.inode = static_cast<std::uint64_t>(st.st_ino);
    s.written = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.bytes = readAll(file);
    return s;
}

// Every file below `root` (links not walked into), but the folder `skip`.
inline Snapshot snapshot(const fs::path& root, const fs::path& skip = {}) {
    Snapshot out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!skip.empty() && it->path() == skip) {
            it.disable_recursion_pending();
            continue;
        }
        std::error_code e2;
        if (it->is_directory(e2) && !it->is_symlink(e2)) continue;
        out[it->path()] = stateOf(it->path());
    }
    return out;
}

inline bool isModuleFile(const fs::path& p) {
    const auto e = p.extension().string();
    return e.size() > 1 && vbide::moduleFileType(e.substr(1)).has_value();
}

// Names as the editor compares them: letter case aside.
struct NoCase {
    bool operator()(const std::string& a, const std::string& b) const {
        return vb::toLowerText(a) < vb::toLowerText(b);
    }
};

// A module file's name and code lines as the editor would read them; nullopt
// when it is no module file it can read.
struct ModuleText {
    std::string name;
    std::vector<std::string> code;
    bool operator==(const ModuleText&) const = default;
};
inline std::optional<ModuleText> moduleTextOf(const std::string& bytes) {
    try {
        auto data = vbide::parseModuleText(vbide::decodeModuleBytes(bytes));
        return ModuleText{data.name, data.code};
    } catch (const vb::Error&) {
        return std::nullopt;
    }
}

// The project's modules as the editor holds them.
using Modules = std::map<std::string, std::vector<std::string>, NoCase>;
inline std::vector<std::string> codeOf(const vbide::VBComponent& c) {
    std::vector<std::string> lines;
    auto code = c.codeModule();
    for (long i = 1; i <= code->CountOfLines(); ++i) lines.push_back(code->Lines(i, 1));
    return lines;
}
inline Modules modulesOf(const vbide::VBProject& p) {
    Modules out;
    for (const auto& c : *p.components()) out[c->name()] = codeOf(*c);
    return out;
}
inline std::string shownModules(const Modules& m) {
    std::string out;
    for (const auto& [name, code] : m) out += " " + name + "(" + std::to_string(code.size()) + " lines)";
    return out.empty() ? " (none)" : out;
}

// Where two files' bytes part, for a report.
inline std::string partingOf(const std::string& a, const std::string& b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    auto around = [at](const std::string& s) {
        const auto from = at < 40 ? 0 : at - 40;
        std::string out;
        for (char ch : s.substr(from, 80))
            out += ch == '\r' ? std::string("\\r") : ch == '\n' ? std::string("\\n") : std::string(1, ch);
        return out;
    };
    return "bytes part at " + std::to_string(at) + " of " + std::to_string(a.size()) + "/" + std::to_string(b.size()) +
           ": [" + around(a) + "] now [" + around(b) + "]";
}

// Whether `text` names `word` as a whole word, letter case aside.
inline bool namesWord(const std::string& text, const std::string& word) {
    const auto t = vb::toLowerText(text), w = vb::toLowerText(word);
    auto isWordChar = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_'; };
    for (auto at = t.find(w); at != std::string::npos; at = t.find(w, at + 1)) {
        const bool before = at == 0 || !isWordChar(t[at - 1]);
        const bool after = at + w.size() >= t.size() || !isWordChar(t[at + w.size()]);
        if (before && after) return true;
    }
    return false;
}

// The user at the keyboard of a walk's session: answers the replace question
// as the steering says and backs out of anything else; keeps every prompt.
class WalkUser : public platform::User {
public:
    struct Question {
        std::string prompt;
        bool yes = false;
    };
    explicit WalkUser(Steering* steering) : m_steering(steering) {}
    std::vector<Question> questions;  // replace questions, since last cleared
    std::vector<std::string> others;  // any other prompt

    int msgBox(const platform::MsgBoxRequest& r) override {
        if (r.prompt.find("Do you want to replace it?") != std::string::npos) {
            const bool yes = m_steering ? m_steering->chance(6) : false;
            questions.push_back({r.prompt, yes});
            return yes ? 6 : 7;
        }
        others.push_back(r.prompt);
        switch (r.buttons & 7) {
            case 0:
                return 1;
            case 2:
                return 3;
            case 4:
                return 7;
            default:
                return 2;
        }
    }
    std::optional<std::string> inputBox(const platform::InputBoxRequest& r) override {
        others.push_back(r.prompt);
        return std::nullopt;
    }
    void modalForm(ui::Form& form) override {
        others.push_back("form " + form.Name());
        if (form.isShown()) form.Hide();
    }
    void modelessForm(ui::Form&) override {}
    std::optional<platform::FileDialogResult> fileDialog(const platform::FileDialogRequest& r) override {
        others.push_back("file dialog " + r.title);
        return std::nullopt;
    }
    std::optional<std::string> folderDialog(const platform::FolderDialogRequest& r) override {
        others.push_back("folder dialog " + r.title);
        return std::nullopt;
    }

private:
    Steering* m_steering;
};

// A session: a Machine on the walk's home with its editor and its user. The
// Machine made last is the current one, so sessions nest (a fresh session for
// a check inside a working one) and end in the order they began.
class WalkSession {
public:
    WalkSession(const fs::path& home, Steering* steering) : m_machine(home), m_user(steering) {
        platform::setCurrentUser(&m_user);
        m_vbe = vbide::startVBE();
    }
    ~WalkSession() {
        auto projects = m_vbe->VBProjects();
        while (projects->Count() > 0) projects->Remove(projects->Item(1));
        m_vbe.reset();
        vbide::stopVBE();
        platform::setCurrentUser(nullptr);
    }
    WalkSession(const WalkSession&) = delete;
    WalkSession& operator=(const WalkSession&) = delete;
    vbide::VBE& vbe() { return *m_vbe; }
    WalkUser& user() { return m_user; }
    platform::Machine& machine() { return m_machine; }

private:
    platform::Machine m_machine;
    WalkUser m_user;
    std::shared_ptr<vbide::VBE> m_vbe;
};

// A made-up module file of the editor's own form.
inline std::string moduleFileBytes(const std::string& name, bool isClass, const std::string& body) {
    std::string out;
    if (isClass) out += "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n";
    out += "Attribute VB_Name = \"" + name + "\"\r\n";
    if (isClass)
        out +=
            "Attribute VB_GlobalNameSpace = False\r\nAttribute VB_Creatable = False\r\n"
            "Attribute VB_PredeclaredId = False\r\nAttribute VB_Exposed = False\r\n";
    out += "Option Explicit\r\n" + body;
    return out;
}

class ProjectWalk {
public:
    // home: a folder of the walk's own (emptied here); drive C: is home/C.
    ProjectWalk(fs::path home, unsigned families) : m_home(std::move(home)), m_families(families) {
        std::error_code ec;
        fs::remove_all(m_home, ec);
        fs::create_directories(c());
        for (const char* f : {"Proj", "Imports", "Exports"}) fs::create_directories(c() / f);
    }
    ~ProjectWalk() {
        m_session.reset();
        std::error_code ec;
        fs::remove_all(m_home, ec);
    }

    fs::path c() const { return m_home / "C"; }
    fs::path projectFolder() const { return c() / "Proj"; }

    // The folder the walk starts from: a few made-up modules, with a project
    // file when `withProjectFile`.
    void madeUpFolder(bool withProjectFile) {
        const char* names[] = {"Alpha", "Beta", "Gamma", "clsDelta"};
        std::string vbp = "Type=Exe\r\n";
        for (const char* n : names) {
            const bool cls = n[0] == 'c';
            const std::string file = std::string(n) + (cls ? ".cls" : ".bas");
            writeAll(
                projectFolder() / file,
                moduleFileBytes(
                    n, cls, "Public Sub " + std::string(n) + "Run()\r\n    Debug.Print \"" + n + "\"\r\nEnd Sub\r\n"));
            vbp += std::string(cls ? "Class=" : "Module=") + n + "; " + file + "\r\n";
        }
        if (has(ReadOnlyFiles)) vbp += aForm();
        if (withProjectFile) projectTree(vbp);
        vbp += "Name=\"Walk\"\r\n";
        if (withProjectFile) writeAll(projectFolder() / "Walk.vbp", vbp);
        // A project file nobody opens that lists files of the project's
        // (SecondProject): a save keeps every file it lists.
        if (withProjectFile && has(SecondProject))
            writeAll(c() / "Unopened" / "Unopened.vbp",
                     "Type=Exe\r\nModule=Alpha; ..\\Proj\\Alpha.bas\r\nClass=clsDelta; ..\\Proj\\clsDelta.cls\r\n"
                     "Name=\"Unopened\"\r\n");
    }
    // (f) With a project file, every file a project file of the drive lists
    // is still there after a save; one only other project files list (none
    // of the project's modules lives there) holds what it held.
    void checkListedFilesKept(const Snapshot& before, const Snapshot& after, const std::string& what) {
        if (m_project->projectFile().fileName.empty()) return;
        std::set<fs::path> listed;
        for (const auto& [path, s] : before) {
            if (!s.there || vb::toLowerText(path.extension().string()) != ".vbp") continue;
            for (const auto& line : vbide::readProjectFileText(s.bytes).lines) {
                const auto& k = line.key;
                if (!line.mainSection || !(k == "Module" || k == "Class" || k == "Form" || k == "UserControl" ||
                                           k == "PropertyPage" || k == "UserDocument" || k == "Designer"))
                    continue;
                const auto semi = line.value.find(';');
                auto file = line.value.substr(semi == std::string::npos ? 0 : semi + 1);
                file.erase(0, file.find_first_not_of(' '));
                if (!file.empty()) listed.insert(vb::resolveFrom(path.parent_path(), file).lexically_normal());
            }
        }
        // The project's files, by where they lie (a file the save wrote is a new one there).
        std::set<fs::path> ours;
        std::error_code ec;
        for (const auto& comp : *m_project->components())
            for (const auto& place : comp->places()) ours.insert(fs::weakly_canonical(place.file, ec));
        for (const auto& file : listed) {
            const auto b = before.find(file);
            if (b == before.end() || !b->second.there) continue;
            const auto a = after.find(file);
            if (a == after.end() || !a->second.there) {
                fail("(f) a save removes a file a project file lists", win(file) + " by " + what);
                return;
            }
            if (!ours.count(fs::weakly_canonical(file, ec)) && a->second.bytes != b->second.bytes) {
                fail("(f) a save writes a file only other project files list", win(file) + " by " + what);
                return;
            }
        }
    }
    // The families of a project file's tree (ProjectTree, EveryKind): its
    // lines (`vbp`) name files in subfolders and by "..", and every kind of
    // component; the files that are no module, a module file it does not
    // list and each binary file are the user's, kept as they are
    // (m_leftAlone, checked after every save).
    void projectTree(std::string& vbp) {
        auto put = [&](const fs::path& file, const std::string& bytes, bool leftAlone) {
            writeAll(file, bytes);
            if (leftAlone) m_leftAlone[file] = bytes;
        };
        if (has(ProjectTree)) {
            // Beta moves into a subfolder, named there in another letter case.
            const auto beta = readAll(projectFolder() / "Beta.bas");
            fs::remove(projectFolder() / "Beta.bas");
            put(projectFolder() / "Modules" / "Beta.bas", beta, false);
            const auto at = vbp.find("Module=Beta; Beta.bas");
            vbp.replace(at, 21, "Module=Beta; modules\\BETA.bas");
            put(c() / "Shared" / "Shared.bas",
                moduleFileBytes("Shared", false, "Public Sub SharedRun()\r\nEnd Sub\r\n"), false);
            vbp += "Module=Shared; ..\\Shared\\Shared.bas\r\n";
            put(projectFolder() / "Modules" / "Retired.bas",
                moduleFileBytes("Retired", false, "Public Sub RetiredRun()\r\nEnd Sub\r\n"), true);
            for (const char* name : {"README.md", "LICENSE", ".gitignore", "server.pem", "Alpha.bas.bak",
                                     "clsDelta.cls~", "Gamma.bas.orig"})
                put(projectFolder() / name, std::string("# ") + name + "\n", true);
        }
        if (has(EveryKind)) {
            const std::string binary("lt\0\0\x01\xFF\r\n\x80 binary", 15);
            struct Kind {
                const char *key, *file, *begin, *binary;
            };
            for (const auto& k :
                 {Kind{"UserControl", "ctlButton.ctl", "VB.UserControl", "ctlButton.ctx"},
                  Kind{"PropertyPage", "ppgButton.pag", "VB.PropertyPage", "ppgButton.pgx"},
                  Kind{"UserDocument", "docHome.dob", "VB.UserDocument", "docHome.dox"},
                  Kind{"Designer", "deData.dsr", "{C0E45035-5775-11D0-B388-00A0C9055D8E}", "deData.dca"},
                  Kind{"Form", "mdiMain.frm", "VB.MDIForm", ""}}) {
                const std::string name = fs::path(k.file).stem().string();
                std::string bytes = std::string("VERSION 5.00\r\nBegin ") + k.begin + " " + name +
                                    " \r\n   ClientHeight    =   3000\r\n   ClientWidth     =   4000\r\n";
                if (*k.binary) bytes += std::string("   Picture         =   \"") + k.binary + "\":0000\r\n";
                bytes += "End\r\nAttribute VB_Name = \"" + name + "\"\r\nAttribute VB_GlobalNameSpace = False\r\n" +
                         "Attribute VB_Creatable = True\r\nAttribute VB_PredeclaredId = False\r\n" +
                         "Attribute VB_Exposed = True\r\nOption Explicit\r\nPublic Sub " + name +
                         "Run()\r\nEnd Sub\r\n";
                put(projectFolder() / k.file, bytes, false);
                if (*k.binary) put(projectFolder() / k.binary, binary, true);
                vbp += std::string(k.key) + "=" + k.file + "\r\n";
            }
        }
    }
    // Whether a file of the drive is one of the project's tree saved into
    // `folder`: a file of the folder, or, in the project's own folder, one
    // its project file names in a subfolder or by ".." (ProjectTree).
    bool ofTheProjectTree(const fs::path& path, const fs::path& folder) const {
        if (path.parent_path() == folder) return true;
        if (!has(ProjectTree)) return false;
        // Saved into another folder, a file of a subfolder goes the same way
        // inside it; one from outside the project's folder into the folder.
        if (folder != projectFolder()) return path.parent_path() == folder / "Modules";
        return path.parent_path() == projectFolder() / "Modules" || path.parent_path() == c() / "Shared";
    }
    // What the project read outside its folder: the file its project file
    // names by ".." (ProjectTree).
    void recordTreeRead() {
        if (!has(ProjectTree)) return;
        for (const auto& [path, s] : snapshot(c() / "Shared"))
            if (s.there) m_record[s.id()] = s.bytes;
    }
    // A copy of the project's folder (the fixpoint check's) is the project
    // only once its project file's ways out of the folder ("..\Proj\x.bas",
    // "C:\Proj\x.bas") lead into the copy: else they name the original's
    // files, as they should.
    static void pointIntoCopy(const fs::path& copy, const std::string& from, const std::string& to) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(copy, ec)) {
            if (vb::toLowerText(e.path().extension().string()) != ".vbp") continue;
            auto bytes = readAll(e.path());
            const auto lowerFrom = vb::toLowerText(from);
            for (std::size_t at = 0; (at = vb::toLowerText(bytes).find(lowerFrom, at)) != std::string::npos;
                 at += to.size())
                bytes.replace(at, from.size(), to);
            writeAll(e.path(), bytes);
        }
    }
    // The user's files among the project's stay as they were, whatever the
    // save did.
    void checkLeftAlone(const std::string& what) {
        for (const auto& [file, bytes] : m_leftAlone)
            if (const auto now = stateOf(file); !now.there || now.bytes != bytes)
                fail("(c) a file that is not the project's is " + std::string(now.there ? "replaced" : "removed"),
                     win(file) + " by " + what);
    }

    // Or a copy of a folder of real modules (its files only, not below it).
    void copiedFolder(const fs::path& from) {
        for (const auto& e : fs::directory_iterator(from))
            if (e.is_regular_file()) fs::copy_file(e.path(), projectFolder() / e.path().filename());
    }

    // Runs until the steering runs out or an invariant breaks.
    std::optional<Violation> run(Steering& steering, std::size_t maxSteps) {
        m_steering = &steering;
        try {
            beginSession();
            for (std::size_t step = 0; step < maxSteps && !steering.done() && !m_violation; ++step) oneStep();
            if (!m_violation) saveAndCheck(projectFolder(), "save in place (last)");
        } catch (const vb::Error& e) {
            fail("crash", "an error escaped the walk: " + std::to_string(e.Number()) + " " + e.Description());
        } catch (const std::exception& e) {
            fail("crash", std::string("an exception escaped the walk: ") + e.what());
        }
        m_session.reset();
        return m_violation;
    }
    const std::vector<std::string>& trail() const { return m_trail; }
    // What the first session's open said of the folder's files (a file left
    // out, a form without its .frx ...): none for a folder the editor wrote.
    const std::vector<std::string>& firstOpenProblems() const { return m_firstProblems; }
    std::size_t saves() const { return m_saves; }

private:
    using Id = std::pair<std::uint64_t, std::uint64_t>;

    bool has(Family f) const { return (m_families & f) != 0; }
    std::string win(const fs::path& p) const { return platform::Machine::current().toWindowsPath(p); }
    void note(const std::string& s) { m_trail.push_back(s); }
    void fail(const std::string& invariant, const std::string& detail) {
        if (!m_violation) m_violation = Violation{invariant, detail, m_trail};
    }

    // ---- sessions -----------------------------------------------------------------------
    void beginSession() {
        m_session.reset();
        m_session = std::make_unique<WalkSession>(m_home, m_steering);
        m_record.clear();
        m_otherNames.clear();
        m_dirty.clear();
        m_homes.clear();
        m_second.reset();
        note("session: open C:\\Proj");
        const auto before = snapshot(projectFolder());
        std::vector<vbide::FolderProblem> problems;
        m_project = vbide::openProjectFolder(m_session->vbe(), projectFolder(), "", &problems);
        for (const auto& problem : problems) {
            note("  " + problem.message());
            if (m_sessions == 0) m_firstProblems.push_back(problem.message());
        }
        ++m_sessions;
        // What the project read: every file of its folder.
        for (const auto& [path, s] : before)
            if (s.there) m_record[s.id()] = s.bytes;
        recordTreeRead();
        // Where each module was read from, when one file holds it as it is;
        // a module the editor named otherwise (or read from copies) is one
        // to write.
        m_homes = filesHolding(*m_project, before);
        for (const auto& comp : *m_project->components())
            if (!m_homes.count(comp.get())) m_dirty.insert(comp.get());
        note("  opened:" + shownModules(modulesOf(*m_project)));
        if (has(ManyCopies)) checkNamesGiven();
    }

    void endSession() {
        note("session ends");
        m_second.reset();
        m_project.reset();
        m_session.reset();
        const unsigned changes = 1 + m_steering->pick(3);
        for (unsigned i = 0; i < changes; ++i) diskChange();
        beginSession();
    }

    // The one file (two names of it, links, are one) of `files` that holds
    // each module as the project has it, name and text; none for a module
    // no file or several files hold so.
    static std::map<const vbide::VBComponent*, fs::path> filesHolding(const vbide::VBProject& project,
                                                                      const Snapshot& files) {
        std::map<std::pair<std::string, std::vector<std::string>>, std::map<Id, fs::path>> holding;
        // A file of two names (a hard link) may hold two modules the editor
        // read from each name: which name is whose the walk cannot tell.
        std::map<Id, int> names;
        for (const auto& [path, s] : files)
            if (s.there && isModuleFile(path) && !s.link) ++names[s.id()];
        for (const auto& [path, s] : files)
            if (s.there && isModuleFile(path))
                if (const auto text = moduleTextOf(s.bytes))
                    holding[{vb::toLowerText(text->name), text->code}].emplace(s.id(), path);
        std::map<const vbide::VBComponent*, fs::path> out;
        for (const auto& comp : *project.components()) {
            const auto it = holding.find({vb::toLowerText(comp->name()), codeOf(*comp)});
            if (it != holding.end() && it->second.size() == 1 && names[it->second.begin()->first] <= 1)
                out[comp.get()] = it->second.begin()->second;
        }
        return out;
    }

    // ---- the user's actions -------------------------------------------------------------
    std::shared_ptr<vbide::VBComponent> anyComponent() {
        const auto& comps = *m_project->components();
        const long n = m_project->components()->Count();
        if (n == 0) return nullptr;
        return *(comps.begin() + m_steering->pick(static_cast<unsigned>(n)));
    }
    std::string aName() {
        // Names the folder's files and modules have, and new ones.
        std::vector<std::string> names = {"Alpha", "Beta", "Gamma", "clsDelta", "Module1", "Epsilon"};
        if (m_project)
            for (const auto& comp : *m_project->components()) names.push_back(comp->name());
        names.push_back("New" + std::to_string(++m_counter));
        return names[m_steering->pick(static_cast<unsigned>(names.size()))];
    }
    // A module file of the project's folder (links too), if any.
    std::optional<fs::path> aModuleFile(const fs::path& folder) {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec))
            if (isModuleFile(e.path())) files.push_back(e.path());
        if (files.empty()) return std::nullopt;
        std::sort(files.begin(), files.end());
        return files[m_steering->pick(static_cast<unsigned>(files.size()))];
    }

    void oneStep() {
        enum { Add, Remove, Rename, Edit, Import, Export, SaveHere, SaveThere, NewSession, Second, Steps };
        const unsigned what = m_steering->pick(Steps + 3);
        switch (what) {
            case Add: {
                const bool cls = m_steering->chance(3);
                auto comp =
                    m_project->VBComponents()->Add(cls ? vbide::vbext_ct_ClassModule : vbide::vbext_ct_StdModule);
                comp->codeModule()->InsertLines(1, "Public Sub " + comp->name() + "Run()\r\nEnd Sub");
                m_dirty.insert(comp.get());
                note("add " + std::string(cls ? "class " : "module ") + comp->name());
                break;
            }
            case Remove:
                if (auto comp = anyComponent()) {
                    note("remove " + comp->name());
                    m_dirty.erase(comp.get());
                    m_homes.erase(comp.get());
                    m_project->VBComponents()->Remove(comp);
                }
                break;
            case Rename:
                if (auto comp = anyComponent()) {
                    const auto to = aName();
                    const auto from = comp->name();
                    try {
                        comp->Name(to);
                        if (!vb::textEquals(from, to)) m_dirty.insert(comp.get());
                        note("rename " + from + " " + to);
                    } catch (const vb::Error& e) {
                        note("rename " + from + " " + to + " (refused: " + std::to_string(e.Number()) + ")");
                    }
                }
                break;
            case Import:
                importOne();
                break;
            case Export:
                exportOne();
                break;
            case SaveHere:
                saveAndCheck(projectFolder(), "save in place");
                break;
            case SaveThere: {
                const auto to = c() / (m_steering->chance(4) ? "Other" : "Other2");
                // A folder of its own, unless a save goes where one went before.
                std::error_code ec;
                if (!has(SavesElsewhere)) fs::remove_all(to, ec);
                saveAndCheck(to, "save into " + win(to));
                break;
            }
            case NewSession:
                if (!m_dirty.empty()) saveAndCheck(projectFolder(), "save in place (before the session ends)");
                if (!m_violation) endSession();
                break;
            case Second:
                if (has(SecondProject) && !m_second) openSecond();
                break;
            default: {  // Edit, the commonest
                if (auto comp = anyComponent()) {
                    auto code = comp->codeModule();
                    const long n = code->CountOfLines();
                    const unsigned how = m_steering->pick(3);
                    if (how == 0 || n == 0) {
                        const long at = 1 + static_cast<long>(m_steering->pick(static_cast<unsigned>(n + 1)));
                        code->InsertLines(at, "' edit " + std::to_string(++m_counter));
                    } else if (how == 1) {
                        code->DeleteLines(1 + static_cast<long>(m_steering->pick(static_cast<unsigned>(n))), 1);
                    } else {
                        code->ReplaceLine(1 + static_cast<long>(m_steering->pick(static_cast<unsigned>(n))),
                                          "' line " + std::to_string(++m_counter));
                    }
                    m_dirty.insert(comp.get());
                    note("edit " + comp->name());
                }
                break;
            }
        }
        if (has(Unchanged) && !m_violation && m_steering->chance(1))
            saveAndCheck(projectFolder(), "save in place again");
    }

    void importOne() {
        fs::path file;
        if (has(Copies) && m_steering->chance(3)) {
            // A file of the project's own folder, imported again.
            auto f = aModuleFile(projectFolder());
            if (!f) return;
            file = *f;
        } else {
            const auto name = aName();
            file = c() / "Imports" / (name + ".bas");
            writeAll(file, moduleFileBytes(name, false,
                                           "Public Sub Imported" + std::to_string(++m_counter) + "()\r\nEnd Sub\r\n"));
        }
        try {
            auto comp = m_project->VBComponents()->Import(win(file));
            m_dirty.insert(comp.get());
            note("import " + win(file) + " as " + comp->name());
        } catch (const vb::Error& e) {
            note("import " + win(file) + " (refused: " + std::to_string(e.Number()) + ")");
        }
    }

    void exportOne() {
        auto comp = anyComponent();
        if (!comp) return;
        fs::path to = c() / "Exports" / (comp->name() + ".bas");
        if (has(ExportsOver) && m_steering->chance(5)) {
            auto f = aModuleFile(projectFolder());
            if (!f) return;
            to = *f;
        }
        const auto before = snapshot(c());
        try {
            comp->Export(win(to));
            note("export " + comp->name() + " " + win(to));
        } catch (const vb::Error& e) {
            note("export " + comp->name() + " " + win(to) + " (refused: " + std::to_string(e.Number()) + ")");
        }
        // What Export wrote is the user's copy, no longer what the project
        // left; but over the module's own file (the one it lives in, as far
        // as the walk knows: its home, or a file of the project's naming it),
        // it is that module as the project writes it: still the project's.
        // Every name of one file (a symbolic link to it) is judged by the
        // record as it was before the export, and the record changed once all
        // are judged: the second name must not undo what the first found.
        const auto after = snapshot(c());
        const auto home = m_homes.find(comp.get());
        std::set<Id> dropped;
        std::map<Id, std::string> ownNow;
        for (const auto& [path, s] : after) {
            const auto b = before.find(path);
            if (b == before.end() || b->second.bytes != s.bytes || b->second.id() != s.id()) {
                bool own = false;
                if (b != before.end() && b->second.there) {
                    const auto text = moduleTextOf(b->second.bytes);
                    own = (home != m_homes.end() && stateOf(home->second).there &&
                           stateOf(home->second).id() == b->second.id()) ||
                          (owned(b->second) && text && vb::textEquals(text->name, comp->name()));
                    // The file's other name (a hard link the write left) still
                    // holds what it held: that file stays the project's.
                    const bool stays = std::any_of(after.begin(), after.end(), [&](const auto& other) {
                        return other.second.there && other.second.id() == b->second.id() &&
                               other.second.bytes == b->second.bytes;
                    });
                    if (!stays) dropped.insert(b->second.id());
                }
                dropped.insert(s.id());
                if (own && s.there) ownNow[s.id()] = s.bytes;
            }
        }
        for (const auto& id : dropped) m_record.erase(id);
        for (const auto& [id, bytes] : ownNow) m_record[id] = bytes;
        // Through a link of another name to its file, the export wrote that
        // file naming its binary file after the link: the next save writes
        // the module's file again, naming its own.
        std::error_code ec;
        if (fs::is_symlink(to, ec) &&
            !vb::textEquals(fs::canonical(to, ec).filename().string(), to.filename().string()))
            m_dirty.insert(comp.get());
    }

    void openSecond() {
        // Its own module, and lines naming files of the first project's folder
        // by a way round, by a drive path, in another letter case.
        const auto folder = c() / "Second";
        std::error_code ec;
        fs::remove_all(folder, ec);
        writeAll(folder / "Own.bas", moduleFileBytes("Own", false, "Public Sub OwnRun()\r\nEnd Sub\r\n"));
        std::string vbp = "Type=Exe\r\nModule=Own; Own.bas\r\n";
        std::vector<fs::path> named;
        // The file the walk's project names by "..", this one names too.
        if (has(ProjectTree) && fs::exists(c() / "Shared" / "Shared.bas")) {
            vbp += "Module=Shared; ..\\Shared\\Shared.bas\r\n";
            named.push_back(c() / "Shared" / "Shared.bas");
        }
        for (int i = 0; i < 2; ++i) {
            auto f = aModuleFile(projectFolder());
            if (!f) break;
            const auto text = moduleTextOf(readAll(*f));
            if (!text || text->name.empty()) continue;
            const std::string file = f->filename().string();
            std::string way;
            switch (m_steering->pick(3)) {
                case 0:
                    way = "..\\Proj\\" + file;
                    break;
                case 1:
                    way = "C:\\Proj\\" + file;
                    break;
                default:
                    way = "..\\PROJ\\" + vb::toUpperText(file);
                    break;
            }
            vbp += "Module=" + text->name + "; " + way + "\r\n";
            named.push_back(*f);
        }
        vbp += "Name=\"Second\"\r\n";
        writeAll(folder / "Second.vbp", vbp);
        std::vector<vbide::FolderProblem> problems;
        try {
            m_second = vbide::openProjectFolder(m_session->vbe(), folder, "", &problems);
        } catch (const vb::Error& e) {
            note("open C:\\Second (refused: " + std::to_string(e.Number()) + ")");
            return;
        }
        for (const auto& f : named) m_otherNames.insert(f);
        std::string shown;
        for (const auto& f : named) shown += " " + f.filename().string();
        note("open C:\\Second naming" + shown + ":" + shownModules(modulesOf(*m_second)));
        for (const auto& problem : problems) note("  " + problem.message());
    }

    // ---- between sessions -------------------------------------------------------------
    void diskChange() {
        auto f = aModuleFile(projectFolder());
        const auto dir = projectFolder();
        std::vector<Family> kinds;
        for (const auto& [fam, name] : familyNames())
            if (fam != Session && has(fam) &&
                (fam == Copies || fam == SymLinks || fam == HardLinks || fam == DiskMoves || fam == LineEnds ||
                 fam == NameLines || fam == ProjectPaths || fam == ManyCopies || fam == ReadOnlyFiles))
                kinds.push_back(fam);
        if (kinds.empty() || !f) return;
        const auto kind = kinds[m_steering->pick(static_cast<unsigned>(kinds.size()))];
        const auto name = f->filename().string();
        const auto stem = f->stem().string(), ext = f->extension().string();
        auto otherName = [&] { return aFileName(ext); };
        std::error_code ec;
        switch (kind) {
            case Copies: {
                const auto to = m_steering->chance(4) ? dir / (stem + " - Copy" + ext) : dir / otherName();
                if (fs::exists(to, ec)) return;
                fs::copy_file(*f, to, ec);
                note("disk: copy " + name + " " + to.filename().string());
                break;
            }
            case SymLinks: {
                const auto to = dir / otherName();
                if (fs::exists(fs::symlink_status(to, ec))) return;
                fs::create_symlink(f->filename(), to, ec);
                note("disk: symlink " + to.filename().string() + " -> " + name);
                break;
            }
            case HardLinks: {
                const auto to = dir / otherName();
                if (fs::exists(fs::symlink_status(to, ec))) return;
                fs::create_hard_link(*f, to, ec);
                note("disk: hard link " + to.filename().string() + " = " + name);
                break;
            }
            case DiskMoves:
                if (m_steering->chance(4)) {
                    fs::remove(*f, ec);
                    note("disk: delete " + name);
                } else {
                    const auto to = dir / otherName();
                    if (fs::exists(fs::symlink_status(to, ec))) return;
                    fs::rename(*f, to, ec);
                    note("disk: rename " + name + " " + to.filename().string());
                }
                break;
            case LineEnds: {
                auto bytes = readAll(*f);
                std::string out;
                const bool toLf = bytes.find("\r\n") != std::string::npos;
                for (std::size_t i = 0; i < bytes.size(); ++i) {
                    if (toLf && bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
                    if (!toLf && bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) out += '\r';
                    out += bytes[i];
                }
                replaceFile(*f, out);
                note(std::string("disk: ") + (toLf ? "CRLF to LF " : "LF to CRLF ") + name);
                break;
            }
            case NameLines: {
                auto bytes = readAll(*f);
                const auto at = bytes.find("Attribute VB_Name = \"");
                if (at == std::string::npos) return;
                const auto end = bytes.find('"', at + 21);
                if (end == std::string::npos) return;
                if (m_steering->chance(5)) {
                    const auto to = aName();
                    bytes.replace(at + 21, end - at - 21, to);
                    note("disk: " + name + " names " + to);
                } else if (at == 0) {
                    bytes.insert(0, "\r\n\r\n");
                    note("disk: blank lines before the name line of " + name);
                } else {
                    return;
                }
                replaceFile(*f, bytes);
                break;
            }
            case ProjectPaths: {
                std::optional<fs::path> vbp;
                for (const auto& e : fs::directory_iterator(dir, ec))
                    if (vb::toLowerText(e.path().extension().string()) == ".vbp") vbp = e.path();
                const auto text = moduleTextOf(readAll(*f));
                if (!text || text->name.empty()) return;
                std::string way;
                switch (m_steering->pick(3)) {
                    case 0:
                        way = "C:\\Proj\\" + name;
                        break;
                    case 1:
                        way = vb::toUpperText(name);
                        break;
                    default:
                        way = "..\\Proj\\" + name;
                        break;
                }
                std::string bytes = vbp ? readAll(*vbp) : std::string("Type=Exe\r\n");
                // The line that lists this file now names it the other way
                // (or a line is added).
                std::string out, line;
                bool replaced = false;
                std::size_t i = 0;
                while (i < bytes.size()) {
                    auto nl = bytes.find('\n', i);
                    line = bytes.substr(i, nl == std::string::npos ? std::string::npos : nl - i + 1);
                    i = nl == std::string::npos ? bytes.size() : nl + 1;
                    const auto semi = line.find(';');
                    if (!replaced && semi != std::string::npos) {
                        auto listed = line.substr(semi + 1);
                        while (!listed.empty() && (listed.back() == '\n' || listed.back() == '\r')) listed.pop_back();
                        while (!listed.empty() && listed.front() == ' ') listed.erase(0, 1);
                        if (vb::textEquals(listed, name)) {
                            line = line.substr(0, semi) + "; " + way + "\r\n";
                            replaced = true;
                        }
                    }
                    out += line;
                }
                if (!replaced)
                    out += std::string(vb::toLowerText(ext) == ".cls" ? "Class=" : "Module=") + text->name + "; " +
                           way + "\r\n";
                replaceFile(vbp ? *vbp : dir / "Walk.vbp", out);
                note("disk: the project file names " + name + " as " + way);
                break;
            }
            case ManyCopies:
                manyCopies(*f);
                break;
            case ReadOnlyFiles:
                markReadOnly();
                break;
            default:
                break;
        }
    }

    // ---- many copies, read-only files ---------------------------------------------------
    // Copies of one module file as the file manager names them, 2 to 40.
    void manyCopies(const fs::path& file) {
        const auto stem = file.stem().string(), ext = file.extension().string();
        // Now and then the 40 that once gave a name VBA refuses.
        const unsigned n = m_steering->chance(1) ? 40 : 2 + m_steering->pick(5);
        std::error_code ec;
        for (unsigned i = 1; i <= n; ++i) {
            const auto to =
                file.parent_path() / (stem + (i == 1 ? " - Copy" : " - Copy (" + std::to_string(i) + ")") + ext);
            if (!fs::exists(fs::symlink_status(to, ec))) fs::copy_file(file, to, ec);
        }
        note("disk: " + std::to_string(n) + " copies of " + file.filename().string());
    }
    // The folder opened: every name the editor gave is one VBA takes, and in
    // a folder without a project file the file named after the module it
    // holds (one file of one name: no link, no second name) is that module.
    void checkNamesGiven() {
        for (const auto& comp : *m_project->components())
            if (!vbide::isValidIdentifier(comp->name(), 31))
                fail("(e) the editor gives a name VBA refuses", comp->name());
        std::error_code ec;
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(projectFolder(), ec)) {
            if (vb::toLowerText(e.path().extension().string()) == ".vbp") return;
            if (isModuleFile(e.path())) files.push_back(e.path());
        }
        const auto opened = modulesOf(*m_project);
        for (const auto& f : files) {
            if (fs::is_symlink(fs::symlink_status(f, ec)) || fs::hard_link_count(f, ec) != 1) continue;
            const auto text = moduleTextOf(readAll(f));
            if (!text || !vb::textEquals(text->name, f.stem().string())) continue;
            const bool alone = std::none_of(files.begin(), files.end(), [&](const fs::path& o) {
                return o != f && (vb::textEquals(o.stem().string(), f.stem().string()) ||
                                  (fs::is_symlink(fs::symlink_status(o, ec)) && fs::equivalent(o, f, ec)));
            });
            const auto it = opened.find(text->name);
            if (alone && (it == opened.end() || it->second != text->code))
                fail("(e) the file named after its module does not open as that module", win(f));
        }
    }
    // A form beside the made-up modules (its .frx with it), and its project file line.
    std::string aForm() {
        writeAll(projectFolder() / "frmWalk.frm",
                 "VERSION 5.00\r\nBegin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} frmWalk \r\n"
                 "   OleObjectBlob   =   \"frmWalk.frx\":0000\r\nEnd\r\nAttribute VB_Name = \"frmWalk\"\r\n"
                 "Private Sub UserForm_Click()\r\nEnd Sub\r\n");
        writeAll(projectFolder() / "frmWalk.frx", std::string("FRX\0\1\2", 6));
        return "Form=frmWalk.frm\r\n";
    }
    // A module file, a form or its .frx marked read-only, as the session's
    // attributes keep it (the next session reads them).
    void markReadOnly() {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(projectFolder(), ec)) {
            const auto ext = vb::toLowerText(e.path().extension().string());
            if ((isModuleFile(e.path()) || ext == ".frx" || ext == ".vbp") &&
                !fs::is_symlink(fs::symlink_status(e.path(), ec)))
                files.push_back(e.path());
        }
        if (files.empty()) return;
        std::sort(files.begin(), files.end());
        const auto file = files[m_steering->pick(static_cast<unsigned>(files.size()))];
        std::ofstream(m_home / "attributes.txt", std::ios::app) << "1\t" << file.string() << "\n";
        m_readOnly.insert(file);
        note("disk: read-only " + file.filename().string());
    }

    // A file's bytes replaced in place (a hard link's other name sees them).
    void replaceFile(const fs::path& file, const std::string& bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string aFileName(const std::string& ext) {
        const char* names[] = {"Alpha", "Beta", "Gamma", "Copy", "Module1", "Epsilon"};
        std::string n = names[m_steering->pick(6)];
        if (m_steering->chance(2)) n += std::to_string(++m_counter);
        return n + (ext.empty() ? ".bas" : ext);
    }

    // ---- a save and its checks --------------------------------------------------------------
    bool owned(const FileState& s) const {
        if (!s.there) return false;
        const auto it = m_record.find(s.id());
        return it != m_record.end() && it->second == s.bytes;
    }
    // What the other open project names, as the files are now.
    std::set<Id> namedByOther() const {
        std::set<Id> ids;
        for (const auto& f : m_otherNames)
            if (const auto s = stateOf(f); s.there) ids.insert(s.id());
        return ids;
    }

    void saveAndCheck(const fs::path& folder, const std::string& what) {
        ++m_saves;
        const bool inPlace = folder == projectFolder();
        const Modules modules = modulesOf(*m_project);
        // What needs writing: a module changed since, or whose file no longer
        // holds it.
        std::set<const vbide::VBComponent*> needs = m_dirty;
        std::map<fs::path, std::string> homeOf;  // the file of each module that needs none
        for (const auto& comp : *m_project->components()) {
            const auto h = m_homes.find(comp.get());
            if (needs.count(comp.get())) continue;
            const auto text = h == m_homes.end() ? std::nullopt : moduleTextOf(readAll(h->second));
            if (!text || !vb::textEquals(text->name, comp->name()) || text->code != codeOf(*comp))
                needs.insert(comp.get());
            else
                homeOf[h->second] = comp->name();
        }
        const auto before = snapshot(c());
        const auto others = namedByOther();
        auto otherNames = [&](const FileState& f) { return others.count(f.id()) != 0; };
        m_session->user().questions.clear();
        std::optional<vb::Error> error;
        std::vector<std::string> left;
        try {
            if (!inPlace) {
                vbide::checkProjectSave(*m_project, folder);
                fs::create_directories(folder);
            }
            left = vbide::saveProjectFolder(*m_project, folder);
        } catch (const vb::Error& e) {
            error = e;
        }
        for (const auto& l : left) note("  left: " + l);
        leftAsSaid(left);
        if (error) failsOnNoFileItNeeds(*error, homeOf);
        const auto questions = m_session->user().questions;
        const auto after = snapshot(c());
        checkListedFilesKept(before, after, what);
        note(what +
             (error ? " -> error " + std::to_string(error->Number()) + ": " + error->Description() : " -> done"));
        for (const auto& q : questions)
            note("  asked: " + q.prompt.substr(0, q.prompt.find('\n')) + (q.yes ? " Yes" : " No"));
        // Windows' question names the file first: "Beta - Copy.bas already
        // exists." is no question about Copy.bas.
        auto about = [](const std::string& prompt, const fs::path& file) {
            return vb::textEquals(prompt.substr(0, prompt.find('\n')), file.filename().string() + " already exists.");
        };
        auto asked = [&](const fs::path& file) {
            for (const auto& q : questions)
                if (q.yes && about(q.prompt, file)) return true;
            return false;
        };
        auto askedAtAll = [&](const fs::path& file) {
            for (const auto& q : questions)
                if (about(q.prompt, file)) return true;
            return false;
        };

        // (c) every file replaced or removed was the project's, or asked about
        // (by any of its names: a link to it is the same file).
        std::set<Id> askedFiles;
        for (const auto& [path, b] : before)
            if (b.there && asked(path)) askedFiles.insert(b.id());
        for (const auto& [path, b] : before) {
            if (!b.there) continue;
            const auto a = after.find(path);
            const bool gone = a == after.end() || !a->second.there;
            const bool changed = gone || a->second.bytes != b.bytes;
            if (!changed) continue;
            note(std::string("  ") + (gone ? "removed " : "replaced ") + win(path));
            // (A file the other open project names, unchanged there, is the
            // project's to replace while it holds what the project left:
            // only its removal waits for that project.)
            if ((!owned(b) || (gone && otherNames(b))) && !(!gone && askedFiles.count(b.id())))
                fail("(c) a file that does not hold what the project put there is " +
                         std::string(gone ? "removed" : "replaced") + " without the question",
                     win(path) + (otherNames(b) ? " (the other open project names it)" : ""));
        }
        for (const auto& [path, a] : after)
            if (a.there && !before.count(path)) note("  wrote " + win(path));
        // (a) a save in place writes no file of a module nobody changed, and asks about none.
        if (inPlace)
            for (const auto& [file, name] : homeOf) {
                const auto b = before.find(file);
                const auto a = after.find(file);
                if (b == before.end() || a == after.end()) continue;
                if (a->second.bytes != b->second.bytes ||
                    (has(Unchanged) && (a->second.id() != b->second.id() || a->second.written != b->second.written)))
                    fail("(a) a save writes a file whose module nobody changed",
                         name + " in " + win(file) + ": " + partingOf(b->second.bytes, a->second.bytes));
                else if (askedAtAll(file))
                    fail("(a) a save asks about the file of a module nobody changed", name + " in " + win(file));
            }
        // The project's record: what the save put there.
        for (const auto& [path, a] : after) {
            const auto b = before.find(path);
            if (a.there && (b == before.end() || b->second.bytes != a.bytes || b->second.id() != a.id()))
                m_record[a.id()] = a.bytes;
        }
        // (d) a failed save names each module it did not save.
        std::set<std::string, NoCase> unsaved;
        if (error) {
            if (error->Description().empty()) fail("(d) a save fails without saying why", what);
            // A project file the user kept stops the whole save.
            const bool none = vb::toLowerText(error->Description()).find("project is not saved") != std::string::npos;
            for (const auto& [name, code] : modules)
                if (none || namesWord(error->Description(), name)) unsaved.insert(name);
        }
        // A file of the folder saved into that already held a module as the
        // save would write it (a save of an earlier session there, unchanged
        // since) is not written again: the save takes it as the module's, and
        // so it is the project's from now on. (A module a file of the
        // project's there holds already does not live in a second one: that
        // is a copy of the user's.) The file may name the module otherwise
        // (a copy the editor named anew as it read it): it is told by its
        // code, as (b) tells it.
        std::vector<std::vector<std::string>> heldThere;
        for (const auto& [path, a] : after)
            if (ofTheProjectTree(path, folder) && isModuleFile(path) && owned(a))
                if (const auto text = moduleTextOf(a.bytes)) heldThere.push_back(text->code);
        for (const auto& [path, a] : after) {
            const auto b = before.find(path);
            if (!ofTheProjectTree(path, folder) || !a.there || !isModuleFile(path) || b == before.end() ||
                b->second.bytes != a.bytes || b->second.id() != a.id() || owned(a))
                continue;
            const auto text = moduleTextOf(a.bytes);
            if (!text || std::find(heldThere.begin(), heldThere.end(), text->code) != heldThere.end()) continue;
            const bool aModules = std::any_of(modules.begin(), modules.end(), [&](const auto& m) {
                return m.second == text->code && !unsaved.count(m.first);
            });
            if (aModules) {
                m_record[a.id()] = a.bytes;
                heldThere.push_back(text->code);
            }
        }
        // So is the project file a save that went through left as it was:
        // it held what the save would write.
        // (A failed save that does not name it left it so too.)
        if (!m_project->projectFile().fileName.empty()) {
            const auto vbp = platform::Machine::entryNamed(folder, m_project->projectFile().fileName);
            const bool named = error && error->Description().find("'" + win(vbp) + "'") != std::string::npos;
            const auto a = after.find(vbp);
            const auto b = before.find(vbp);
            if (!named && a != after.end() && b != before.end() && a->second.there &&
                b->second.bytes == a->second.bytes && b->second.id() == a->second.id())
                m_record[a->second.id()] = a->second.bytes;
        }
        if (!m_violation) checkLeftAlone(what);
        if (!m_violation) checkFolder(folder, modules, unsaved, error.has_value(), after);
        if (inPlace && !m_violation) {
            for (const auto& comp : *m_project->components())
                if (!unsaved.count(comp->name())) m_dirty.erase(comp.get());
            // Each module's file now: the one project's file of its folder
            // that holds it (none known when two do).
            Snapshot owns;
            for (auto& [path, s] : snapshot(projectFolder()))
                if (owned(s)) owns.emplace(path, std::move(s));
            m_homes = filesHolding(*m_project, owns);
        }
    }

    // A file a completed save says it left (a renamed module's old file that
    // cannot be removed, one another project names) is no longer the
    // project's: the folder may open with it as a module of the user's.
    void leftAsSaid(const std::vector<std::string>& left) {
        for (const auto& l : left) {
            if (l.size() < 2 || l[0] != '\'') continue;
            const auto windows = l.substr(1, l.find('\'', 1) - 1);
            if (const auto file = platform::Machine::current().resolve(windows))
                if (const auto s = stateOf(*file); s.there) m_record.erase(s.id());
        }
    }
    // (e) a save never fails on a file it need not write: the file of a
    // module nobody changed (read-only or not).
    void failsOnNoFileItNeeds(const vb::Error& error, const std::map<fs::path, std::string>& homeOf) {
        for (const auto& [file, name] : homeOf)
            if (m_readOnly.count(file) && error.Description().find("'" + win(file) + "'") != std::string::npos)
                fail("(e) a save fails on the file of a module nobody changed", name + " in " + win(file));
    }

    // (b) each module saved lies in exactly one file of the project's that
    // holds it; (a) the folder opens with the session's modules, and opened,
    // saved and opened again gives the same.
    void checkFolder(const fs::path& folder, const Modules& modules, const std::set<std::string, NoCase>& unsaved,
                     bool failed, const Snapshot& after) {
        // What the project's module files of the folder hold, and whether
        // files of the user's lie among them. A module's name is not read
        // from its file here: a file may name a module the editor named
        // otherwise as it read it (a copy), which the reopen below tells.
        std::vector<std::vector<std::string>> held;
        bool usersFiles = false;
        const auto others = namedByOther();
        for (const auto& [path, s] : after) {
            if (!ofTheProjectTree(path, folder) || !isModuleFile(path) || !s.there) continue;
            // (A file the other open project names too still holds what the
            // project put there: a module of it may live there unchanged. But
            // it stays for the other project, also once no module of this one
            // lives there: the folder may open with it as a module too.)
            if (others.count(s.id())) usersFiles = true;
            if (!owned(s)) {
                usersFiles = true;
                continue;
            }
            if (const auto text = moduleTextOf(s.bytes)) held.push_back(text->code);
        }
        for (const auto& [name, code] : modules) {
            if (unsaved.count(name) || std::find(held.begin(), held.end(), code) != held.end()) continue;
            fail(failed ? "(d) a failed save does not name a module it did not save"
                        : "(b) a module of the session is in no file of the project's in the folder",
                 name + " in " + win(folder));
            return;
        }
        reopen(folder, modules, unsaved, failed, usersFiles);
    }

    // The folder in a fresh session: opened, then (a copy of it) saved and
    // opened again.
    // failed: the save failed (for the modules in `unsaved`); usersFiles: the
    // folder holds module files that are not the project's, which may name
    // the project's modules too (the editor then names one of the two
    // otherwise as it reads them).
    void reopen(const fs::path& folder, const Modules& modules, const std::set<std::string, NoCase>& unsaved,
                bool failed, bool usersFiles) {
        WalkSession fresh(m_home, nullptr);
        std::vector<vbide::FolderProblem> problems;
        auto p = vbide::openProjectFolder(fresh.vbe(), folder, "", &problems);
        const Modules opened = modulesOf(*p);
        const bool partial = failed || usersFiles;
        for (const auto& [name, code] : modules) {
            if (unsaved.count(name)) continue;
            const auto& lines = code;
            if (usersFiles &&
                std::any_of(opened.begin(), opened.end(), [&](const auto& o) { return o.second == lines; }))
                continue;
            const auto it = opened.find(name);
            if (it == opened.end() || it->second != code) {
                fail("(b) a module saved does not open again as the session has it",
                     name + (it == opened.end() ? " is missing" : "'s text differs") + "; " + win(folder) +
                         " opens as" + shownModules(opened) + ", the session has" + shownModules(modules));
                return;
            }
        }
        if (!partial && opened.size() != modules.size()) {
            fail("(a, b) the folder opens with other modules than the session's (multiplied, or one not saved)",
                 win(folder) + " opens as" + shownModules(opened) + ", the session has" + shownModules(modules));
            return;
        }
        fresh.vbe().VBProjects()->Remove(p);
        // Opened, saved in place with nothing changed and opened again: a fixpoint.
        const auto check = c() / "Check";
        std::error_code ec;
        fs::remove_all(check, ec);
        fs::copy(folder, check, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
        pointIntoCopy(check, "\\" + folder.filename().string() + "\\", "\\Check\\");
        auto q = vbide::openProjectFolder(fresh.vbe(), check, "", &problems);
        const Modules first = modulesOf(*q);
        // A file that holds none of the modules as opened (the editor named
        // a module otherwise as it read it: no name line, a name taken) is
        // written naming its module, and may take a line of the project file.
        const auto before = snapshot(check);
        std::set<fs::path> named;
        const auto holding = filesHolding(*q, before);
        std::set<Id> held;
        for (const auto& h : holding) held.insert(before.at(h.second).id());
        for (const auto& [path, s] : before)
            if (isModuleFile(path) && !held.count(s.id())) named.insert(path);
        const bool renamed = !named.empty() || holding.size() != static_cast<std::size_t>(q->components()->Count());
        try {
            vbide::saveProjectFolder(*q, check);
        } catch (const vb::Error& e) {
            fail("(a) a folder opened saves again in place", win(folder) + ": " + e.Description());
            return;
        }
        if (!fresh.user().questions.empty())
            fail("(a) a folder opened and saved unchanged asks a question", fresh.user().questions.front().prompt);
        for (const auto& [path, s] : snapshot(check)) {
            const auto b = before.find(path);
            const bool projectFile = vb::toLowerText(path.extension().string()) == ".vbp";
            if (b != before.end() && b->second.there && !named.count(path) && !(renamed && projectFile) &&
                (b->second.bytes != s.bytes || (has(Unchanged) && b->second.id() != s.id())))
                fail("(a) a folder opened and saved unchanged rewrites a file",
                     win(folder) + ": " + path.filename().string() + ": " + partingOf(b->second.bytes, s.bytes));
        }
        fresh.vbe().VBProjects()->Remove(q);
        auto r = vbide::openProjectFolder(fresh.vbe(), check, "", &problems);
        const Modules second = modulesOf(*r);
        if (second != first)
            fail("(a) open, save, open is no fixpoint", win(folder) + " opens as" + shownModules(first) +
                                                            ", saved and opened again as" + shownModules(second));
        fresh.vbe().VBProjects()->Remove(r);
        fs::remove_all(check, ec);
    }

    fs::path m_home;
    unsigned m_families;
    Steering* m_steering = nullptr;
    std::unique_ptr<WalkSession> m_session;
    std::shared_ptr<vbide::VBProject> m_project, m_second;
    std::map<Id, std::string> m_record;           // what the project read from or put into each file
    std::set<fs::path> m_otherNames;              // the files the second project names
    std::map<fs::path, std::string> m_leftAlone;  // the user's files among the project's (projectTree)
    std::set<fs::path> m_readOnly;                // files marked read-only
    std::set<const vbide::VBComponent*> m_dirty;
    std::map<const vbide::VBComponent*, fs::path> m_homes;
    std::vector<std::string> m_trail;
    std::optional<Violation> m_violation;
    std::vector<std::string> m_firstProblems;
    std::size_t m_saves = 0, m_sessions = 0;
    unsigned m_counter = 0;
};

// A walk steered by bytes, as the fuzz program takes its input: the first two
// choose the families of changes (of those `allowed`) and whether the folder
// has a project file, the rest steer the steps. None for input too short.
inline std::optional<Violation> walkFromBytes(const fs::path& home, const std::uint8_t* data, std::size_t size,
                                              unsigned allowed, std::size_t maxSteps = 60) {
    if (size < 2) return std::nullopt;
    const unsigned families = (static_cast<unsigned>(data[0]) | static_cast<unsigned>(data[1]) << 8) & allowed;
    ProjectWalk walk(home, families);
    walk.madeUpFolder((data[0] & 0x80) != 0);
    Steering steering(std::string(reinterpret_cast<const char*>(data + 2), size - 2));
    return walk.run(steering, maxSteps);
}

}  // namespace qvwalk
