// The tip of the day: which tip file and per-user option a request reads,
// builder tips shown once while the add-in stays loaded (the start-up tip
// every time), the check box writing its own option, the random pick, and
// the default tip files a fresh install gets.

#include <gtest/gtest.h>

#include <set>

#include "platform/vb/ErrorTrap.h"
#include "platform/vb/Math.h"
#include "platform/win/VbSettings.h"
#include "src/base/DefaultFiles.h"
#include "src/base/frmTip.h"
#include "src/base/modCodeFolders.h"
#include "src/base/modIniVarsQuorvan.h"
#include "tests/base/ShellTestSupport.h"
#include "tests/support/ui/ScriptedUser.h"

using namespace quorvix;

namespace {

class Tips : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        modIniVarsQuorvan::SettingsDefaultsSet();
        for (long n = 0; n <= 5; ++n)
            put(inAddin(std::string(frmTip::tipBaseName(n)) + ".txt"),
                std::string("Tip of file ") + std::to_string(n) + "\r\n");
    }
    static void clearOptions() {
        vb::trapSilent([] { vb::DeleteSetting("Quorvan"); });
    }
    static void option(const char* value, const char* text) { vb::SaveSetting("Quorvan", "Quorvix", value, text); }
    static std::string option(const char* value) { return vb::GetSetting("Quorvan", "Quorvix", value, "missing"); }
    // Requests a tip, expecting the window or not (the scripted user fails
    // the test on a window it did not expect); returns the tip shown and the
    // check box's value.
    std::pair<std::string, int> request(long tipNo, bool force, bool expectShown = true) {
        std::pair<std::string, int> shown{"", -1};
        if (expectShown)
            user.onForm<frmTip>("frmTip", [&](frmTip& f, ui::UserActions& u) {
                shown = {f.lblTipText.Caption(), f.chkLoadTipsAtStartup.Value()};
                u.pressKey(f.cmdOK, "Escape");
            });
        ui::defaultInstance<frmTip>().init(tipNo, force);
        EXPECT_EQ(user.pending(), 0u);
        EXPECT_FALSE(ui::defaultInstance<frmTip>().isLoaded());
        return shown;
    }
    ScriptedUser user;
};

TEST_F(Tips, EachRequestReadsItsFileAndItsOption) {
    const struct {
        const char* atStartup;  // nullptr: missing
        const char* atBuilderOpen;
        long tip;
        bool force;
        bool shown;
        int box;
    } cases[] = {
        {"1", "1", 0, false, true, 1},
        {"1", "0", 0, false, true, 1},    // the builder option does not touch the start-up tip
        {"1", "0", 2, false, false, -1},  // builder tips off
        {"0", "1", 0, false, false, -1},
        {"0", "1", 0, true, true, 0},             // the menu forces it
        {"2", "1", 0, false, true, 0},            // shown, but the box is clear
        {nullptr, nullptr, 0, false, false, -1},  // setting 49 is off by default
        {"abc", "1", 0, false, false, -1},        // not a number: counts as off
        {"abc", "1", 0, true, true, 0},
    };
    for (const auto& c : cases) {
        clearOptions();
        if (c.atStartup) option("Show Tips at Startup", c.atStartup);
        if (c.atBuilderOpen) option("Show Tips at Builder Open", c.atBuilderOpen);
        const auto [tip, box] = request(c.tip, c.force, c.shown);
        EXPECT_EQ(tip, c.shown ? "Tip of file " + std::to_string(c.tip) : "") << c.atStartup << " " << c.tip;
        EXPECT_EQ(box, c.box) << c.atStartup << " " << c.tip;
    }
    // With the per-user values missing, setting 49 on makes them show.
    clearOptions();
    g().gSettings[49] = true;
    EXPECT_EQ(request(0, false).first, "Tip of file 0");
}

TEST_F(Tips, BuilderTipsShowOnceWhileLoadedTheStartUpTipEveryTime) {
    option("Show Tips at Startup", "1");
    option("Show Tips at Builder Open", "1");
    EXPECT_EQ(request(1, false).first, "Tip of file 1");
    EXPECT_EQ(request(1, false, false).first, "");
    EXPECT_EQ(request(1, true).first, "Tip of file 1");  // the menu's, every time
    EXPECT_EQ(request(4, false).first, "Tip of file 4");
    EXPECT_EQ(request(0, false).first, "Tip of file 0");
    EXPECT_EQ(request(0, false).first, "Tip of file 0");
    EXPECT_TRUE(tipShown(1) && tipShown(0) && !tipShown(2));

    // No tip file: nothing shows, forced or not.
    std::filesystem::remove(linux(inAddin("CodeLineBuilder.txt")));
    EXPECT_EQ(request(2, true, false).first, "");
}

