// The panel's warning lamps: one 5 x 4 box per lamp, lit when its flag is 1.
#include "cockpit/lamps.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

#include "data/lamp_table.hpp"
#include "shell/game.hpp"
#include "video/pixel_words.hpp"
#include "video/spans.hpp"

namespace cockpit {

namespace {

constexpr uint16_t lamp_width = 5;
constexpr uint16_t lamp_height = 4;

// Each lamp's box in the words of its rows, from the byte its left column lies in.
struct LampWords {
    uint16_t offset;  // of the top row's word in the page
    uint64_t pixels;  // the box's pixels in each row's word
    uint64_t ends;    // its left and right columns
};

constexpr auto lamp_words = [] {
    std::array<LampWords, lamp_count> words{};
    for (std::size_t n = 0; n < lamp_count; ++n) {
        const int x = lamp_table[2 * n];
        const int y = lamp_table[2 * n + 1];
        const int first = x >> 3;
        uint64_t pixels = 0;
        for (int column = x; column < x + lamp_width; ++column) {
            pixels |= video::pixel_bit(column, first);
        }
        words[n] = {static_cast<uint16_t>(y * 40 + first), pixels,
                    video::pixel_bit(x, first) | video::pixel_bit(x + lamp_width - 1, first)};
    }
    return words;
}();

// Every lamp lies whole on the screen, so its box is drawn whole.
static_assert([] {
    for (std::size_t n = 0; n < lamp_count; ++n) {
        if (lamp_table[2 * n] + lamp_width > 320 || lamp_table[2 * n + 1] + lamp_height > 200) {
            return false;
        }
    }
    return true;
}());

}  // namespace

void draw_lamp(Game& g, uint8_t lamp, uint8_t flag) {
    if (lamp >= lamp_count) {
        return;  // the table ends at its FFFFh
    }
    const uint16_t x = lamp_table[2 * lamp];
    const uint16_t y = lamp_table[2 * lamp + 1];
    const uint16_t x2 = static_cast<uint16_t>(x + lamp_width - 1);
    const uint16_t y2 = static_cast<uint16_t>(y + lamp_height - 1);
    const LampWords& words = lamp_words[lamp];
    const ColourRoles& roles = g.roles;
    // Lit, the box is all lamp_on: a frame of the face's colour.
    const uint16_t face = flag == 1 ? roles.lamp_on : roles.instrument_black;
    const uint16_t frame = flag == 1 ? roles.lamp_on : roles.lamp_frame;
    if (video::fill_framed_words(g, words.offset, lamp_height, words.pixels, words.ends, face,
                                 frame)) {
        // The context as the lit lamp's fill or the dark lamp's frame leaves it.
        DrawContext& d = g.draw;
        d.set_corners(x, y, x2, y2);
        d.pen_colour = frame;
        if (flag == 1) {
            d.pen_y = static_cast<uint16_t>(y2 + 1);
        } else {
            d.pen_x = x;
            d.pen_y = y2;
        }
        return;
    }
    if (flag == 1) {
        video::fill_rect(g, x, y, x2, y2, g.roles.lamp_on);
        return;
    }
    video::framed_rect(g, x, y, x2, y2, g.roles.instrument_black, g.roles.lamp_frame);
}

void draw_all_lamps(Game& g) {
    for (uint8_t n = 0; n < lamp_count; ++n) {
        draw_lamp(g, n, g.failures.lamp_flags[n]);
    }
}

}  // namespace cockpit
