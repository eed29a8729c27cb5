// Lines, the panel's polylines, single points and reading a pixel back.
#include "video/lines.hpp"

#include <cstdint>
#include <utility>

#include "shell/game.hpp"
#include "video/screen_memory.hpp"
#include "video/spans.hpp"

namespace video {

namespace {

// One pixel of a line takes the pen colour; a point beyond the screen is left out.
void set_pixel(Game& g, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || !on_screen(static_cast<uint32_t>(x), static_cast<uint32_t>(y))) {
        return;
    }
    const uint16_t px = static_cast<uint16_t>(x);
    const uint16_t py = static_cast<uint16_t>(y);
    if (ega_in_use(g)) {
        ega_write_masked(g, static_cast<uint16_t>(ega_row_offset(py) + (px >> 3)),
                         static_cast<uint8_t>(0x80 >> (px & 7)), ega_colour(g.draw.pen_colour));
        return;
    }
    const int shift = 6 - 2 * (px & 3);
    uint8_t& byte = g.cga_back_buffer[cga_row_offset(py) + (px >> 2)];
    byte = static_cast<uint8_t>((byte & ~(3 << shift)) | (cga_solid(g.draw.pen_colour) << shift));
}

}  // namespace

void draw_line(Game& g) {
    DrawContext& d = g.draw;
    if (d.x1 == d.x2) {
        d.pen_x = d.x1;
        draw_vspan(g);
        return;
    }
    if (d.x2 < d.x1) {
        // Every line is drawn from its left end.
        std::swap(d.x1, d.x2);
        std::swap(d.y1, d.y2);
    }
    if (d.y1 == d.y2) {
        d.pen_y = d.y1;
        draw_hspan(g);
        return;
    }
    const int32_t dx = int32_t{d.x2} - int32_t{d.x1};
    const bool down = d.y2 > d.y1;
    const int32_t dy = down ? int32_t{d.y2} - int32_t{d.y1} : int32_t{d.y1} - int32_t{d.y2};
    const int32_t y_step = down ? 1 : -1;
    const bool y_major = dy > dx;  // a pure diagonal goes along x
    const int32_t major = y_major ? dy : dx;
    const int32_t minor = y_major ? dx : dy;
    const int32_t straight = 2 * minor;
    const int32_t diagonal = 2 * minor - 2 * major;
    int32_t e = 2 * minor - major;

    int32_t x = d.x1;
    int32_t y = d.y1;
    if (y_major) {
        for (int32_t i = 0; i <= major; ++i) {
            set_pixel(g, x, y);
            y += y_step;
            if (e >= 0) {
                ++x;
                e += diagonal;
            } else {
                e += straight;
            }
        }
    } else {
        for (int32_t i = 0; i <= major; ++i) {
            set_pixel(g, x, y);
            ++x;
            if (e >= 0) {
                y += y_step;
                e += diagonal;
            } else {
                e += straight;
            }
        }
    }

    // The work fields as the line leaves them. CGA rows alternate between two steps; the one
    // kept aside is the step from rows of the other parity than the first row's (going down:
    // +8192 from an even row, -8112 from an odd one; going up: +8112 from an even row, -8192
    // from an odd one). The EGA steps 40 bytes a row.
    d.line_error = static_cast<int16_t>(e);
    d.line_straight = static_cast<int16_t>(straight);
    d.line_diagonal = static_cast<int16_t>(diagonal);
    if (ega_in_use(g)) {
        d.line_row_step = down ? ega_row_bytes : -ega_row_bytes;
    } else {
        const bool first_row_odd = (d.y1 & 1) != 0;
        if (down) {
            d.line_row_step = first_row_odd ? int16_t{cga_odd_bank} : int16_t{-8112};
        } else {
            d.line_row_step = first_row_odd ? int16_t{8112} : int16_t{-cga_odd_bank};
        }
    }
    d.line_y_major = y_major ? 1 : 0;
}

void draw_vector_list(Game& g, std::span<const uint16_t> list) {
    DrawContext& d = g.draw;
    std::size_t at = 0;
    const auto next = [&](uint16_t& word) {
        if (at >= list.size()) {
            return false;  // a list cut short ends where its words do
        }
        word = list[at++];
        return true;
    };
    uint16_t word = 0;
    while (true) {
        // A start point. An end mark or a second pen-up where a start point belongs reads as
        // the list's end or one more lift of the pen, never as a position.
        if (!next(word) || word > pen_up) {
            return;
        }
        if (word == pen_up) {
            continue;
        }
        d.x1 = word;
        if (!next(d.y1)) {
            return;
        }
        while (true) {
            if (!next(word) || word > pen_up) {
                return;
            }
            if (word == pen_up) {
                break;
            }
            uint16_t y = 0;
            if (!next(y)) {
                return;
            }
            const uint16_t x = word;
            d.x2 = x;
            d.y2 = y;
            draw_line(g);
            // The next line starts at the point as the list has it, whichever end was drawn
            // first.
            d.x1 = x;
            d.y1 = y;
        }
    }
}

void plot_point(Game& g, uint16_t x, uint16_t y) {
    if (!on_screen(x, y)) {
        return;
    }
    if (ega_in_use(g)) {
        const uint8_t colour = ega_colour(g.draw.pen_colour);
        const uint8_t mask = static_cast<uint8_t>(0x80 >> (x & 7));
        const uint16_t offset = static_cast<uint16_t>(ega_row_offset(y) + (x >> 3));
        auto& planes = g.pc.video().ega();
        for (int plane = 0; plane < 4; ++plane) {
            if ((colour >> plane) & 1) {
                planes[plane][offset] ^= mask;
            }
        }
        return;
    }
    const int shift = 6 - 2 * (x & 3);
    g.cga_back_buffer[cga_row_offset(y) + (x >> 2)] |=
        static_cast<uint8_t>(cga_solid(g.draw.pen_colour) << shift);
}

uint8_t read_pixel(Game& g, uint16_t x, uint16_t y) {
    if (!on_screen(x, y)) {
        return 0;
    }
    if (ega_in_use(g)) {
        const uint16_t offset = static_cast<uint16_t>(ega_row_offset(y) + (x >> 3));
        const int bit = 7 - (x & 7);
        const auto& planes = g.pc.video().ega();
        uint8_t colour = 0;
        for (int plane = 3; plane >= 0; --plane) {
            colour = static_cast<uint8_t>((colour << 1) | ((planes[plane][offset] >> bit) & 1));
        }
        return colour;
    }
    const int shift = 6 - 2 * (x & 3);
    return static_cast<uint8_t>((g.cga_back_buffer[cga_row_offset(y) + (x >> 2)] >> shift) & 3);
}

}  // namespace video
