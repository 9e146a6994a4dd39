// UTF-16LE to and from UTF-8, as files written by Windows programs hold it.

#include <gtest/gtest.h>

#include <string>

#include "platform/vb/Encoding.h"

namespace {

TEST(Utf16, ConvertsBothWaysWithSurrogatePairs) {
    struct Case {
        std::string utf8;
        std::string utf16;
    };
    const Case cases[] = {
        {"", ""},
        {"A", std::string("A\0", 2)},
        {"\xC3\xA9\xE2\x82\xAC", std::string("\xE9\x00\xAC\x20", 4)},  // é €
        {"\xF0\x9F\x98\x80", std::string("\x3D\xD8\x00\xDE", 4)},      // U+1F600 as a pair
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vb::toUtf16Le(c.utf8), c.utf16);
        EXPECT_EQ(vb::fromUtf16Le(c.utf16), c.utf8);
    }
    // An odd last byte is dropped; a high surrogate without its partner stays one code point.
    EXPECT_EQ(vb::fromUtf16Le(std::string("A\0B", 3)), "A");
    EXPECT_EQ(vb::fromUtf16Le(std::string("\x3D\xD8"
                                          "A\0",
                                          4)),
              vb::utf8Encode(0xD83D) + "A");
}

}  // namespace
