// The direction of the code: every #include line under src/ and platform/
// follows the order written in docs/include-order.txt, and the platform's
// link lines in platform/CMakeLists.txt are the ones that order gives (and
// each is used). A failure names the file and line and the two folders with
// their places in the order.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = QV_SOURCE_DIR;
const char* const kOrderFile = "docs/include-order.txt";

std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ", ") + item;
    return out;
}

// The written order.
struct Order {
    struct Folder {
        std::string path;  // below src/: "model", "enumerators/word"
        int level = 0;     // 1 = lowest; 0 for an apart folder
    };
    std::vector<Folder> folders;
    // Platform areas in the order written, each with its direct links and
    // everything it reaches through them (itself included).
    std::vector<std::string> areas;
    std::map<std::string, std::vector<std::string>> links;
    std::map<std::string, std::set<std::string>> reach;

    // The folder of a path below src/ (the longest written one that holds it).
    const Folder* folderOf(const std::string& below) const {
        const Folder* best = nullptr;
        for (const auto& f : folders)
            if (below.rfind(f.path + "/", 0) == 0 && (!best || f.path.size() > best->path.size())) best = &f;
        return best;
    }
    bool isArea(const std::string& area) const { return links.count(area) != 0; }
};

Order readOrder() {
    std::ifstream in(kRoot / kOrderFile);
    if (!in) throw std::runtime_error(std::string(kOrderFile) + ": cannot be read");
    Order order;
    std::string section;
    int level = 0;
    int number = 0;
    auto bad = [&](const std::string& why) {
        return std::runtime_error(std::string(kOrderFile) + ":" + std::to_string(number) + ": " + why);
    };
    for (std::string line; std::getline(in, line);) {
        ++number;
        line = trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        if (line.front() == '[') {
            section = line;
            continue;
        }
        if (section == "[src]") {
            auto names = words(line);
            const bool apart = names.front() == "apart";
            if (apart) {
                names.erase(names.begin());
                if (names.size() != 1) throw bad("\"apart\" takes one folder");
            } else {
                ++level;
            }
            for (const auto& name : names) {
                for (const auto& f : order.folders)
                    if (f.path == name) throw bad("folder " + name + " is written twice");
                order.folders.push_back({name, apart ? 0 : level});
            }
        } else if (section == "[platform]") {
            const auto colon = line.find(':');
            if (colon == std::string::npos) throw bad("an area is written \"area: links...\"");
            const std::string area = trim(line.substr(0, colon));
            if (order.isArea(area)) throw bad("area " + area + " is written twice");
            std::set<std::string> reach{area};
            for (const auto& link : words(line.substr(colon + 1))) {
                // Links name areas written above: the order cannot loop.
                if (!order.isArea(link)) throw bad(area + " links " + link + ", which is not written above it");
                reach.insert(order.reach[link].begin(), order.reach[link].end());
            }
            order.areas.push_back(area);
            order.links[area] = words(line.substr(colon + 1));
            order.reach[area] = std::move(reach);
        } else {
            throw bad("a line outside [src] and [platform]");
        }
    }
    return order;
}

// The area of a path below platform/ ("platform/vb/Strings.h" -> "vb"); ""
// for qvplatform's own sources directly in platform/.
std::string platformArea(const std::string& path) {
    const auto rest = path.substr(std::string("platform/").size());
    const auto slash = rest.find('/');
    return slash == std::string::npos ? std::string() : rest.substr(0, slash);
}

std::string describe(const Order::Folder& f) {
    return f.path + (f.level ? " (level " + std::to_string(f.level) + ")" : " (apart)");
}

