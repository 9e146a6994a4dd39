#include "platform/core/Machine.h"

#include "platform/core/LetterCase.h"

#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <random>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace platform {

namespace {
Machine* g_current = nullptr;
constexpr int64_t kMsPerDay = 86'400'000;

std::filesystem::path makePrivateHome() {
    // A fresh folder of our own under the user's temp area, mode 0700, never a
    // shared name: each Machine gets a folder nobody else can predict or read.
    std::filesystem::path base = std::filesystem::temp_directory_path();
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto name = "qvmachine-" + std::to_string(::getuid()) + "-" + std::to_string(rd());
        auto p = base / name;
        std::error_code ec;
        if (std::filesystem::create_directory(p, ec)) {
            std::filesystem::permissions(p, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                                         ec);
            return p;
        }
    }
    throw std::runtime_error("cannot create a private folder for the machine");
}

// A name in a folder as Windows matches it: each letter with its case
// partner, beyond ASCII too ("Ünï.bas" is "ünï.bas"; "ß" only itself).
bool equalsNoCase(const std::string& a, const std::string& b) {
    return platform::namesEqualNoCase(a, b);
}
}  // namespace

int64_t daysFromCivil(int y, int m, int d) {
    // Howard Hinnant's days_from_civil, shifted to VB's day zero 1899-12-30.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t unixDays = era * 146097 + doe - 719468;
    return unixDays + 25569;  // 1970-01-01 is serial 25569
}

