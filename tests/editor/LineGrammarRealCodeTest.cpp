// The statement grammar a line of the user's is read by (the Case Else line)
// over real code that compiles, the folders of ../shared/realcode beside the
// repository (skipped without them): every statement of every procedure's
// body is taken by the statement grammar (StatementGrammarRefusal), no For counts with the variable
// of a loop around it, and every jump, a line number behind a one-line If's
// Then or Else included, goes to a label its procedure has.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "src/editor/basGlobal_checks_lines.h"
#include "src/model/StatementPlace.h"
#include "src/model/basGlobal_area.h"
#include "src/model/basGlobal_parse.h"
#include "src/model/modelText.h"
#include "tests/support/RealCode.h"

namespace {

namespace fs = std::filesystem;
namespace g = quorvix::basGlobal;

using qvtest::realCodeRoot;

std::vector<std::string> fileLines(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(from, end - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        from = end + 1;
    }
    return lines;
}

TEST(LineGrammarRealCode, EveryStatementOfRealProceduresIsTaken) {
    const fs::path root = realCodeRoot();
    if (root.empty()) GTEST_SKIP() << "no ../shared/realcode beside " << QV_SOURCE_DIR;
    std::size_t statements = 0, procedures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".bas" && ext != ".cls" && ext != ".frm" && ext != ".ctl")) continue;
        const std::vector<std::string> lines = fileLines(entry.path());
        // The logical lines, continued lines joined.
        std::vector<std::string> logical;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::string line = lines[i];
            while (quorvix::modelText::endsInContinuation(line) && i + 1 < lines.size())
                line = line.substr(0, line.find_last_of('_')) + " " + lines[++i];
            logical.push_back(line);
        }
        std::vector<std::string> body;  // the procedure's lines, its declaration first
        std::vector<std::string> forNames;
        bool inProcedure = false, directives = false;
        for (const std::string& line : logical) {
            const std::vector<std::string> clean = g::LineStatements(line);
            const std::string first = clean.empty() ? std::string() : clean.front();
            if (!inProcedure) {
                if (!first.empty() && quorvix::modelText::findNoCase(first, "Declare ") == std::string::npos &&
                    !g::ProcedureOpenedBy(first).empty()) {
                    // "Public Sub A(): End Sub" ends where it begins.
                    inProcedure = std::none_of(clean.begin() + 1, clean.end(),
                                               [](const std::string& s) { return g::ProcedureClosedBy(s); });
                    body = {line};
                    forNames.clear();
                    directives = false;
                }
                continue;
            }
            body.push_back(line);
            if (g::ProcedureClosedBy(first)) {
                ++procedures;
                // Every jump goes to a label of its procedure.
                const std::vector<std::string> labels = quorvix::codeLabels(body);
                for (const std::string& target : quorvix::codeJumpTargets(body)) {
                    bool found = false;
                    for (const std::string& label : labels) found = found || quorvix::codeLabelEquals(target, label);
                    EXPECT_TRUE(found) << entry.path() << ": a jump to " << target << " in\n" << body.front();
                }
                inProcedure = false;
                continue;
            }
            const std::string trimmed = quorvix::modelText::blankTrimmed(line);
            if (!trimmed.empty() && trimmed.front() == '#') directives = true;
            // The line as VBA's parser reads it, its one-line Ifs whole.
            EXPECT_EQ(g::StatementGrammarRefusal(line), "") << entry.path() << ": " << line;
            for (const g::LineStatement& statement : g::LineStatementsRead(line)) {
                ++statements;
                for (std::size_t c = 0; c < statement.closes.size() && !forNames.empty(); ++c) forNames.pop_back();
                if (statement.opens == g::BlockKind::None) continue;
                // Both branches of an #If may open the loop: the count is
                // read only where no directive stands.
                if (statement.opens == g::BlockKind::For && !directives) {
                    for (const std::string& name : forNames) {
                        EXPECT_FALSE(quorvix::modelText::equalsNoCase(name, statement.opensName))
                            << entry.path() << ": " << line;
                    }
                }
                forNames.push_back(statement.opens == g::BlockKind::For ? statement.opensName : std::string());
            }
        }
    }
    EXPECT_GT(procedures, 100u);
    EXPECT_GT(statements, 1000u);
}

}  // namespace
