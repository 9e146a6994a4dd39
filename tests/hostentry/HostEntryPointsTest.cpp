// What every entry point of vbehost's gets from hostentry::entryPoint: the
// running editor lent to the add-in that has not connected, and taken back
// however the call ends; a connected add-in's editor left alone; and nothing
// thrown crossing into the C caller.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/vb/Error.h"
#include "platform/vbide/VBE.h"
#include "src/base/basGlobal.h"
#include "src/hostentry/HostEntryPoints.h"
#include "tests/support/TestVbe.h"

using namespace quorvix;

namespace {

void collect(const char* line, void* context) {
    static_cast<std::vector<std::string>*>(context)->push_back(line);
}

class EntryPoint : public ::testing::Test {
protected:
    qvtest::TestVbe editor;
    std::vector<std::string> lines;
    std::shared_ptr<vbide::VBE>& gVBE() { return basGlobal::globals().gVBE; }
};

TEST_F(EntryPoint, TheRunningEditorIsLentForTheCallAndTakenBackHoweverItEnds) {
    ASSERT_FALSE(gVBE());
    std::shared_ptr<vbide::VBE> seen;
    EXPECT_EQ(hostentry::entryPoint(collect, &lines, 2,
                                    [&] {
                                        seen = gVBE();
                                        return 0;
                                    }),
              0);
    EXPECT_EQ(seen, vbide::runningVBE());
    EXPECT_FALSE(gVBE());

    // A failure of any kind stops at the boundary: its message goes out, the
    // result is the entry point's failure code, and the editor goes back.
    const struct {
        const char* what;
        void (*fail)();
        const char* message;
    } failures[] = {
        {"vb::Error", [] { throw vb::Error(91); }, "Object variable or With block variable not set"},
        {"std::exception", [] { throw std::runtime_error("no such module"); }, "no such module"},
        {"anything else", [] { throw 42; }, "an error that is not an exception of the add-in"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        lines.clear();
        EXPECT_EQ(hostentry::entryPoint(collect, &lines, 2,
                                        [&]() -> int {
                                            f.fail();
                                            return 0;
                                        }),
                  2);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(f.message), std::string::npos) << lines[0];
        EXPECT_FALSE(gVBE());
    }
}

TEST_F(EntryPoint, AConnectedAddinKeepsItsEditor) {
    gVBE() = editor.vbe();
    EXPECT_EQ(hostentry::entryPoint(collect, &lines, 2, []() -> int { throw std::runtime_error("failed"); }), 2);
    EXPECT_EQ(gVBE(), editor.vbe());
}

TEST_F(EntryPoint, TheLibrarysEntryPointsAnswerWithoutAConnectedAddin) {
    // Unknown requests are refused with their own codes; the editor is back
    // where it was after each call.
    EXPECT_EQ(QuorvixScanListing("nonsense", "", collect, &lines), 1);
    EXPECT_EQ(QuorvixBuild("nonsense", 0, nullptr, nullptr, 1, collect, &lines), 1);
    EXPECT_EQ(QuorvixTablesListing(collect, &lines), 0);
    EXPECT_FALSE(gVBE());
}

}  // namespace