void civilFromDays(int64_t days, int& year, int& month, int& day) {
    int64_t z = days - 25569 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

int64_t serialToMs(double serial) {
    // VB keeps the time of day as a positive fraction even before day zero:
    // -1.25 is 1899-12-29 06:00.
    double whole = std::trunc(serial);
    double frac = std::fabs(serial - whole);
    return static_cast<int64_t>(whole) * kMsPerDay + std::llround(frac * kMsPerDay);
}

double msToSerial(int64_t ms) {
    int64_t days = ms >= 0 ? ms / kMsPerDay : -((-ms + kMsPerDay - 1) / kMsPerDay);
    int64_t rest = ms - days * kMsPerDay;
    double frac = static_cast<double>(rest) / kMsPerDay;
    if (days < 0) return static_cast<double>(days) - frac;
    return static_cast<double>(days) + frac;
}

Machine::Machine(std::filesystem::path home) {
    if (home.empty()) {
        m_home = makePrivateHome();
        m_ownsHome = true;
    } else {
        std::filesystem::create_directories(home);
        m_home = std::filesystem::absolute(home);
    }
    std::filesystem::create_directories(m_home / "C");
    m_drives['C'] = m_home / "C";
    setClock(2026, 1, 5, 9, 0, 0);
    m_previous = g_current;
    g_current = this;
}

Machine::~Machine() {
    // Area state goes in the reverse order of its making: later areas may hold
    // on to earlier ones. A state made while another goes (a form unloading at
    // the end asks for the help viewer's state) goes next, while this Machine
    // is still the current one.
    while (!m_stateOrder.empty()) {
        const auto key = m_stateOrder.back();
        m_stateOrder.pop_back();
        auto it = m_states.find(key);
        if (it == m_states.end()) continue;
        // Out of the table before it goes, so that what its end makes finds
        // the table whole.
        std::shared_ptr<void> going = std::move(it->second);
        m_states.erase(it);
        going.reset();
    }
    if (g_current == this) g_current = m_previous;
    if (m_ownsHome) {
        std::error_code ec;
        std::filesystem::remove_all(m_home, ec);
    }
}

Machine& Machine::current() {
    if (!g_current) throw std::logic_error("no platform::Machine is running");
    return *g_current;
}

Machine* Machine::tryCurrent() {
    return g_current;
}

void Machine::mapDrive(char letter, const std::filesystem::path& root) {
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    if (letter < 'A' || letter > 'Z') throw std::invalid_argument("drive letter");
    m_drives[letter] = std::filesystem::absolute(root);
}

void Machine::unmapDrive(char letter) {
    m_drives.erase(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
}

std::vector<char> Machine::driveLetters() const {
    std::vector<char> out;
    for (auto& [l, _] : m_drives) out.push_back(l);
    return out;
}

std::optional<std::filesystem::path> Machine::driveRoot(char letter) const {
    auto it = m_drives.find(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
    if (it == m_drives.end()) return std::nullopt;
    return it->second;
}

std::optional<std::filesystem::path> Machine::resolve(const std::string& winPath) const {
    return resolveAs(winPath, false);
}

std::optional<std::filesystem::path> Machine::resolveLibrary(const std::string& winPath) const {
    return resolveAs(winPath, true);
}

std::optional<std::filesystem::path> Machine::resolveAs(const std::string& winPath, bool library) const {
    std::string p = winPath;
    std::replace(p.begin(), p.end(), '/', '\\');
    char letter = 'C';
    size_t pos = 0;
    if (p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]))) {
        letter = p[0];
        pos = 2;
        if (pos < p.size() && p[pos] != '\\') return std::nullopt;  // "C:rel" is relative
    } else if (p.rfind("\\\\", 0) == 0 || p.empty() || p[0] != '\\') {
        return std::nullopt;
    }
    if (refusedPath(p) != PathRefusal::None) return std::nullopt;
    auto root = driveRoot(letter);
    if (!root) return std::nullopt;
    std::filesystem::path cur = *root;
    bool existing = true;
    while (pos <= p.size()) {
        size_t next = p.find('\\', pos);
        if (next == std::string::npos) next = p.size();
        std::string part = p.substr(pos, next - pos);
        pos = next + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (cur != *root) cur = cur.parent_path();
            continue;
        }
        // Windows ignores trailing dots and spaces on a component. A component
        // made of nothing else ("...", ".. .", ". .") would come out of that as
        // "", "." or "..": it names no file, and is never taken for the folder
        // itself or its parent, which would lead out of the drive.
        if (part.find_first_not_of(". ") == std::string::npos) return std::nullopt;
        // Nor does one holding a character Windows never takes in a name (the
        // wildcards, <>:"| and control characters): Windows makes no such
        // file, and none is made in the Linux folder for it ("x*.bas").
        if (std::any_of(part.begin(), part.end(), refusedInNames)) return std::nullopt;
        part = windowsLeafName(std::move(part));
        if (existing) {
            auto found = findEntry(cur, part);
            // A library the Windows way ("Tabrimel.dll") is the installed
            // Linux library of that name ("Tabrimel.so") when only that is
            // there: programs and the registry name the Windows file.
            if (!found && library && pos > p.size() && part.size() > 4 &&
                equalsNoCase(part.substr(part.size() - 4), ".dll"))
                found = findEntry(cur, part.substr(0, part.size() - 4) + ".so");
            if (found) {
                cur = *found;
                continue;
            }
            existing = false;
        }
        cur /= part;
    }
    return cur;
}

std::optional<std::filesystem::path> Machine::findEntry(const std::filesystem::path& folder, const std::string& name) {
    std::error_code ec;
    if (std::filesystem::exists(folder / name, ec)) return folder / name;
    if (!std::filesystem::is_directory(folder, ec)) return std::nullopt;
    for (auto& e : std::filesystem::directory_iterator(folder, ec))
        if (equalsNoCase(e.path().filename().string(), name))
            return std::filesystem::exists(e.path(), ec) ? std::optional(e.path()) : std::nullopt;
    return std::nullopt;
}

std::filesystem::path Machine::entryNamed(const std::filesystem::path& folder, const std::string& name) {
    return findEntry(folder, name).value_or(folder / name);
}

std::string Machine::windowsLeafName(std::string name) {
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    return name;
}

bool Machine::refusedInNames(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code < 32 || c == '<' || c == '>' || c == ':' || c == '"' || c == '|' || c == '?' || c == '*';
}

