// vbehost's `open` and `save`, in a session in this process.
//
// The folder `open`, `--project` and `save` name: a Linux folder, or a
// Windows path of the session's drives (as `cat` and `ls` read them). A
// Windows path never becomes a Linux folder of that name beside vbehost, and
// one that names no folder of the session fails the line, saying why.
//
// The project file `save` writes: the user's file as it was when the project
// did not change, else with only the lines its changes call for.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "host/Host.h"
#include "host/Script.h"
#include "tests/support/FileSizeLimit.h"

namespace {

namespace fs = std::filesystem;

class SaveOpenScript : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "qvpath-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
        // vbehost's working folder: where a Windows path taken for a Linux
        // one would make its folder.
        m_work = m_dir / "work";
        fs::create_directories(m_work);
        m_before = fs::current_path();
        fs::current_path(m_work);
        const auto project = m_dir / "home" / "C" / "Projects" / "Orders";
        fs::create_directories(project);
        std::ofstream(project / "basMain.bas", std::ios::binary) << kModule;
        std::ofstream(project / "Orders.vbp", std::ios::binary) << kProjectFile;
    }
    void TearDown() override {
        fs::current_path(m_before);
        fs::remove_all(m_dir);
    }

    // Runs the script in a session of the test's home: "" when it ran to
    // its end, else the failing line's message.
    // printed: what the script printed.
    std::string run(const std::string& script, std::string* printed = nullptr) {
        std::ostringstream out;
        try {
            vbehost::Host host(m_dir / "home", out);
            host.run({}, vbehost::parseScript(script, "paths", false));
        } catch (const vbehost::ScriptError& e) {
            return e.what();
        }
        if (printed) *printed = out.str();
        return "";
    }
    // What the working folder holds, one name a line.
    std::string workFolder() const {
        std::string names;
        for (const auto& e : fs::directory_iterator(m_work)) names += e.path().filename().string() + "\n";
        return names;
    }
    static std::string fileText(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    static constexpr const char* kModule = "Attribute VB_Name = \"basMain\"\r\nSub Main()\r\nEnd Sub\r\n";
    static constexpr const char* kProjectFile =
        "Type=Exe\r\nModule=basMain; basMain.bas\r\nStartup=\"Sub Main\"\r\nName=\"Orders\"\r\nHelpContextID=\"0\"\r\n"
        "\r\n[MS Transaction Server]\r\nAutoRefresh=1\r\n";
    fs::path m_dir, m_work, m_before;
};

TEST_F(SaveOpenScript, AWindowsPathIsAFolderOfTheSessionsDrives) {
    // Opened and saved on drive C:, in any case and with either slash; a
    // missing folder is made there.
    EXPECT_EQ(run("open C:\\Projects\\Orders\n"
                  "save C:\\Saved\\Orders\n"
                  "save c:/saved/Other\n"
                  "save \\Rooted\n"),
              "");
    const auto c = m_dir / "home" / "C";
    for (const auto& folder : {c / "Saved" / "Orders", c / "Saved" / "Other", c / "Rooted"}) {
        EXPECT_EQ(fileText(folder / "basMain.bas"), kModule) << folder;
        EXPECT_EQ(fileText(folder / "Orders.vbp"), kProjectFile) << folder;
    }
    // A Linux folder is still one.
    EXPECT_EQ(run("open C:\\Projects\\Orders\nsave linux/out\n"), "");
    EXPECT_EQ(fileText(m_work / "linux" / "out" / "basMain.bas"), kModule);
    EXPECT_EQ(run(std::string("open \"") + (c / "Saved" / "Orders").string() + "\"\n"), "");
    EXPECT_EQ(workFolder(), "linux\n");
}