// Why an include from one file to another goes against the order; nothing
// when it follows it. Both paths are relative to the repository
// ("src/model/clsScanProc.cpp", "platform/vb/Strings.h").
std::optional<std::string> violation(const Order& order, const std::string& from, const std::string& to) {
    auto tree = [](const std::string& path) { return path.substr(0, path.find('/')); };
    const std::string fromTree = tree(from), toTree = tree(to);
    if (fromTree == "src") {
        if (toTree == "platform") return std::nullopt;
        if (toTree != "src") return "src/ includes " + toTree + "/, which is outside src/ and platform/";
        const auto* a = order.folderOf(from.substr(4));
        const auto* b = order.folderOf(to.substr(4));
        if (!a) return from + " lies in no folder of " + kOrderFile;
        if (!b) return to + " lies in no folder of " + kOrderFile;
        if (a == b) return std::nullopt;
        if (a->level == 0 || b->level == 0)
            return describe(*a) + " includes " + describe(*b) + ": apart folders keep to themselves";
        if (b->level < a->level) return std::nullopt;
        if (b->level == a->level) return describe(*a) + " includes " + describe(*b) + ", a folder on its own level";
        return describe(*a) + " includes " + describe(*b) + ", a level above it";
    }
    if (fromTree == "platform") {
        if (toTree != "platform") return "platform/ includes " + toTree + "/: the platform never includes the add-in";
        const std::string a = platformArea(from), b = platformArea(to);
        if (a.empty()) return std::nullopt;  // qvplatform's own source: the union of the areas
        if (!order.isArea(a)) return "platform/" + a + " is no area of " + kOrderFile;
        if (b.empty() || !order.isArea(b)) return to + " lies in no area of " + kOrderFile;
        if (order.reach.at(a).count(b)) return std::nullopt;
        const auto& l = order.links.at(a);
        return a + " includes " + b + ", which it does not reach through its links (" +
               (l.empty() ? std::string("none") : joined(l)) + ")";
    }
    return std::nullopt;
}

struct Include {
    std::string file;  // relative to the repository
    int line = 0;
    std::string target;  // relative to the repository
};

bool isSource(const fs::path& p) {
    const auto ext = p.extension().string();
    return ext == ".h" || ext == ".cpp" || ext == ".hpp" || ext == ".inl";
}

// Every quoted #include of the sources below tree ("src", "platform"). The
// project includes from the repository root; an include relative to its own
// folder is resolved as the compiler would.
std::vector<Include> includesBelow(const std::string& tree) {
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Include> found;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / tree))
        if (entry.is_regular_file() && isSource(entry.path())) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        const std::string rel = fs::relative(path, kRoot).generic_string();
        std::ifstream in(path);
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            // The pattern only for lines that may hold one: a regular
            // expression over every line of the tree is most of the test's
            // time.
            if (line.find("include") == std::string::npos) continue;
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            std::string target = m[1];
            const fs::path beside = path.parent_path() / target;
            if (!fs::exists(kRoot / target) && fs::exists(beside))
                target = fs::relative(fs::weakly_canonical(beside), kRoot).generic_string();
            found.push_back({rel, number, target});
        }
    }
    return found;
}

void expectFollowsOrder(const std::string& tree) {
    const Order order = readOrder();
    const auto includes = includesBelow(tree);
    ASSERT_FALSE(includes.empty()) << "no includes found below " << (kRoot / tree);
    for (const auto& inc : includes)
        if (auto why = violation(order, inc.file, inc.target))
            ADD_FAILURE_AT(inc.file.c_str(), inc.line) << *why << ": \"" << inc.target << "\"";
}

}  // namespace

TEST(IncludeOrder, SrcFollowsTheWrittenOrder) {
    expectFollowsOrder("src");
    // Every source lies in a folder of the order, also one that includes nothing.
    const Order order = readOrder();
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / "src")) {
        if (!entry.is_regular_file() || !isSource(entry.path())) continue;
        const auto below = fs::relative(entry.path(), kRoot / "src").generic_string();
        EXPECT_NE(order.folderOf(below), nullptr) << "src/" << below << " lies in no folder of " << kOrderFile;
    }
}

TEST(IncludeOrder, PlatformAreasIncludeOnlyWhatTheyLink) {
    expectFollowsOrder("platform");
}

