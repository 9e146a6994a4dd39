// The names a value is made of, read by one check at every door: a member
// qualified by its Enum is a constant wherever the module has another of its
// name ("eB.x1", "eB.[_Last]"), while the name alone, which two Enums
// declare, is ambiguous to VBA; a name no scope explains is taken for every
// type alike where a reference the add-in does not describe may hold it;
// and an Optional argument's default goes through the same check (a date
// between number signs, Nothing for a Variant).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/host/VbehostProcess.h"

namespace {

class ValueNamesScript : public qvtest::RegisteredAddin {
protected:
    std::string project() {
        const auto dir = m_dir / "V";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "V.vbp") << "Type=Exe\r\nModule=basV; basV.bas\r\nName=\"V\"\r\n";
        std::ofstream(dir / "basV.bas") << "Attribute VB_Name = \"basV\"\r\n"
                                           "Option Explicit\r\n"
                                           "Public Enum eA\r\n"
                                           "    x1 = 1\r\n"
                                           "End Enum\r\n"
                                           "Public Enum eB\r\n"
                                           "    x1 = 2\r\n"
                                           "    [_Last] = 3\r\n"
                                           "End Enum\r\n"
                                           "Private mCount As Long\r\n"
                                           "\r\n"  // 11
                                           "Public Sub Main()\r\n"
                                           "End Sub\r\n";
        return dir.string();
    }

    static std::string constant(const std::string& name, const std::string& type, const std::string& value,
                                const std::string& refusal = {}) {
        return (refusal.empty() ? "" : "answer msgbox ok \"" + refusal + "\"\n") +
               "caret basV 11 1\n"
               "dialog frmConst\n"
               "  set txtName " +
               name + "\n  choose cboDataType " + type + "\n  set txtValue \"" + value + "\"\n  click cmdOK\n" +
               (refusal.empty() ? "" : "  click cmdCancel\n") + "click \"Quorvan/&Add Constant...\"\n";
    }
};

TEST_F(ValueNamesScript, AMemberQualifiedByItsEnumIsAConstantAndAloneIsAmbiguous) {
    const std::string script = std::string(kFirstStart) + "open \"" + project() + "\"\n" +
                               constant("cLatest", "Long", "eB.[_Last]") + constant("cSecond", "Long", "eB.x1 + 1") +
                               constant("cBare", "Long", "x1", "is a member of more than one Enum of the module") +
                               constant("cVar", "Single", "mCount", "is no constant the module sees") +
                               // A name no scope explains: a library the add-in does not describe
                               // (the project's VB run time) may hold it, for every type alike.
                               constant("cOpenL", "Long", "abc") + constant("cOpenS", "Single", "abc") +
                               constant("cOpenB", "Boolean", "abc") + "print basV\n";
    const auto r = run("--script '" + writeScript(script).string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* part : {"Latest As Long = eB.[_Last]\n", "Second As Long = eB.x1 + 1\n", "OpenL As Long = abc\n",
                             "OpenS As Single = abc\n", "OpenB As Boolean = abc\n"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
    EXPECT_EQ(r.out.find("Bare As"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Var As"), std::string::npos) << r.out;
}

TEST_F(ValueNamesScript, AnArgumentsDefaultIsCheckedAsAConstantsValue) {
    const std::string script = std::string(kFirstStart) + "open \"" + project() +
                               "\"\n"
                               "caret basV 11 1\n"
                               "dialog frmProcedure\n"
                               "  set txtName Stamp\n"
                               "  choose cboAccessibility Public\n"
                               "  tick chkAddHeader 0\n"
                               "  tick chkAddProcedureConstant 0\n"
                               "  tick chkAddModuleConstant 0\n"
                               "  click cmdNewArg\n"
                               "  click cmdOK\n"
                               "dialog frmArgument\n"
                               "  set txtName When\n"
                               "  choose cboDataType Date\n"
                               "  tick chkOptional 1\n"
                               "  set cboDefaultValue \"#1/1/2000#\"\n"
                               "  click cmdOKAndNew\n"
                               "  set txtName Options\n"
                               "  choose cboDataType Variant\n"
                               "  tick chkOptional 1\n"
                               "  set cboDefaultValue Nothing\n"
                               "  click cmdOK\n"
                               "click \"Quorvan/Add P&rocedure...\"\n"
                               "print basV\n";
    const auto r = run("--script '" + writeScript(script).string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("Optional When As Date = #1/1/2000#"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Optional Options As Variant = Nothing"), std::string::npos) << r.out;
}

}  // namespace
