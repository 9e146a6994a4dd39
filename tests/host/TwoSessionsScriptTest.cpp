// Two sessions on one home at once, as a user keeps the editor open in two
// hosts: one install, one registry, one settings file, one fragments
// library. The sessions are ordered through their pipes where the order
// matters: a script's `pause` holds a session until the test lets it go on.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "tests/host/VbehostProcess.h"

namespace {

namespace fs = std::filesystem;

class TwoSessionsScript : public qvtest::RegisteredAddin {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(RegisteredAddin::SetUp());
        ASSERT_EQ(runScript(kFirstStart).code, 0);
    }
    std::string registryText() const { return fileText(m_home / "registry.reg"); }
    static constexpr const char* kAddinKey = "\\Addins\\Quorvix.";
    static constexpr const char* kOpen = "open examples/Orders\n";
    // Runs `other` while a session that opened the example project idles
    // (paused after its start), then lets that session end.
    void whileIdle(const std::function<void()>& other, const std::string& idleScript = kOpen) {
        auto idle = startScript("idle", idleScript + "pause\n");
        ASSERT_TRUE(idle->paused()) << idle->finish().err;
        other();
        idle->resume();
        const auto r = idle->finish();
        ASSERT_EQ(r.code, 0) << r.err;
    }
};

// An idle session ends without undoing what another changed in the
// registry meanwhile: an unregister, a register, a value stored.
TEST_F(TwoSessionsScript, AnIdleSessionUndoesNoRegistryChangeOfAnother) {
    ASSERT_NE(registryText().find(kAddinKey), std::string::npos) << registryText();
    const std::string library = std::string("'") + QV_BIN_DIR + "/Quorvix.so'";
    whileIdle([&] { ASSERT_EQ(run("unregister " + library).code, 0); });
    EXPECT_EQ(registryText().find(kAddinKey), std::string::npos) << registryText();
    // The next session has no add-in to connect.
    auto r = runScript(std::string(kOpen) + "click \"Quorvan/Hel&p/&Settings...\"\n");
    EXPECT_NE(r.code, 0);

    whileIdle([&] { ASSERT_NO_FATAL_FAILURE(registerAddin()); }, "");
    EXPECT_NE(registryText().find(kAddinKey), std::string::npos) << registryText();

    // Show Tips at Startup, stored by the Settings dialog of another session.
    const std::string shown = "\"Show Tips at Startup\"=\"1\"";
    ASSERT_EQ(registryText().find(shown), std::string::npos) << registryText();
    whileIdle([&] {
        const auto s = runScript(
            "dialog frmSettings\n"
            "  set tabOptions 5\n"
            "  tick chkViewTipOfTheDay 1\n"
            "  click cmdOK\n"
            "click \"Quorvan/Hel&p/&Settings...\"\n");
        ASSERT_EQ(s.code, 0) << s.err;
        ASSERT_NE(registryText().find(shown), std::string::npos) << registryText();
    });
    EXPECT_NE(registryText().find(shown), std::string::npos) << registryText();
}

// The Settings dialog opens on the settings as stored, and OK stores only
// what the user changed in it: what another session stored meanwhile stays.
TEST_F(TwoSessionsScript, SettingsOkStoresOnlyWhatTheUserChanged) {
    const fs::path usr = m_home / "C/Program Files/Quorvix/qrnusr.ini";
    auto a = startScript("a",
                         "pause\n"
                         "dialog frmSettings\n"
                         "  form\n"
                         "  set txtDeveloper Alice\n"
                         "  click cmdOK\n"
                         "click \"Quorvan/Hel&p/&Settings...\"\n");
    ASSERT_TRUE(a->paused()) << a->finish().err;
    const auto b = runScript(
        "dialog frmSettings\n"
        "  set txtInitials BB\n"
        "  set tabOptions 3\n"
        "  set txtPrefixModule xmod\n"
        "  click cmdOK\n"
        "click \"Quorvan/Hel&p/&Settings...\"\n");
    ASSERT_EQ(b.code, 0) << b.err;
    a->resume();
    const auto r = a->finish();
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string text = fileText(usr);
    EXPECT_NE(text.find("Developer=Alice\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Initials=BB\r\n"), std::string::npos) << text;
    const std::string prefixes = fileText(usr.parent_path() / "qrntp.ini");
    EXPECT_NE(prefixes.find("Prefix Module=xmod\r\n"), std::string::npos) << prefixes;
    // A's dialog showed what B had stored.
    EXPECT_NE(r.out.find("BB"), std::string::npos) << r.out;
}

// Two sessions rename two fragments of one folder to one new name at the
// same moment: one is renamed, the other keeps its name and is said to; no
// fragment's text is lost.
TEST_F(TwoSessionsScript, TwoRenamesToOneNameNeverLoseAFragment) {
    const fs::path folder = m_home / "C/Program Files/Quorvix/vbcode/Fragments/Team";
    for (int round = 0; round < 4; ++round) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder / "One.bas", std::ios::binary) << "one = 1\r\n";
        std::ofstream(folder / "Two.bas", std::ios::binary) << "two = 2\r\n";
        const auto renaming = [](const char* from) {
            return std::string(
                       "open examples/Orders\n"
                       "caret basOrders 44 5\n"
                       "pause\n"
                       "answer msgbox ok \"keeps its name\"\n"
                       "dialog frmFragments\n"
                       "  set tvFiles Fragments\\Team\n"
                       "  popup lvList ") +
                   from + " Rename\n  label lvList " + from +
                   " Target\n"
                   "  close\n"
                   "click \"Quorvan/Insert Fragme&nt...\"\n";
        };
        auto a = startScript("a", renaming("One"));
        auto b = startScript("b", renaming("Two"));
        ASSERT_TRUE(a->paused()) << a->finish().err;
        ASSERT_TRUE(b->paused()) << b->finish().err;
        a->resume();
        b->resume();
        const auto ra = a->finish();
        const auto rb = b->finish();
        std::multiset<std::string> texts;
        for (const auto& entry : fs::directory_iterator(folder)) texts.insert(fileText(entry.path()));
        EXPECT_EQ(texts, (std::multiset<std::string>{"one = 1\r\n", "two = 2\r\n"})) << ra.err << rb.err;
        EXPECT_TRUE(fs::exists(folder / "Target.bas"));
        // One was told the name is taken (the other's answer to that went
        // unused, which its session says).
        EXPECT_NE(ra.code == 0, rb.code == 0) << ra.err << rb.err;
    }
}

}  // namespace
