// The demo as scripts/demo.sh runs it: the sample project inside Access with
// the first session's script, then one session for each script of
// examples/demo, in one home. After each script every module of the project
// (saved as module files) passes the compile check: the code the add-in
// writes in the demo compiles.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "tests/host/VbehostProcess.h"
#include "tests/support/BlockCheck.h"

namespace {

class DemoModules : public qvtest::VbehostProcess {};

std::string replaceAll(std::string text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

TEST_F(DemoModules, EveryModuleTheDemoWritesCompiles) {
    ASSERT_NO_FATAL_FAILURE(registerAddin());
    const std::filesystem::path source(QV_SOURCE_DIR);
    std::vector<std::string> scripts;
    for (const auto& entry : std::filesystem::directory_iterator(source / "examples/demo"))
        if (entry.path().extension() == ".vbh") scripts.push_back("examples/demo/" + entry.path().filename().string());
    std::sort(scripts.begin(), scripts.end());
    scripts.insert(scripts.begin(), "examples/demo.vbh");
    ASSERT_GT(scripts.size(), 5u);
    for (size_t i = 0; i < scripts.size(); ++i) {
        SCOPED_TRACE(scripts[i]);
        const auto saved = m_dir / "saved" / std::filesystem::path(scripts[i]).stem();
        // The demo's own output folder goes into the test's folder; at the
        // end the project is saved, one file a module.
        std::string script = replaceAll(fileText(source / scripts[i]), "build/demo-home", (m_dir / "demo").string());
        script += "\nsave \"" + saved.string() + "\"\n";
        const auto file = m_dir / "demo-script.vbh";
        std::ofstream(file) << script;
        const auto r = run(std::string("--host access examples/Shop.sqlite ") +
                           (i == 0 ? "" : "--project examples/Orders ") + "--script '" + file.string() + "'");
        ASSERT_EQ(r.code, 0) << r.err;
        std::vector<std::filesystem::path> modules;
        for (const auto& entry : std::filesystem::directory_iterator(saved)) {
            const auto ext = entry.path().extension();
            if (ext == ".bas" || ext == ".cls" || ext == ".frm") modules.push_back(entry.path());
        }
        std::sort(modules.begin(), modules.end());
        ASSERT_FALSE(modules.empty()) << "nothing saved in " << saved;
        for (const auto& module : modules)
            qvtest::expectBlocksClosed(fileText(module), "demo " + scripts[i] + " " + module.filename().string());
    }
}

}  // namespace
