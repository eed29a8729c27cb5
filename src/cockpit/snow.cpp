// The Antarctic snow: single flakes over the window, more of them the stronger the wind.
//
// Each flake is a draw of the generator for its column (0..511, drawn again until it lies on the
// screen) and then one for its row (0..127, drawn again until it lies in the window). At the
// storm's strongest that is some 17,500 steps of the generator a frame, one after another, each
// needing the byte before it: the steps are the frame's cost. So the generator runs here in
// registers, its bytes read from and left in the game's record, and whether a draw is taken
// changes where the next one is stored, not which way the loop goes: a retried draw costs its
// step and a store, never a mispredicted branch.
#include <algorithm>
#include <array>
#include <cstdint>

#include "cockpit/window_view.hpp"
#include "shell/game.hpp"
#include "shell/random.hpp"
#include "video/screen_memory.hpp"

namespace cockpit {

namespace {

constexpr unsigned window_top = 29;
constexpr unsigned window_rows = 82;  // rows 29..110
constexpr unsigned screen_width = video::screen_width;

// A draw of the generator as the snow keeps it: the new byte x 2 + the low bit of the byte
// before it, which are all the column's test (the word's low nine bits, below 320) and the row's
// (the new byte's low seven, below 82) read.
constexpr unsigned draw_code(unsigned before, unsigned byte) {
    return byte << 1 | (before & 1);
}
constexpr unsigned column_of(unsigned code) {
    return (code & 1) << 8 | code >> 1;
}
constexpr unsigned row_of(unsigned code) {
    return (code >> 1) & 127;
}

// Whether a draw is taken, by the test it must pass: bit k of a code's entry is the column's
// test for k even, the row's for k odd, so that the index of the draws (odd while a flake waits
// for its row) moves on by bit (index mod 32) of its draw's entry.
constexpr auto taken_by_parity = [] {
    std::array<uint32_t, 512> taken{};
    for (unsigned code = 0; code < taken.size(); ++code) {
        taken[code] = (column_of(code) < screen_width ? 0x55555555u : 0u) |
                      (row_of(code) < window_rows ? 0xAAAAAAAAu : 0u);
    }
    return taken;
}();

// The steps drawn before the flakes they finished are plotted: a multiple of five, as the steps
// go five at a time, the five bytes coming back to their own variables after each five.
constexpr unsigned run_steps = 250;

// The window's rows on the EGA as a mask of the flakes' pixels, in the planes' own layout; laid
// over the four planes at once when the snow is done, as every flake has one colour.
constexpr unsigned ega_window_bytes = window_rows * video::ega_row_bytes;  // 410 words
using EgaFlakes = std::array<uint8_t, ega_window_bytes>;

void plot_ega(EgaFlakes& flakes, unsigned x, unsigned row) {
    flakes[row * video::ega_row_bytes + (x >> 3)] |= static_cast<uint8_t>(0x80u >> (x & 7));
}

void lay_ega_flakes(Game& g, const EgaFlakes& flakes, uint16_t colour) {
    const video::PlaneWords planes(g, video::ega_row_offset(window_top), video::ega_colour(colour));
    for (unsigned at = 0; at < ega_window_bytes; at += 8) {
        planes.write(static_cast<int>(at), video::read_word(&flakes[at]));
    }
}

// A flake on the CGA: one byte of its row, its pixel's two bits from the row's pattern.
void plot_cga(Game& g, const std::array<uint8_t, 2>& patterns, unsigned x, unsigned row) {
    const unsigned y = window_top + row;
    uint8_t& byte = g.cga_back_buffer[video::cga_row_offset(static_cast<uint16_t>(y)) + (x >> 2)];
    const auto mask = static_cast<uint8_t>(0xC0u >> (2 * (x & 3)));
    byte = static_cast<uint8_t>((byte & ~mask) | (patterns[y & 1] & mask));
}

}  // namespace

void draw_snow(Game& g) {
    const uint16_t wind = static_cast<uint16_t>(g.state.wind_speed);
    const uint16_t flakes = static_cast<uint16_t>(2000u + 64u * wind);
    const uint16_t colour = g.roles.ground;  // white in the Antarctic on both adapters
    g.draw.pen_colour = colour;
    WorldViewRecord& seen = g.world_view;
    seen.snow_drawn = 1;
    seen.snow_random = g.random;
    seen.flakes = flakes;
    const bool ega = video::ega_in_use(g);
    EgaFlakes ega_flakes{};
    const std::array<uint8_t, 2> cga_patterns = {video::cga_row_pattern(colour, 0),
                                                 video::cga_row_pattern(colour, 1)};

    // The draws of one run, as codes: entry 2f is flake f's column draw and 2f + 1 its row draw;
    // a draw not taken is written over by the next one. The index is odd while a flake waits for
    // its row. A run of run_steps steps from an index of at most 1 writes no entry past
    // run_steps, and a code is nine bits: the loop reads and writes both tables unchecked.
    std::array<uint16_t, run_steps + 2> draws;
    uint16_t* const draw_at = draws.data();
    const uint32_t* const taken = taken_by_parity.data();
    unsigned next = 0;
    const auto take = [draw_at, taken, &next](uint8_t before, uint8_t byte) {
        const unsigned code = draw_code(before, byte);
        draw_at[next] = static_cast<uint16_t>(code);
        next += (taken[code] >> (next & 31)) & 1;
    };

    auto& s = g.random.rng_state;
    uint8_t a = s[0], b = s[1], c = s[2], d = s[3], e = s[4];  // s0..s4 at each pass's start
    unsigned left = flakes;                                    // not yet plotted
    unsigned last_x = 0;
    unsigned last_row = 0;
    while (left > 0) {
        const unsigned finished = 2 * left;  // the index once the last flake's row is taken
        unsigned step = 0;
        // Five steps at a time while they cannot take the last row: the index moves on by one
        // at most a step.
        for (; step < run_steps && finished - next >= 5; step += 5) {
            // Each new byte takes the place of the oldest, s4.
            e = shell::rng_step(a, d, e);
            take(a, e);
            d = shell::rng_step(e, c, d);
            take(e, d);
            c = shell::rng_step(d, b, c);
            take(d, c);
            b = shell::rng_step(c, a, b);
            take(c, b);
            a = shell::rng_step(b, e, a);
            take(b, a);
        }
        // Then one at a time, to stop the generator at the last row.
        for (; step < run_steps && next < finished; ++step) {
            const uint8_t n = shell::rng_step(a, d, e);
            take(a, n);
            e = d;
            d = c;
            c = b;
            b = a;
            a = n;
        }

        const unsigned plotted = std::min(next / 2, left);
        if (ega) {
            for (unsigned f = 0; f < plotted; ++f) {
                plot_ega(ega_flakes, column_of(draws[2 * f]), row_of(draws[2 * f + 1]));
            }
        } else {
            for (unsigned f = 0; f < plotted; ++f) {
                plot_cga(g, cga_patterns, column_of(draws[2 * f]), row_of(draws[2 * f + 1]));
            }
        }
        if (plotted > 0) {
            last_x = column_of(draws[2 * plotted - 2]);
            last_row = row_of(draws[2 * plotted - 1]);
        }
        left -= plotted;
        // A flake still waiting for its row keeps its column at the start of the next run.
        if (next & 1) {
            draws[0] = draws[next - 1];
            next = 1;
        } else {
            next = 0;
        }
    }
    s = {a, b, c, d, e};

    if (ega) {
        lay_ega_flakes(g, ega_flakes, colour);
    }
    if (flakes > 0) {
        // The context as the last flake's one-pixel span leaves it.
        g.draw.x1 = static_cast<uint16_t>(last_x);
        g.draw.x2 = static_cast<uint16_t>(last_x);
        g.draw.pen_y = static_cast<uint16_t>(window_top + last_row);
    }
}

}  // namespace cockpit
