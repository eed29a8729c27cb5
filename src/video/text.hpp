// Characters and strings in 8 x 8 cells.
#pragma once

#include <cstdint>
#include <string_view>

struct Game;

namespace video {

// One opaque cell at (pen_x, pen_y): glyph pixels in pen_colour, the rest black.
void draw_char(Game& g, uint8_t code);
// Each character up to the first zero byte (or the end of the text), pen_x += 8 after each.
void draw_string(Game& g, std::string_view text);
// Sets the cursor and the colour, then draws the string.
void draw_string(Game& g, uint16_t x, uint16_t y, uint16_t colour, std::string_view text);

}  // namespace video
