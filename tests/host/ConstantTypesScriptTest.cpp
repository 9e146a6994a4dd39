// Constants of every type, a String's length and an array's bounds through
// vbehost, as a user writes them: the Constant Builder and the quick
// Constant dialogs write a Single, a Double, a Currency and a Date whose
// value is a suffixed number, an expression or a date between number signs
// as typed, and refuse a String constant for a Double; Add Item to
// User-Defined Data Type takes a Long constant of the module as a String's
// length ("As String * MAX_PATH") and refuses a variable;
// the Variable Builder refuses a local or an argument in a Dim's bounds
// (VBA: "Constant expression required") and takes a local Const.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/host/VbehostProcess.h"

namespace {

class ConstantTypesScript : public qvtest::RegisteredAddin {
protected:
    // The project "Gauges" with its module basGauge; the open line.
    std::string gauges() {
        const auto folder = m_dir / "Gauges";
        std::filesystem::create_directories(folder);
        const auto write = [](const std::filesystem::path& file, const std::string& text) {
            std::string crlf;
            for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
            std::ofstream(file, std::ios::binary) << crlf;
        };
        write(folder / "Gauges.vbp", "Type=Exe\nModule=basGauge; basGauge.bas\nName=\"Gauges\"\n");
        write(folder / "basGauge.bas",
              "Attribute VB_Name = \"basGauge\"\n"
              "Option Explicit\n"                        // 1
              "\n"                                       // 2
              "Private Const MAX_PATH As Long = 260\n"   // 3
              "Private Const cD As Double = 1.5\n"       // 4
              "Private Const cText As String = \"x\"\n"  // 5
              "Private mCount As Long\n"                 // 6
              "\n"                                       // 7
              "Private Type tFile\n"                     // 8
              "    Size As Long\n"                       // 9
              "End Type\n"                               // 10
              "\n"                                       // 11
              "Public Sub Measure(ByVal k As Long)\n"    // 12
              "    Dim n As Long\n"                      // 13
              "    Const cRows As Long = 4\n"            // 14
              "    \n"                                   // 15
              "End Sub\n");                              // 16
        return "open \"" + folder.string() + "\"\n";
    }

    // The Constant Builder at the declarations: name, type, value.
    static std::string builder(const std::string& name, const std::string& type, const std::string& value) {
        return "caret basGauge 2 1\n"
               "dialog frmConst\n"
               "  set txtName " +
               name + "\n  choose cboDataType " + type + "\n  choose cboAccessibility Private\n  set txtValue \"" +
               value +
               "\"\n"
               "  click cmdOK\n"
               "click \"Quorvan/&Add Constant...\"\n";
    }

    // A quick Constant dialog of its menu entry, in the procedure.
    static std::string quick(const std::string& menu, const std::string& name, const std::string& value) {
        return "caret basGauge 15 5\n"
               "dialog frmInputBox\n"
               "  set txtName " +
               name + "\n  set txtValue \"" + value +
               "\"\n"
               "  click cmdOK\n"
               "click \"Quorvan/&Quorvan/&Constant/" +
               menu + "\"\n";
    }
};

TEST_F(ConstantTypesScript, ValuesOfEveryTypeAreWrittenAsTyped) {
    const auto r = runScript(std::string(kFirstStart) + gauges() + builder("MOUSE_OOB", "Single", "-9.99999E+14!") +
                             builder("sngRatio", "Single", "1! / 255!") + builder("curDay", "Currency", "cD * 60") +
                             builder("dtmStart", "Date", "#1/1/2000#") + builder("dtmEnd", "Date", "cD * 60") +
                             builder("blnBig", "Boolean", "cD > 1 And MAX_PATH > 100") +
                             // A String constant is no Double: refused, the dialog kept.
                             "answer msgbox ok \"Missing or incorrect value of Constant.\"\n"
                             "caret basGauge 2 1\n"
                             "dialog frmConst\n"
                             "  set txtName dblText\n"
                             "  choose cboDataType Double\n"
                             "  set txtValue cText\n"
                             "  click cmdOK\n"
                             "  click cmdCancel\n"
                             "click \"Quorvan/&Add Constant...\"\n" +
                             quick("Da&te...", "dtmFirst", "#1/1/2000#") + quick("Sin&gle...", "sngStep", "1! / 255!") +
                             quick("&Double...", "dblMinutes", "cD * 60") +
                             quick("&Currency...", "curMax", "922337203685477@") + "print basGauge\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* part : {
             "MOUSE_OOB As Single = -9.99999E+14!\n",
             "sngRatio As Single = 1! / 255!\n",
             "curDay As Currency = cD * 60\n",
             "dtmStart As Date = #1/1/2000#\n",
             "dtmEnd As Date = cD * 60\n",
             "blnBig As Boolean = cD > 1 And MAX_PATH > 100\n",
             "dtmFirst As Date = #1/1/2000#\n",
             "sngStep As Single = 1! / 255!\n",
             "dblMinutes As Double = cD * 60\n",
             "curMax As Currency = 922337203685477@\n",
         })
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
    EXPECT_EQ(r.out.find("dblText"), std::string::npos) << r.out;
}

TEST_F(ConstantTypesScript, AConstantOfTheModuleIsAStringsLength) {
    const auto r = runScript(std::string(kFirstStart) + gauges() +
                             // A variable is no length: refused, the dialog kept.
                             "answer msgbox ok \"is no constant the declaration sees, not the length of a String.\"\n"
                             "caret basGauge 2 1\n"
                             "dialog frmItemAdd\n"
                             "  choose cboList tFile\n"
                             "  set txtName \"Text As String * mCount\"\n"
                             "  click cmdOK\n"
                             "  set txtName \"Path As String * MAX_PATH\"\n"
                             "  click cmdOK\n"
                             "click \"Quorvan/&Quorvan/&Variable/Add Item to User-Defined Data Ty&pe...\"\n"
                             "print basGauge\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("    Size As Long\n    Path As String * MAX_PATH\nEnd Type\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("* mCount"), std::string::npos) << r.out;
}

TEST_F(ConstantTypesScript, ADimsBoundsAreConstants) {
    const auto r = runScript(std::string(kFirstStart) + gauges() +
                             "answer msgbox ok \"\"\"k\"\" in the array dimensions is no constant\"\n"
                             "answer msgbox ok \"\"\"n\"\" in the array dimensions is no constant\"\n"
                             "answer msgbox ok \"\"\"mCount\"\" in the array dimensions is no constant\"\n"
                             "caret basGauge 15 5\n"
                             "dialog frmVar\n"
                             "  set txtName lngB\n"
                             "  set cboDataType Long\n"
                             "  set chkArray 1\n"
                             "  set txtDimensions k\n"
                             "  click cmdOK\n"
                             "  set txtDimensions n\n"
                             "  click cmdOK\n"
                             "  set txtDimensions \"1 To mCount\"\n"
                             "  click cmdOK\n"
                             "  set txtDimensions \"cRows * MAX_PATH\"\n"
                             "  click cmdOK\n"
                             "click \"Quorvan/&Add Variable...\"\n"
                             "print basGauge\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("    Dim lngB(cRows * MAX_PATH) As Long\n"), std::string::npos) << r.out;
    for (const char* part : {"lngB(k)", "lngB(n)", "mCount)"})
        EXPECT_EQ(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
}

}  // namespace
