// The view out of the window, pixel by pixel on both adapters: sky, ground, the tilted band, the
// flash of a missile hit, the cockpit frame and post, and the Antarctic snow.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <vector>

#include "cockpit/window_view.hpp"
#include "shell/game.hpp"
#include "shell/random.hpp"
#include "test_support.hpp"
#include "video/adapter.hpp"
#include "video/lines.hpp"
#include "video/spans.hpp"

namespace {

constexpr char cga = '1';
constexpr char ega = '2';
constexpr std::array<char, 2> adapters = {cga, ega};

std::unique_ptr<Game> game_on(char adapter) {
    auto g = std::make_unique<Game>();
    video::select_adapter(*g, static_cast<uint8_t>(adapter));
    return g;
}

// Where the boundary of the tilted band lies on each of its rows, by |bank|.
int band_entry(int tilt, int i) {
    static constexpr std::array<int, 96> steep = {
        1,   4,   8,   11,  14,  18,  21,  24,  28,  31,  34,  38,  41,  44,  48,  51,
        54,  58,  61,  64,  68,  71,  74,  78,  81,  84,  88,  91,  94,  98,  101, 104,
        107, 111, 114, 117, 121, 124, 127, 131, 134, 137, 141, 144, 147, 151, 154, 157,
        161, 164, 167, 171, 174, 177, 181, 184, 187, 191, 194, 197, 201, 204, 207, 211,
        214, 217, 220, 224, 227, 230, 234, 237, 240, 244, 247, 250, 254, 257, 260, 264,
        267, 270, 274, 277, 280, 284, 287, 290, 294, 297, 300, 304, 307, 310, 314, 317};
    if (tilt == 16) {
        return 4 + 10 * i;
    }
    if (tilt == 32) {
        return (i < 32 ? 2 : 1) + 5 * i;
    }
    return steep[i];
}

enum class Role { sky, ground };

// The window's picture at (x, y), y in 29..110, from the horizon's geometry: sky above the band,
// ground below it, and inside it the side the helicopter rolled to is ground from the boundary.
Role window_pixel(int horizon, int bank, int x, int y) {
    const int tilt = std::abs(bank);
    if (y < horizon - tilt) {
        return Role::sky;
    }
    if (y >= horizon + tilt) {
        return Role::ground;
    }
    const int t = band_entry(tilt, y - (horizon - tilt));
    if (bank > 0) {
        return x >= 319 - t ? Role::ground : Role::sky;
    }
    return x <= t - 1 ? Role::ground : Role::sky;
}

uint16_t colour_of(const ColourRoles& roles, Role role) {
    return role == Role::sky ? roles.sky : roles.ground;
}

// Every pixel of the back buffer against `expected(x, y)`; names the first few that differ.
template <typename Expected>
::testing::AssertionResult screen_is(Game& g, Expected expected) {
    std::ostringstream wrong;
    int count = 0;
    for (uint16_t y = 0; y < 200; ++y) {
        for (uint16_t x = 0; x < 320; ++x) {
            const int want = expected(x, y);
            const int got = video::read_pixel(g, x, y);
            if (want != got && count++ < 5) {
                wrong << " (" << x << "," << y << ") is " << got << " not " << want << ";";
            }
        }
    }
    if (count == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << count << " pixels differ:" << wrong.str();
}

void set_attitude(Game& g, int16_t horizon, int16_t bank) {
    g.heli.horizon_y = horizon;
    g.heli.bank = bank;
}

// Every horizon the cyclic can reach (40..140 in steps of 10) with every bank the flight model
// allows at it, each with no hit, a gunfire hit and a missile hit: the window matches the
// geometry row by row, a missile turns it all to the flash colour, the next frame is back to
// sky and ground, and nothing outside rows 29..110 is touched.
TEST(WindowView, SkyGroundAndBandAtEveryReachableAttitude) {
    for (const char adapter : adapters) {
        auto g = game_on(adapter);
        const ColourRoles roles = g->roles;
        int cases = 0;
        for (int16_t horizon = 40; horizon <= 140; horizon += 10) {
            for (int16_t bank = -48; bank <= 48; bank += 16) {
                if (horizon - std::abs(bank) < 32 || horizon + std::abs(bank) > 148) {
                    continue;
                }
                for (const uint8_t hit : {uint8_t{0}, uint8_t{2}, uint8_t{1}}) {
                    SCOPED_TRACE(::testing::Message()
                                 << "adapter " << adapter << " horizon_y " << horizon << " bank "
                                 << bank << " hit_kind " << int{hit});
                    video::fill_rect(*g, 0, 0, 319, 199, 0);
                    set_attitude(*g, horizon, bank);
                    g->shots.hit_kind = hit;
                    cockpit::draw_sky_and_ground(*g);
                    EXPECT_TRUE(screen_is(*g, [&](int x, int y) -> int {
                        if (y < 29 || y > 110) {
                            return 0;
                        }
                        if (hit == 2) {
                            return roles.flash;
                        }
                        return colour_of(roles, window_pixel(horizon, bank, x, y));
                    }));
                    EXPECT_EQ(g->roles.sky, roles.sky);
                    EXPECT_EQ(g->roles.ground, roles.ground);
                    EXPECT_EQ(g->roles.flash, roles.flash);
                    ++cases;
                }
            }
        }
        EXPECT_EQ(cases, 3 * 45);
    }
}

// The rows the game's own figures name, drawn out span by span.
TEST(WindowView, RowsOfTheNamedAttitudes) {
    struct Run {
        int x1;
        int x2;
        Role role;
    };
    struct Case {
        int16_t horizon;
        int16_t bank;
        int row;
        std::vector<Run> runs;
    };
    const Role S = Role::sky;
    const Role G = Role::ground;
    const Case cases[] = {
        // Level at rest: the horizon on row 100.
        {100, 0, 29, {{0, 319, S}}},
        {100, 0, 99, {{0, 319, S}}},
        {100, 0, 100, {{0, 319, G}}},
        {100, 0, 110, {{0, 319, G}}},
        // A gentle bank right, nose down: band rows 54..85, ground rising to the right.
        {70, 16, 53, {{0, 319, S}}},
        {70, 16, 54, {{0, 314, S}, {315, 319, G}}},
        {70, 16, 85, {{0, 4, S}, {5, 319, G}}},
        {70, 16, 86, {{0, 319, G}}},
        // Its mirror image, one pixel short: the pixel where the spans meet goes to the sky.
        {70, -16, 54, {{0, 3, G}, {4, 319, S}}},
        {70, -16, 85, {{0, 313, G}, {314, 319, S}}},
        // Nose up: the ground sinks below the window.
        {120, 0, 110, {{0, 319, S}}},
        {130, 16, 110, {{0, 319, S}}},
        // A medium bank whose band runs out of the window at row 110.
        {100, 32, 67, {{0, 319, S}}},
        {100, 32, 68, {{0, 316, S}, {317, 319, G}}},
        {100, 32, 99, {{0, 161, S}, {162, 319, G}}},
        {100, 32, 100, {{0, 157, S}, {158, 319, G}}},
        {100, 32, 110, {{0, 107, S}, {108, 319, G}}},
        // The steepest banks at the highest and lowest horizon they allow.
        {80, 48, 32, {{0, 317, S}, {318, 319, G}}},
        {80, 48, 110, {{0, 58, S}, {59, 319, G}}},
        {100, -48, 52, {{0, 0, G}, {1, 319, S}}},
        {100, -48, 110, {{0, 193, G}, {194, 319, S}}},
    };
    for (const char adapter : adapters) {
        auto g = game_on(adapter);
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "adapter " << adapter << " horizon_y " << c.horizon
                                              << " bank " << c.bank << " row " << c.row);
            set_attitude(*g, c.horizon, c.bank);
            cockpit::draw_sky_and_ground(*g);
            int x = 0;
            for (const Run& run : c.runs) {
                ASSERT_EQ(run.x1, x);
                for (; x <= run.x2; ++x) {
                    ASSERT_EQ(video::read_pixel(*g, static_cast<uint16_t>(x),
                                                static_cast<uint16_t>(c.row)),
                              colour_of(g->roles, run.role))
                        << "x " << x;
                }
            }
            ASSERT_EQ(x, 320);
        }
    }
}

