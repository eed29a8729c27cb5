// Horizontal and vertical spans and the rectangles built from them.
#pragma once

#include <cstdint>
#include <span>

struct Game;
struct SpanRow;

namespace video {

// Pixels x1..x2 of row pen_y in pen_colour (CGA 4..9: dither patterns, shifted on odd rows).
void draw_hspan(Game& g);
// A polygon's fill: each of rows top..bottom whose span table entry (rows[0] for the window's top
// row) is not empty, drawn as draw_hspan draws it with pen_y, x1 and x2 set from the entry; the
// context is left as the last of them leaves it.
void fill_row_spans(Game& g, int16_t top, int16_t bottom, std::span<const SpanRow> rows);
// Rows min(y1, y2)..max(y1, y2) of column pen_x in pen_colour.
void draw_vspan(Game& g);
// (x1, y1)..(x2, y2), both corners included, one draw_hspan a row; leaves pen_y = y2 + 1.
void fill_rect(Game& g);
// The four sides of (x1, y1)..(x2, y2); leaves pen_x = x1, pen_y = y2.
void outline_rect(Game& g);

// Set the context and fill or outline in one call.
void fill_rect(Game& g, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t colour);
void outline_rect(Game& g, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t colour);
// Eight pixel bytes of a row of the screen and the same bytes on the `rows` - 1 rows below it:
// bit 8k + 7 - i of `bits` is pixel i of the byte at `offset` + k, counted from the page's
// first byte, on each of those rows.
struct PixelWord {
    uint16_t offset;
    uint16_t rows;
    uint64_t bits;
};
// Every pixel the words name takes `colour`, as spans of one colour over the same pixels would
// leave them in any order. Only the EGA's planes keep words so: on the CGA nothing is drawn and
// the answer is false.
bool fill_pixel_words(Game& g, std::span<const PixelWord> words, uint16_t colour);

// fill_rect in `face`, then outline_rect in `frame`: the same pixels and context, and on the EGA a
// box a few pixels wide is written in one pass.
void framed_rect(Game& g, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t face,
                 uint16_t frame);

// A framed box of `rows` rows (at least one) within the word at `offset` of the page and the
// same word of the rows below: `pixels` (as PixelWord's bits) are the box, `ends` its left and
// right columns among them. The top and bottom rows take `frame` on all the box's pixels, the
// rows between `frame` on the ends and `face` inside; a face of the frame's colour fills the box.
// The context is left alone. Only the EGA's planes keep words so: on the CGA nothing is drawn and
// the answer is false.
bool fill_framed_words(Game& g, uint16_t offset, int rows, uint64_t pixels, uint64_t ends,
                       uint16_t face, uint16_t frame);

}  // namespace video
