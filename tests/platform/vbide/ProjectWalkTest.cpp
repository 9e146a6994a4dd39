// A user working on a project folder over many sessions, with the changes
// users' folders see between them: after every save the folder is still the
// project (tests/support/ProjectWalk.h says what is checked). Each family of
// changes walks from fixed seeds, alone beside the session's own actions;
// the folders of real code in ../shared/realcode (beside the repository, when
// there) walk as well.

#include "tests/support/ProjectWalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/vbide/ComponentBinaries.h"
#include "platform/vbide/Designer.h"
#include "platform/vbide/ProjectFileText.h"
#include "platform/win/FileSystem.h"
#include "tests/support/RealCode.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kSeeds[] = {1, 2, 3};
// Seeds that led a family's walk to a fault the first three did not find:
// walked as well, so that the family passes only once the fault is mended.
const std::map<std::string, std::vector<std::uint64_t>> kSeedsThatFound = {
    {"DiskMoves", {23}},
    {"SavesElsewhere", {12, 13}},
    // A project file's tree is there only with a project file (even seeds).
    {"ProjectTree", {4, 6, 8}},
    {"EveryKind", {4, 6, 8}},
};
constexpr std::size_t kSteps = 30;
// The families the fuzz program's corpus was found with: a later family
// would read the same bytes as another walk.
constexpr unsigned kFamiliesOfTheCorpus = qvwalk::AllFamilies & ~(qvwalk::ManyCopies | qvwalk::ReadOnlyFiles);
// Real code comes in large modules, each save opening them three times over.
constexpr std::size_t kRealCodeSteps = 12;

std::string familyName(qvwalk::Family f) {
    if (f == qvwalk::AllFamilies) return "All";
    for (const auto& [family, name] : qvwalk::familyNames())
        if (family == f) return name;
    return "?";
}

class ProjectWalkFamily : public ::testing::TestWithParam<qvwalk::Family> {
protected:
    platform::Machine machine;
};

TEST_P(ProjectWalkFamily, FolderStaysTheProject) {
    const auto name = familyName(GetParam());
    // QVTEST_WALK_ALL=1 walks the known failures too: to try a fix before
    // its family leaves the list.
    const char* all = std::getenv("QVTEST_WALK_ALL");
    if (const auto known = qvwalk::knownFailures().find(name);
        known != qvwalk::knownFailures().end() && !(all && std::string(all) == "1"))
        GTEST_SKIP() << "known failure (qvwalk::knownFailures): " << known->second;
    std::vector<std::uint64_t> seeds(std::begin(kSeeds), std::end(kSeeds));
    if (const auto more = kSeedsThatFound.find(name); more != kSeedsThatFound.end())
        seeds.insert(seeds.end(), more->second.begin(), more->second.end());
    for (const auto seed : seeds) {
        const bool withProjectFile = seed % 2 == 0;
        qvwalk::ProjectWalk walk(machine.home() / "walk", GetParam());
        walk.madeUpFolder(withProjectFile);
        auto steering = qvwalk::Steering::seeded(seed, kSteps * 4);
        const auto broken = walk.run(steering, kSteps);
        EXPECT_FALSE(broken) << "seed " << seed << (withProjectFile ? " with" : " without") << " a project file:\n"
                             << (broken ? broken->shown() : "");
        EXPECT_GE(walk.saves(), 2u) << "seed " << seed << ": a walk that saves too little to tell";
    }
}

INSTANTIATE_TEST_SUITE_P(, ProjectWalkFamily,
                         ::testing::Values(qvwalk::Session, qvwalk::Copies, qvwalk::SymLinks, qvwalk::HardLinks,
                                           qvwalk::DiskMoves, qvwalk::LineEnds, qvwalk::NameLines, qvwalk::ProjectPaths,
                                           qvwalk::ExportsOver, qvwalk::SecondProject, qvwalk::Unchanged,
                                           qvwalk::SavesElsewhere, qvwalk::ProjectTree, qvwalk::EveryKind,
                                           qvwalk::ManyCopies, qvwalk::ReadOnlyFiles, qvwalk::AllFamilies),
                         [](const auto& param) { return familyName(param.param); });

// The walks the fuzz program found a fault on, kept in its corpus as
// "found-...": walked again with the families of the corpus ("found-all-...":
// with every family, as the fuzz program walked it), each fault stays mended.
TEST(ProjectWalk, WalksTheFuzzProgramFoundStayMended) {
    const auto corpus = fs::path(QV_SOURCE_DIR) / "fuzz" / "corpus" / "projectwalk";
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(corpus))
        if (e.path().filename().string().rfind("found-", 0) == 0) found.push_back(e.path());
    ASSERT_FALSE(found.empty());
    platform::Machine machine;
    for (const auto& file : found) {
        const auto bytes = qvwalk::readAll(file);
        const bool all = file.filename().string().rfind("found-all-", 0) == 0;
        const auto broken =
            qvwalk::walkFromBytes(machine.home() / "walk", reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                  bytes.size(), all ? qvwalk::AllFamilies : kFamiliesOfTheCorpus);
        EXPECT_FALSE(broken) << file.filename() << ":\n" << (broken ? broken->shown() : "");
    }
}