// The black spans of the cockpit structure: the corner rows' left span ends at `left_end`, the
// right begins at `right_start`; the dashboard rows have one span.
struct MaskRow {
    int row;
    int left_end;
    int right_start;
};
constexpr MaskRow corner_rows[] = {{29, 35, 286}, {30, 23, 298}, {31, 15, 306}, {32, 9, 312},
                                   {33, 5, 316},  {34, 2, 317},  {35, 1, 318}};
constexpr MaskRow dashboard_rows[] = {{111, 37, 284}, {112, 25, 296}, {113, 17, 304},
                                      {114, 11, 310}, {115, 7, 314},  {116, 4, 317},
                                      {117, 3, 318},  {118, 1, 319},  {119, 0, 319}};

// Rows 29..110 under the post or a rounded corner.
bool behind_window_frame(int x, int y) {
    if (x >= 158 && x <= 162) {
        return true;
    }
    for (const MaskRow& m : corner_rows) {
        if (m.row == y) {
            return x <= m.left_end || x >= m.right_start;
        }
    }
    return false;
}

// Rows 111..119: black under the dashboard's curved top, ground at its outer corners.
bool under_dashboard(int x, int y) {
    for (const MaskRow& m : dashboard_rows) {
        if (m.row == y) {
            return x >= m.left_end && x <= m.right_start;
        }
    }
    return false;
}

