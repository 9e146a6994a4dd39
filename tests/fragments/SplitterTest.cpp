// The splitter bar: the bar follows the mouse within its limits while the
// button is held, and the release places the two controls and tells the form.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Machine.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "src/fragments/clsSplitter.h"

using namespace quorvix;

namespace {

// Left control 120..2120, strip 2120..2180 (60 wide), right control 2180..6180.
class frmSplitTest : public ui::Form {
public:
    frmSplitTest() : ui::Form("frmSplitTest") {
        designForm([this] {
            Width(7000);
            Height(4000);
        });
        RegisterSub("AfterSplitting", [this] { ++afterSplitting; });
    }
    ui::TextBox& txtLeft = add<ui::TextBox>("txtLeft", [](ui::TextBox& c) { c.Move(120, 120, 2000, 3000); });
    ui::Image& imgSplitter = add<ui::Image>("imgSplitter", [](ui::Image& c) { c.Move(2120, 120, 60, 3000); });
    ui::PictureBox& picSplitter =
        add<ui::PictureBox>("picSplitter", [](ui::PictureBox& c) { c.Move(0, 0, 10, 10), c.Visible(false); });
    ui::TextBox& txtRight = add<ui::TextBox>("txtRight", [](ui::TextBox& c) { c.Move(2180, 120, 4000, 3000); });
    int afterSplitting = 0;
};

class SplitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_shared<frmSplitTest>();
        ui::Load(*form);
        splitter.init(form, form->txtLeft, form->txtRight, form->imgSplitter, form->picSplitter, true);
    }
    void TearDown() override { ui::Unload(*form); }
    platform::Machine machine;
    std::shared_ptr<frmSplitTest> form;
    clsSplitter splitter;
};

TEST_F(SplitterTest, BarFollowsTheMouseWithinItsLimits) {
    // Lower limit 120 + 2*60 = 240; upper limit 6180 - 3*60 = 6000. Mouse X is
    // relative to the strip (left 2120).
    struct Case {
        double mouseX, barLeft;
    };
    const Case cases[] = {
        {0, 2120}, {-1880, 240}, {-1881, 240}, {-5000, 240}, {3880, 6000}, {3881, 6000}, {9000, 6000}, {100.5, 2220.5},
    };
    form->imgSplitter.MouseDown.raise(1, 0, 10, 10);
    EXPECT_TRUE(form->picSplitter.Visible());
    EXPECT_EQ(form->picSplitter.Width(), 30);
    EXPECT_EQ(form->picSplitter.Height(), 3000);
    EXPECT_EQ(form->picSplitter.Top(), 120);
    for (const Case& c : cases) {
        form->imgSplitter.MouseMove.raise(1, 0, c.mouseX, 0);
        EXPECT_EQ(form->picSplitter.Left(), c.barLeft) << c.mouseX;
    }
}

TEST_F(SplitterTest, NarrowControlsEndAtTheUpperLimit) {
    // Lower 120+120 = 240 exceeds upper 300+0-180 = 120 once the right control
    // is narrow: the lower test wins below 240, the upper one at or past it.
    form->txtRight.Move(300, 120, 0, 3000);
    form->imgSplitter.MouseDown.raise(1, 0, 0, 0);
    const std::pair<double, double> cases[] = {{-2000, 240}, {-1880, 120}, {0, 120}, {5000, 120}};
    for (auto [mouseX, barLeft] : cases) {
        form->imgSplitter.MouseMove.raise(1, 0, mouseX, 0);
        EXPECT_EQ(form->picSplitter.Left(), barLeft) << mouseX;
    }
}

TEST_F(SplitterTest, ReleasePlacesTheControlsAndTellsTheForm) {
    form->imgSplitter.MouseDown.raise(1, 0, 0, 0);
    form->imgSplitter.MouseMove.raise(1, 0, -1120, 0);  // to 1000
    form->imgSplitter.MouseUp.raise(1, 0, 0, 0);
    EXPECT_FALSE(form->picSplitter.Visible());
    EXPECT_FALSE(splitter.dragging());
    EXPECT_EQ(form->txtLeft.Width(), 880);
    EXPECT_EQ(form->imgSplitter.Left(), 1000);
    EXPECT_EQ(form->txtRight.Left(), 1060);
    EXPECT_EQ(form->txtRight.Left() + form->txtRight.Width(), 6180);  // keeps its right edge
    EXPECT_EQ(form->afterSplitting, 1);

    // A press and release without a move lays the controls out where they are.
    form->imgSplitter.MouseDown.raise(1, 0, 0, 0);
    form->imgSplitter.MouseUp.raise(1, 0, 0, 0);
    EXPECT_EQ(form->imgSplitter.Left(), 1000);
    EXPECT_EQ(form->afterSplitting, 2);

    // Moves without a press change nothing.
    form->imgSplitter.MouseMove.raise(1, 0, 500, 0);
    EXPECT_EQ(form->picSplitter.Left(), 1000);
}

TEST_F(SplitterTest, RefusedWidthIsSkippedAndTheRestPlaced) {
    clsSplitter quiet;
    quiet.init(form, form->txtLeft, form->txtRight, form->imgSplitter, form->picSplitter, false);
    splitter.init(form, form->txtLeft, form->txtRight, form->imgSplitter, form->picSplitter, false);
    // A split left of the left control: its width would be negative.
    quiet.SizeControls(50);
    EXPECT_EQ(form->txtLeft.Width(), 2000);
    EXPECT_EQ(form->imgSplitter.Left(), 50);
    EXPECT_EQ(form->txtRight.Left(), 110);
    EXPECT_EQ(form->txtRight.Width(), 6070);
    EXPECT_EQ(form->afterSplitting, 0);
}

}  // namespace
