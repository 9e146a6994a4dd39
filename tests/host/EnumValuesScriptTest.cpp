// Enum members' values and array bounds as VBA works them out, through
// vbehost as a user writes them: every door that writes an Enum member (New
// Enum, Add Constant to Enum, the Constant Builder and the quick Constant
// dialog at a caret in an Enum) refuses what VBA refuses there and takes what
// it takes (bracketed members, several members on a line, #If around
// members, a library's constant the add-in cannot look up); a value nested
// past what anyone writes is refused, never read until the editor falls over.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/host/VbehostProcess.h"

namespace {

class EnumValuesScript : public qvtest::RegisteredAddin {
protected:
    // A project of two modules: basSizes with constants of every kind the
    // values below name, two Enums (one with bracketed members) and a
    // module variable; basOther with a Private and a Public constant.
    std::string sizesProject() {
        const auto project = m_dir / "Sizes";
        std::filesystem::create_directories(project);
        std::ofstream(project / "Sizes.vbp") << "Type=Exe\r\nModule=basSizes; basSizes.bas\r\n"
                                                "Module=basOther; basOther.bas\r\nName=\"Sizes\"\r\n";
        std::ofstream(project / "basSizes.bas") << "Attribute VB_Name = \"basSizes\"\r\n"
                                                   "Option Explicit\r\n"
                                                   "Private Const cI = 200\r\n"
                                                   "Private Const cText = \"x\"\r\n"
                                                   "Private Const cChain = cI\r\n"
                                                   "Private Const cB As Byte = 200\r\n"
                                                   "Private Const pA = 100, pB = 40000\r\n"
                                                   "Private Const cBig& = 2000000000\r\n"
                                                   "Private mV As Long\r\n"
                                                   "\r\n"
                                                   "Public Enum Size\r\n"
                                                   "    [_First] = 1\r\n"
                                                   "    szSmall = 1\r\n"
                                                   "    szBig\r\n"
                                                   "    [_Last] = szBig\r\n"
                                                   "End Enum\r\n"
                                                   "\r\n"
                                                   "Public Enum Color\r\n"
                                                   "    Red = 1\r\n"
                                                   "End Enum\r\n"
                                                   "\r\n"
                                                   "Public Sub Main()\r\n"
                                                   "End Sub\r\n";
        std::ofstream(project / "basOther.bas") << "Attribute VB_Name = \"basOther\"\r\n"
                                                   "Option Explicit\r\n"
                                                   "Private Const cHidden = 5\r\n"
                                                   "Public Const cShared = 7\r\n";
        return project.string();
    }

    // The script run in an Excel session, whose project is the folder's: a
    // project that references only libraries the platform describes (VBA,
    // Excel, stdole), where a name found nowhere is no constant. (A
    // stand-alone project references the VB runtime, which it does not
    // describe: there such a name is VBA's to know.)
    Result runInExcel(const std::string& script) {
        std::filesystem::copy_file(std::filesystem::path(QV_SOURCE_DIR) / "examples" / "Sales.xlsm",
                                   m_dir / "Sales.xlsm", std::filesystem::copy_options::overwrite_existing);
        return run("--host excel '" + (m_dir / "Sales.xlsm").string() + "' --script '" + writeScript(script).string() +
                   "'");
    }

    // Dialog lines that type the text into the control key by key (a line
    // break is Enter), after clearing it: a script word holds no line break.
    static std::string typed(const std::string& control, const std::string& text) {
        std::string out = "  set " + control + " \"\"\n";
        for (const char c : text) {
            const std::string key = c == '\n'                                     ? "Enter"
                                    : c == ' '                                    ? "Space"
                                    : std::isupper(static_cast<unsigned char>(c)) ? std::string("Shift+") + c
                                    : c == '"'                                    ? std::string("\"\"")
                                                                                  : std::string(1, c);
            out += "  key " + control + " \"" + key + "\"\n";
        }
        return out;
    }