// The pad's picture and then a frame of flight at a steep bank: the frame, the post and the
// corners stand over the view, and the band below the window keeps the ground of the pad.
TEST(WindowView, CockpitFrameAndPostCoverTheView) {
    for (const char adapter : adapters) {
        SCOPED_TRACE(::testing::Message() << "adapter " << adapter);
        auto g = game_on(adapter);
        const ColourRoles roles = g->roles;

        cockpit::clear_to_sky(*g);
        EXPECT_TRUE(screen_is(*g, [&](int, int) -> int { return roles.sky; }));

        // On the pad: level, then the structure around and over the window.
        cockpit::draw_sky_and_ground(*g);
        cockpit::draw_cockpit_frame(*g);
        cockpit::draw_window_post(*g);
        // In flight the frame is not drawn again; the view and the post are.
        set_attitude(*g, 90, -48);
        cockpit::draw_sky_and_ground(*g);
        cockpit::draw_window_post(*g);

        EXPECT_TRUE(screen_is(*g, [&](int x, int y) -> int {
            if (y <= 28 || y >= 120) {
                return roles.frame_black;
            }
            if (y <= 110) {
                return behind_window_frame(x, y) ? roles.frame_black
                                                 : colour_of(roles, window_pixel(90, -48, x, y));
            }
            return under_dashboard(x, y) ? roles.frame_black : roles.ground;
        }));
    }
}

