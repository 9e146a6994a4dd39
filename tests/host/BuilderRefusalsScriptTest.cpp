// Builders that ask or refuse, as a user meets them through vbehost: a
// question is asked only where its Yes writes a line VBA takes (a class
// named like a module is refused at once, a Type's member End is refused
// without the keyword question); the Class Builder without a project
// says so whatever the class holds; a fragment larger than a module is said
// when it is inserted, and opening and closing the Fragment Builder over it
// says nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/host/VbehostProcess.h"

namespace {

class BuilderRefusalsScript : public qvtest::RegisteredAddin {};

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) ++n;
    return n;
}

// A class named like a module of the project: the editor would refuse it
// after any Yes, so no question is asked; the name is refused and nothing is
// written. A second name writes the class.
TEST_F(BuilderRefusalsScript, TheClassBuilderRefusesAModulesNameWithoutAQuestion) {
    const auto r = runScript(std::string(kFirstStart) +
                             "open examples/Orders\n"
                             "answer msgbox ok \"The editor does not take \"\"basOrders\"\" as the name of a module\"\n"
                             "dialog frmClass\n"
                             "  set txtClassName basOrders\n"
                             "  click cmdCreate\n"
                             "  set txtClassName Ledger\n"
                             "  click cmdCreate\n"
                             "click \"Quorvan/Add Cl&ass...\"\n"
                             "modules\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.find("Using it again"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Ledger\t2\t"), std::string::npos) << r.out;
}

// A Type's member End ("End As Long"), which VBA reads as the end of the
// block, is refused plainly by Add Item to User-Defined Data Type, without
// the keyword question whose Yes would write it.
TEST_F(BuilderRefusalsScript, ATypesMemberEndIsRefusedWithoutAQuestion) {
    const auto r = runScript(std::string(kFirstStart) +
                             "open examples/Orders\n"
                             "caret basOrders 21 1\n"
                             "answer msgbox ok \"Name coincides with VB keyword.\"\n"
                             "dialog frmItemAdd\n"
                             "  choose cboList OrderTotals\n"
                             "  set txtName \"End As Long\"\n"
                             "  click cmdOK\n"
                             "  click cmdCancel\n"
                             "click \"Quorvan/&Quorvan/&Variable/Add Item to User-Defined Data Ty&pe...\"\n"
                             "print basOrders\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.find("Using it again"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("End As Long"), std::string::npos) << r.out;
}

// The Class Builder with no project open: Create says that no project is
// open, with a property added as without one, and the class is kept for an
// OK once a project is open.
TEST_F(BuilderRefusalsScript, TheClassBuilderWithoutAProjectSaysSoWithAPropertyToo) {
    const auto r = runScript(std::string(kFirstStart) +
                             "answer msgbox ok \"No project is open. Open the project the class goes into\"\n"
                             "answer msgbox ok \"No project is open. Open the project the class goes into\"\n"
                             "dialog frmClass\n"
                             "  set txtClassName Ledger\n"
                             "  click cmdCreate\n"
                             "  set TabMain &Properties\n"
                             "  click cmdNewProp\n"
                             "  click cmdCreate\n"
                             "  form\n"
                             "  click cmdCancel\n"
                             "dialog frmProperty\n"
                             "  set txtName Balance\n"
                             "  choose cboDataType Long\n"
                             "  click cmdOK\n"
                             "answer msgbox yes \"Would you like to close the form without saving changes?\"\n"
                             "click \"Quorvan/Add Cl&ass...\"\n"
                             "immediate\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.find("reported"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("91"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Balance"), std::string::npos) << r.out;
}

// A fragment of 150,000 lines in the library: the Fragment Builder opens
// and closes over it without a word; inserting it says that the module
// would hold more lines than VBA holds, and writes nothing.
TEST_F(BuilderRefusalsScript, AFragmentLargerThanAModuleIsSaidWhenItIsInserted) {
    ASSERT_EQ(runScript(std::string(kFirstStart) + "open examples/Orders\nmodules\n").code, 0);
    const auto folder = m_home / "C/Program Files/Quorvix/vbcode/Fragments/Big";
    std::filesystem::create_directories(folder);
    {
        std::ofstream out(folder / "Huge.bas", std::ios::binary);
        for (int i = 0; i < 150000; ++i) out << "    Debug.Print " << i << "\r\n";
    }
    const std::string open =
        "open examples/Orders\n"
        "caret basOrders 44 5\n";
    // Opened, the fragment shown, closed.
    auto r = runScript(open +
                       "dialog frmFragments\n"
                       "  set tvFiles Fragments\\Big\n"
                       "  set lvList Huge\n"
                       "  click cmdCancel\n"
                       "click \"Quorvan/Insert Fragme&nt...\"\n"
                       "immediate\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.find("larger than a module holds"), std::string::npos) << r.out.substr(0, 4000);
    // Inserted: said, nothing written, the builder still open until closed.
    r = runScript(open +
                  "answer msgbox ok \"Module basOrders would hold \"\n"
                  "dialog frmFragments\n"
                  "  set tvFiles Fragments\\Big\n"
                  "  set lvList Huge\n"
                  "  click cmdOK\n"
                  "  click cmdCancel\n"
                  "click \"Quorvan/Insert Fragme&nt...\"\n"
                  "modules\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(countOf(r.out, "Debug.Print 149999"), 0u);
}

}  // namespace
