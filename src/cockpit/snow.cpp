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
    return byte * 2 + (before & 1);
}
constexpr unsigned column_of(unsigned code) {
    return (code & 1) << 8 | code >> 1;
}
constexpr unsigned row_of(unsigned code) {
    return (code >> 1) & 127;
}

// Whether a flake waits for its row after a draw, as the two bits of the draw's entry say: it
// does after the draw for ones that are all the draw's column test (bit 0) or, for ones that
// waited, all the row test's failing: waits = bit 0 ^ (waited & bit 1). A draw taken as a column
// starts the wait, a draw taken as a row ends it; the index of the draws moves on by one at each.
struct Waits {
    std::array<uint8_t, 512> start{};  // the column's test: a flake waits for its row after it
    std::array<uint8_t, 512> keep{};   // 1 where the wait's outcome follows the one before
};
constexpr Waits waits = [] {
    Waits w;
    for (unsigned code = 0; code < 512; ++code) {
        const bool column = column_of(code) < screen_width;
        const bool row = row_of(code) < window_rows;
        w.start[code] = column ? 1 : 0;
        w.keep[code] = (column != !row) ? 1 : 0;
    }
    return w;
}();

// The steps drawn before the flakes they finished are plotted: a multiple of five, as the steps
// go five at a time, the five bytes coming back to their own variables after each five.
constexpr unsigned run_steps = 250;

// Where a flake's draws put it, looked up by their codes: a column's byte in a row of either
// adapter and its pixel's bits there, a row's offsets on either adapter and whether its CGA
// pattern is shifted. A code that is never taken looks up the window's first row or column, so
// that no code can reach past the window.
struct ColumnPlace {
    uint8_t ega_byte;
    uint8_t ega_bit;
    uint8_t cga_byte;
    uint8_t cga_bits;
};
struct RowPlace {
    uint16_t ega_offset;  // from the window's first row
    uint16_t cga_offset;  // from the CGA image's start
    uint16_t cga_odd;     // 1 on the odd rows, whose pattern is shifted
};

constexpr auto column_places = [] {
    std::array<ColumnPlace, 512> places{};
    for (unsigned code = 0; code < places.size(); ++code) {
        const unsigned x = column_of(code) < screen_width ? column_of(code) : 0;
        places[code] = {static_cast<uint8_t>(x >> 3), static_cast<uint8_t>(0x80u >> (x & 7)),
                        static_cast<uint8_t>(x >> 2), static_cast<uint8_t>(0xC0u >> (2 * (x & 3)))};
    }
    return places;
}();

constexpr auto row_places = [] {
    std::array<RowPlace, 512> places{};
    for (unsigned code = 0; code < places.size(); ++code) {
        const unsigned row = row_of(code) < window_rows ? row_of(code) : 0;
        const unsigned y = window_top + row;
        places[code] = {static_cast<uint16_t>(row * video::ega_row_bytes),
                        video::cga_row_offset(static_cast<uint16_t>(y)),
                        static_cast<uint16_t>(y & 1)};
    }
    return places;
}();

// The window's rows on the EGA as a mask of the flakes' pixels, in the planes' own layout; laid
// over the four planes at once when the snow is done, as every flake has one colour.
constexpr unsigned ega_window_bytes = window_rows * video::ega_row_bytes;  // 410 words
using EgaFlakes = std::array<uint8_t, ega_window_bytes>;
static_assert((window_rows - 1) * video::ega_row_bytes + (screen_width - 1) / 8 < ega_window_bytes);

void lay_ega_flakes(Game& g, const EgaFlakes& flakes, uint16_t colour) {
    const video::PlaneWords planes(g, video::ega_row_offset(window_top), video::ega_colour(colour));
    for (unsigned at = 0; at < ega_window_bytes; at += 8) {
        planes.write(static_cast<int>(at), video::read_word(&flakes[at]));
    }
}

// The flakes of draws (column, row, column, row, ...) plotted, each with one write: an EGA
// flake its bit of the mask, a CGA flake its byte of the image. Codes are nine bits and the
// places keep every offset within the mask and the image, so that nothing is checked.
void plot_ega(EgaFlakes& flakes, const uint16_t* draws, unsigned count) {
    const ColumnPlace* const columns = column_places.data();
    const RowPlace* const rows = row_places.data();
    uint8_t* const mask = flakes.data();
    for (unsigned f = 0; f < count; ++f) {
        const ColumnPlace& column = columns[draws[2 * f]];
        mask[rows[draws[2 * f + 1]].ega_offset + column.ega_byte] |= column.ega_bit;
    }
}

void plot_cga(Game& g, const std::array<uint8_t, 2>& patterns, const uint16_t* draws,
              unsigned count) {
    const ColumnPlace* const columns = column_places.data();
    const RowPlace* const rows = row_places.data();
    uint8_t* const image = g.cga_back_buffer.data();
    static_assert(sizeof g.cga_back_buffer >= video::cga_odd_bank + 100 * video::cga_row_bytes);
    for (unsigned f = 0; f < count; ++f) {
        const ColumnPlace& column = columns[draws[2 * f]];
        const RowPlace& row = rows[draws[2 * f + 1]];
        uint8_t& byte = image[row.cga_offset + column.cga_byte];
        const uint8_t bits = column.cga_bits;
        byte = static_cast<uint8_t>((byte & ~bits) | (patterns[row.cga_odd & 1] & bits));
    }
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
    const uint8_t* const starts = waits.start.data();
    const uint8_t* const keeps = waits.keep.data();
    unsigned next = 0;
    unsigned waiting = 0;  // the index's parity, kept apart: the loop's shortest chain
    const auto take = [draw_at, starts, keeps, &next, &waiting](uint8_t before, uint8_t byte) {
        const unsigned code = draw_code(before, byte);
        draw_at[next] = static_cast<uint16_t>(code);
        const unsigned after = starts[code] ^ (waiting & keeps[code]);
        next += after ^ waiting;
        waiting = after;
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
            plot_ega(ega_flakes, draw_at, plotted);
        } else {
            plot_cga(g, cga_patterns, draw_at, plotted);
        }
        if (plotted > 0) {
            last_x = column_of(draws[2 * plotted - 2]);
            last_row = row_of(draws[2 * plotted - 1]);
        }
        left -= plotted;
        // A flake still waiting for its row keeps its column at the start of the next run.
        if (next & 1) {
            draws[0] = draws[next - 1];
            next = 1;  // still waiting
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