// Over a screen of every colour in any order, the post and the mask spans take their pixels and
// leave every other one as it was, and the context ends as the post's fill and then the mask
// spans one by one leave it.
TEST(WindowView, PostAndMaskSpansTouchOnlyTheirPixels) {
    for (const char adapter : adapters) {
        SCOPED_TRACE(::testing::Message() << "adapter " << adapter);
        auto g = game_on(adapter);
        g->roles.frame_black = adapter == ega ? 9 : 2;  // a colour with bits in more than one plane
        uint32_t state = 99;
        const auto next = [&state] {
            state = state * 1103515245u + 12345u;
            return static_cast<uint8_t>(state >> 16);
        };
        for (auto& plane : g->pc.video().ega()) {
            for (uint8_t& b : plane) {
                b = next();
            }
        }
        for (uint8_t& b : g->cga_back_buffer) {
            b = next();
        }
        std::vector<int> before;
        for (uint16_t y = 0; y < 200; ++y) {
            for (uint16_t x = 0; x < 320; ++x) {
                before.push_back(video::read_pixel(*g, x, y));
            }
        }
        g->draw.pen_x = 77;

        cockpit::draw_window_post(*g);

        EXPECT_TRUE(screen_is(*g, [&](int x, int y) -> int {
            const bool covered = (y >= 29 && y <= 110 && behind_window_frame(x, y)) ||
                                 (y >= 111 && under_dashboard(x, y));
            return covered ? g->roles.frame_black : before[static_cast<std::size_t>(y * 320 + x)];
        }));
        const DrawContext& d = g->draw;
        EXPECT_EQ(d.pen_colour, g->roles.frame_black);
        EXPECT_EQ(d.pen_x, 77);
        EXPECT_EQ(d.pen_y, 119);  // the last dashboard row
        EXPECT_EQ(d.x1, 0);
        EXPECT_EQ(d.x2, 319);
        EXPECT_EQ(d.y1, 29);  // the post's rows
        EXPECT_EQ(d.y2, 110);
    }
}

// In the Antarctic storm every flake is a draw of the generator for x (0..511, again until it
// lies on the screen) and one for the row (0..127, again until it lies in the window); the
// rejected draws move the generator on as well. The post and the corners cover the flakes that
// fall behind them. Elsewhere there is no snow and the generator is not touched.
//
// From 2A 07 2D 0D 63: t = 2Ah + 0Dh + 1 = 38h, n = 38h + 63h = 9Bh: 2A9Bh, x = 9Bh = 155;
// 9BD6h gives row 56h = 86, past 81, again; D60Bh row 11: the first flake at (155, 40). 0B3Dh,
// x = 13Dh = 317, and 3D03h, row 3: the second at (317, 32), behind the right corner. 0375h,
// 7557h and 57A0h give 373, 343 and 416, off the screen; then t = A0h + 03h + 1 = A4h, n = A4h +
// 3Dh = E1h: A0E1h, x = 225; E15Bh row 91, again; 5B28h row 40: the third at (225, 69).
// Followed through all 2000 + 64 × wind flakes, the same rule takes 6393 draws at wind 0 (1916
// places, 1877 of them in view), 9501 at 15 (2784, 2724) and 17522 at 55 (4971, 4857).
TEST(WindowView, SnowDrawsUntilEachFlakeLiesInTheWindow) {
    struct Case {
        uint8_t mission;
        int16_t wind_speed;
        std::array<uint8_t, 5> after;
        int in_view;
    };
    const Case cases[] = {
        {6, 15, {0xB3, 0x6B, 0x80, 0x12, 0x91}, 2724},
        {6, 0, {0x8B, 0x55, 0x4B, 0x02, 0x87}, 1877},
        {6, 55, {0xAE, 0x80, 0xA8, 0x7A, 0xA2}, 4857},
        {1, 15, {0x2A, 0x07, 0x2D, 0x0D, 0x63}, 0},
    };
    for (const char adapter : adapters) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "adapter " << adapter << " mission "
                                              << int{c.mission} << " wind " << c.wind_speed);
            auto g = game_on(adapter);
            const ColourRoles roles = g->roles;
            g->state.mission_number = c.mission;
            g->state.wind_speed = c.wind_speed;
            set_attitude(*g, 120, 0);  // nose up: all sky behind the snow
            cockpit::draw_sky_and_ground(*g);
            g->random.rng_state = {0x2A, 0x07, 0x2D, 0x0D, 0x63};

            cockpit::draw_window_post(*g);
            EXPECT_EQ(g->random.rng_state, c.after);
            if (c.mission == 6) {
                EXPECT_EQ(video::read_pixel(*g, 155, 40), roles.ground);
                EXPECT_EQ(video::read_pixel(*g, 225, 69), roles.ground);
            }

            // Snow or sky in view, black behind the post and the corners, nothing outside.
            int in_view = 0;
            EXPECT_TRUE(screen_is(*g, [&](uint16_t x, uint16_t y) -> int {
                if (y < 29 || y > 110) {
                    return 0;
                }
                if (behind_window_frame(x, y)) {
                    return roles.frame_black;
                }
                const bool snow = video::read_pixel(*g, x, y) == roles.ground;
                in_view += snow ? 1 : 0;
                return snow ? roles.ground : roles.sky;
            }));
            EXPECT_EQ(in_view, c.in_view);
        }
    }
}

