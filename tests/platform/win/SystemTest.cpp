#include "platform/win/System.h"

#include <filesystem>
#include <optional>

#include "platform/core/Machine.h"

#include "WinTestSupport.h"

namespace {

using namespace win;

class SystemTest : public wintest::MachineTest {};

TEST(CharClassTest, WindowsOneTwoFiveTwoLettersAndDigits) {
    const int letters[] = {'A',  'Z',  'a',  'z',  0x83, 0x8A, 0x8C, 0x8E, 0x9A, 0x9C, 0x9E,
                           0x9F, 0xAA, 0xB5, 0xBA, 0xC0, 0xD6, 0xD8, 0xDF, 0xF6, 0xF8, 0xFF};
    for (int c : letters) {
        EXPECT_TRUE(IsCharAlphaA(c)) << std::hex << c;
        EXPECT_TRUE(IsCharAlphaNumericA(c)) << std::hex << c;
        EXPECT_TRUE(IsCharAlphaA(static_cast<char>(c))) << "as a signed char " << std::hex << c;
    }
    const int digits[] = {'0', '9'};
    for (int c : digits) {
        EXPECT_FALSE(IsCharAlphaA(c)) << c;
        EXPECT_TRUE(IsCharAlphaNumericA(c)) << c;
    }
    const int neither[] = {0, ' ', '_', '@', '[', '`', '{', 0x80, 0x8B, 0x99, 0xA0, 0xB2, 0xD7, 0xF7};
    for (int c : neither) {
        EXPECT_FALSE(IsCharAlphaA(c)) << std::hex << c;
        EXPECT_FALSE(IsCharAlphaNumericA(c)) << std::hex << c;
    }
}

TEST_F(SystemTest, SpecialFoldersFollowTheBufferRules) {
    const std::string temp = "C:\\Users\\User\\AppData\\Local\\Temp\\";
    std::string buf(1024, '\0');
    EXPECT_EQ(GetTempPathA(1024, buf.data()), temp.size());
    EXPECT_EQ(std::string(buf.c_str()), temp);
    std::string small(4, 'x');
    EXPECT_EQ(GetTempPathA(4, small.data()), temp.size() + 1);  // the size needed
    EXPECT_EQ(small, "xxxx");
    auto perms = std::filesystem::status(onDisk(temp)).permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);

    EXPECT_EQ(GetSystemDirectoryA(buf.data(), 255), 19u);
    EXPECT_EQ(std::string(buf.c_str()), "C:\\Windows\\System32");
    EXPECT_EQ(GetWindowsDirectoryA(buf.data(), 255), 10u);
    EXPECT_TRUE(exists("C:\\Windows\\System32"));
}

TEST_F(SystemTest, PathFileExistsForFilesAndFolders) {
    putBytes("C:\\Program Files\\Quorvix\\qrnusr.ini", "");
    EXPECT_TRUE(PathFileExistsA("c:\\program files\\quorvix\\QRNUSR.INI"));
    EXPECT_TRUE(PathFileExistsA("C:\\Program Files\\Quorvix\\"));
    EXPECT_FALSE(PathFileExistsA("C:\\Program Files\\Nothing\\"));
    EXPECT_FALSE(PathFileExistsA(""));
    EXPECT_FALSE(PathFileExistsA("C:\\bad|name"));
}

}  // namespace

namespace {

// A timer of the Machine that records when it ran.
class Ticker : public platform::TimerSource {
public:
    explicit Ticker(int64_t due) : m_due(due) {}
    std::optional<int64_t> nextDue() const override { return ran ? std::nullopt : std::optional<int64_t>(m_due); }
    void fireDue(int64_t now) override {
        if (!ran && now >= m_due) ran = now;
    }
    std::optional<int64_t> ran;

private:
    int64_t m_due;
};

TEST_F(SystemTest, SleepMovesTheClockAndRunsTheTimersOnTheWay) {
    const DWORD start = GetTickCount();
    Ticker ticker(machine.clockMs() + 30);
    machine.addTimerSource(&ticker);
    Sleep(20);
    EXPECT_EQ(GetTickCount() - start, 20u);
    EXPECT_FALSE(ticker.ran);
    Sleep(20);
    EXPECT_EQ(GetTickCount() - start, 40u);
    ASSERT_TRUE(ticker.ran);
    EXPECT_EQ(*ticker.ran - (machine.clockMs() - 40), 30);
    machine.removeTimerSource(&ticker);
}

}  // namespace
