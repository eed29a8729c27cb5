// Text the frontends draw over the game's picture, in the PC's own 8 x 8 font.
#include "frontends/common/text_image.hpp"

#include <algorithm>
#include <array>

#include "pc/bios_font.hpp"

namespace frontend_common {

// Works in two passes: the first finds the widest line, which fixes the image's size, and the
// second draws each glyph into it. With no lines, the image is a square of ground, two margins a
// side.
void render_lines(std::span<const std::string> lines, TextImage& image, const TextStyle& style,
                  uint32_t heading) {
    size_t columns = 0;
    for (const std::string& line : lines) {
        const bool head = !line.empty() && line[0] == '#';
        // The '#' takes no cell: "#Keys" counts 4 columns, so with a margin of 4 the image is 40
        // pixels wide.
        columns = std::max(columns, line.size() - (head ? 1 : 0));
    }
    image.width = static_cast<int>(columns) * 8 + 2 * style.margin;
    image.height = static_cast<int>(lines.size()) * 8 + 2 * style.margin;
    // Clears whatever a reused image held; the loops below write only ink.
    image.argb.assign(static_cast<size_t>(image.width) * image.height, style.ground);
    for (size_t row = 0; row < lines.size(); ++row) {
        const std::string& line = lines[row];
        const bool head = !line.empty() && line[0] == '#';
        const uint32_t ink = head ? heading : style.ink;
        for (size_t column = head ? 1 : 0; column < line.size(); ++column) {
            // Unsigned first: where char is signed, a byte past 127 would be negative and pass the
            // test below.
            const auto code = static_cast<uint8_t>(line[column]);
            const std::array<uint8_t, 8> glyph = pc::rom_glyph(code < 128 ? code : '?');
            const int x0 = style.margin + static_cast<int>(column - (head ? 1 : 0)) * 8;
            const int y0 = style.margin + static_cast<int>(row) * 8;
            for (int y = 0; y < 8; ++y) {
                uint32_t* out = image.argb.data() + static_cast<size_t>(y0 + y) * image.width + x0;
                for (int x = 0; x < 8; ++x) {
                    // Bit 7 is the leftmost pixel.
                    if ((glyph[y] & (0x80 >> x)) != 0) {
                        out[x] = ink;
                    }
                }
            }
        }
    }
}

}  // namespace frontend_common
