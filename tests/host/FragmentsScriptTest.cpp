// The Fragment Builder through vbehost: the menu command clicked with the
// caret in a procedure, a default fragment picked from the library, one field
// typed, one left for the builder to declare, the fragment inserted and the
// module printed.

#include <gtest/gtest.h>

#include <string>

#include "tests/host/VbehostProcess.h"

namespace {

class FragmentsScript : public qvtest::RegisteredAddin {};

TEST_F(FragmentsScript, DefaultFragmentFilledAndInsertedAtTheCaret) {
    const auto r = runScript(std::string(kFirstStart) +
                             "open examples/Orders\n"
                             "caret basOrders 44 5\n"
                             "dialog frmFragments\n"
                             "  set tvFiles Fragments\\Strings\n"
                             "  set lvList \"Contains Text\"\n"
                             "  form\n"
                             "  key lvList Tab\n"
                             "  key rtxtContent Tab\n"
                             "  click cmdOK\n"
                             "dialog frmList\n"
                             "  choose lstList \"<Start Typing>\"\n"
                             "  key lstList Enter\n"
                             "dialog frmTextInput\n"
                             "  set txtInput o.Customer\n"
                             "  key txtInput Enter\n"
                             "dialog frmList\n"
                             "  key lstList Esc\n"
                             "click \"Quorvan/Insert Fragme&nt...\"\n"
                             "print basOrders\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* part : {
             // the library as the builder shows it, the folder and fragment picked
             "Fragment Builder\n",
             "       *\"Strings\"\n",
             "    *\"Contains Text\"\n",
             // the typed field filled, the one left declared, the blank caret
             // line replaced and the caret's indent kept
             "    Dim t As OrderTotals\n    Dim part As String\n"
             "    If InStr(1, o.Customer, part, vbTextCompare) > 0 Then\n        \n    End If\n"
             "    For Each o In Orders\n",
         })
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n---\n" << r.out;
    // The module as printed: no field left in it.
    const std::string module = r.out.substr(r.out.rfind("Public Sub OrdersPrint()"));
    EXPECT_EQ(module.find("{STRING"), std::string::npos) << module;
}

}  // namespace
