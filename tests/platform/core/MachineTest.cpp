#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/core/LetterCase.h"
#include "platform/core/Machine.h"

using platform::Machine;

TEST(Machine, CurrentFollowsLifetimes) {
    EXPECT_EQ(Machine::tryCurrent(), nullptr);
    {
        Machine outer;
        EXPECT_EQ(&Machine::current(), &outer);
        {
            Machine inner;
            EXPECT_EQ(&Machine::current(), &inner);
        }
        EXPECT_EQ(&Machine::current(), &outer);
    }
    EXPECT_THROW(Machine::current(), std::logic_error);
}

namespace {
// A state whose end needs the Machine, made while another state goes.
std::vector<std::string>* g_ends = nullptr;
struct LateState {
    ~LateState() { g_ends->push_back(Machine::tryCurrent() ? "late, in its Machine" : "late, outside"); }
};
struct EarlyState {
    ~EarlyState() {
        g_ends->push_back("early");
        Machine::current().state<LateState>();
    }
};
}  // namespace

TEST(Machine, StateMadeWhileStateGoesEndsInsideTheMachine) {
    std::vector<std::string> ends;
    g_ends = &ends;
    {
        Machine machine;
        machine.state<EarlyState>();
    }
    EXPECT_EQ(ends, (std::vector<std::string>{"early", "late, in its Machine"}));
    g_ends = nullptr;
}

TEST(Machine, PrivateHomeIsRemovedWithTheMachine) {
    std::filesystem::path home;
    {
        Machine m;
        home = m.home();
        EXPECT_TRUE(std::filesystem::is_directory(home / "C"));
        auto perms = std::filesystem::status(home).permissions();
        EXPECT_EQ(perms & std::filesystem::perms::others_all, std::filesystem::perms::none);
    }
    EXPECT_FALSE(std::filesystem::exists(home));
}

TEST(Machine, ResolvesWindowsPathsWithoutRegardToCase) {
    Machine m;
    auto c = *m.driveRoot('c');
    std::filesystem::create_directories(c / "Program Files" / "Quorvix");
    std::ofstream(c / "Program Files" / "Quorvix" / "qrnusr.ini") << "x";

    struct Case {
        const char* in;
        std::filesystem::path want;
    } cases[] = {
        {"C:\\program files\\QUORVIX\\QRNUSR.INI", c / "Program Files" / "Quorvix" / "qrnusr.ini"},
        {"c:/Program Files/quorvix", c / "Program Files" / "Quorvix"},
        {"\\PROGRAM FILES\\new\\file.txt", c / "Program Files" / "new" / "file.txt"},
        {"C:\\Program Files\\..\\x", c / "x"},
        {"C:\\..\\..\\etc", c / "etc"},
        {"C:\\", c},
    };
    for (auto& k : cases) {
        auto got = m.resolve(k.in);
        ASSERT_TRUE(got) << k.in;
        EXPECT_EQ(*got, k.want) << k.in;
    }
    for (const char* bad : {"relative\\x", "D:\\x", "\\\\server\\share", "C:rel", ""}) {
        EXPECT_FALSE(m.resolve(bad)) << bad;
    }
    EXPECT_EQ(m.toWindowsPath(c / "Program Files" / "Quorvix"), "C:\\Program Files\\Quorvix");
    EXPECT_EQ(m.toWindowsPath("/nowhere/at/all"), "");
}

