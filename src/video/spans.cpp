// Horizontal and vertical spans and the rectangles built from them.
#include "video/spans.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#include "shell/game.hpp"
#include "video/pixel_words.hpp"
#include "video/screen_memory.hpp"
#include "world/view_state.hpp"

namespace video {

namespace {

void cga_hspan(Game& g, uint16_t left, uint16_t right, uint16_t y) {
    const uint8_t pattern = cga_row_pattern(g.draw.pen_colour, y);
    uint8_t* row = &g.cga_back_buffer[cga_row_offset(y)];
    const uint16_t first = left >> 2;
    const uint16_t last = right >> 2;
    const uint8_t left_mask = static_cast<uint8_t>(0xFF >> (2 * (left & 3)));
    const uint8_t right_mask = static_cast<uint8_t>(0xFF << (6 - 2 * (right & 3)));
    if (first == last) {
        const uint8_t mask = left_mask & right_mask;
        row[first] = static_cast<uint8_t>((row[first] & ~mask) | (pattern & mask));
        return;
    }
    // The right end's byte is read before the bytes between are filled: read after, it would
    // wait for the fill to be stored.
    const uint8_t right_end =
        static_cast<uint8_t>((row[last] & ~right_mask) | (pattern & right_mask));
    row[first] = static_cast<uint8_t>((row[first] & ~left_mask) | (pattern & left_mask));
    std::memset(row + first + 1, pattern, last - first - 1);
    row[last] = right_end;
}

// The rows top..bottom from left to right, on screen.
void cga_fill(Game& g, uint16_t left, uint16_t right, uint16_t top, uint16_t bottom) {
    if (left == 0 && right == screen_width - 1) {
        // Whole rows of one parity lie end to end in their bank with the same pattern: one fill
        // a bank.
        for (uint16_t first = top; first <= std::min<uint16_t>(top + 1, bottom); ++first) {
            const std::size_t rows = static_cast<std::size_t>((bottom - first) / 2 + 1);
            std::memset(&g.cga_back_buffer[cga_row_offset(first)],
                        cga_row_pattern(g.draw.pen_colour, first), rows * cga_row_bytes);
        }
        return;
    }
    for (uint16_t y = top; y <= bottom; ++y) {
        cga_hspan(g, left, right, y);
    }
}

// Byte by byte: the span on a machine whose words are not little-endian (clang sees no caller
// on the others).
[[maybe_unused]] void ega_hspan_bytes(Game& g, uint16_t row, uint16_t first, uint16_t last,
                                      uint8_t left_mask, uint8_t right_mask, uint8_t colour) {
    if (first == last) {
        ega_write_masked(g, row + first, left_mask & right_mask, colour);
        return;
    }
    ega_write_masked(g, row + first, left_mask, colour);
    // Whole bytes between the ends: all eight pixels in every plane at once.
    auto& planes = g.pc.video().ega();
    for (int plane = 0; plane < 4; ++plane) {
        const uint8_t fill = ((colour >> plane) & 1) ? 0xFF : 0x00;
        std::memset(&planes[plane][row + first + 1], fill, last - first - 1);
    }
    ega_write_masked(g, row + last, right_mask, colour);
}

// Where an EGA span lies in every row it is drawn on: eight bytes of a plane at a time from the
// byte of its left end, with the pixels it takes in the words at its two ends. The last word
// may reach past the span (past the row's end, never past the plane) and keeps the bytes there.
struct EgaSpan {
    EgaSpan(uint16_t left, uint16_t right) {
        first = left >> 3;
        const int last = right >> 3;
        last_word = (last - first) >> 3;
        const int last_bytes = last - first + 1 - 8 * last_word;  // 1..8
        const uint8_t left_mask = static_cast<uint8_t>(0xFF >> (left & 7));
        const uint8_t right_mask = static_cast<uint8_t>(0xFF << (7 - (right & 7)));
        head_mask = ~uint64_t{static_cast<uint8_t>(~left_mask)};
        tail_mask = last_bytes == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * last_bytes)) - 1;
        tail_mask &= ~(uint64_t{static_cast<uint8_t>(~right_mask)} << (8 * (last_bytes - 1)));
        if (last_word == 0) {
            head_mask &= tail_mask;
        }
    }
    int first;           // the left end's byte, from the row's start
    int last_word;       // the word that holds the right end
    uint64_t head_mask;  // the pixels of the first word, both ends' when it holds both
    uint64_t tail_mask;  // the pixels of the last word
};

