#include "platform/win/Shell.h"

#include "WinTestSupport.h"
#include "platform/win/HtmlHelp.h"
#include "platform/win/ShellLink.h"
#include "platform/win/WshShell.h"
#include "tests/support/WindowsShortcut.h"

namespace {

using namespace win;
using qvtest::errorOf;

class ShellTest : public wintest::MachineTest {};

TEST_F(ShellTest, ShellExecuteIsRecordedNotRun) {
    putBytes("C:\\out\\vb2html.htm", "<html/>");
    EXPECT_EQ(ShellExecuteA(0, "open", "C:\\out\\vb2html.htm", "", "", 1), 42);
    EXPECT_EQ(ShellExecuteA(0, nullptr, "https://example.invalid/help", nullptr, nullptr, 1), 42);
    EXPECT_EQ(ShellExecuteA(0, "open", "C:\\out\\missing.htm", nullptr, nullptr, 1), SE_ERR_FNF);
    EXPECT_EQ(ShellExecuteA(0, "open", "vb2html.htm", nullptr, "C:\\out", 1), 42);
    auto& calls = shellExecuteCalls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].verb, "open");
    EXPECT_EQ(calls[0].file, "C:\\out\\vb2html.htm");
    EXPECT_EQ(calls[0].showCommand, 1);
    EXPECT_EQ(calls[1].verb, "");
    EXPECT_EQ(calls[2].result, SE_ERR_FNF);
}

TEST_F(ShellTest, HtmlHelpRecordsCommandsAndOpensClosableWindows) {
    putBytes("C:\\Quorvix\\Quorvix.chm", "ITSF");
    HWND dialog = windowManager().create("ThunderFormDC", "Settings", 0);
    DWORD cookie = 0;
    EXPECT_EQ(HtmlHelpA(0, "0", HH_INITIALIZE, reinterpret_cast<DWORD_PTR>(&cookie)), 0);
    EXPECT_NE(cookie, 0u);
    HWND ctx = HtmlHelpA(dialog, "C:\\Quorvix\\Quorvix.chm", HH_HELP_CONTEXT, 30);
    ASSERT_NE(ctx, 0);
    EXPECT_EQ(HtmlHelpA(dialog, "C:\\Quorvix\\Quorvix.chm", HH_DISPLAY_TOC, 0), ctx);  // the same window
    HH_FTS_QUERY q;
    q.fUniCodeStrings = 1;
    q.pszSearchQuery = "";
    q.fExecute = 1;
    HtmlHelpA(0, "C:\\Quorvix\\Quorvix.chm", HH_DISPLAY_SEARCH, reinterpret_cast<DWORD_PTR>(&q));
    HtmlHelpA(0, "C:\\Quorvix\\Quorvix.chm::/intro.htm", HH_DISPLAY_TOPIC, reinterpret_cast<DWORD_PTR>("intro.htm"));
    EXPECT_EQ(HtmlHelpA(0, "C:\\Quorvix\\none.chm", HH_DISPLAY_TOC, 0), 0);  // no file, no window
    HtmlHelpA(0, "0", HH_UNINITIALIZE, cookie);

    auto& calls = htmlHelpCalls();
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[1].command, HH_HELP_CONTEXT);
    EXPECT_EQ(calls[1].number, 30u);
    EXPECT_EQ(calls[3].searchExecute, 1);
    EXPECT_EQ(calls[4].topic, "intro.htm");
    EXPECT_EQ(calls[6].number, cookie);

    // The product closes its help windows with WM_CLOSE.
    EXPECT_TRUE(IsWindow(ctx));
    SendMessageA(ctx, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(ctx));
}

TEST_F(ShellTest, AShortcutWindowsWroteIsRead) {
    putBytes("C:\\Team\\Other.bas.lnk", qvtest::windowsShortcut("D:\\Team\\Other.bas", "D:\\Team"));
    WshShell shell;
    auto link = shell.CreateShortcut("C:\\Team\\Other.bas.lnk");
    EXPECT_EQ(link->TargetPath(), "D:\\Team\\Other.bas");
    EXPECT_EQ(link->WorkingDirectory(), "D:\\Team");
    EXPECT_EQ(link->Arguments(), "");
    EXPECT_EQ(link->IconLocation(), ",0");
    EXPECT_EQ(link->WindowStyle(), 1);
}

// A part whose size runs past the file's end (a damaged or hostile file) is
// no shortcut: it is refused, rather than read into as much memory as it says.
TEST_F(ShellTest, AShortcutWhosePartsRunPastItsEndIsRefused) {
    const std::string whole = qvtest::windowsShortcut("D:\\Team\\Other.bas", "D:\\Team");
    const std::size_t linkInfoAt =
        0x4C + 2 + (static_cast<unsigned char>(whole[0x4C]) | (static_cast<unsigned char>(whole[0x4D]) << 8));
    std::string huge = whole;
    huge.replace(linkInfoAt, 4, std::string("\xAF\xAF\xAF\xAF", 4));
    std::string shortIds = whole;
    shortIds.replace(0x4C, 2, std::string("\xFF\xFF", 2));
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"huge", huge}, {"ids", shortIds}, {"cut", whole.substr(0, linkInfoAt + 8)}}) {
        const std::string file = "C:\\Team\\" + name + ".lnk";
        putBytes(file, bytes);
        WshShell shell;
        std::string said;
        EXPECT_NE(errorOf([&] { shell.CreateShortcut(file); }, &said), 0) << name;
        EXPECT_NE(said.find("is not a shortcut"), std::string::npos) << name << ": " << said;
    }
}