// Every folder of real modules below a "src" folder of ../shared/realcode,
// walked with the families that pass today.
TEST(ProjectWalk, RealCodeFoldersStayTheProject) {
    // Beside the repository's clone (CI), or beside the folder of its work trees.
    std::error_code ec;
    const auto root = qvtest::realCodeRoot();
    if (!fs::is_directory(root, ec)) GTEST_SKIP() << "no ../shared/realcode beside " << QV_SOURCE_DIR;
    const unsigned families = qvwalk::passingFamilies();
    std::vector<fs::path> folders;
    for (const auto& e : fs::recursive_directory_iterator(root, ec)) {
        if (!e.is_directory()) continue;
        const auto rel = fs::relative(e.path(), root).string();
        if (rel.find("src") == std::string::npos) continue;
        for (const auto& f : fs::directory_iterator(e.path()))
            if (qvwalk::isModuleFile(f.path())) {
                folders.push_back(e.path());
                break;
            }
    }
    ASSERT_FALSE(folders.empty());
    platform::Machine machine;
    for (const auto& folder : folders)
        for (const auto seed : {7u}) {
            qvwalk::ProjectWalk walk(machine.home() / "walk", families);
            walk.copiedFolder(folder);
            auto steering = qvwalk::Steering::seeded(seed, kRealCodeSteps * 4);
            const auto broken = walk.run(steering, kRealCodeSteps);
            EXPECT_FALSE(broken) << folder << " seed " << seed << ":\n" << (broken ? broken->shown() : "");
            // Real code the editor compiled opens whole.
            EXPECT_EQ(walk.firstOpenProblems(), std::vector<std::string>{}) << folder;
        }
}

}  // namespace

namespace {

// Each component's binaries (ComponentBinaries.h), their bytes in the order
// its file names them.
std::map<std::string, std::vector<std::string>> binariesByComponent(vbide::VBProject& project) {
    std::map<std::string, std::vector<std::string>> out;
    for (const auto& c : *project.components()) {
        const auto file = c->homeFile();
        if (file.empty()) continue;
        auto& bytes = out[c->Name()];
        for (const auto& name : vbide::binariesOfModuleFile(qvwalk::readAll(file), file)) {
            const auto at = vbide::frxPathOf(file.parent_path(), name);
            bytes.push_back(at ? qvwalk::readAll(*at) : "(none)");
        }
    }
    return out;
}

// Every project file of ../shared/realcode/VbAsyncSocket, its tree copied to
// drive C: as its authors keep it, and to a folder on no drive opened by its
// Linux path: each opens with every component it lists (from subfolders and
// by "..", user controls among them), saved unchanged in place it writes no
// byte, open, save, open is a fixpoint, and saved into another folder it
// reopens there with every binary byte for byte.
TEST(ProjectWalk, RealCodeProjectFilesOpenAsTheyNameTheirComponents) {
    std::error_code ec;
    const auto root = qvtest::realCodeRoot();
    if (!fs::is_directory(root / "VbAsyncSocket", ec)) GTEST_SKIP() << "no VbAsyncSocket in ../shared/realcode";
    // On drive C:, and by a Linux path on no drive (its drive then stands on
    // the folder holding every file its lines name).
    for (const char* place : {"C", "linux"}) {
        SCOPED_TRACE(place);
        platform::Machine machine;
        const auto tree = machine.home() / place / "VbAsyncSocket";
        fs::create_directories(tree.parent_path());
        fs::copy(root / "VbAsyncSocket", tree, fs::copy_options::recursive);
        std::vector<fs::path> projectFiles;
        for (const auto& e : fs::recursive_directory_iterator(tree))
            if (vb::toLowerText(e.path().extension().string()) == ".vbp") projectFiles.push_back(e.path());
        std::sort(projectFiles.begin(), projectFiles.end());
        ASSERT_GE(projectFiles.size(), 20u);
        std::size_t components = 0;
        int saves = 0;
        for (const auto& vbp : projectFiles) {
            SCOPED_TRACE(vbp.lexically_relative(tree).string());
            // The files its component lines name, each once.
            std::set<std::string> listed;
            for (const auto& line : vbide::readProjectFileText(qvwalk::readAll(vbp)).lines) {
                const auto& key = line.key;
                if (!line.mainSection || !(key == "Module" || key == "Class" || key == "Form" || key == "UserControl" ||
                                           key == "PropertyPage" || key == "UserDocument" || key == "Designer"))
                    continue;
                const auto semi = line.value.find(';');
                auto file = line.value.substr(semi == std::string::npos ? 0 : semi + 1);
                file.erase(0, file.find_first_not_of(' '));
                listed.insert(vb::toLowerText(fs::weakly_canonical(vb::resolveFrom(vbp.parent_path(), file)).string()));
            }
            const auto before = qvwalk::snapshot(machine.home() / place);
            qvwalk::WalkSession session(machine.home(), nullptr);
            std::vector<vbide::FolderProblem> problems;
            auto project = vbide::openProjectFolder(session.vbe(), vbp, "", &problems);
            std::vector<std::string> said;
            for (const auto& p : problems) said.push_back(p.message());
            EXPECT_EQ(said, std::vector<std::string>{});
            EXPECT_EQ(static_cast<std::size_t>(project->components()->Count()), listed.size());
            components += listed.size();
            const auto opened = qvwalk::modulesOf(*project);
            vbide::saveProjectFolder(*project, vbp.parent_path());
            const auto after = qvwalk::snapshot(machine.home() / place);
            for (const auto& [path, s] : after) {
                const auto b = before.find(path);
                EXPECT_TRUE(b != before.end() && b->second.bytes == s.bytes && b->second.written == s.written)
                    << "an unchanged save wrote " << path.lexically_relative(tree);
            }
            EXPECT_EQ(after.size(), before.size());
            session.vbe().VBProjects()->Remove(project);
            auto again = vbide::openProjectFolder(session.vbe(), vbp, "", &problems);
            EXPECT_EQ(qvwalk::modulesOf(*again), opened);
            // Saved into another folder it reopens there as itself, each
            // component with every binary its file names, byte for byte.
            const auto binaries = binariesByComponent(*again);
            const auto out = machine.home() / "C" / "Out" / place / std::to_string(++saves);
            fs::create_directories(out);
            vbide::saveProjectFolder(*again, out);
            session.vbe().VBProjects()->Remove(again);
            problems.clear();
            auto copy = vbide::openProjectFolder(session.vbe(), out / vbp.filename(), "", &problems);
            said.clear();
            for (const auto& p : problems) said.push_back(p.message());
            EXPECT_EQ(said, std::vector<std::string>{});
            EXPECT_EQ(qvwalk::modulesOf(*copy), opened);
            EXPECT_EQ(binariesByComponent(*copy), binaries);
            session.vbe().VBProjects()->Remove(copy);
        }
        EXPECT_GT(components, 100u);
    }
}

}  // namespace

