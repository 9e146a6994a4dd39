// A form's binary part (its .frx) through every door a user has: the
// folder's opening, `save`, and the add-in's Import File and Export File.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/host/VbehostProcess.h"

namespace fs = std::filesystem;

namespace {

class FormFrxScript : public qvtest::VbehostProcess {
protected:
    static std::string form(const std::string& name, const std::string& blobLine) {
        return "VERSION 5.00\r\nBegin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} " + name +
               " \r\n   Caption         =   \"Ask\"\r\n   OleObjectBlob   =   " + blobLine +
               "\r\nEnd\r\nAttribute VB_Name = \"" + name + "\"\r\nPrivate Sub UserForm_Click()\r\nEnd Sub\r\n";
    }
    static void put(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::vector<std::string> listing(const fs::path& folder) {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(folder, ec))
            names.push_back(e.path().lexically_relative(folder).generic_string());
        std::sort(names.begin(), names.end());
        return names;
    }
    const std::string m_frx = std::string("FRX\0\x01\xA4", 6);
};

// A form whose .frx did not open (not there, a line naming no file, a line
// naming a folder, a way past its drive's root, a folder of the .frx's
// name) is no whole form: its folder
// says so as it opens; Export File refuses it as `save` does, with the same
// error, and writes nothing (never the .frm without its .frx); Import File
// of such a form says so at once and brings nothing in.
TEST_F(FormFrxScript, AFormWhoseFrxDidNotOpenIsNeverWrittenWithoutIt) {
    std::string outside;
    for (int i = 0; i < 12; ++i) outside += "..\\";
    outside += "outside.frx";
    const struct {
        const char* what;
        std::string line;
        std::function<void(const fs::path&)> frx;  // makes what the line names, in the form's folder
        std::string error;                         // the error, its number and description; %F: the form's folder
        const char* formPart;                      // "its" or "that file's"
    } cases[] = {
        {"not there", "\"frmAsk.frx\":0000", [](const fs::path&) {}, "error 53: File not found: '%F\\frmAsk.frx'",
         "that file's"},
        {"a line naming no file", "\"\":0000", [](const fs::path&) {},
         "error 321: Invalid file format: the property OleObjectBlob names no file (line 4: 'OleObjectBlob   =   "
         "\"\":0000')",
         "its"},
        {"a line naming a folder", "\"res\\\":0000", [](const fs::path& f) { fs::create_directories(f / "res"); },
         "error 75: Path/File access error: '%F\\res'", "that file's"},
        // Past the drive's root: Windows stops there, and no file is there.
        {"a way past the drive's root", "\"" + outside + "\":0000", [](const fs::path&) {},
         "error 53: File not found: '%D\\outside.frx'", "that file's"},
        {"a folder of its name", "\"frmAsk.frx\":0000",
         [](const fs::path& f) { fs::create_directories(f / "frmAsk.frx"); },
         "error 75: Path/File access error: '%F\\frmAsk.frx'", "that file's"},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_dir / "Asks");
        fs::remove_all(m_home / "C/In");
        fs::remove_all(m_home / "C/Out");
        const auto folder = m_dir / "Asks";
        const std::string text = form("frmAsk", c.line);
        put(folder / "frmAsk.frm", text);
        put(folder / "basMain.bas", "Attribute VB_Name = \"basMain\"\r\n");
        c.frx(folder);
        put(m_home / "C/In/frmAsk.frm", text);
        c.frx(m_home / "C/In");
        fs::create_directories(m_home / "C/Out");
        const auto error = [&](const std::string& place) {
            std::string e = c.error;
            if (const auto drive = e.find("%D"); drive != std::string::npos) e.replace(drive, 2, place.substr(0, 2));
            const auto at = e.find("%F");
            return at == std::string::npos ? e : e.replace(at, 2, place);
        };
        if (first) {
            ASSERT_NO_FATAL_FAILURE(registerAddin());
        }

        // Opened, then exported through the add-in: refused, nothing written.
        auto r = runScript(std::string(first ? kFirstStart : "") + "open \"" + folder.string() +
                           "\"\ncaret frmAsk 1 1\nanswer save C:\\Out\\Copy.frm\n"
                           "click \"Quorvan/&Quorvan/Export File...\"\n");
        first = false;
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_NE(r.err.find("vbehost: D:\\Asks\\frmAsk.frm: opened without its binary properties: " +
                             error("D:\\Asks") + "\n"),
                  std::string::npos)
            << r.err;
        const std::string refusal =
            ": frmAsk is not exported, as it opened without " + std::string(c.formPart) + " binary properties";
        EXPECT_NE(r.err.find("the add-in reported " + error("D:\\Asks").substr(6) + refusal), std::string::npos)
            << r.err;
        EXPECT_TRUE(listing(m_home / "C/Out").empty());

        // Saved: refused in the same words, the form's file as it was.
        r = runScript("open \"" + folder.string() + "\"\nsave \"" + (m_dir / "AsksCopy").string() + "\"\n");
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_NE(r.err.find(error("D:\\Asks") + ": frmAsk is not saved, as it opened without " + c.formPart +
                             " binary properties\n"),
                  std::string::npos)
            << r.err;
        EXPECT_FALSE(fs::exists(m_dir / "AsksCopy/frmAsk.frm"));
        EXPECT_EQ(fileText(folder / "frmAsk.frm"), text);

        // Imported through the add-in: said at the import, nothing comes in.
        const bool missing = c.error.rfind("error 53:", 0) == 0;
        r = runScript("open examples/Orders\nanswer open C:\\In\\frmAsk.frm\n" +
                      std::string(missing ? "answer msgbox ok\n" : "") +
                      "click \"Quorvan/&Quorvan/I&mport File...\"\nmodules\n");
        if (missing) {
            // In the add-in's own words (a message box), naming what to put back.
            EXPECT_EQ(r.code, 0) << r.err;
        } else {
            EXPECT_EQ(r.code, 1) << r.err;
            EXPECT_NE(r.err.find("the add-in reported " + error("C:\\In").substr(6) + " | basCommands.ImportFile"),
                      std::string::npos)
                << r.err;
        }
        EXPECT_EQ(r.out.find("frmAsk"), std::string::npos) << r.out;
    }
}