TEST_F(ShellTest, ShortcutsSaveAsShellLinksAndReadBack) {
    WshShell shell;
    const char* path = "C:\\vbcode\\Fragments\\Trim.bas.lnk";
    putBytes("C:\\vbcode\\Fragments\\Trim.bas", "code");
    auto link = shell.CreateShortcut(path);
    EXPECT_EQ(link->TargetPath(), "");
    // A character beyond the ANSI code page, one within it, quotes, a line break.
    link->TargetPath("C:\\vbcode\\Lib\\Tr\xc3\xafm \xe2\x82\xac\xce\xa9 \"x\".bas");
    link->Description("two\nlines");
    link->Arguments("/a \"b c\"");
    link->WorkingDirectory("C:\\vbcode");
    link->IconLocation("C:\\icons.dll,-3");
    link->WindowStyle(7);
    link->Hotkey("Ctrl+Alt+F7");
    link->Save();
    EXPECT_TRUE(looksLikeShellLink(bytesOf(path)));

    auto again = shell.CreateShortcut("c:\\VBCODE\\fragments\\trim.bas.LNK");
    EXPECT_EQ(again->TargetPath(), "C:\\vbcode\\Lib\\Tr\xc3\xafm \xe2\x82\xac\xce\xa9 \"x\".bas");
    EXPECT_EQ(again->Description(), "two\nlines");
    EXPECT_EQ(again->Arguments(), "/a \"b c\"");
    EXPECT_EQ(again->WorkingDirectory(), "C:\\vbcode");
    EXPECT_EQ(again->IconLocation(), "C:\\icons.dll,-3");
    EXPECT_EQ(again->WindowStyle(), 7);
    EXPECT_EQ(again->Hotkey(), "Ctrl+Alt+F7");
    EXPECT_EQ(vb::CStr(vb::CallByName(again, "TargetPath", vb::VbGet)), again->TargetPath());

    // A target on no drive is kept as the relative path; a string longer
    // than the format holds is not saved.
    again->TargetPath("..\\Lib\\Trim.bas");
    again->Save();
    EXPECT_EQ(shell.CreateShortcut(path)->TargetPath(), "..\\Lib\\Trim.bas");
    // A character code page 1252 leaves undefined (U+0081) comes back as itself.
    again->TargetPath(
        "C:\\vbcode\\a\xc2\x81"
        "b.bas");
    again->Save();
    EXPECT_EQ(shell.CreateShortcut(path)->TargetPath(),
              "C:\\vbcode\\a\xc2\x81"
              "b.bas");
    again->TargetPath("..\\Lib\\Trim.bas");
    again->Save();
    again->Description(std::string(70000, 'x'));
    EXPECT_NE(errorOf([&] { again->Save(); }), 0);
    EXPECT_EQ(shell.CreateShortcut(path)->TargetPath(), "..\\Lib\\Trim.bas");

    EXPECT_EQ(errorOf([&] { shell.CreateShortcut("C:\\vbcode\\Fragments\\Trim.bas"); }), 5);
    for (const std::string& junk :
         {std::string("not a link"), qvtest::windowsShortcut("D:\\x.bas", "D:\\").substr(0, 60)}) {
        putBytes("C:\\fake.lnk", junk);
        try {
            shell.CreateShortcut("C:\\fake.lnk");
            ADD_FAILURE() << "a non-shortcut file was read";
        } catch (const vb::Error& e) {
            EXPECT_NE(e.Description().find("C:\\fake.lnk"), std::string::npos) << e.Description();
        }
    }
    auto lost = shell.CreateShortcut("C:\\nofolder\\x.lnk");
    EXPECT_NE(errorOf([&] { lost->Save(); }), 0);
}

// A shortcut in the text form earlier versions wrote opens, and its next save
// writes a shell link.
TEST_F(ShellTest, AShortcutOfEarlierVersionsStillOpens) {
    putBytes("C:\\old.lnk",
             "ShellLink 1\r\nTargetPath=C:\\\\vbcode\\\\Old.bas\r\nDescription=two\\nlines\r\nWindowStyle=3\r\n"
             "Hotkey=Alt+X\r\n");
    WshShell shell;
    auto link = shell.CreateShortcut("C:\\old.lnk");
    EXPECT_EQ(link->TargetPath(), "C:\\vbcode\\Old.bas");
    EXPECT_EQ(link->Description(), "two\nlines");
    EXPECT_EQ(link->WindowStyle(), 3);
    link->Save();
    EXPECT_TRUE(looksLikeShellLink(bytesOf("C:\\old.lnk")));
    auto again = shell.CreateShortcut("C:\\old.lnk");
    EXPECT_EQ(again->TargetPath(), "C:\\vbcode\\Old.bas");
    EXPECT_EQ(again->Hotkey(), "Alt+X");
}

TEST(ShellLinkHotkey, TextAndValueAgree) {
    const std::pair<const char*, unsigned> table[] = {
        {"", 0},
        {"A", 'A'},
        {"Ctrl+Alt+F", 0x600 | 'F'},
        {"Shift+9", 0x100 | '9'},
        {"Alt+F24", 0x487},
        {"Ctrl+F1", 0x270},
        {"Ctrl+Alt+Shift+Z", 0x700 | 'Z'},
    };
    for (const auto& [text, value] : table) {
        EXPECT_EQ(hotkeyValue(text), value) << text;
        EXPECT_EQ(hotkeyText(value), text) << text;
    }
    for (const char* junk : {"Ctrl+", "Meta+A", "F25", "F0", "Space", "Ctrl+AB"})
        EXPECT_EQ(hotkeyValue(junk), 0u) << junk;
    EXPECT_EQ(hotkeyValue("control+shift+q"), 0x300u | 'Q');
    EXPECT_EQ(hotkeyText(0x220), "");  // a key outside the table
}

}  // namespace
