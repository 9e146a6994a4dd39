// Every write, replace and remove of the session goes through the platform's
// one rule (platform/win/FileCheck.h): no door of vbehost, the platform or
// the add-in writes, replaces, removes, renames, makes or changes the mode
// of a file or folder with a stream, std::filesystem or a POSIX call of its
// own, where a link to a file in use, a link off the drives or a read-only
// file would be written through. The rule's own file holds those calls, and
// the Machine's, which makes the session's home and the folders its drives
// stand on before there are drives to check against. A failure names the
// file and line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kSourceRoot = QV_SOURCE_DIR;

// Where the calls belong.
const std::set<std::string> kRuleFiles = {
    "platform/win/FileSystem.cpp",  // the rule itself
    "platform/core/Machine.cpp",    // the home and the drives' folders
};

// A line's code without its comment (a "//" outside a string).
std::string codeOf(const std::string& line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && quoted) {
            ++i;
        } else if (line[i] == '"') {
            quoted = !quoted;
        } else if (!quoted && line.compare(i, 2, "//") == 0) {
            return line.substr(0, i);
        }
    }
    return line;
}

// What on the line writes, replaces or removes a file on its own ("" when
// nothing does).
std::string doorOn(const std::string& code) {
    static const std::regex kStreams(R"(\bofstream\b|\bstd::fstream\b)");
    static const std::regex kFileSystem(
        R"(\b(std::filesystem|filesystem|fs)::(remove|remove_all|rename|copy|copy_file|copy_symlink|)"
        R"(create_directory|create_directories|create_symlink|create_directory_symlink|create_hard_link|)"
        R"(permissions|resize_file)\s*\()");
    // The system's own calls, named from the global namespace as the code
    // names them (a member of that name, "x.rename(" or "T::rename(", is
    // none).
    static const std::regex kPosix(
        R"((^|[^\w.>:])::(unlink|unlinkat|rename|renameat|truncate|ftruncate|chmod|fchmod|mkdir|rmdir|symlink|)"
        R"(link|creat)\s*\()");
    static const std::regex kOpenForWriting(R"((::open|\bfopen)\s*\(.*(O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|"[wa]))");
    std::smatch m;
    for (const auto* re : {&kStreams, &kFileSystem, &kPosix, &kOpenForWriting})
        if (std::regex_search(code, m, *re)) return m.str();
    return "";
}

TEST(WriteDoors, EveryFileWriteOfTheSessionGoesThroughTheRule) {
    std::string found;
    for (const char* area : {"host", "platform", "src"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot / area)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            const std::string file = entry.path().lexically_relative(kSourceRoot).generic_string();
            if (kRuleFiles.count(file)) continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number)
                if (const auto door = doorOn(codeOf(line)); !door.empty())
                    found += file + ":" + std::to_string(number) + ": " + door + "\n";
        }
    }
    EXPECT_EQ(found, "");
}

// The sweep finds each kind of door it is there for, and passes what is no
// door: a read, a member of that name, a comment.
TEST(WriteDoors, TheSweepKnowsADoorWhenItSeesOne) {
    for (const char* door : {
             "std::ofstream(file, std::ios::binary);",
             "    std::filesystem::remove(file);",
             "fs::rename(tmp, file, ec);",
             "fs::create_directories(*p, ec);",
             "fs::permissions(*p, fs::perms::owner_all, fs::perm_options::replace, ec);",
             "const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);",
             "::unlink(scratch.c_str());",
             "FILE* f = fopen(name, \"w\");",
         })
        EXPECT_NE(doorOn(codeOf(door)), "") << door;
    for (const char* none : {
             "std::ifstream in(file, std::ios::binary);",
             "component->rename(name, false);",
             "void VBComponent::rename(const std::string& name, bool checkOnly) {",
             "// std::filesystem::remove(file) would follow no rule",
             "const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);",
             "vb::removeFile(file);",
             "    rename(name, false);",
         })
        EXPECT_EQ(doorOn(codeOf(none)), "") << none;
}

}  // namespace
