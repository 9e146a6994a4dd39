#include "src/resources/Resources.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Machine.h"
#include "platform/vb/Error.h"
#include "platform/vb/Resources.h"
#include "tests/support/ErrorOf.h"

namespace {

using vb::LoadResPicture;
using vb::LoadResString;

using qvtest::errorOf;

struct Installed : ::testing::Test {
    platform::Machine machine;
    Installed() { quorvix::resources::install(); }
};

struct TextCase {
    long id;
    const char* text;
};

TEST_F(Installed, StringsReadAsTheAddInShowsThem) {
    const TextCase cases[] = {
        // menu captions, access keys included
        {101, "Add P&rocedure..."},
        {103, "&Add Variable..."},
        {110, "Hel&p"},
        {122, "&Quorvan"},
        {128, "B&yte..."},
        {138, "Collectio&n..."},
        {146, "Add Item to User-Defined Data Ty&pe..."},
        {149, "&Error"},
        {152, "On Error GoTo &0"},
        {157, "Then ElseIf El&se..."},
        {167, "&Add Error Handling"},
        {177, "&Add"},
        {178, "&Remove"},
        {185, "Export File..."},
        {190, "&Debug.Print... "},  // the trailing blank is part of the caption
        {194, "View &Shortcuts and Search\u2026"},
        {195, "View Code &Explorer\u2026"},
        {196, "&Tip of the Day"},
        {200, "&Fragment Builder..."},
        {401, "&Procedure Builder..."},
        // statement words
        {301, "If Then"},
        {303, "ElseIf Then"},
        {307, "Case Else"},
        {312, "For Each In"},
        {313, "For To"},
        {316, "Wend"},
        // name checks
        {1001, "Name is invalid."},
        {1002, "Name is already used."},
        {1003, "Name coincides with VB keyword."},
        {1004, "Using it again will give a compile error."},
        {1005, "To use this name choose Yes, to change name select No."},
        // code explorer
        {3001, "View O&bject"},
        {3009, "A&dd"},
        {3011, "MD&I Form"},
        {3015, "P&roperty Page"},
        {3019, "Save &As..."},
        {3023, "Con&vert to HTML"},
    };
    for (const auto& c : cases) EXPECT_EQ(LoadResString(c.id), c.text) << c.id;
}

TEST_F(Installed, EveryNumberTheCaptionsAndWordsUseIsThere) {
    std::vector<long> ids = {109, 111, 115, 116, 117, 119, 120, 121, 123, 124, 125, 166,
                             168, 169, 170, 171, 172, 179, 184, 186, 188, 189, 193, 402};
    for (long id = 127; id <= 164; ++id) ids.push_back(id);
    for (long id = 301; id <= 316; ++id) ids.push_back(id);
    for (long id = 3001; id <= 3023; ++id) ids.push_back(id);
    for (long id : ids) EXPECT_FALSE(LoadResString(id).empty()) << id;
}

TEST_F(Installed, EveryFaceHasA16By16BitmapAndMask) {
    // The faces the command bar and the code explorer's pop-up ask for.
    const long faces[] = {101, 102, 103, 104, 105, 106, 111, 181, 182, 183, 194, 195, 3001, 3002, 3006, 3007};
    std::vector<std::shared_ptr<vb::StdPicture>> seen;
    for (long id : faces) {
        SCOPED_TRACE(id);
        auto face = LoadResPicture(id, vb::vbResBitmap);
        auto byName = LoadResPicture(std::to_string(id), vb::vbResBitmap);
        auto mask = LoadResPicture(std::to_string(id) + "m", vb::vbResBitmap);
        EXPECT_TRUE(LoadResPicture(std::to_string(id) + "M", vb::vbResBitmap)->samePicture(*mask));
        EXPECT_TRUE(byName->samePicture(*face));
        for (const auto& p : {face, mask}) {
            EXPECT_EQ(p->Type(), vb::vbPicTypeBitmap);
            EXPECT_EQ(p->pixelWidth(), 16);
            EXPECT_EQ(p->pixelHeight(), 16);
        }
        // A mask is black where the face shows and white elsewhere; every
        // face shows something and leaves some background.
        std::set<uint32_t> maskColours(mask->pixels().begin(), mask->pixels().end());
        EXPECT_EQ(maskColours, (std::set<uint32_t>{0xFF000000, 0xFFFFFFFF}));
        for (const auto& other : seen) EXPECT_FALSE(other->samePicture(*face)) << "two commands share a face";
        seen.push_back(face);
    }
}

TEST_F(Installed, DialogIconsAreIcons) {
    for (long id : {109, 110, 182}) {
        auto icon = LoadResPicture(id, vb::vbResIcon);
        EXPECT_EQ(icon->Type(), vb::vbPicTypeIcon) << id;
        EXPECT_EQ(icon->pixelWidth(), 16);
        EXPECT_EQ(icon->pixelHeight(), 16);
    }
}

TEST_F(Installed, MissingResourcesRaise326) {
    const std::function<void()> missing[] = {
        [] { LoadResString(107); },  // a gap in the menu captions
        [] { LoadResString(0); },
        [] { LoadResString(3024); },
        [] { LoadResPicture(109, vb::vbResBitmap); },  // an icon, not a bitmap
        [] { LoadResPicture(122, vb::vbResBitmap); },  // a pop-up has no face
        [] { LoadResPicture("122m", vb::vbResBitmap); },
        [] { LoadResPicture(101, vb::vbResIcon); },
    };
    for (const auto& f : missing) EXPECT_EQ(errorOf(f), 326);
}

TEST(Resources, BelongToTheMachineTheyWereInstalledIn) {
    {
        platform::Machine m;
        quorvix::resources::install();
        EXPECT_EQ(LoadResString(122), "&Quorvan");
    }
    platform::Machine fresh;
    EXPECT_EQ(errorOf([] { LoadResString(122); }), 326);
}

}  // namespace