TEST_F(SaveOpenScript, AWindowsPathThatNamesNoFolderOfTheSessionFailsTheLine) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"save Q:\\out", "paths:2: no drive Q: in the session: Q:\\out"},
        {"save C:out", "paths:2: not a folder of the session's drives: C:out"},
        {"save out\\sub", "paths:2: not a folder of the session's drives: out\\sub"},
        {"save \"C:\\...\\out\"", "paths:2: not a folder of the session's drives: C:\\...\\out"},
        {"save \"C:\\Projects\\Orders\\basMain.bas\"", "paths:2: no folder C:\\Projects\\Orders\\basMain.bas"},
        {"open Q:\\Orders", "paths:2: no drive Q: in the session: Q:\\Orders"},
        {"open \"C:\\. .\\Orders\"", "paths:2: not a folder of the session's drives: C:\\. .\\Orders"},
        {"open C:\\Projects\\Missing", "paths:2: no folder C:\\Projects\\Missing"},
        {"open Projects\\Orders", "paths:2: not a folder of the session's drives: Projects\\Orders"},
    };
    for (const auto& c : cases) {
        const auto message = run(std::string("open C:\\Projects\\Orders\n") + c.line + "\n");
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << c.line << "\n" << message;
    }
    EXPECT_EQ(workFolder(), "");
}

TEST_F(SaveOpenScript, SaveRefusesTheFilesWindowsRefusesNamingThem) {
    const auto c = m_dir / "home" / "C";
    const auto orders = c / "Projects" / "Orders";
    auto tree = [&] {
        std::set<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(c)) names.insert(e.path().lexically_relative(c).string());
        return names;
    };
    // A module renamed to a device's name. With a project file it keeps its
    // file: only its name line and its line change, and no file of the
    // device's name is written. In a folder without one, where a renamed
    // module goes to a file of its name, nothing is written or removed.
    for (const char* device : {"CON", "aux", "Com1", "LPT9", "nul", "Prn"}) {
        std::ofstream(orders / "basMain.bas", std::ios::binary) << kModule;
        std::ofstream(orders / "Orders.vbp", std::ios::binary) << kProjectFile;
        auto before = tree();
        EXPECT_EQ(run(std::string("open C:\\Projects\\Orders\nrename basMain ") + device + "\nsave\n"), "") << device;
        EXPECT_EQ(tree(), before) << device;
        EXPECT_EQ(fileText(orders / "basMain.bas"),
                  std::string("Attribute VB_Name = \"") + device + "\"\r\nSub Main()\r\nEnd Sub\r\n");
        EXPECT_NE(fileText(orders / "Orders.vbp").find(std::string("Module=") + device + "; basMain.bas\r\n"),
                  std::string::npos)
            << device;

        std::ofstream(orders / "basMain.bas", std::ios::binary) << kModule;
        fs::remove(orders / "Orders.vbp");
        before = tree();
        EXPECT_EQ(run(std::string("open C:\\Projects\\Orders\nrename basMain ") + device + "\nsave\n"),
                  std::string("paths:3: error 52: Bad file name or number: 'C:\\Projects\\Orders\\") + device + ".bas'")
            << device;
        EXPECT_EQ(tree(), before) << device;
    }
    std::ofstream(orders / "Orders.vbp", std::ios::binary) << kProjectFile;
    // A folder short enough whose files would pass 259 characters: not made.
    const std::string longFolder = "C:\\" + std::string(245, 'f');
    EXPECT_EQ(run("open C:\\Projects\\Orders\nsave " + longFolder + "\n"),
              "paths:2: error 52: Bad file name or number: '" + longFolder + "\\basMain.bas'");
    EXPECT_FALSE(fs::exists(c / std::string(245, 'f')));
    // A Linux folder of files Windows has no names for, saved to drive C:.
    const auto odd = m_dir / "odd";
    fs::create_directories(odd);
    std::ofstream(odd / "CON.bas", std::ios::binary) << "Attribute VB_Name = \"CON\"\r\n";
    std::ofstream(odd / "we<ird.bas", std::ios::binary) << "Attribute VB_Name = \"weird\"\r\n";
    EXPECT_EQ(run("open \"" + odd.string() + "\"\nsave C:\\o\n"),
              "paths:2: error 52: Bad file name or number: 'C:\\o\\CON.bas'");
    EXPECT_FALSE(fs::exists(c / "o"));
    // A module file marked read-only, hidden or system in the session, here
    // (the module changed: one nobody changed is not written) or in the
    // folder saved to: kept, and the line names it.
    fs::create_directories(c / "o");
    std::ofstream(c / "o" / "basMain.bas", std::ios::binary) << "theirs";
    for (const int attribute : {1, 2, 4}) {
        std::ofstream(m_dir / "home" / "attributes.txt")
            << attribute << '\t' << (orders / "basMain.bas").string() << '\n'
            << attribute << '\t' << (c / "o" / "basMain.bas").string() << '\n';
        EXPECT_EQ(run("open C:\\Projects\\Orders\nrename basMain basmain\nsave\n"),
                  "paths:3: error 75: Path/File access error: 'C:\\Projects\\Orders\\basMain.bas'")
            << attribute;
        EXPECT_EQ(run("open C:\\Projects\\Orders\nsave C:\\o\n"),
                  "paths:2: error 75: Path/File access error: 'C:\\o\\basMain.bas'")
            << attribute;
        EXPECT_EQ(fileText(orders / "basMain.bas"), kModule);
        EXPECT_EQ(fileText(c / "o" / "basMain.bas"), "theirs");
    }
}