// A .frx its form names by a way from the form's folder ("res\F.frx",
// "..\Shared\F.frx", in any letter case) is found where the line names it:
// the folder opens whole; saved in place (renamed too) the form keeps its
// line and its .frx stays where it is, with no copy beside it; saved into
// another folder, and exported, it takes the .frx along beside it, its line
// naming it there, and the copy opens whole. Import File finds it too.
TEST_F(FormFrxScript, AFrxNamedByAWayIsFoundWhereItsLineNamesIt) {
    const struct {
        const char* what;
        const char* line;   // the name the OleObjectBlob line gives
        const char* frxAt;  // where the .frx lies, from the form's folder
    } cases[] = {
        {"a subfolder", "res\\frmPath.frx", "res/frmPath.frx"},
        {"a subfolder in other letter case", "RES\\FRMPATH.FRX", "res/frmPath.frx"},
        {"the folder above", "..\\Shared\\frmPath.frx", "../Shared/frmPath.frx"},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_home / "C/Tree");
        fs::remove_all(m_home / "C/In");
        fs::remove_all(m_home / "C/Shared");
        fs::remove_all(m_home / "C/Out");
        const auto folder = m_home / "C/Tree/Forms";
        const std::string text = form("frmPath", "\"" + std::string(c.line) + "\":0000");
        put(folder / "frmPath.frm", text);
        put(folder / c.frxAt, m_frx);
        put(m_home / "C/In/frmPath.frm", text);
        put(m_home / "C/In" / c.frxAt, m_frx);
        fs::create_directories(m_home / "C/Out");

        auto r = runScript("open C:\\Tree\\Forms\nmodules\nsave\nrename frmPath frmRenamed\nsave\n");
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, "frmPath\t3\t2\n");
        const auto renamed = fileText(folder / "frmRenamed.frm");
        EXPECT_NE(renamed.find("OleObjectBlob   =   \"" + std::string(c.line) + "\":0000"), std::string::npos)
            << renamed;
        EXPECT_EQ(fileText(folder / c.frxAt), m_frx);
        EXPECT_FALSE(fs::exists(folder / "frmPath.frx"));
        EXPECT_FALSE(fs::exists(folder / "frmRenamed.frx"));

        const auto copy = m_home / "C/Tree/Copy";
        r = runScript("open C:\\Tree\\Forms\nsave C:\\Tree\\Copy\nsave C:\\Tree\\Again\n");
        EXPECT_EQ(r.code, 0) << r.err;
        const auto copied = fileText(copy / "frmRenamed.frm");
        EXPECT_NE(copied.find("OleObjectBlob   =   \"frmRenamed.frx\":0000"), std::string::npos) << copied;
        EXPECT_EQ(fileText(copy / "frmRenamed.frx"), m_frx);
        // Saved on from the copy, the same again.
        EXPECT_EQ(fileText(m_home / "C/Tree/Again/frmRenamed.frm"), copied);
        EXPECT_EQ(fileText(m_home / "C/Tree/Again/frmRenamed.frx"), m_frx);
        r = run("-e 'open C:\\Tree\\Copy' -e modules");
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, "frmRenamed\t3\t2\n");

        // Through the add-in's Import File and Export File.
        if (first) {
            ASSERT_NO_FATAL_FAILURE(registerAddin());
        }
        r = runScript(std::string(first ? kFirstStart : "") +
                      "open examples/Orders\nanswer open C:\\In\\frmPath.frm\n"
                      "click \"Quorvan/&Quorvan/I&mport File...\"\ncaret frmPath 1 1\n"
                      "answer save C:\\Out\\Copy.frm\nclick \"Quorvan/&Quorvan/Export File...\"\n");
        first = false;
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(fileText(m_home / "C/Out/Copy.frx"), m_frx);
        const auto exported = fileText(m_home / "C/Out/Copy.frm");
        EXPECT_NE(exported.find("OleObjectBlob   =   \"Copy.frx\":0000"), std::string::npos) << exported;
        EXPECT_EQ(listing(m_home / "C/Out"), (std::vector<std::string>{"Copy.frm", "Copy.frx"}));
    }
}

}  // namespace