    // The quick Constant dialog's script lines: a Long constant of that name
    // and value at the caret line; a refused one is cancelled after.
    static std::string quickConstant(long line, const std::string& name, const std::string& value,
                                     bool refused = false) {
        return "caret basSizes " + std::to_string(line) +
               " 1\n"
               "dialog frmInputBox\n"
               "  set txtName " +
               name + "\n  set txtValue \"" + value + "\"\n  click cmdOK\n" + (refused ? "  click cmdCancel\n" : "") +
               "click \"Quorvan/&Quorvan/&Constant/&Long...\"\n";
    }
};

// A value VBA refuses, and what the message says of it.
struct Refused {
    const char* value;
    const char* said;
};

// The script line that answers a message holding the text.
std::string answered(const std::string& said) {
    std::string word;
    for (const char c : said) word += c == '"' ? std::string("\"\"") : std::string(1, c);
    return "answer msgbox ok \"" + word + "\"\n";
}

// Values that name what is no number VBA works out, or that VBA's typing
// makes overflow: refused alike by New Enum, Add Constant to Enum, the
// Constant Builder in an Enum and the quick Constant dialog there, which
// wrote any value before.
const std::vector<Refused> kRefusedValues = {
    {"mV + 1", "\"mV\" is no constant the module sees"},
    {"mV", "\"mV\" is no constant the module sees"},
    {"Nope + 1", "\"Nope\" is no constant the module sees"},
    {"cHidden + 1", "\"cHidden\" is no constant the module sees"},
    {"vbCrLf", "\"vbCrLf\" is a String constant"},
    {"cText", "\"cText\" is a String constant"},
    {"vbNullString", "\"vbNullString\" is a String constant"},
    {"Red * 70000 * 70000", "Red * 70000 * 70000 is no Long"},
    {"vbObjectError * 2", "vbObjectError * 2 is no Long"},
    {"cChain * 200", "cChain * 200 overflows: VBA holds a whole number from -32768 to 32767 as an Integer"},
    {"cB + cB", "cB + cB overflows: VBA holds a constant declared As Byte"},
    {"pB * 60000", "pB * 60000 is no Long"},
    {"cBig& * 2", "cBig& * 2 is no Long"},
    {"40000%", "40000% overflows: VBA holds a whole number from -32768 to 32767 as an Integer"},
    {"(1", "(1 is no value VBA reads for an Enum member"},
    {"CLng(5)", "CLng(5) is no value VBA reads for an Enum member"},
    {"2147483648", "2147483648 is no Long"},
};

TEST_F(EnumValuesScript, EveryEnumDoorRefusesWhatVbaRefuses) {
    std::string script = std::string(kFirstStart) + "open \"" + sizesProject() + "\"\n";
    // New Enum: each value in the members box.
    for (const Refused& c : kRefusedValues) script += answered(c.said);
    script += "caret basSizes 20 1\ndialog frmEnumOrType\n  set txtName Level\n";
    for (const Refused& c : kRefusedValues)
        script += "  set txtItems \"A = " + std::string(c.value) + "\"\n  click cmdOK\n";
    script += "  click cmdCancel\nclick \"Quorvan/&Quorvan/&Constant/New &Enum...\"\n";
    // Add Constant to Enum.
    for (const Refused& c : kRefusedValues) script += answered(c.said);
    script += "dialog frmItemAdd\n  choose cboList Color\n";
    for (const Refused& c : kRefusedValues)
        script += "  set txtName \"Green = " + std::string(c.value) + "\"\n  click cmdOK\n";
    script += "  click cmdCancel\nclick \"Quorvan/&Quorvan/&Constant/Add Constant to En&um...\"\n";
    // The Constant Builder with the caret in the Enum.
    for (const Refused& c : kRefusedValues) script += answered(c.said);
    script += "caret basSizes 18 12\ndialog frmConst\n  set txtName Blue\n";
    for (const Refused& c : kRefusedValues)
        script += "  set txtValue \"" + std::string(c.value) + "\"\n  click cmdOK\n";
    script += "  click cmdCancel\nclick \"Quorvan/&Add Constant...\"\n";
    // The quick Constant dialog at a caret in the Enum.
    for (const Refused& c : kRefusedValues) {
        script += answered(c.said);
        script += quickConstant(18, "Cyan", c.value, true);
    }
    script += "print basSizes\n";
    const auto r = runInExcel(script);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Nothing was written: the Enum as it was.
    EXPECT_NE(r.out.find("Public Enum Color\n    Red = 1\nEnd Enum\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Enum Level"), std::string::npos) << r.out;
}

// A prefix renames the members of a new Enum: a value that names a member
// by the name typed names no constant, and is refused; by its prefixed name
// it is written.
TEST_F(EnumValuesScript, AValueNamesAMemberByItsPrefixedName) {
    const std::string script = std::string(kFirstStart) + "open \"" + sizesProject() + "\"\n" +
                               answered("\"Alpha\" is no constant the module sees") +
                               "caret basSizes 20 1\n"
                               "dialog frmEnumOrType\n"
                               "  set txtName Level\n"
                               "  set txtPrefix cl\n" +
                               typed("txtItems", "Alpha\nBeta = Alpha + 1") + "  click cmdOK\n" +
                               typed("txtItems", "Alpha\nBeta = clAlpha + 1") +
                               "  click cmdOK\n"
                               "click \"Quorvan/&Quorvan/&Constant/New &Enum...\"\n"
                               "print basSizes\n";
    const auto r = runInExcel(script);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("Enum clLevel\n    clAlpha\n    clBeta = clAlpha + 1\nEnd Enum\n"), std::string::npos)
        << r.out;
}