namespace {
// Characters, not bytes: MAX_PATH counts what the user sees.
std::size_t charactersOf(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}
}  // namespace

Machine::PathRefusal Machine::refusedFolder(const std::string& winPath) {
    std::string path = winPath;
    while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    if (charactersOf(path) > kMaxFolderPathLength) return PathRefusal::TooLong;
    return refusedPath(path);
}

Machine::PathRefusal Machine::refusedPath(const std::string& winPath) {
    if (charactersOf(winPath) > kMaxPathLength) return PathRefusal::TooLong;
    static constexpr std::string_view kDevices[] = {"CON", "PRN", "AUX", "NUL"};
    std::size_t pos = 0;
    while (pos <= winPath.size()) {
        std::size_t next = winPath.find_first_of("\\/", pos);
        if (next == std::string::npos) next = winPath.size();
        // Windows takes the part before the first dot, without its trailing
        // blanks, as the device: "nul.txt", "COM1 .bas" and "con." all are.
        std::string stem = winPath.substr(pos, std::min(winPath.find('.', pos), next) - pos);
        while (!stem.empty() && stem.back() == ' ') stem.pop_back();
        pos = next + 1;
        for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (std::find(std::begin(kDevices), std::end(kDevices), stem) != std::end(kDevices))
            return PathRefusal::DeviceName;
        if (stem.size() == 4 && (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) && stem[3] >= '1' &&
            stem[3] <= '9')
            return PathRefusal::DeviceName;
    }
    return PathRefusal::None;
}

std::string Machine::reachWindowsPath(const std::filesystem::path& path, const std::filesystem::path& root) {
    std::string windows = toWindowsPath(path);
    if (!windows.empty()) return windows;
    // The folders as the file system names them (links followed), so that a
    // drive mapped here is found again for the same file named another way.
    auto real = [](const std::filesystem::path& p) {
        std::error_code ec;
        auto canonical = std::filesystem::weakly_canonical(std::filesystem::absolute(p), ec);
        return ec ? std::filesystem::absolute(p).lexically_normal() : canonical;
    };
    const auto target = real(path);
    windows = toWindowsPath(target);
    if (!windows.empty()) return windows;
    for (char letter = 'D'; letter <= 'Z'; ++letter) {
        if (m_drives.count(letter)) continue;
        mapDrive(letter, real(root));
        windows = toWindowsPath(target);
        if (windows.empty()) unmapDrive(letter);  // the path does not lie below root
        return windows;
    }
    return "";
}

namespace {

// A folder as the file system finds it: absolute, its links followed.
std::filesystem::path realFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(folder, ec).lexically_normal();
    const auto canonical = std::filesystem::weakly_canonical(absolute, ec);
    return ec ? absolute : canonical;
}

bool isBelow(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const auto rel = path.lexically_relative(folder);
    return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

void Machine::addUserFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(folder, ec);
    m_userFolders.push_back((ec ? folder : absolute).lexically_normal());
}

bool Machine::withinReach(const std::filesystem::path& path) const {
    const auto normal = path.lexically_normal();
    // A folder as it was named and as the file system finds it: a path
    // named below either is below the folder.
    const auto below = [&](const std::filesystem::path& folder) {
        return isBelow(normal, folder.lexically_normal()) || isBelow(normal, realFolder(folder));
    };
    return std::any_of(m_drives.begin(), m_drives.end(), [&](const auto& drive) { return below(drive.second); }) ||
           std::any_of(m_userFolders.begin(), m_userFolders.end(), below);
}

std::string Machine::toWindowsPath(const std::filesystem::path& path) const {
    auto abs = std::filesystem::absolute(path).lexically_normal();
    for (auto& [letter, root] : m_drives) {
        auto rel = abs.lexically_relative(root.lexically_normal());
        if (rel.empty() || *rel.begin() == "..") continue;
        std::string out(1, letter);
        out += ':';
        if (rel == ".") {
            out += '\\';
            return out;
        }
        for (auto& part : rel) {
            out += '\\';
            out += part.string();
        }
        return out;
    }
    return "";
}