TEST(IncludeOrder, PlatformLinkLinesAreTheWrittenOnesAndEachIsUsed) {
    const Order order = readOrder();
    // qv_platform_area(NAME qv_x qv_y other-libraries...)
    static const std::regex areaLine(R"(^\s*qv_platform_area\(\s*(\w+)([^)]*)\))");
    std::ifstream in(kRoot / "platform/CMakeLists.txt");
    std::map<std::string, int> lineOf;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        std::smatch m;
        if (!std::regex_search(line, m, areaLine)) continue;
        const std::string area = m[1];
        lineOf[area] = number;
        if (!order.isArea(area)) {
            ADD_FAILURE_AT("platform/CMakeLists.txt", number) << area << " is no area of " << kOrderFile;
            continue;
        }
        std::vector<std::string> linked;
        for (const auto& lib : words(m[2]))
            if (lib.rfind("qv_", 0) == 0) linked.push_back(lib.substr(3));
        auto written = order.links.at(area);
        std::sort(linked.begin(), linked.end());
        std::sort(written.begin(), written.end());
        if (linked != written)
            ADD_FAILURE_AT("platform/CMakeLists.txt", number) << area << " links (" << joined(linked) << ") but "
                                                              << kOrderFile << " gives (" << joined(written) << ")";
    }
    for (const auto& area : order.areas) EXPECT_TRUE(lineOf.count(area)) << "platform/CMakeLists.txt makes no " << area;

    // A link nothing uses drags a library (and its tests' needs) along for nothing.
    std::map<std::string, std::set<std::string>> used;
    for (const auto& inc : includesBelow("platform"))
        if (inc.target.rfind("platform/", 0) == 0) used[platformArea(inc.file)].insert(platformArea(inc.target));
    for (const auto& area : order.areas)
        for (const auto& link : order.links.at(area))
            if (!used[area].count(link))
                ADD_FAILURE_AT("platform/CMakeLists.txt", lineOf.count(area) ? lineOf[area] : 0)
                    << area << " links " << link << " but includes nothing of it";
}

// The checker itself, on edges planted against the written order: it must
// pass what goes down and stop what goes up, sideways or across libraries.
TEST(IncludeOrder, PlantedEdgesAreJudgedByTheOrder) {
    const Order order = readOrder();
    struct Case {
        const char* from;
        const char* to;
        const char* verdict;  // "" when allowed, else the pieces of the message, split by '|'
    };
    const Case cases[] = {
        {"src/editor/basGlobal_names.cpp", "src/model/basGlobal_tables.h", ""},
        {"src/model/basGlobal_tables.cpp", "src/model/clsScanTLI.h", ""},
        {"src/builders/classes/frmCodeLineTLI.cpp", "src/builders/declarations/frmVar.h", ""},
        {"src/base/basErrHandler.cpp", "platform/vbide/VBE.h", ""},
        {"src/model/basGlobal_tables.cpp", "src/connect/Connect.h",
         "model (level |) includes connect (level |), a level above it"},
        {"src/base/basErrHandler.cpp", "src/connect/frmTimer.h", "a level above it"},
        {"src/model/clsScanProc.cpp", "src/editor/basGlobal_fragment.h", "a level above it"},
        {"src/connect/Connect.cpp", "src/hostentry/BuildEntry.h", "a folder on its own level"},
        {"src/enumerators/word/ComEntry.cpp", "src/base/basGlobal.h", "apart folders keep to themselves"},
        {"src/connect/ComEntry.cpp", "src/enumerators/excel/CExcel.h", "apart folders keep to themselves"},
        {"src/base/basGlobal.cpp", "host/Host.h", "outside src/ and platform/"},
        {"src/nowhere/Thing.cpp", "src/base/basGlobal.h", "lies in no folder"},
        {"platform/vbide/VBE.cpp", "platform/win/WindowManager.h", ""},
        {"platform/vbide/VBE.cpp", "platform/ui/Form.h",
         "vbide includes ui, which it does not reach through its links"},
        {"platform/tli/Tli.cpp", "platform/win/Registry.h", "tli includes win"},
        {"platform/core/Machine.cpp", "platform/vb/Variant.h", "core includes vb"},
        {"platform/vb/Strings.cpp", "src/base/basGlobal.h", "the platform never includes the add-in"},
    };
    for (const auto& c : cases) {
        const auto why = violation(order, c.from, c.to);
        if (*c.verdict == '\0') {
            EXPECT_FALSE(why) << c.from << " -> " << c.to << ": " << why.value_or("");
        } else {
            ASSERT_TRUE(why) << c.from << " -> " << c.to << " was let through";
            std::istringstream pieces(c.verdict);
            for (std::string piece; std::getline(pieces, piece, '|');)
                EXPECT_NE(why->find(piece), std::string::npos) << c.from << " -> " << c.to << ": " << *why;
        }
    }
}