// The span in the row of one plane that starts at `row`: `fill`'s bits on its pixels.
inline void write_span(uint8_t* row, const EgaSpan& span, uint64_t fill) {
    uint8_t* at = row + span.first;
    write_word(at, span.head_mask, fill);
    if (span.last_word == 0) {
        return;
    }
    for (int word = 1; word < span.last_word; ++word) {
        std::memcpy(at + 8 * word, &fill, 8);
    }
    write_word(at + 8 * span.last_word, span.tail_mask, fill);
}

void ega_hspan(Game& g, uint16_t left, uint16_t right, uint16_t y) {
    const uint8_t colour = ega_colour(g.draw.pen_colour);
    const uint16_t row = ega_row_offset(y);
    if constexpr (std::endian::native != std::endian::little) {
        ega_hspan_bytes(g, row, left >> 3, right >> 3, static_cast<uint8_t>(0xFF >> (left & 7)),
                        static_cast<uint8_t>(0xFF << (7 - (right & 7))), colour);
        return;
    }
    if ((left >> 3) == (right >> 3)) {
        // Within one byte, as most spans of a far polygon are.
        ega_write_masked(g, static_cast<uint16_t>(row + (left >> 3)),
                         static_cast<uint8_t>((0xFF >> (left & 7)) & (0xFF << (7 - (right & 7)))),
                         colour);
        return;
    }
    const EgaSpan span(left, right);
    auto& planes = g.pc.video().ega();
    for_each_plane(
        [&](int plane) { write_span(&planes[plane][row], span, plane_bits(colour, plane)); });
}

// The pixels left..right in the word of a row from byte `first`, all of them within it: in
// screen order the word's bytes are its pixels from the left, bit 7 of each byte first, so the
// pixels are a run of bits of the word with its bytes reversed.
uint64_t pixels_in_word(uint16_t left, uint16_t right, int first) {
    const int from = left - 8 * first;
    const int to = right - 8 * first;
    return __builtin_bswap64((~uint64_t{0} >> from) & (~uint64_t{0} << (63 - to)));
}

// The rows top..bottom from left to right, on screen.
void ega_fill(Game& g, uint16_t left, uint16_t right, uint16_t top, uint16_t bottom) {
    auto& planes = g.pc.video().ega();
    const uint8_t colour = ega_colour(g.draw.pen_colour);
    const int rows = bottom - top + 1;
    if (left == 0 && right == screen_width - 1) {
        // Whole rows lie end to end in each plane: one fill a plane.
        for (int plane = 0; plane < 4; ++plane) {
            std::memset(&planes[plane][ega_row_offset(top)],
                        static_cast<uint8_t>(plane_bits(colour, plane)),
                        static_cast<std::size_t>(rows) * ega_row_bytes);
        }
        return;
    }
    if constexpr (std::endian::native != std::endian::little) {
        for (uint16_t y = top; y <= bottom; ++y) {
            ega_hspan(g, left, right, y);
        }
        return;
    }
    const int first = left >> 3;
    if ((right >> 3) - first < 8) {
        // A narrow rectangle: one word a row in each plane.
        const uint64_t mask = pixels_in_word(left, right, first);
        const PlaneWords words(g, ega_row_offset(top) + first, colour);
        for (int n = 0; n < rows; ++n) {
            words.write(n * ega_row_bytes, mask);
        }
        return;
    }
    // The same span on every row: a plane at a time, down its rows.
    const EgaSpan span(left, right);
    for (int plane = 0; plane < 4; ++plane) {
        const uint64_t fill = plane_bits(colour, plane);
        uint8_t* row = &planes[plane][ega_row_offset(top)];
        for (int n = 0; n < rows; ++n, row += ega_row_bytes) {
            write_span(row, span, fill);
        }
    }
}

