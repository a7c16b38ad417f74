// The window icon the program carries decodes to 256 x 256 RGBA pixels; a
// PNG that does not decode gives none (the window then has no icon).
#include <gtest/gtest.h>

#include "desktop/src/backend/window_icon.hpp"

namespace desk {
namespace {

TEST(WindowIcon, TheCarriedPngDecodesAndABrokenOneDoesNot) {
    std::optional<IconPixels> icon = decode_icon(window_icon_png());
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width, 256);
    EXPECT_EQ(icon->height, 256);
    EXPECT_EQ(icon->rgba.size(), 256u * 256u * 4u);
    EXPECT_EQ(icon->rgba[3], 0);                            // a transparent corner
    EXPECT_EQ(icon->rgba[(128 * 256 + 20) * 4 + 3], 255);  // an opaque tile
    const unsigned char broken[] = {0x89, 'P', 'N', 'G', 0, 1, 2};
    EXPECT_FALSE(decode_icon(broken));
}

}  // namespace
}  // namespace desk