// What VBA takes, each door writes: bracketed members by name and as
// values (qualified too), several members on a line, #If around members,
// another Enum's member and a Public constant of another module.
TEST_F(EnumValuesScript, BracketedMembersLinesOfSeveralAndDirectivesAreTaken) {
    const std::string script = std::string(kFirstStart) + "open \"" + sizesProject() +
                               "\"\n"
                               "caret basSizes 20 1\n"
                               "dialog frmEnumOrType\n"
                               "  set txtName Level\n" +
                               typed("txtItems",
                                     "[_Last2] = 5\nB = [_First]\nC = Size.[_First] + cShared\nD = 1: E = szBig\n"
                                     "#If Win64 Then\nW = 8\n#Else\nW = 4\n#End If") +
                               "  click cmdOK\n"
                               "click \"Quorvan/&Quorvan/&Constant/New &Enum...\"\n"
                               "dialog frmItemAdd\n"
                               "  choose cboList Color\n"
                               "  set txtName \"[_Hidden] = Red + 1\"\n"
                               "  click cmdNext\n"
                               "  set txtName \"Green = [_Hidden]\"\n"
                               "  click cmdNext\n"
                               "  set txtName \"Blue = Size.[_Last]\"\n"
                               "  click cmdOK\n"
                               "click \"Quorvan/&Quorvan/&Constant/Add Constant to En&um...\"\n"
                               "caret basSizes 3 1\n"
                               "dialog frmVar\n"
                               "  set txtName lngCells\n"
                               "  set chkArray 1\n"
                               "  set txtDimensions \"[szSmall]\"\n"
                               "  click cmdOK\n"
                               "click \"Quorvan/&Add Variable...\"\n"
                               "print basSizes\n";
    const auto r = runInExcel(script);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* part : {
             "Enum Level\n    [_Last2] = 5\n    B = [_First]\n    C = Size.[_First] + cShared\n    D = 1: E = szBig\n"
             "    #If Win64 Then\n    W = 8\n    #Else\n    W = 4\n    #End If\nEnd Enum\n",
             "    Red = 1\n    [_Hidden] = Red + 1\n    Green = [_Hidden]\n    Blue = Size.[_Last]\nEnd Enum\n",
             "([szSmall])",
         })
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
}

// A project that references a library the platform has no description of
// (DAO): a name the add-in cannot look up there may be one of its constants,
// and is taken alone and in an expression alike.
TEST_F(EnumValuesScript, ALibraryTheAddinCannotReadTakesItsNames) {
    // Each door, alone and in an expression: in an Excel session that
    // references DAO, and in an Access session, whose project does.
    const auto doors = [&](const std::string& start, const std::string& opened) {
        return start + "open \"" + sizesProject() + "\"\n" + opened +
               "caret basSizes 20 1\n"
               "dialog frmEnumOrType\n"
               "  set txtName Field\n" +
               typed("txtItems",
                     "fText = dbText\nfMacro = acTableDataMacro + 1\n"
                     "fOpen = Access.acObjStateOpen") +
               "  click cmdOK\n"
               "click \"Quorvan/&Quorvan/&Constant/New &Enum...\"\n"
               "dialog frmItemAdd\n"
               "  choose cboList Size\n"
               "  set txtName \"szText = dbText + 1\"\n"
               "  click cmdOK\n"
               "click \"Quorvan/&Quorvan/&Constant/Add Constant to En&um...\"\n" +
               quickConstant(18, "Cyan", "acTableDataMacro") + "print basSizes\n";
    };
    std::filesystem::copy_file(std::filesystem::path(QV_SOURCE_DIR) / "examples" / "Shop.sqlite", m_dir / "Shop.sqlite",
                               std::filesystem::copy_options::overwrite_existing);
    const Result results[] = {
        runInExcel(doors(kFirstStart, "reference add DAO\n")),
        // The add-in started once in this home already.
        run("--host access '" + (m_dir / "Shop.sqlite").string() + "' --script '" +
            writeScript(doors("", "")).string() + "'"),
    };
    for (const Result& r : results) {
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        for (const char* part : {
                 "Enum Field\n    fText = dbText\n    fMacro = acTableDataMacro + 1\n    fOpen = "
                 "Access.acObjStateOpen\n"
                 "End Enum\n",
                 "    szText = dbText + 1\nEnd Enum\n",
                 "    Red = 1\n    Cyan = acTableDataMacro\nEnd Enum\n",
             })
            EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
    }
}