TEST_F(Tips, TheCheckBoxWritesTheOptionOfItsTip) {
    for (long tip : {0L, 3L}) {
        clearOptions();
        option("Show Tips at Startup", "1");
        option("Show Tips at Builder Open", "1");
        user.onForm<frmTip>("frmTip", [](frmTip& f, ui::UserActions& u) {
            u.tick(f.chkLoadTipsAtStartup, 0);
            u.click(f.cmdOK);
        });
        ui::defaultInstance<frmTip>().init(tip, true);
        EXPECT_EQ(option("Show Tips at Startup"), tip == 0 ? "0" : "1");
        EXPECT_EQ(option("Show Tips at Builder Open"), tip == 0 ? "1" : "0");
    }
}

TEST_F(Tips, TipsAreDrawnFromEveryLineBlankOnesToo) {
    put(inAddin("Quorvix_Startup.txt"), "first\r\n\r\nthird\r\n");
    option("Show Tips at Startup", "1");
    vb::Randomize(7);
    std::set<std::string> seen;
    user.onForm<frmTip>("frmTip", [&](frmTip& f, ui::UserActions& u) {
        EXPECT_EQ(f.tips, (std::vector<std::string>{"first", "", "third"}));
        for (int i = 0; i < 40; ++i) {
            ASSERT_GE(f.currentTip, 1);
            ASSERT_LE(f.currentTip, 3);
            seen.insert(f.tips[static_cast<size_t>(f.currentTip - 1)]);
            u.click(f.cmdNextTip);
        }
        u.click(f.cmdOK);
    });
    ui::defaultInstance<frmTip>().init(0, false);
    EXPECT_EQ(seen.size(), 3u);
}

// A tip file is read as the add-in's other text files are: UTF-8 shows its
// characters (VB's Line Input gives a file's bytes as Windows-1252
// characters), Windows-1252 its own, and a lone LF ends a tip too.
TEST_F(Tips, TipFilesOfEitherEncodingShowTheirCharacters) {
    const struct {
        std::string bytes;
        std::vector<std::string> tips;
    } cases[] = {
        {"\xEF\xBB\xBF"
         "caf\xC3\xA9 \xCE\xA9\r\nna\xC3\xAFve",
         {"caf\xC3\xA9 \xCE\xA9", "na\xC3\xAFve"}},
        {"caf\xE9\nna\xEFve\n", {"caf\xC3\xA9", "na\xC3\xAFve"}},
    };
    option("Show Tips at Startup", "1");
    for (const auto& c : cases) {
        put(inAddin("Quorvix_Startup.txt"), c.bytes);
        user.onForm<frmTip>("frmTip", [&](frmTip& f, ui::UserActions& u) {
            EXPECT_EQ(f.tips, c.tips);
            u.click(f.cmdOK);
        });
        ui::defaultInstance<frmTip>().init(0, false);
    }
}

TEST_F(Tips, AFreshInstallGetsTipFilesAndKeepsItsOwn) {
    for (long n = 0; n <= 5; ++n) std::filesystem::remove(linux(inAddin(std::string(frmTip::tipBaseName(n)) + ".txt")));
    put(inAddin("VarBuilder.txt"), "my own tip\r\n");
    ASSERT_TRUE(modCodeFolders::CodeFoldersCreate());
    EXPECT_EQ(get(inAddin("VarBuilder.txt")), "my own tip\r\n");
    for (const auto& [name, text] : DefaultFiles::defaultTips()) {
        if (name == "VarBuilder") continue;
        EXPECT_EQ(get(inAddin(name + ".txt")), text) << name;
        EXPECT_GE(text.size(), 40u) << name;
    }
    // Every tip file a request names is there.
    for (long n = 0; n <= 4; ++n) EXPECT_TRUE(exists(inAddin(std::string(frmTip::tipBaseName(n)) + ".txt"))) << n;
}

}  // namespace
