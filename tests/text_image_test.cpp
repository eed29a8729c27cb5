// Text drawn over the game's picture: the PC's own letters, a cell of 8 x 8 each, on a ground.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/common/text_image.hpp"
#include "pc/bios_font.hpp"

namespace {

TEST(TextImage, LinesInThePcsFontOnTheirGround) {
    const std::vector<std::string> lines = {"#Key", "Ab\xE9"};
    frontend_common::TextImage image;
    const frontend_common::TextStyle style{0xFFFFFFFF, 0x80000000, 2};
    frontend_common::render_lines(lines, image, style, 0xFFFF0000);
    // As wide as the longest line (the heading's '#' is not drawn), a margin around.
    ASSERT_EQ(image.width, 3 * 8 + 4);
    ASSERT_EQ(image.height, 2 * 8 + 4);
    ASSERT_EQ(image.argb.size(), static_cast<size_t>(image.width * image.height));
    auto glyph_at = [&](int cell_x, int cell_y, uint8_t code, uint32_t ink) {
        const auto rows = pc::rom_glyph(code);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const uint32_t pixel =
                    image.argb[static_cast<size_t>(2 + cell_y * 8 + y) * image.width + 2 +
                               cell_x * 8 + x];
                const bool set = (rows[y] & (0x80 >> x)) != 0;
                if (pixel != (set ? ink : style.ground)) {
                    return false;
                }
            }
        }
        return true;
    };
    EXPECT_TRUE(glyph_at(0, 0, 'K', 0xFFFF0000)) << "a heading in its own ink";
    EXPECT_TRUE(glyph_at(2, 0, 'y', 0xFFFF0000));
    EXPECT_TRUE(glyph_at(0, 1, 'A', 0xFFFFFFFF));
    EXPECT_TRUE(glyph_at(1, 1, 'b', 0xFFFFFFFF));
    EXPECT_TRUE(glyph_at(2, 1, '?', 0xFFFFFFFF)) << "a code the font lacks";
    EXPECT_EQ(image.argb[0], style.ground);
}

}  // namespace
