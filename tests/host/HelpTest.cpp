// vbehost --help: the options, the script commands and the dialog actions,
// one line each, as README.md carries them and docs/ARCHITECTURE.md tables
// them; a mistyped command is answered with the nearest known one.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/DialogActions.h"
#include "host/Help.h"
#include "host/Host.h"
#include "host/Script.h"
#include "tests/host/VbehostProcess.h"

namespace {

class VbehostHelp : public qvtest::VbehostProcess {};

// The documentation's table of rows ("|" inside a cell written "\|").
std::string markdownTable(const std::string& head, const std::vector<std::pair<std::string, std::string>>& rows) {
    auto cell = [](const std::string& text) {
        std::string out;
        for (char c : text) out += c == '|' ? std::string("\\|") : std::string(1, c);
        return out;
    };
    std::string out = "| " + head + " | does |\n|---|---|\n";
    for (const auto& [usage, does] : rows) out += "| `" + cell(usage) + "` | " + cell(does) + " |\n";
    return out;
}

TEST_F(VbehostHelp, ListsOptionsCommandsAndDialogActionsAsTheDocumentsDo) {
    const auto r = run("--help");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, vbehost::helpText());
    for (const auto& [usage, does] : vbehost::Host::commandHelp()) {
        EXPECT_NE(r.out.find("\n  " + usage + "  "), std::string::npos) << usage;
        EXPECT_EQ(does.find('\n'), std::string::npos) << usage;
    }

    const auto readme = fileText(std::string(QV_SOURCE_DIR) + "/README.md");
    EXPECT_NE(readme.find("```\n" + r.out + "```\n"), std::string::npos)
        << "README.md's vbehost section should carry `vbehost --help` as it prints:\n"
        << r.out;
    const auto architecture = fileText(std::string(QV_SOURCE_DIR) + "/docs/ARCHITECTURE.md");
    for (const auto& table : {markdownTable("command", vbehost::Host::commandHelp()),
                              markdownTable("dialog action", vbehost::dialogActionHelp())})
        EXPECT_NE(architecture.find(table), std::string::npos)
            << "docs/ARCHITECTURE.md's vbehost section should carry:\n"
            << table;

    // A wrong argument shows the command lines and where the rest is.
    const auto bad = run("--frobnicate");
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.err.find("unknown argument '--frobnicate'\n" + vbehost::usageText()), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("vbehost --help"), std::string::npos) << bad.err;
}

// The default home is the one --help and the README name: $XDG_DATA_HOME's
// when it is set, else the one below the user's home folder.
TEST_F(VbehostHelp, TheDefaultHomeIsTheOneTheHelpNames) {
    const auto r = run("--help");
    EXPECT_NE(r.out.find("(default: $XDG_DATA_HOME/vbehost, else ~/.local/share/vbehost)"), std::string::npos) << r.out;
    const auto xdg = m_dir / "xdg", user = m_dir / "user";
    for (const auto& [environment, home] :
         {std::pair{"XDG_DATA_HOME='" + xdg.string() + "' HOME='" + user.string() + "'", xdg / "vbehost"},
          std::pair{"XDG_DATA_HOME= HOME='" + user.string() + "'", user / ".local/share/vbehost"}}) {
        const std::string command = "env " + environment + " '" + QV_BIN_DIR + "/vbehost' -e 'ls C:\\' >/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        EXPECT_TRUE(std::filesystem::is_directory(home / "C")) << command;
        std::filesystem::remove_all(xdg);
        std::filesystem::remove_all(user);
    }
}

// A command the README gives to run is written as it runs from the clone
// after the build (build/default/bin/vbehost), never as a bare vbehost that
// is on no PATH; a bare word names only a verb ("`vbehost register`").
TEST_F(VbehostHelp, TheReadmesCommandsRunFromTheClone) {
    const auto readme = fileText(std::string(QV_SOURCE_DIR) + "/README.md");
    for (size_t at = readme.find("`vbehost"); at != std::string::npos; at = readme.find("`vbehost", at + 1)) {
        const auto end = readme.find('`', at + 1);
        const std::string span = readme.substr(at + 1, end - at - 1);
        std::vector<std::string> words;
        std::istringstream in(span);
        for (std::string word; in >> word;) words.push_back(word);
        EXPECT_TRUE(words.size() <= 2 && (words.size() < 2 || words[1][0] != '-'))
            << "README.md: `" << span << "` should read `build/default/bin/" << span << "`";
    }
}

TEST(VbehostNearestWord, SuggestsOnlyWhatASlipOfTheFingersExplains) {
    const std::vector<std::string> known = {"advance", "bar", "click", "clipboard", "ls", "modules", "open", "print"};
    const struct {
        const char* word;
        const char* nearest;
    } cases[] = {
        {"clik", "click"},       // a letter left out
        {"clickk", "click"},     // one too many
        {"prnit", "print"},      // two neighbours swapped
        {"modlues", "modules"},  // the same further in
        {"modul", "modules"},    // two left out
        {"OPEN", "open"},        // letter case only
        {"lx", "ls"},            // short words: one edit
        {"clipbord", "clipboard"},
        {"x", ""},      // nothing is a slip away from one letter
        {"opxxx", ""},  // three edits
        {"frobnicate", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(vbehost::nearestWord(c.word, known), c.nearest) << c.word;
}

}  // namespace
