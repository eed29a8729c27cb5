// Text the frontends draw over the game's picture (messages, the card of keys), in the PC's own
// 8 x 8 font: drawn into an image of its own, never into the game's screen memory, so that the
// game's screenshots and replays never hold it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace frontend_common {

// 0xAARRGGBB pixels, rows `width` long.
struct TextImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};

struct TextStyle {
    uint32_t ink = 0xFFFFFFFF;     // the letters
    uint32_t ground = 0xD0000000;  // behind them: dark, the picture faintly through it
    int margin = 4;                // font pixels of ground around the text
};

// The frontends' styles: a message, a replay's line of where it stands, the card of keys.
inline constexpr TextStyle message_style{};
inline constexpr TextStyle status_style{0xFFA0FFA0, 0xD0000000, 3};
inline constexpr TextStyle card_style{0xFFFFFFFF, 0xE8101018, 8};

// `lines` one under another, a cell of 8 x 8 pixels a character (codes past 127 show as '?'),
// on the ground, as wide as the longest line. A line that starts with '#' is a heading: drawn
// in `heading` ink, without the '#'.
void render_lines(std::span<const std::string> lines, TextImage& image, const TextStyle& style,
                  uint32_t heading = 0xFFFFE060);

}  // namespace frontend_common
