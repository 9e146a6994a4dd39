#include <deque>
#include <filesystem>
#include <stdexcept>

#include "WinTestSupport.h"
#include "platform/core/User.h"
#include "platform/win/CommonDialog.h"
#include "platform/win/Shell.h"

namespace {

using namespace win;

// Answers file and folder dialogs from queues and keeps what it was asked.
class DialogUser : public platform::User {
public:
    std::deque<std::optional<platform::FileDialogResult>> files;
    std::deque<std::optional<std::string>> folders;
    std::vector<platform::FileDialogRequest> fileRequests;
    std::vector<platform::FolderDialogRequest> folderRequests;

    // Answers to message boxes; none queued: a message box was not expected.
    std::deque<int> buttons;
    std::vector<platform::MsgBoxRequest> messages;

    int msgBox(const platform::MsgBoxRequest& r) override {
        if (buttons.empty()) throw std::logic_error("unexpected MsgBox: " + r.prompt);
        messages.push_back(r);
        const int b = buttons.front();
        buttons.pop_front();
        return b;
    }
    std::optional<std::string> inputBox(const platform::InputBoxRequest&) override {
        throw std::logic_error("unexpected InputBox");
    }
    void modalForm(ui::Form&) override { throw std::logic_error("unexpected form"); }
    void modelessForm(ui::Form&) override { throw std::logic_error("unexpected form"); }
    std::optional<platform::FileDialogResult> fileDialog(const platform::FileDialogRequest& r) override {
        fileRequests.push_back(r);
        if (files.empty()) throw std::logic_error("unexpected file dialog");
        auto a = files.front();
        files.pop_front();
        return a;
    }
    std::optional<std::string> folderDialog(const platform::FolderDialogRequest& r) override {
        folderRequests.push_back(r);
        if (folders.empty()) throw std::logic_error("unexpected folder browser");
        auto a = folders.front();
        folders.pop_front();
        return a;
    }
};

class DialogTest : public wintest::MachineTest {
protected:
    DialogUser user;
    void SetUp() override { platform::setCurrentUser(&user); }