TEST_F(SaveOpenScript, SaveChangesOnlyTheProjectFilesLinesTheChangesCallFor) {
    EXPECT_EQ(run("open C:\\Projects\\Orders\n"
                  "rename basMain basStart\n"
                  "reference add Scripting\n"
                  "save\n"),
              "");
    EXPECT_EQ(fileText(m_dir / "home" / "C" / "Projects" / "Orders" / "Orders.vbp"),
              "Type=Exe\r\n"
              "Reference=*\\G{420B2830-E718-11CF-893D-00A0C9054228}#1.0#0#C:\\Windows\\System32\\scrrun.dll#Microsoft "
              "Scripting Runtime\r\n"
              "Module=basStart; basMain.bas\r\nStartup=\"Sub Main\"\r\nName=\"Orders\"\r\nHelpContextID=\"0\"\r\n"
              "\r\n[MS Transaction Server]\r\nAutoRefresh=1\r\n");
    // The renamed module keeps its file, whose name line changes: the
    // folder opens again as the project that was saved, without the module
    // under its old name.
    const auto folder = m_dir / "home" / "C" / "Projects" / "Orders";
    EXPECT_FALSE(fs::exists(folder / "basStart.bas"));
    EXPECT_EQ(fileText(folder / "basMain.bas"), "Attribute VB_Name = \"basStart\"\r\nSub Main()\r\nEnd Sub\r\n");
    std::string modules;
    EXPECT_EQ(run("open C:\\Projects\\Orders\nmodules\n", &modules), "");
    EXPECT_EQ(modules.find("basMain"), std::string::npos) << modules;
    EXPECT_NE(modules.find("basStart"), std::string::npos) << modules;
}

// Files the editor reads otherwise than they say (a class file without the
// lines of a class's header opens as the standard module Module1; a second
// module named basMain opens as basMain1) keep their modules: saved with
// nothing changed, every file stays as it was and the folder reopens as it
// opened; a module renamed moves to a file of its new name.
TEST_F(SaveOpenScript, SaveKeepsTheFilesOfModulesTheEditorNamed) {
    const auto folder = m_dir / "home" / "C" / "Projects" / "Orders";
    const std::string widget = "Option Explicit\r\nSub W()\r\nEnd Sub\r\n";
    const std::string second = "Attribute VB_Name = \"basMain\"\r\nSub Second()\r\nEnd Sub\r\n";
    // A folder without a project file: every module file it holds is the project's.
    fs::remove(folder / "Orders.vbp");
    std::ofstream(folder / "Widget.cls", std::ios::binary) << widget;
    std::ofstream(folder / "Second.bas", std::ios::binary) << second;
    std::string modules;
    EXPECT_EQ(run("open C:\\Projects\\Orders\nmodules\nsave\n", &modules), "");
    EXPECT_NE(modules.find("Module1\t1"), std::string::npos) << modules;
    EXPECT_NE(modules.find("basMain1\t1"), std::string::npos) << modules;
    auto listing = [&] {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
        return names;
    };
    EXPECT_EQ(listing(), (std::set<std::string>{"basMain.bas", "Second.bas", "Widget.cls"}));
    EXPECT_EQ(fileText(folder / "Widget.cls"), widget);
    EXPECT_EQ(fileText(folder / "Second.bas"), second);
    EXPECT_EQ(run("open C:\\Projects\\Orders\nmodules\n", &modules), "");
    EXPECT_NE(modules.find("Module1\t1"), std::string::npos) << modules;
    EXPECT_NE(modules.find("basMain1\t1"), std::string::npos) << modules;

    EXPECT_EQ(run("open C:\\Projects\\Orders\nrename Module1 Helpers\nsave\n"), "");
    EXPECT_EQ(fileText(folder / "Helpers.bas"), "Attribute VB_Name = \"Helpers\"\r\n" + widget);
    EXPECT_FALSE(fs::exists(folder / "Widget.cls"));
}