std::string Machine::windowsNameOf(const std::filesystem::path& path) const {
    if (path.empty()) return {};
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(path, ec);
    const std::string windows = ec ? std::string() : toWindowsPath(absolute);
    return windows.empty() ? path.string() : windows;
}

std::string Machine::inWindowsTerms(std::string text) const {
    // The deepest root first: a drive mapped inside another's folder.
    std::vector<std::pair<std::string, char>> roots;
    for (const auto& [letter, root] : m_drives) roots.emplace_back(root.lexically_normal().string(), letter);
    std::sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    for (auto& [root, letter] : roots) {
        while (!root.empty() && root.back() == '/') root.pop_back();
        if (root.empty()) continue;
        for (auto at = text.find(root); at != std::string::npos; at = text.find(root, at)) {
            const auto end = at + root.size();
            // Only the root itself or a path below it, not "/x/C2" for "/x/C".
            if (end < text.size() && text[end] != '/' && text[end] != ']' && text[end] != '\'' && text[end] != '"' &&
                text[end] != ' ') {
                at = end;
                continue;
            }
            std::string windows{letter, ':'};
            std::size_t i = end;
            // The rest of the path, up to the blank, quote or bracket that ends it.
            for (; i < text.size() && text[i] != ' ' && text[i] != '\'' && text[i] != '"' && text[i] != ']'; ++i)
                windows += text[i] == '/' ? '\\' : text[i];
            if (windows.size() == 2) windows += '\\';
            text.replace(at, i - at, windows);
            at += windows.size();
        }
    }
    std::string home = m_home.lexically_normal().string();
    while (!home.empty() && home.back() == '/') home.pop_back();
    if (!home.empty())
        for (auto at = text.find(home); at != std::string::npos; at = text.find(home, at + 6))
            text.replace(at, home.size(), "<home>");
    return text;
}

double Machine::vbNow() const {
    return msToSerial(m_clockMs);
}

void Machine::setClock(int year, int month, int day, int hour, int minute, int second) {
    m_clockMs = daysFromCivil(year, month, day) * kMsPerDay + ((hour * 60 + minute) * 60 + second) * 1000LL;
}

void Machine::advance(int64_t ms) {
    const int64_t target = m_clockMs + (ms > 0 ? ms : 0);
    for (;;) {
        std::optional<int64_t> due;
        for (auto* s : m_timerSources) {
            auto d = s->nextDue();
            if (d && *d <= target && (!due || *d < *due)) due = d;
        }
        if (!due) break;
        if (*due > m_clockMs) m_clockMs = *due;
        const auto before = m_clockMs;
        pump();
        // A source that keeps asking for the same instant would stall the
        // clock; let time move on by a millisecond in that case.
        bool again = false;
        for (auto* s : m_timerSources) {
            auto d = s->nextDue();
            if (d && *d <= before) again = true;
        }
        if (again) ++m_clockMs;
    }
    // A tick may itself have advanced the clock (a handler waiting, a modal
    // script moving time on): time never runs backwards.
    m_clockMs = std::max(m_clockMs, target);
    pump();
}

void Machine::pump() {
    auto sources = m_timerSources;  // a tick may add or remove timers
    for (auto* s : sources) {
        if (std::find(m_timerSources.begin(), m_timerSources.end(), s) != m_timerSources.end()) s->fireDue(m_clockMs);
    }
}

void Machine::addTimerSource(TimerSource* source) {
    if (std::find(m_timerSources.begin(), m_timerSources.end(), source) == m_timerSources.end())
        m_timerSources.push_back(source);
}

void Machine::removeTimerSource(TimerSource* source) {
    m_timerSources.erase(std::remove(m_timerSources.begin(), m_timerSources.end(), source), m_timerSources.end());
}

}  // namespace platform