    // The record as the product's wrapper fills it.
    OPENFILENAMEA record(std::string& file, std::string& title, DWORD flags) {
        OPENFILENAMEA ofn;
        ofn.lpstrFilter = "Modules (*.bas)\0*.bas\0All files\0*.*\0";
        ofn.nFilterIndex = 2;
        ofn.lpstrFile = file.data();
        ofn.nMaxFile = static_cast<DWORD>(file.size());
        ofn.lpstrFileTitle = title.data();
        ofn.nMaxFileTitle = static_cast<DWORD>(title.size());
        ofn.lpstrInitialDir = "C:\\vbcode";
        ofn.lpstrTitle = "Import";
        ofn.lpstrDefExt = "bas";
        ofn.Flags = flags;
        return ofn;
    }
};

TEST_F(DialogTest, OpenOneFileFillsTheRecord) {
    std::string file = "start.bas" + std::string(252, '\0');  // 261 bytes
    std::string title(261, '\0');
    auto ofn = record(file, title, OFN_HIDEREADONLY | OFN_EXPLORER | OFN_LONGNAMES);
    user.files.push_back(platform::FileDialogResult{{"C:\\vbcode\\Lib\\Trim.bas"}, 1});
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    const auto& asked = user.fileRequests.at(0);
    EXPECT_FALSE(asked.save);
    EXPECT_EQ(asked.filter, "Modules (*.bas)|*.bas|All files|*.*");
    EXPECT_EQ(asked.filterIndex, 2);
    EXPECT_EQ(asked.fileName, "start.bas");
    EXPECT_EQ(asked.initialDir, "C:\\vbcode");
    EXPECT_EQ(asked.title, "Import");
    EXPECT_EQ(std::string(file.c_str()), "C:\\vbcode\\Lib\\Trim.bas");
    EXPECT_EQ(std::string(title.c_str()), "Trim.bas");
    EXPECT_EQ(ofn.nFileOffset, 14);
    EXPECT_EQ(ofn.nFileExtension, 19);
    EXPECT_EQ(ofn.nFilterIndex, 1u);
}

TEST_F(DialogTest, MultipleSelectionListsTheFolderThenTheNames) {
    std::string file(13001, '\0');
    std::string title(261, '\0');
    auto ofn = record(file, title, OFN_ALLOWMULTISELECT | OFN_EXPLORER);
    user.files.push_back(platform::FileDialogResult{{"C:\\a.bas", "C:\\b.bas", "C:\\x\\c.bas"}, 1});
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(file.substr(0, 27), std::string("C:\\\0a.bas\0b.bas\0C:\\x\\c.bas\0\0", 27));
    EXPECT_EQ(title[0], '\0');
    EXPECT_EQ(ofn.nFileOffset, 4);
}

TEST_F(DialogTest, TooSmallABufferFails) {
    std::string file(10, '\0');
    std::string title(261, '\0');
    auto ofn = record(file, title, OFN_EXPLORER);
    user.files.push_back(platform::FileDialogResult{{"C:\\folder\\long name.bas"}, 1});
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    EXPECT_EQ(static_cast<unsigned char>(file[0]) | (static_cast<unsigned char>(file[1]) << 8), 24);

    user.files.push_back(std::nullopt);  // Cancel
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(DialogTest, SaveAddsTheDefaultExtension) {
    std::string file(261, '\0');
    std::string title(261, '\0');
    auto ofn = record(file, title, OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_EXPLORER);
    std::filesystem::create_directories(onDisk("C:\\out"));
    user.files.push_back(platform::FileDialogResult{{"C:\\out\\Module1"}, 1});
    ASSERT_TRUE(GetSaveFileNameA(&ofn));
    EXPECT_TRUE(user.fileRequests.at(0).save);
    EXPECT_EQ(user.fileRequests.at(0).flags, static_cast<long>(OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_EXPLORER));
    EXPECT_EQ(std::string(file.c_str()), "C:\\out\\Module1.bas");
}

TEST_F(DialogTest, FolderBrowserStartsWhereTheCallbackSays) {
    std::filesystem::create_directories(onDisk("C:\\vbcode\\Fragments"));
    user.folders.push_back("C:\\vbcode\\Fragments\\");
    std::string start = "C:\\vbcode";
    BROWSEINFOA bi;
    bi.lpszTitle = "Pick a folder";
    bi.ulFlags = BIF_RETURNONLYFSDIRS;
    std::vector<UINT> callbackMessages;
    bi.lpfn = [&](HWND dlg, UINT msg, LPARAM, LPARAM) {
        callbackMessages.push_back(msg);
        if (msg == BFFM_INITIALIZED) SendMessageA(dlg, BFFM_SETSELECTIONA, 1, start);
        return 0;
    };
    PIDLIST_ABSOLUTE pidl = SHBrowseForFolderA(&bi);
    ASSERT_NE(pidl, 0);
    EXPECT_EQ(callbackMessages, std::vector<UINT>{BFFM_INITIALIZED});
    EXPECT_EQ(user.folderRequests.at(0).initialPath, "C:\\vbcode");
    EXPECT_EQ(user.folderRequests.at(0).title, "Pick a folder");
    std::string path(512, ' ');
    EXPECT_TRUE(SHGetPathFromIDListA(pidl, path.data()));
    EXPECT_EQ(std::string(path.c_str()), "C:\\vbcode\\Fragments");
    CoTaskMemFree(pidl);
    EXPECT_FALSE(SHGetPathFromIDListA(pidl, path.data()));

    user.folders.push_back(std::nullopt);
    EXPECT_EQ(SHBrowseForFolderA(&bi), 0);
    EXPECT_EQ(FindWindowA("#32770", ""), 0);  // the dialog window is gone
}

// Windows' Save As dialog takes a name only when it can save there: it
// asks before a file is replaced (OFN_OVERWRITEPROMPT) and stays open on No,
// refuses a folder that is not there, and opens a folder the name names.
TEST_F(DialogTest, SaveAsksBeforeItReplacesAndRefusesAMissingFolder) {
    putBytes("C:\\vbcode\\Contains Text.bas", "old");
    std::string file(261, '\0');
    std::string title(261, '\0');
    auto ofn = record(file, title, OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_EXPLORER);
    auto choose = [&](const std::string& path) { user.files.push_back(platform::FileDialogResult{{path}, 1}); };

    // No: the dialog asks again; Cancel then leaves it.
    choose("C:\\vbcode\\contains text.bas");
    user.buttons.push_back(7);  // No
    user.files.push_back(std::nullopt);
    EXPECT_FALSE(GetSaveFileNameA(&ofn));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].prompt, "contains text.bas already exists.\nDo you want to replace it?");
    EXPECT_EQ(user.messages[0].title, "Confirm Save As");
    EXPECT_EQ(user.messages[0].buttons, 4 | 48);  // Yes and No, a warning
    EXPECT_EQ(user.fileRequests.size(), 2u);