// The framed box of `rows` rows in the words from `offset` of the planes (counted from plane
// memory's start), one word a row in each plane.
[[gnu::always_inline]] inline void ega_framed_words(Game& g, int offset, int rows, uint64_t pixels,
                                                    uint64_t ends, uint8_t face, uint8_t frame) {
    const int last = rows - 1;
    const PlaneWords edge(g, offset, frame);
    const auto inside = [&](int plane) {
        return (edge.fill[plane] & ends) | (plane_bits(face, plane) & ~ends);
    };
    const uint64_t inside0 = inside(0);
    const uint64_t inside1 = inside(1);
    const uint64_t inside2 = inside(2);
    const uint64_t inside3 = inside(3);
    edge.write(0, pixels);
    for (int n = 1; n < last; ++n) {
        edge.write(n * ega_row_bytes, pixels, inside0, inside1, inside2, inside3);
    }
    if (last > 0) {
        edge.write(last * ega_row_bytes, pixels);
    }
}

// A framed box within one word of each row on screen: its top and bottom rows all frame, the
// rows between frame at both ends and face inside, one word a row in each plane. False, and
// nothing drawn, for a box wider than that.
bool ega_framed_box(Game& g, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t face,
                    uint8_t frame) {
    const EgaSpan span(x1, x2);
    if (span.last_word != 0) {
        return false;
    }
    const uint64_t ends = pixel_bit(x1, span.first) | pixel_bit(x2, span.first);
    ega_framed_words(g, ega_row_offset(y1) + span.first, y2 - y1 + 1, span.head_mask, ends, face,
                     frame);
    return true;
}

}  // namespace

void draw_hspan(Game& g) {
    const DrawContext& d = g.draw;
    if (d.x1 > d.x2 || d.x1 >= screen_width || d.pen_y >= screen_height) {
        return;
    }
    const uint16_t right = std::min<uint16_t>(d.x2, screen_width - 1);
    if (ega_in_use(g)) {
        ega_hspan(g, d.x1, right, d.pen_y);
    } else {
        cga_hspan(g, d.x1, right, d.pen_y);
    }
}

void fill_row_spans(Game& g, int16_t top, int16_t bottom, std::span<const SpanRow> rows) {
    if (top > bottom) {
        return;
    }
    const bool ega = ega_in_use(g);
    const uint8_t colour = ega_colour(g.draw.pen_colour);
    const std::span<const SpanRow> drawn =
        rows.subspan(static_cast<std::size_t>(top - view_window_top),
                     static_cast<std::size_t>(bottom - top + 1));
    const SpanRow* last = nullptr;  // the last row with a span: the context ends with it
    uint16_t y = static_cast<uint16_t>(top);
    for (const SpanRow& span : drawn) {
        const uint16_t row = y++;
        if (span.least_x > span.greatest_x) {
            continue;
        }
        last = &span;
        const auto x1 = static_cast<uint16_t>(span.least_x);
        const auto x2 = static_cast<uint16_t>(span.greatest_x);
        // The tests of draw_hspan, on the same words.
        if (x1 > x2 || x1 >= screen_width || row >= screen_height) {
            continue;
        }
        const uint16_t right = std::min<uint16_t>(x2, screen_width - 1);
        if (ega && (x1 >> 3) == (right >> 3)) {
            // Within one byte, as most spans of a far polygon are: written here, without a call.
            ega_write_masked(g, static_cast<uint16_t>(ega_row_offset(row) + (x1 >> 3)),
                             static_cast<uint8_t>((0xFF >> (x1 & 7)) & (0xFF << (7 - (right & 7)))),
                             colour);
        } else if (ega) {
            ega_hspan(g, x1, right, row);
        } else {
            cga_hspan(g, x1, right, row);
        }
    }
    if (last != nullptr) {
        DrawContext& d = g.draw;
        d.pen_y = static_cast<uint16_t>(top + (last - drawn.data()));
        d.x1 = static_cast<uint16_t>(last->least_x);
        d.x2 = static_cast<uint16_t>(last->greatest_x);
    }
}

void draw_vspan(Game& g) {
    const DrawContext& d = g.draw;
    if (d.pen_x >= screen_width) {
        return;
    }
    const uint16_t top = std::min(d.y1, d.y2);
    const uint16_t bottom = std::min<uint16_t>(std::max(d.y1, d.y2), screen_height - 1);
    if (ega_in_use(g)) {
        if (top > bottom) {
            return;
        }
        // The column's byte in each plane, a row at a time.
        const uint8_t colour = ega_colour(d.pen_colour);
        const uint8_t mask = static_cast<uint8_t>(0x80 >> (d.pen_x & 7));
        const auto column = static_cast<uint16_t>(d.pen_x >> 3);
        for (int y = top; y <= bottom; ++y) {
            ega_write_masked(
                g, static_cast<uint16_t>(ega_row_offset(static_cast<uint16_t>(y)) + column), mask,
                colour);
        }
        return;
    }
    const int shift = 6 - 2 * (d.pen_x & 3);
    const uint8_t mask = static_cast<uint8_t>(3 << shift);
    const uint8_t bits = static_cast<uint8_t>(cga_solid(d.pen_colour) << shift);
    for (uint16_t y = top; y <= bottom; ++y) {
        uint8_t& byte = g.cga_back_buffer[cga_row_offset(y) + (d.pen_x >> 2)];
        byte = static_cast<uint8_t>((byte & ~mask) | bits);
    }
}

