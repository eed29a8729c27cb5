// Horizontal and vertical spans and the rectangles built from them.
#pragma once

#include <cstdint>

struct Game;

namespace video {

// Pixels x1..x2 of row pen_y in pen_colour (CGA 4..9: dither patterns, shifted on odd rows).
void draw_hspan(Game& g);
// Rows min(y1, y2)..max(y1, y2) of column pen_x in pen_colour.
void draw_vspan(Game& g);
// (x1, y1)..(x2, y2), both corners included, one draw_hspan a row; leaves pen_y = y2 + 1.
void fill_rect(Game& g);
// The four sides of (x1, y1)..(x2, y2); leaves pen_x = x1, pen_y = y2.
void outline_rect(Game& g);

// Set the context and fill or outline in one call.
void fill_rect(Game& g, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t colour);
void outline_rect(Game& g, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t colour);
// fill_rect in `face`, then outline_rect in `frame`: the same pixels and context, and on the EGA a
// box a few pixels wide is written in one pass.
void framed_rect(Game& g, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t face,
                 uint16_t frame);

}  // namespace video