// Windows drops a component's trailing dots and spaces, and "." and ".."
// stay inside the drive. A component of nothing but dots and spaces ("...",
// ".. .") would come out of the dropping as "..", "." or nothing: it names no
// file, and never leads out of the drive (C: is <home>/C, whose parent holds
// the session's registry).
TEST(Machine, NoPathLeadsOutOfItsDrive) {
    Machine m;
    const auto c = *m.driveRoot('C');
    std::filesystem::create_directories(c / "a" / "b");
    std::ofstream(m.home() / "registry.reg") << "x";
    for (const std::string part : {"...", "....", ".. .", ". .", ".. ", ". ", " ", "... ...", "..  .", ". . ."}) {
        for (const std::string& path :
             {"C:\\" + part + "\\registry.reg", "C:\\" + part + "\\" + part + "\\registry.reg",
              "C:\\a\\b\\" + part + "\\..\\..\\registry.reg", "C:\\a\\" + part + "\\" + part + "\\registry.reg",
              "C:\\" + part, "\\" + part + "\\C\\a", "C:/a/" + part + "/" + part + "/" + part + "/x"}) {
            EXPECT_FALSE(m.resolve(path)) << "'" << path << "'";
        }
    }
    // The dots that mean something, and the ones Windows drops, stay inside.
    struct Case {
        const char* in;
        std::filesystem::path want;
    } cases[] = {
        {"C:\\..\\registry.reg", c / "registry.reg"},
        {"C:\\a\\..\\..\\..\\registry.reg", c / "registry.reg"},
        {"C:\\a\\.\\b\\.", c / "a" / "b"},
        {"C:\\a.\\b. .\\x..", c / "a" / "b" / "x"},
        {"C:\\...a\\b...c", c / "...a" / "b...c"},
    };
    for (const auto& k : cases) {
        auto got = m.resolve(k.in);
        ASSERT_TRUE(got) << k.in;
        EXPECT_EQ(*got, k.want) << k.in;
    }
}

// A name holding a character Windows refuses in names names no file, even
// where the Linux folder holds one of that name: nothing is made of it.
TEST(Machine, ANameWindowsRefusesNamesNoFile) {
    Machine m;
    const auto c = *m.driveRoot('C');
    std::filesystem::create_directories(c / "a");
    std::ofstream(c / "a" / "x*.bas") << "x";
    for (const char* path : {"C:\\a\\x*.bas", "C:\\a\\x?.bas", "C:\\a\\<x>.bas", "C:\\a\\x|y", "C:\\a\\\"x\"",
                             "C:\\a\\x.bas:stream", "C:\\a\\x\ty", "C:\\a*\\x.bas", "C:/a?/x"}) {
        EXPECT_FALSE(m.resolve(path)) << path;
    }
    EXPECT_EQ(*m.resolve("C:\\A\\x.bas"), c / "a" / "x.bas");
}

// Programs and the registry name a library the Windows way; the session's
// library is the Linux one of that name where a library is loaded.
TEST(Machine, AWindowsLibraryNameFindsTheInstalledLibrary) {
    Machine m;
    const auto folder = *m.driveRoot('C') / "Program Files" / "Quorvix";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Tabrimel.so") << "x";
    std::ofstream(folder / "Both.so") << "x";
    std::ofstream(folder / "Both.dll") << "x";
    struct Case {
        const char* in;
        std::filesystem::path want;
    } cases[] = {
        {"C:\\Program Files\\Quorvix\\Tabrimel.dll", folder / "Tabrimel.so"},
        {"C:\\Program Files\\Quorvix\\TABRIMEL.DLL", folder / "Tabrimel.so"},
        {"C:\\Program Files\\Quorvix\\Both.dll", folder / "Both.dll"},
        // Only the library's own name: no other file, no folder on the way.
        {"C:\\Program Files\\Quorvix\\Dravelin.dll", folder / "Dravelin.dll"},
        {"C:\\Program Files\\Quorvix\\Tabrimel.txt", folder / "Tabrimel.txt"},
    };
    for (auto& k : cases) {
        auto got = m.resolveLibrary(k.in);
        ASSERT_TRUE(got) << k.in;
        EXPECT_EQ(*got, k.want) << k.in;
        // A file named so anywhere else is that file: one written as
        // "Tabrimel.dll" is never the library.
        const auto named = m.resolve(k.in);
        ASSERT_TRUE(named) << k.in;
        const std::string typed = k.in;
        EXPECT_EQ(named->filename().string(), typed.substr(typed.rfind('\\') + 1)) << k.in;
    }
}

// A file outside every drive is shown on a drive mapped to the folder given,
// and a second file there reuses that drive.
TEST(Machine, APathOutsideTheDrivesIsReachedThroughAFreeDrive) {
    Machine m;
    const auto outside = m.home() / "outside";  // drive C: is home/C
    std::filesystem::create_directories(outside / "Orders");
    m.mapDrive('D', *m.driveRoot('C') / "d");
    EXPECT_EQ(m.reachWindowsPath(outside / "Orders" / "Orders.vbp", outside), "E:\\Orders\\Orders.vbp");
    EXPECT_EQ(m.reachWindowsPath(outside / "Other.vbp", outside), "E:\\Other.vbp");
    EXPECT_EQ(m.reachWindowsPath(*m.driveRoot('C') / "x.txt", outside), "C:\\x.txt");
    // Not below the folder given: nothing is mapped.
    EXPECT_EQ(m.reachWindowsPath("/elsewhere/x.txt", outside), "");
    EXPECT_FALSE(m.driveRoot('F'));
}

