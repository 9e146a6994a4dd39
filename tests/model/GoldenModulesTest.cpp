// Every golden file of VBA code (.bas, .cls below tests/golden, and the
// modules that end some golden vbehost sessions) passes the compile check:
// the code the add-in writes compiles, whichever test pins it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "tests/support/BlockCheck.h"

namespace {

// Golden files of code that are not one module: a fragment (no line to check
// it from, 0) or two modules printed one after the other (the second one's
// first line).
struct NotOneModule {
    const char* path;
    int secondModule;
};
const NotOneModule kNotOneModule[] = {
    // The two parts of the error handler's template, around markers.
    {"tests/golden/editor/errcode_handle_error_basMain_Calc.expected.bas", 0},
    // basTools, then basText.
    {"tests/golden/host/proc17_sub_static_paramarray.expected.bas", 26},
};

// Golden sessions of vbehost that end with a module's code: the line where it
// starts.
struct SessionModule {
    const char* path;
    int firstLine;
};
const SessionModule kSessionModules[] = {
    {"tests/golden/host/class21_customer_session.expected.txt", 14},
    {"tests/golden/host/class21_product_from_table.expected.txt", 19},
    {"tests/golden/host/explorer_commands.txt", 28},
};

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The text from line `from` (1-based) on, and before it.
std::pair<std::string, std::string> splitAtLine(const std::string& text, int from) {
    size_t at = 0;
    for (int line = 1; line < from && at != std::string::npos; ++line) {
        at = text.find('\n', at);
        if (at != std::string::npos) ++at;
    }
    if (at == std::string::npos) return {text, ""};
    return {text.substr(0, at), text.substr(at)};
}

TEST(GoldenModules, Compile) {
    const std::filesystem::path root(QV_SOURCE_DIR);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "tests/golden")) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".bas" || ext == ".cls"))
            files.push_back(std::filesystem::relative(entry.path(), root).generic_string());
    }
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 50u) << "the golden files were not found below " << root;
    for (const auto& file : files) {
        const std::string text = fileText(root / file);
        auto odd = std::find_if(std::begin(kNotOneModule), std::end(kNotOneModule),
                                [&](const NotOneModule& n) { return file == n.path; });
        if (odd == std::end(kNotOneModule)) {
            qvtest::expectBlocksClosed(text, file);
        } else if (odd->secondModule > 0) {
            auto [first, second] = splitAtLine(text, odd->secondModule);
            qvtest::expectBlocksClosed(first, file);
            qvtest::expectBlocksClosed(second, file + " from line " + std::to_string(odd->secondModule));
        }
    }
    for (const auto& session : kSessionModules) {
        const std::string text = fileText(root / session.path);
        ASSERT_FALSE(text.empty()) << session.path;
        qvtest::expectBlocksClosed(splitAtLine(text, session.firstLine).second,
                                   std::string(session.path) + " from line " + std::to_string(session.firstLine));
    }
}

}  // namespace
