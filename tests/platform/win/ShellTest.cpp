#include "platform/win/Shell.h"

#include "WinTestSupport.h"
#include "platform/win/HtmlHelp.h"
#include "platform/win/WshShell.h"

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

TEST_F(ShellTest, ShortcutsSaveAndReadBack) {
    WshShell shell;
    const char* path = "C:\\vbcode\\Fragments\\Trim.bas.lnk";
    putBytes("C:\\vbcode\\Fragments\\Trim.bas", "code");
    auto link = shell.CreateShortcut(path);
    EXPECT_EQ(link->TargetPath(), "");
    link->TargetPath("C:\\vbcode\\Lib\\Tr\xc3\xafm \\ \"x\".bas");
    link->Description("two\nlines");
    link->Save();

    auto again = shell.CreateShortcut("c:\\VBCODE\\fragments\\trim.bas.LNK");
    EXPECT_EQ(again->TargetPath(), "C:\\vbcode\\Lib\\Tr\xc3\xafm \\ \"x\".bas");
    EXPECT_EQ(again->Description(), "two\nlines");
    EXPECT_EQ(again->IconLocation(), ",0");
    EXPECT_EQ(vb::CStr(vb::CallByName(again, "TargetPath", vb::VbGet)), again->TargetPath());

    EXPECT_EQ(errorOf([&] { shell.CreateShortcut("C:\\vbcode\\Fragments\\Trim.bas"); }), 5);
    putBytes("C:\\fake.lnk", "not a link");
    try {
        shell.CreateShortcut("C:\\fake.lnk");
        ADD_FAILURE() << "a non-shortcut file was read";
    } catch (const vb::Error& e) {
        EXPECT_NE(e.Description().find("C:\\fake.lnk"), std::string::npos) << e.Description();
    }
    auto lost = shell.CreateShortcut("C:\\nofolder\\x.lnk");
    EXPECT_NE(errorOf([&] { lost->Save(); }), 0);
}

}  // namespace