TEST(Machine, ClockAndDateSerials) {
    Machine m;
    EXPECT_DOUBLE_EQ(m.vbNow(), 46027.375);  // 2026-01-05 09:00
    EXPECT_EQ(platform::daysFromCivil(1899, 12, 30), 0);
    EXPECT_EQ(platform::daysFromCivil(2000, 1, 1), 36526);
    int y, mo, d;
    platform::civilFromDays(36526, y, mo, d);
    EXPECT_EQ(y * 10000 + mo * 100 + d, 20000101);
    EXPECT_EQ(platform::serialToMs(-1.25), -86'400'000 + 21'600'000);
    EXPECT_DOUBLE_EQ(platform::msToSerial(platform::serialToMs(-1.25)), -1.25);
}

namespace {
struct Ticker : platform::TimerSource {
    int64_t next;
    int64_t interval;
    std::vector<int64_t> fired;
    Ticker(int64_t start, int64_t every) : next(start + every), interval(every) {}
    std::optional<int64_t> nextDue() const override { return next; }
    void fireDue(int64_t now) override {
        while (next <= now) {
            fired.push_back(next);
            next += interval;
        }
    }
};
}  // namespace

TEST(Machine, AdvanceRunsEachTickAtItsOwnTime) {
    Machine m;
    auto t0 = m.clockMs();
    Ticker t(t0, 500);
    m.addTimerSource(&t);
    m.advance(1600);
    ASSERT_EQ(t.fired.size(), 3u);
    EXPECT_EQ(t.fired[0], t0 + 500);
    EXPECT_EQ(t.fired[2], t0 + 1500);
    EXPECT_EQ(m.clockMs(), t0 + 1600);
    m.removeTimerSource(&t);
    m.advance(5000);
    EXPECT_EQ(t.fired.size(), 3u);
}

TEST(Machine, StateIsPerMachine) {
    struct Counter {
        int n = 0;
    };
    Machine a;
    a.state<Counter>().n = 5;
    {
        Machine b;
        EXPECT_EQ(b.state<Counter>().n, 0);
    }
    EXPECT_EQ(a.state<Counter>().n, 5);
}

// Windows matches a name in a folder letter by letter with its case partner,
// beyond ASCII too; a letter without a partner in its table (ß) matches only
// itself. The add-in's own comparison of names folds by the same table.
TEST(Machine, ResolvesEveryLetterWithoutRegardToCaseAsWindowsDoes) {
    Machine m;
    auto c = *m.driveRoot('C');
    std::filesystem::create_directories(c / "Ünï ß");
    std::ofstream(c / "Ünï ß" / "Ärger Ω.bas") << "x";
    struct Case {
        const char* in;
        std::filesystem::path want;
    } cases[] = {
        {"C:\\ünï ß\\ärger ω.BAS", c / "Ünï ß" / "Ärger Ω.bas"},
        {"C:\\ÜNÏ ß\\ÄRGER Ω.bas", c / "Ünï ß" / "Ärger Ω.bas"},
        // Two names: "SS" is no case partner of "ß".
        {"C:\\ÜNÏ SS\\x.bas", c / "ÜNÏ SS" / "x.bas"},
    };
    for (auto& k : cases) {
        auto got = m.resolve(k.in);
        ASSERT_TRUE(got) << k.in;
        EXPECT_EQ(*got, k.want) << k.in;
    }
    EXPECT_TRUE(platform::namesEqualNoCase("Ünï ß.bas", "ünï ß.BAS"));
    EXPECT_FALSE(platform::namesEqualNoCase("ß", "SS"));
    EXPECT_FALSE(platform::namesEqualNoCase("ab", "abc"));
    // A stray byte equals only itself.
    EXPECT_TRUE(platform::namesEqualNoCase("a\xE9", "A\xE9"));
    EXPECT_FALSE(platform::namesEqualNoCase("\xE9", "é"));
}