namespace {

// fill_rect on the corners given, which are also those in the context.
void fill_box(Game& g, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
    // Rows below the screen are not drawn; the pen still ends one row under the rectangle.
    if (y1 <= y2 && y1 < screen_height && x1 <= x2 && x1 < screen_width) {
        const uint16_t bottom = std::min<uint16_t>(y2, screen_height - 1);
        const uint16_t right = std::min<uint16_t>(x2, screen_width - 1);
        // The spans of every row at once, as draw_hspan draws each.
        if (ega_in_use(g)) {
            ega_fill(g, x1, right, y1, bottom);
        } else {
            cga_fill(g, x1, right, y1, bottom);
        }
    }
    g.draw.pen_y = static_cast<uint16_t>(y2 + 1);
}

}  // namespace

void fill_rect(Game& g) {
    const DrawContext& d = g.draw;
    fill_box(g, d.x1, d.y1, d.x2, d.y2);
}

void outline_rect(Game& g) {
    DrawContext& d = g.draw;
    d.pen_y = d.y1;
    draw_hspan(g);
    d.pen_x = d.x2;
    draw_vspan(g);
    d.pen_y = d.y2;
    draw_hspan(g);
    d.pen_x = d.x1;
    draw_vspan(g);
}

void fill_rect(Game& g, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t colour) {
    g.draw.set_corners(x1, y1, x2, y2);
    g.draw.pen_colour = colour;
    fill_box(g, x1, y1, x2, y2);
}

void outline_rect(Game& g, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t colour) {
    g.draw.set_corners(x1, y1, x2, y2);
    g.draw.pen_colour = colour;
    outline_rect(g);
}

bool fill_pixel_words(Game& g, std::span<const PixelWord> words, uint16_t colour) {
    if (std::endian::native != std::endian::little || !ega_in_use(g)) {
        return false;
    }
    const uint8_t ega = ega_colour(colour);
    for (const PixelWord& w : words) {
        const PlaneWords column(g, ega_back_page + w.offset, ega);
        const int end = w.rows * ega_row_bytes;
        if (w.bits == ~uint64_t{0}) {
            // Every pixel of the word is taken: nothing of the old word is kept, or read.
            for (int step = 0; step < end; step += ega_row_bytes) {
                for_each_plane([&](int plane) {
                    std::memcpy(column.at[plane] + step, &column.fill[plane], 8);
                });
            }
            continue;
        }
        for (int step = 0; step < end; step += ega_row_bytes) {
            column.write(step, w.bits);
        }
    }
    return true;
}

bool fill_framed_words(Game& g, uint16_t offset, int rows, uint64_t pixels, uint64_t ends,
                       uint16_t face, uint16_t frame) {
    if (std::endian::native != std::endian::little || !ega_in_use(g)) {
        return false;
    }
    ega_framed_words(g, ega_back_page + offset, rows, pixels, ends, ega_colour(face),
                     ega_colour(frame));
    return true;
}

void framed_rect(Game& g, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t face,
                 uint16_t frame) {
    const bool on_screen_whole = x1 <= x2 && x2 < screen_width && y1 <= y2 && y2 < screen_height;
    if (std::endian::native == std::endian::little && on_screen_whole && ega_in_use(g) &&
        ega_framed_box(g, x1, y1, x2, y2, ega_colour(face), ega_colour(frame))) {
        DrawContext& d = g.draw;
        d.set_corners(x1, y1, x2, y2);
        d.pen_colour = frame;
        d.pen_x = x1;
        d.pen_y = y2;
        return;
    }
    fill_rect(g, x1, y1, x2, y2, face);
    outline_rect(g, x1, y1, x2, y2, frame);
}

}  // namespace video