    // Yes: the file as the disk spells it, so a replace keeps its name.
    choose("C:\\vbcode\\contains text");
    user.buttons.push_back(6);  // Yes
    ASSERT_TRUE(GetSaveFileNameA(&ofn));
    EXPECT_EQ(std::string(file.c_str()), "C:\\vbcode\\Contains Text.bas");
    EXPECT_EQ(std::string(title.c_str()), "Contains Text.bas");

    // A folder that is not there: Windows' message, then the dialog again; a
    // name that names a folder opens it (the dialog asks again, silently).
    user.messages.clear();
    choose("C:\\nowhere\\x.bas");
    user.buttons.push_back(1);  // OK
    choose("C:\\NUL\\x.bas");
    user.buttons.push_back(1);
    std::filesystem::create_directories(onDisk("C:\\vbcode\\Lib.bas"));
    choose("C:\\vbcode\\Lib.bas");
    choose("C:\\vbcode\\New.bas");
    ASSERT_TRUE(GetSaveFileNameA(&ofn));
    EXPECT_EQ(std::string(file.c_str()), "C:\\vbcode\\New.bas");
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(user.messages[0].prompt, "C:\\nowhere\\x.bas\nPath does not exist.\nCheck the path and try again.");
    EXPECT_EQ(user.messages[0].title, "Import");
    EXPECT_EQ(user.messages[1].prompt, "C:\\NUL\\x.bas\nPath does not exist.\nCheck the path and try again.");
    EXPECT_TRUE(user.buttons.empty());
    EXPECT_TRUE(user.files.empty());
    EXPECT_EQ(bytesOf("C:\\vbcode\\Contains Text.bas"), "old");

    // Without the flag nothing is asked.
    ofn.Flags = OFN_EXPLORER;
    choose("C:\\vbcode\\CONTAINS TEXT.BAS");
    ASSERT_TRUE(GetSaveFileNameA(&ofn));
    EXPECT_EQ(std::string(file.c_str()), "C:\\vbcode\\Contains Text.bas");
    EXPECT_TRUE(user.messages.size() == 2u);
}

// With BIF_RETURNONLYFSDIRS (what the add-in passes) the browser's OK takes
// only a folder of the file system: a file or a folder that is not there is
// no choice, and the browser waits for one.
TEST_F(DialogTest, FolderBrowserReturnsOnlyFolders) {
    putBytes("C:\\vbcode\\Trim.bas", "x");
    BROWSEINFOA bi;
    bi.ulFlags = BIF_RETURNONLYFSDIRS;
    user.folders = {"C:\\vbcode\\Trim.bas", "C:\\vbcode\\none", "C:\\CON", "C:\\vbcode"};
    PIDLIST_ABSOLUTE pidl = SHBrowseForFolderA(&bi);
    ASSERT_NE(pidl, 0);
    EXPECT_EQ(user.folderRequests.size(), 4u);
    std::string path(260, ' ');
    EXPECT_TRUE(SHGetPathFromIDListA(pidl, path.data()));
    EXPECT_EQ(std::string(path.c_str()), "C:\\vbcode");
    CoTaskMemFree(pidl);

    user.folders = {"C:\\vbcode\\Trim.bas", std::nullopt};
    EXPECT_EQ(SHBrowseForFolderA(&bi), 0);
    EXPECT_TRUE(user.folders.empty());
}

}  // namespace