// Array bounds hold the same rule: a String constant and a bound below 0
// are refused, a bracketed constant taken.
TEST_F(EnumValuesScript, ArrayBoundsOfStringsAndNegativeValuesAreRefused) {
    const std::string script = std::string(kFirstStart) + "open \"" + sizesProject() +
                               "\"\n"
                               "answer msgbox ok \"\"\"vbTab\"\" in the array dimensions is a String constant\"\n"
                               "answer msgbox ok \"are not array dimensions VBA takes\"\n"
                               "caret basSizes 3 1\n"
                               "dialog frmVar\n"
                               "  set txtName lngCells\n"
                               "  set chkArray 1\n"
                               "  set txtDimensions vbTab\n"
                               "  click cmdOK\n"
                               "  set txtDimensions \"vbObjectError + 513\"\n"
                               "  click cmdOK\n"
                               "  form\n"
                               "  click cmdCancel\n"
                               "click \"Quorvan/&Add Variable...\"\n";
    const auto r = runInExcel(script);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("  txtDimensions TextBox \"vbObjectError + 513\"\n"), std::string::npos) << r.out;
}

// A value nested past what VBA reads (3,000 brackets, 2,000 signs: past a
// line's length, refused before a sign of it is read; 450 brackets within a
// line's length) in every door that reads one is refused in words; the
// editor runs on. (Read first, 80,000 signs ended the editor.)
TEST_F(EnumValuesScript, DeeplyNestedValuesAreRefusedNotRead) {
    const std::string brackets = std::string(3000, '(') + "1" + std::string(3000, ')');
    const std::string signs = std::string(2000, '-') + "1";
    // Within a line's length, and still nested past what VBA reads.
    const std::string withinALine = std::string(450, '(') + "1" + std::string(450, ')');
    std::string script = std::string(kFirstStart) + "open \"" + sizesProject() + "\"\n";
    // The signs go into one door: past a line's length they are refused
    // as the brackets are, in every door.
    script +=
        "answer msgbox ok\n"
        "caret basSizes 20 1\n"
        "dialog frmEnumOrType\n"
        "  set txtName Level\n"
        "  set txtItems \"A = " +
        signs +
        "\"\n"
        "  click cmdOK\n"
        "  click cmdCancel\n"
        "click \"Quorvan/&Quorvan/&Constant/New &Enum...\"\n";
    for (const std::string& value : {brackets, withinALine}) {
        script +=
            "answer msgbox ok\n"
            "caret basSizes 20 1\n"
            "dialog frmEnumOrType\n"
            "  set txtName Level\n"
            "  set txtItems \"A = " +
            value +
            "\"\n"
            "  click cmdOK\n"
            "  click cmdCancel\n"
            "click \"Quorvan/&Quorvan/&Constant/New &Enum...\"\n"
            "answer msgbox ok\n"
            "dialog frmItemAdd\n"
            "  choose cboList Color\n"
            "  set txtName \"Green = " +
            value +
            "\"\n"
            "  click cmdOK\n"
            "  click cmdCancel\n"
            "click \"Quorvan/&Quorvan/&Constant/Add Constant to En&um...\"\n"
            "answer msgbox ok\n"
            "caret basSizes 18 12\n"
            "dialog frmConst\n"
            "  set txtName Blue\n"
            "  set txtValue \"" +
            value +
            "\"\n"
            "  click cmdOK\n"
            "  click cmdCancel\n"
            "click \"Quorvan/&Add Constant...\"\n"
            "answer msgbox ok\n"
            "caret basSizes 3 1\n"
            "dialog frmVar\n"
            "  set txtName lngCells\n"
            "  set chkArray 1\n"
            "  set txtDimensions \"" +
            value +
            "\"\n"
            "  click cmdOK\n"
            "  click cmdCancel\n"
            "click \"Quorvan/&Add Variable...\"\n"
            "answer msgbox ok\n"
            "caret basSizes 20 1\n"
            "dialog frmEnumOrType\n"
            "  set txtName tCells\n"
            "  set txtItems \"Cells(" +
            value +
            ") As Long\"\n"
            "  click cmdOK\n"
            "  click cmdCancel\n"
            "dialog frmList\n"
            "  close\n"
            "click \"Quorvan/&Quorvan/&Variable/New &User-Defined Data Type...\"\n";
    }
    script += "print basSizes\n";
    const auto r = runInExcel(script);
    ASSERT_EQ(r.code, 0) << r.err.substr(0, 2000);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("Public Enum Color\n    Red = 1\nEnd Enum\n"), std::string::npos);
    EXPECT_EQ(r.out.find("Enum Level"), std::string::npos);
}

}  // namespace