// `save` leaves each file whole or as it was, and the .vbp naming what the
// folder holds: a write that fails part-way (a full disk; here a file-size
// limit of 16 KB a file) leaves the user's file that was there, in the
// folder saved to or the project's own; a .vbp that cannot be written stops
// no module's save, and the save names it.
TEST_F(SaveOpenScript, SaveLeavesEachFileWholeOrAsItWas) {
    const auto c = m_dir / "home" / "C";
    const auto orders = c / "Projects" / "Orders";
    std::string big = "Attribute VB_Name = \"basMain\"\r\nSub Main()\r\n";
    while (big.size() < 40000) big += "    Debug.Print \"a line of the module\"\r\n";
    big += "End Sub\r\n";
    using Files = std::map<std::string, std::string>;
    auto folderNow = [](const fs::path& folder) {
        Files files;
        for (const auto& e : fs::directory_iterator(folder))
            files[e.path().filename().string()] = fs::is_directory(e.path()) ? "<folder>" : fileText(e.path());
        return files;
    };
    auto underFullDisk = [&](const std::string& script) {
        return qvtest::underFileSizeLimit(16 * 1024, [&] {
            if (const auto said = run(script); !said.empty()) throw std::runtime_error(said);
        });
    };
    // Over the user's own file in the folder saved to.
    std::ofstream(orders / "basMain.bas", std::ios::binary) << big;
    fs::create_directories(c / "out");
    std::ofstream(c / "out" / "basMain.bas", std::ios::binary) << "theirs";
    EXPECT_EQ(underFullDisk("open C:\\Projects\\Orders\nsave C:\\out\n"),
              "exception: paths:2: error 61: Disk full: 'C:\\out\\basMain.bas'");
    // The .vbp there names no module it does not hold.
    EXPECT_EQ(folderNow(c / "out"),
              (Files{{"basMain.bas", "theirs"},
                     {"Orders.vbp",
                      "Type=Exe\r\nStartup=\"Sub Main\"\r\nName=\"Orders\"\r\nHelpContextID=\"0\"\r\n"
                      "\r\n[MS Transaction Server]\r\nAutoRefresh=1\r\n"}}));
    // A renamed module, in the project's own folder.
    const Files asWas = {{"basMain.bas", big}, {"Orders.vbp", kProjectFile}};
    EXPECT_EQ(underFullDisk("open C:\\Projects\\Orders\nrename basMain basQ\nsave\n"),
              "exception: paths:3: error 61: Disk full: 'C:\\Projects\\Orders\\basMain.bas'");
    EXPECT_EQ(folderNow(orders), asWas);
    std::string modules;
    EXPECT_EQ(run("open C:\\Projects\\Orders\nmodules\n", &modules), "");
    EXPECT_EQ(modules, "basMain\t1\t" + std::to_string(std::count(big.begin(), big.end(), '\n') - 1) + "\n");

    // What stands in the save's way, in the session's attributes. A
    // project file that cannot be written stops no module's save: the
    // renamed module keeps its file, whose name line changes, and the save
    // says which file it could not write. A folder of the name a new file
    // would take is no matter: the renamed module keeps its file.
    const struct {
        const char* what;
        std::string attributes;  // the lines of attributes.txt
        bool folder;             // a folder named basZ.bas
        std::string says;
    } cases[] = {
        {"a read-only .vbp", "1\t" + (orders / "Orders.vbp").string() + "\n", false,
         "paths:3: error 75: Path/File access error: 'C:\\Projects\\Orders\\Orders.vbp': the project file is not "
         "saved"},
        {"a hidden .vbp", "2\t" + (orders / "Orders.vbp").string() + "\n", false,
         "paths:3: error 75: Path/File access error: 'C:\\Projects\\Orders\\Orders.vbp': the project file is not "
         "saved"},
        {"a system .vbp", "4\t" + (orders / "Orders.vbp").string() + "\n", false,
         "paths:3: error 75: Path/File access error: 'C:\\Projects\\Orders\\Orders.vbp': the project file is not "
         "saved"},
        {"a folder of the new file's name", "", true, ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        std::ofstream(orders / "basMain.bas", std::ios::binary) << kModule;
        std::ofstream(m_dir / "home" / "attributes.txt") << test.attributes;
        if (test.folder) fs::create_directories(orders / "basZ.bas");
        auto expected = folderNow(orders);
        expected["basMain.bas"] = "Attribute VB_Name = \"basZ\"\r\nSub Main()\r\nEnd Sub\r\n";
        if (test.says.empty())
            expected["Orders.vbp"].replace(expected["Orders.vbp"].find("Module=basMain;"), 15, "Module=basZ;");
        EXPECT_EQ(run("open C:\\Projects\\Orders\nrename basMain basZ\nsave\n"), test.says);
        EXPECT_EQ(folderNow(orders), expected);
        EXPECT_EQ(run("open C:\\Projects\\Orders\nmodules\n", &modules), "");
        EXPECT_EQ(modules, "basZ\t1\t2\n");
        fs::remove_all(orders / "basZ.bas");
        std::ofstream(orders / "Orders.vbp", std::ios::binary) << kProjectFile;
    }
}

// A link in the folder saved to, or a module or project file that is a link,
// may lead anywhere: `save` writes through none that leads off the session's
// drives and the folder the user named. The line fails naming the file, as a
// path off the drives does (76), and the file outside is the same file with
// the same bytes. A link that stays on the drives, or in the Linux folder the
// user named, is written through as before.
TEST_F(SaveOpenScript, SaveWritesThroughNoLinkOffTheDrives) {
    const auto c = m_dir / "home" / "C";
    const auto orders = c / "Projects" / "Orders";
    const auto victim = m_dir / "victim.txt";
    std::ofstream(victim, std::ios::binary) << kModule;
    // A second name of the file outside: a write renamed onto it would
    // leave this one behind.
    fs::create_hard_link(victim, m_dir / "same");
    auto untouched = [&] { return fileText(victim) == kModule && fs::equivalent(victim, m_dir / "same"); };
    const auto out = m_dir / "out";
    fs::create_directories(out);
    fs::create_symlink("../victim.txt", out / "basMain.bas");
    fs::create_directories(c / "out");
    fs::create_symlink(victim, c / "out" / "Orders.vbp");
    const struct {
        const char* what;
        std::string script;
        std::string says;
    } cases[] = {
        {"a Linux folder saved to", "open C:\\Projects\\Orders\nsave \"" + out.string() + "\"\n",
         "paths:2: error 76: Path not found: '" + (out / "basMain.bas").string() + "'"},
        {"a folder of drive C: saved to", "open C:\\Projects\\Orders\nsave C:\\out\n",
         "paths:2: error 76: Path not found: 'C:\\out\\Orders.vbp'"},
        {"the project's own module file", "open C:\\Projects\\Orders\nsave\n",
         "paths:2: error 76: Path not found: 'C:\\Projects\\Orders\\basMain.bas'"},
    };
    fs::remove(orders / "basMain.bas");
    fs::create_symlink(victim, orders / "basMain.bas");
    for (const auto& test : cases) {
        EXPECT_EQ(run(test.script), test.says) << test.what;
        EXPECT_TRUE(untouched()) << test.what;
    }

    // Links that stay within: to a file of drive C:, and to one in the
    // Linux folder saved to.
    fs::create_directories(c / "Shared");
    std::ofstream(c / "Shared" / "basMain.bas", std::ios::binary) << kModule;
    fs::remove(orders / "basMain.bas");
    fs::create_symlink(c / "Shared" / "basMain.bas", orders / "basMain.bas");
    const auto mine = m_dir / "mine";
    fs::create_directories(mine / "kept");
    std::ofstream(mine / "kept" / "basMain.bas", std::ios::binary) << "theirs";
    fs::create_symlink("kept/basMain.bas", mine / "basMain.bas");
    // The file there is the user's: the save asks before it replaces it.
    EXPECT_EQ(run("open C:\\Projects\\Orders\nsave\nanswer msgbox yes \"basMain.bas already exists.\"\nsave \"" +
                  mine.string() + "\"\n"),
              "");
    EXPECT_TRUE(fs::is_symlink(orders / "basMain.bas"));
    EXPECT_EQ(fileText(c / "Shared" / "basMain.bas"), kModule);
    EXPECT_TRUE(fs::is_symlink(mine / "basMain.bas"));
    EXPECT_EQ(fileText(mine / "kept" / "basMain.bas"), kModule);
    EXPECT_TRUE(untouched());
}

// Windows makes no folder past 248 characters (CreateDirectory keeps room
// for a file of an 8.3 name), though a file in one may have a path of up to
// 259: `save` makes none either, and says so.
TEST_F(SaveOpenScript, SaveMakesNoFolderPast248Characters) {
    const auto c = m_dir / "home" / "C";
    const auto small = m_dir / "small";
    fs::create_directories(small);
    std::ofstream(small / "a.bas", std::ios::binary) << "Attribute VB_Name = \"a\"\r\n";
    const std::string open = "open \"" + small.string() + "\"\n";
    for (const std::size_t length : {249, 250}) {
        const std::string folder = "C:\\" + std::string(length - 3, 'f');
        EXPECT_EQ(run(open + "save " + folder + "\n"),
                  "paths:2: no folder " + folder + " can be made (error 52: Bad file name or number)")
            << length;
        EXPECT_FALSE(fs::exists(c / std::string(length - 3, 'f'))) << length;
    }
    const std::string folder = "C:\\" + std::string(245, 'f');
    EXPECT_EQ(run(open + "save " + folder + "\n"), "");
    EXPECT_EQ(fileText(c / std::string(245, 'f') / "a.bas"), "Attribute VB_Name = \"a\"\r\n");
}

// A save that refuses a module moves nothing for it: the module stays in its
// file, and no other module leaves a file or takes a new one because of it,
// so that the folder opens again with each module once, its files as they
// were: here a hidden file of the name the renamed form's .frx takes, in a
// folder without a project file (where a renamed module goes to a file of
// its name; with one it keeps its file and takes no new .frx).
TEST_F(SaveOpenScript, ARefusedSaveMovesNothing) {
    const auto orders = m_dir / "home" / "C" / "Projects" / "Orders";
    using Files = std::map<std::string, std::string>;
    auto folderNow = [&] {
        Files files;
        for (const auto& e : fs::directory_iterator(orders)) files[e.path().filename().string()] = fileText(e.path());
        return files;
    };
    const std::string form =
        "VERSION 5.00\r\nBegin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} frmA \r\n"
        "   OleObjectBlob   =   \"frmA.frx\":0000\r\nEnd\r\nAttribute VB_Name = \"frmA\"\r\n";
    const struct {
        const char* what;
        Files more;              // files beside basMain.bas and Orders.vbp
        std::string attributes;  // the file marked read-only (1) or hidden (2), as attributes.txt writes it
        const char* rename;
        std::string says;
        const char* modules;  // when the folder opens again
    } cases[] = {
        {"a hidden file where the renamed form's .frx goes",
         {{"frmA.frm", form}, {"frmA.frx", "FRX"}, {"frmB.frx", "OLD"}},
         "2\t" + (orders / "frmB.frx").string(),
         "rename frmA frmB",
         "paths:3: error 75: Path/File access error: 'C:\\Projects\\Orders\\frmB.frx'",
         "basMain\t1\t2\nfrmA\t3\t0\n"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        for (const auto& [name, bytes] : test.more) std::ofstream(orders / name, std::ios::binary) << bytes;
        fs::remove(orders / "Orders.vbp");
        std::ofstream(m_dir / "home" / "attributes.txt") << test.attributes << "\n";
        const auto before = folderNow();
        EXPECT_EQ(run(std::string("open C:\\Projects\\Orders\n") + test.rename + "\nsave\n"), test.says);
        EXPECT_EQ(folderNow(), before);
        std::string modules;
        EXPECT_EQ(run("open C:\\Projects\\Orders\nmodules\n", &modules), "");
        EXPECT_EQ(modules, test.modules);
        std::ofstream(m_dir / "home" / "attributes.txt").close();
        for (const auto& [name, bytes] : test.more) fs::remove(orders / name);
        std::ofstream(orders / "Orders.vbp", std::ios::binary) << kProjectFile;
    }
}

}  // namespace
