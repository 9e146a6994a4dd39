// Enum members' values, constants' values and array bounds as VBA works them
// out, through vbehost as a user writes them: every door that writes an Enum
// member (New Enum, Add Constant to Enum, the Constant Builder and the quick
// Constant dialog at a caret in an Enum) and every door that writes a Const
// of a whole-number type (the Constant Builder and the quick Constant dialog
// elsewhere) refuses what VBA refuses there and takes what it takes
// (bracketed members, several members on a line, #If around members, a
// library's constant the add-in cannot look up, in every session alike); a
// value nested past what anyone writes is refused, never read until the
// editor falls over.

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
    // module variable; basOther with a Private and a Public constant and a
    // Public variable.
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
                                                   "Public Const cShared = 7\r\n"
                                                   "Public gShared As Long\r\n";
        return project.string();
    }

    // The script run in an Excel session, whose project is the folder's:
    // the platform describes the libraries of its references (VBA, Excel,
    // stdole), some of them only in part.
    Result runInExcel(const std::string& script) {
        std::filesystem::copy_file(std::filesystem::path(QV_SOURCE_DIR) / "examples" / "Sales.xlsm",
                                   m_dir / "Sales.xlsm", std::filesystem::copy_options::overwrite_existing);
        return run("--host excel '" + (m_dir / "Sales.xlsm").string() + "' --script '" + writeScript(script).string() +
                   "'");
    }

    // The sessions a user works in: the editor alone, inside Access (whose
    // project references DAO, a library the platform does not describe) and
    // inside Excel (whose libraries it describes in part). The script opens
    // the project itself; the first run of a test's home passes its first
    // start.
    enum class Session { alone, access, excel };
    Result runIn(Session session, const std::string& script) {
        const std::string first = m_started ? std::string() : std::string(kFirstStart);
        m_started = true;
        if (session == Session::excel) return runInExcel(first + script);
        if (session == Session::alone) return runScript(first + script);
        std::filesystem::copy_file(std::filesystem::path(QV_SOURCE_DIR) / "examples" / "Shop.sqlite",
                                   m_dir / "Shop.sqlite", std::filesystem::copy_options::overwrite_existing);
        return run("--host access '" + (m_dir / "Shop.sqlite").string() + "' --script '" +
                   writeScript(first + script).string() + "'");
    }
    bool m_started = false;

    // The Constant Builder's script lines: a constant of that type, name and
    // value with the caret at the line (outside every Enum: a Const; in an
    // Enum: its member); a refused one is cancelled after.
    static std::string builderConstant(long line, const std::string& type, const std::string& name,
                                       const std::string& value, bool refused = false) {
        return "caret basSizes " + std::to_string(line) + " 1\ndialog frmConst\n  choose cboDataType " + type +
               "\n  set txtName \"" + name + "\"\n  set txtValue \"" + value + "\"\n  click cmdOK\n" +
               (refused ? "  click cmdCancel\n" : "") + "click \"Quorvan/&Add Constant...\"\n";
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
    static std::string quickConstant(long line, const std::string& name, const std::string& value, bool refused = false,
                                     const std::string& menu = "&Long...") {
        return "caret basSizes " + std::to_string(line) +
               " 1\n"
               "dialog frmInputBox\n"
               "  set txtName \"" +
               name + "\"\n  set txtValue \"" + value + "\"\n  click cmdOK\n" + (refused ? "  click cmdCancel\n" : "") +
               "click \"Quorvan/&Quorvan/&Constant/" + menu + "\"\n";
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
    {"gShared + 1", "\"gShared\" is no constant the module sees"},
    {"Main", "\"Main\" is no constant the module sees"},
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

// What is known to be no constant the module sees (a variable of the module,
// a Public variable of another module, another module's Private constant) is
// refused by every door in every session, also where the project references
// a library the add-in cannot read (which wrote such values before).
TEST_F(EnumValuesScript, WhatIsKnownToBeNoConstantIsRefusedInEverySession) {
    const std::vector<Refused> known = {
        {"mV + 1", "\"mV\" is no constant the module sees"},
        {"gShared * 2", "\"gShared\" is no constant the module sees"},
        {"cHidden + 1", "\"cHidden\" is no constant the module sees"},
    };
    for (const Session session : {Session::alone, Session::access, Session::excel}) {
        std::string script = "open \"" + sizesProject() + "\"\n";
        for (const Refused& c : known) {
            script +=
                answered(c.said) +
                "caret basSizes 20 1\ndialog frmEnumOrType\n  set txtName Level\n  set txtItems \"A = " + c.value +
                "\"\n  click cmdOK\n  click cmdCancel\nclick \"Quorvan/&Quorvan/&Constant/New &Enum...\"\n";
            script +=
                answered(c.said) + "dialog frmItemAdd\n  choose cboList Color\n  set txtName \"Green = " + c.value +
                "\"\n  click cmdOK\n  click cmdCancel\nclick \"Quorvan/&Quorvan/&Constant/Add Constant to En&um...\"\n";
            script += answered(c.said) + builderConstant(18, "Long", "Blue", c.value, true);
            script += answered(c.said) + quickConstant(18, "Cyan", c.value, true);
            script += answered(c.said) + builderConstant(9, "Long", "lngOwn", c.value, true);
            script += answered(c.said) + quickConstant(9, "lngQuick", c.value, true);
        }
        script += "print basSizes\n";
        const auto r = runIn(session, script);
        ASSERT_EQ(r.code, 0) << static_cast<int>(session) << "\n" << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find("Public Enum Color\n    Red = 1\nEnd Enum\n"), std::string::npos) << r.out;
        for (const char* name : {"Level", "Blue", "Cyan", "lngOwn", "lngQuick"})
            EXPECT_EQ(r.out.find(name), std::string::npos) << name << "\n---\n" << r.out;
    }
}

// A name no declaration of the project explains and no library the platform
// describes lists may be a constant of a library it describes in part
// (Excel's xlUp, Office's msoTrue) or not at all: every door takes it, in
// every session alike (the Excel session refused them before).
TEST_F(EnumValuesScript, ANameNoOneExplainsIsTakenInEverySession) {
    for (const Session session : {Session::alone, Session::access, Session::excel}) {
        const std::string script = "open \"" + sizesProject() +
                                   "\"\n"
                                   "caret basSizes 20 1\n"
                                   "dialog frmEnumOrType\n"
                                   "  set txtName Level\n" +
                                   typed("txtItems", "lvUp = xlUp\nlvNone = xlNone + 1\nlvTrue = msoTrue") +
                                   "  click cmdOK\n"
                                   "click \"Quorvan/&Quorvan/&Constant/New &Enum...\"\n"
                                   "dialog frmItemAdd\n"
                                   "  choose cboList Color\n"
                                   "  set txtName \"Green = vbLongLong\"\n"
                                   "  click cmdOK\n"
                                   "click \"Quorvan/&Quorvan/&Constant/Add Constant to En&um...\"\n" +
                                   builderConstant(9, "Long", "lngNope", "Nope + 1") +
                                   quickConstant(9, "lngUp", "xlUp * 2") + "print basSizes\n";
        const auto r = runIn(session, script);
        ASSERT_EQ(r.code, 0) << static_cast<int>(session) << "\n" << r.err;
        EXPECT_EQ(r.err, "");
        for (const char* part : {
                 "Enum Level\n    lvUp = xlUp\n    lvNone = xlNone + 1\n    lvTrue = msoTrue\nEnd Enum\n",
                 "    Red = 1\n    Green = vbLongLong\nEnd Enum\n",
                 "Const lngNope As Long = Nope + 1\n",
                 "Const lngUp As Long = xlUp * 2\n",
             })
            EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
    }
}

// The Constant Builder's own Const and the quick Constant dialog's, of a
// Long, an Integer or a Byte: the value is read as the Enum doors read a
// member's, typed as declared, and written as typed. Constant expressions
// real code holds ("60 * 10", "SomeEnum.[_Last]", "1&", "Not 0") are taken
// (the builder refused them before); a String constant and a value past the
// type are refused (the builder wrote "cText" and "-&H80000000" before).
TEST_F(EnumValuesScript, ConstDoorsReadAValueAsTheEnumDoorsDo) {
    struct Taken {
        const char* type;
        const char* menu;
        const char* value;
    };
    const std::vector<Taken> taken = {
        {"Long", "&Long...", "40000 * 2"},     {"Long", "&Long...", "Color.Red"},
        {"Long", "&Long...", "pA * 2"},        {"Long", "&Long...", "1&"},
        {"Long", "&Long...", "True"},          {"Long", "&Long...", "Not 0"},
        {"Long", "&Long...", "Size.[_Last]"},  {"Long", "&Long...", "&H80000000"},
        {"Integer", "&Integer...", "60 * 10"}, {"Integer", "&Integer...", "cChain * 2"},
        {"Byte", "B&yte...", "cB \\ 2 + 55"},
    };
    struct RefusedOf {
        const char* type;
        const char* menu;
        const char* value;
        const char* said;
    };
    const std::vector<RefusedOf> refused = {
        {"Long", "&Long...", "cText", "\"cText\" is a String constant: the value of a constant declared As Long"},
        {"Long", "&Long...", "-&H80000000",
         "-&H80000000 is no Long: the value of a constant declared As Long is a whole number from -2147483648 to "
         "2147483647."},
        {"Long", "&Long...", "mV", "\"mV\" is no constant the module sees"},
        {"Integer", "&Integer...", "40000 * 2", "40000 * 2 is no Integer"},
        {"Integer", "&Integer...", "cBig", "cBig is no Integer"},
        {"Integer", "&Integer...", "cChain * 200", "cChain * 200 overflows"},
        {"Byte", "B&yte...", "256", "256 is no Byte"},
        {"Byte", "B&yte...", "cB + cB", "cB + cB overflows"},
        {"Long", "&Long...", "Self + 1", "Self cannot be its own value"},
    };
    std::string script = "open \"" + sizesProject() + "\"\n";
    for (std::size_t k = 0; k < taken.size(); ++k) {
        script += builderConstant(9, taken[k].type, "Taken" + std::to_string(k), taken[k].value);
        script += quickConstant(9, "Quick" + std::to_string(k), taken[k].value, false, taken[k].menu);
    }
    for (const RefusedOf& c : refused) {
        script += answered(c.said) + builderConstant(9, c.type, "Self", c.value, true);
        script += answered(c.said) + quickConstant(9, "Self", c.value, true, c.menu);
    }
    script += "print basSizes\n";
    const auto r = runIn(Session::excel, script);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (std::size_t k = 0; k < taken.size(); ++k) {
        const std::string as = std::string(" As ") + taken[k].type + " = " + taken[k].value + "\n";
        for (const std::string& name : {"Taken" + std::to_string(k), "Quick" + std::to_string(k)})
            EXPECT_NE(r.out.find("Const " + name + as), std::string::npos) << name << as << "---\n" << r.out;
    }
    EXPECT_EQ(r.out.find("Self"), std::string::npos) << r.out;
}

// A member in square brackets ("[_Last]") goes into an Enum through the
// Constant Builder and the quick Constant dialog as through the other doors
// (they said "Name is invalid." before); one that names a member the module
// has already, with or without its brackets, is refused.
TEST_F(EnumValuesScript, BracketedMembersGoInThroughEveryEnumDoor) {
    const std::string script =
        "open \"" + sizesProject() + "\"\n" + builderConstant(18, "Long", "[_Max]", "Red + 5") +
        quickConstant(18, "[_Min]", "0") + answered("Name Red is already declared in module basSizes.") +
        builderConstant(18, "Long", "[Red]", "", true) + answered("Name Red is already declared in module basSizes.") +
        quickConstant(18, "[Red]", "", true) + "print basSizes\n";
    const auto r = runIn(Session::excel, script);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("Public Enum Color\n    Red = 1\n    [_Max] = Red + 5\n    [_Min] = 0\nEnd Enum\n"),
              std::string::npos)
        << r.out;
}

// A prefix renames the members of a new Enum: a value names a member by its
// prefixed name, worked out with the block (a value past a Long from it is
// refused); the name as typed names no member.
TEST_F(EnumValuesScript, AValueNamesAMemberByItsPrefixedName) {
    const std::string script = std::string(kFirstStart) + "open \"" + sizesProject() + "\"\n" +
                               answered("clAlpha + 2147483647 is no Long") +
                               "caret basSizes 20 1\n"
                               "dialog frmEnumOrType\n"
                               "  set txtName Level\n"
                               "  set txtPrefix cl\n" +
                               typed("txtItems", "Alpha = 1\nBeta = clAlpha + 2147483647") + "  click cmdOK\n" +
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