namespace {

// A class many project files of ../shared/realcode/VbAsyncSocket list,
// renamed and removed in one of them and saved: its file stays where every
// project file names it, so each opens whole as before, and the class's
// file names the new name.
TEST(ProjectWalk, RealCodeSharedFilesStayForEveryProjectFile) {
    std::error_code ec;
    const auto root = qvtest::realCodeRoot();
    if (!fs::is_directory(root / "VbAsyncSocket", ec)) GTEST_SKIP() << "no VbAsyncSocket in ../shared/realcode";
    platform::Machine machine;
    const auto tree = machine.home() / "C" / "VbAsyncSocket";
    fs::copy(root / "VbAsyncSocket", tree, fs::copy_options::recursive);
    std::vector<fs::path> projectFiles;
    for (const auto& e : fs::recursive_directory_iterator(tree))
        if (vb::toLowerText(e.path().extension().string()) == ".vbp") projectFiles.push_back(e.path());
    std::sort(projectFiles.begin(), projectFiles.end());
    auto componentsOf = [&](const fs::path& vbp) {
        qvwalk::WalkSession session(machine.home(), nullptr);
        std::vector<vbide::FolderProblem> problems;
        auto p = vbide::openProjectFolder(session.vbe(), vbp, "", &problems);
        std::vector<std::string> said;
        for (const auto& problem : problems) said.push_back(problem.message());
        EXPECT_EQ(said, std::vector<std::string>{}) << vbp;
        return p->components()->Count();
    };
    std::map<fs::path, long> before;
    for (const auto& vbp : projectFiles) before[vbp] = componentsOf(vbp);
    const auto shared = tree / "src" / "cAsyncSocket.cls";
    ASSERT_TRUE(fs::exists(shared));
    for (const bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "removed" : "renamed");
        qvwalk::WalkSession session(machine.home(), nullptr);
        const auto vbp = tree / "test" / "Basic" / "Project1.vbp";
        auto p = vbide::openProjectFolder(session.vbe(), vbp);
        auto c = p->VBComponents()->Item(remove ? "cAsyncSocket2" : "cAsyncSocket");
        if (remove)
            p->VBComponents()->Remove(c);
        else
            c->Name("cAsyncSocket2");
        vbide::saveProjectFolder(*p, vbp.parent_path());
        ASSERT_TRUE(fs::exists(shared));
        EXPECT_NE(qvwalk::readAll(shared).find("Attribute VB_Name = \"cAsyncSocket2\""), std::string::npos);
        for (const auto& other : projectFiles) {
            if (other != vbp) {
                EXPECT_EQ(componentsOf(other), before[other]) << other;
            }
        }
    }
}

}  // namespace