// The snow as the loop of the storm states it: one call of the generator a draw, one span a
// flake, straight onto the screen.
void snow_a_flake_at_a_time(Game& g) {
    const auto wind = static_cast<uint16_t>(g.state.wind_speed);
    const auto flakes = static_cast<uint16_t>(2000u + 64u * wind);
    g.draw.pen_colour = g.roles.ground;
    for (uint16_t n = 0; n < flakes; ++n) {
        uint16_t x = 0;
        do {
            x = static_cast<uint16_t>(shell::rng_next(g) & 511);
        } while (x > 319);
        uint16_t y = 0;
        do {
            y = static_cast<uint16_t>(shell::rng_next(g) & 127);
        } while (y > 81);
        g.draw.x1 = x;
        g.draw.x2 = x;
        g.draw.pen_y = static_cast<uint16_t>(y + 29);
        video::draw_hspan(g);
    }
}

// The snow leaves every byte of both adapters' memory, the generator and the context as that
// loop does: over scrambled screens, from states of the generator all over, in every colour the
// snow could take (the CGA's checkerboards too), and for counts of flakes from a few to the
// most a wind can make, their ends falling anywhere in the runs the snow draws in.
TEST(WindowView, SnowLeavesWhatAFlakeAtATimeLeaves) {
    const int16_t winds[] = {0, 1, 15, 55, 500, 992, -1, -31};  // 16 to 65,488 flakes
    uint32_t seed = 1;
    for (const char adapter : adapters) {
        const std::vector<uint16_t> colours = adapter == ega
                                                  ? std::vector<uint16_t>{15, 0, 6, 9, 0x1F3}
                                                  : std::vector<uint16_t>{2, 3, 0, 5, 8, 0x10E};
        for (const int16_t wind : winds) {
            for (const uint16_t colour : colours) {
                SCOPED_TRACE(::testing::Message()
                             << "adapter " << adapter << " wind " << wind << " colour " << colour);
                auto snow = game_on(adapter);
                auto expected = game_on(adapter);
                for (Game* g : {snow.get(), expected.get()}) {
                    test_support::scramble(*g, seed, true);
                    g->state.mission_number = 6;
                    g->state.wind_speed = wind;
                    g->roles.ground = colour;
                    for (std::size_t k = 0; k < 5; ++k) {
                        g->random.rng_state[k] = static_cast<uint8_t>(seed * 37 + k * 101);
                    }
                }
                ++seed;

                cockpit::draw_snow(*snow);
                snow_a_flake_at_a_time(*expected);

                EXPECT_EQ(snow->random.rng_state, expected->random.rng_state);
                EXPECT_TRUE(snow->pc.video().ega() == expected->pc.video().ega());
                EXPECT_TRUE(snow->cga_back_buffer == expected->cga_back_buffer);
                const DrawContext& d = snow->draw;
                const DrawContext& e = expected->draw;
                EXPECT_EQ(d.pen_colour, e.pen_colour);
                EXPECT_EQ(d.pen_x, e.pen_x);
                EXPECT_EQ(d.pen_y, e.pen_y);
                EXPECT_EQ(d.x1, e.x1);
                EXPECT_EQ(d.x2, e.x2);
                EXPECT_EQ(d.y1, e.y1);
                EXPECT_EQ(d.y2, e.y2);
            }
        }
    }
}

}  // namespace
