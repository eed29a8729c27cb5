// The gauges and readouts on both adapters: the digits written into each readout's text and the
// pixels drawn, the compass tables, the map, the radar and the clock, and the panel in flight.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "cockpit/gauges.hpp"
#include "cockpit/panel.hpp"
#include "cockpit/readout_text.hpp"
#include "data/compass_tables.hpp"
#include "data/lamp_table.hpp"
#include "data/panel_artwork.hpp"
#include "pc/bios_font.hpp"
#include "pc/virtual_host.hpp"
#include "shell/game.hpp"
#include "shell/reset.hpp"
#include "test_support.hpp"
#include "video/adapter.hpp"
#include "video/lines.hpp"
#include "video/spans.hpp"

namespace {

// Runs `check` on a fresh game with a black screen, once per adapter.
template <class Check>
void on_both(Check check) {
    // The adapter is the character '1' or '2', not a number. A Game is built per pass, so nothing
    // that `check` sets or draws on CGA is left when EGA runs, and a failed ASSERT inside `check`
    // returns from `check` alone, which still lets the second adapter run.
    for (const uint8_t adapter : {'1', '2'}) {
        SCOPED_TRACE(adapter == '1' ? "CGA" : "EGA");
        auto g = std::make_unique<Game>();
        video::select_adapter(*g, adapter);
        check(*g);
    }
}

// The characters drawn in the cells from (x, y) rightwards, each read back as the character whose
// glyph it shows in `colour` on black ('?' for a cell that shows none).
std::string read_text(Game& g, uint16_t x, uint16_t y, std::size_t count, uint16_t colour) {
    // Codes are tried from 32 upwards and the first whose 64 pixels all agree wins, so a wholly
    // black cell reads as a space. That is how the tests below tell a readout that was never drawn
    // ("   ") from one showing zeros. A pixel in a third colour matches neither ink nor background
    // and turns the cell into '?'.
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        const auto cx = static_cast<uint16_t>(x + 8 * i);
        char found = '?';
        for (int code = 32; code < 127 && found == '?'; ++code) {
            bool same = true;
            for (int row = 0; row < 8 && same; ++row) {
                const uint8_t glyph = pc::rom_glyph_row(static_cast<uint8_t>(code), row);
                for (int bit = 0; bit < 8 && same; ++bit) {
                    // Bit 7 of a glyph row is its leftmost pixel: for bit 0 the row is shifted
                    // right by 7, for bit 7 not at all.
                    const uint16_t want = (glyph >> (7 - bit)) & 1 ? colour : 0;
                    same = video::read_pixel(g, static_cast<uint16_t>(cx + bit),
                                             static_cast<uint16_t>(y + row)) == want;
                }
            }
            if (same) {
                found = static_cast<char>(code);
            }
        }
        text += found;
    }
    return text;
}

// The place and length come from the readout itself but the characters come from the screen, so
// comparing the result with view() catches text that was stored without being drawn. It looks for
// the readout colour; the compass letters are drawn in the label colour and need read_text
// directly.
std::string shown(Game& g, const ReadoutText& r) {
    return read_text(g, r.x, r.y, r.view().size(), g.roles.readout);
}

// Whether lamp n shows lit (its inside in lamp_on) or dark (its inside black).
bool lamp_shows_lit(Game& g, int n) {
    // lamp_table holds x, y pairs, so lamp 30 has its corner in entries 60 and 61. The step of 2
    // right and 1 down gets past the frame to one pixel of the inside, which stands for the whole
    // lamp. Any colour other than the two expected ones fails here rather than passing as dark.
    const auto x = static_cast<uint16_t>(lamp_table[2 * n] + 2);
    const auto y = static_cast<uint16_t>(lamp_table[2 * n + 1] + 1);
    const uint8_t inside = video::read_pixel(g, x, y);
    EXPECT_TRUE(inside == g.roles.lamp_on || inside == g.roles.instrument_black) << "lamp " << n;
    return inside == g.roles.lamp_on;
}

// The flag and the picture are checked separately, because code could set one and leave the other
// as it was. The flag must be exactly 1 or 0, not merely nonzero.
void expect_lamp(Game& g, int n, bool lit) {
    EXPECT_EQ(g.failures.lamp_flags[n], lit ? 1 : 0) << "lamp " << n;
    EXPECT_EQ(lamp_shows_lit(g, n), lit) << "lamp " << n;
}

// The columns of row y from x1 to x2 that are not in `colour`.
std::vector<uint16_t> off_colour(Game& g, uint16_t y, uint16_t x1, uint16_t x2, uint16_t colour) {
    // Both ends are included, and x2 below x1 gives an empty list, which expect_row takes as a
    // pass. A caller whose range may be empty therefore checks nothing and has to know it.
    std::vector<uint16_t> wrong;
    for (uint16_t x = x1; x <= x2; ++x) {
        if (video::read_pixel(g, x, y) != colour) {
            wrong.push_back(x);
        }
    }
    return wrong;
}

// The list of wrong columns is compared with an empty one, instead of stopping at the first, so
// that a failure prints exactly which columns are off.
void expect_row(Game& g, uint16_t y, uint16_t x1, uint16_t x2, uint16_t colour) {
    EXPECT_EQ(off_colour(g, y, x1, x2, colour), std::vector<uint16_t>{})
        << "row " << y << " x " << x1 << ".." << x2 << " should be " << colour;
}

// A part of the panel drawn by the game and by the spans, lines and fills it stands for, each on
// its own scrambled game in the same state: screens and contexts must end alike.
struct PanelPart {
    // The three steps are plain function pointers: cockpit functions fit directly, and lambdas fit
    // as long as they capture nothing. Whatever a step needs must therefore be reached through the
    // Game it is given.
    const char* name;
    void (*set_up)(Game&);
    void (*drawn)(Game&);
    void (*reference)(Game&);
};

// Both games get the same adapter, the same scramble seed and the same set_up before they part
// ways, so a difference at the end can come only from `drawn` against `reference`.
void expect_part_as_its_reference(const PanelPart& part) {
    for (const uint8_t adapter : {'1', '2'}) {
        SCOPED_TRACE(testing::Message() << part.name << (adapter == '1' ? " CGA" : " EGA"));
        auto game = std::make_unique<Game>();
        auto reference = std::make_unique<Game>();
        for (Game* g : {game.get(), reference.get()}) {
            video::select_adapter(*g, adapter);
            // The scramble comes before set_up, since it would otherwise overwrite the colours and
            // flags that the part depends on. Starting from scrambled contents also shows up a
            // pixel that a part fails to draw, which on a black screen could pass as correctly
            // black.
            test_support::scramble(*g, 2024, true);
            part.set_up(*g);
        }
        part.drawn(*game);
        part.reference(*reference);
        // The EGA memory and the CGA back buffer are both compared whichever adapter is chosen, so
        // drawing that strays into the other adapter's memory is caught as well. The drawing
        // context is compared byte for byte: a part must also leave behind the pen and other
        // settings that its reference leaves, because later drawing may start from them.
        EXPECT_TRUE(game->pc.video().ega() == reference->pc.video().ega());
        EXPECT_TRUE(game->cga_back_buffer == reference->cga_back_buffer);
        EXPECT_EQ(std::memcmp(&game->draw, &reference->draw, sizeof game->draw), 0);
    }
}

}  // namespace

// The number of places is the length of the span passed in. A short value is padded with zeros on
// the left, and a value too wide loses its high digits instead of running over: 1000 in three
// places gives "000".
TEST(Readouts, WriteDigitsRightAlignsWithLeadingZeros) {
    struct Case {
        uint16_t value;
        std::size_t places;
        std::string_view field;
    };
    const Case cases[] = {
        {42, 4, "0042"},  {0, 3, "000"},   {0, 1, "0"},        {6500, 4, "6500"},
        {9, 2, "09"},     {359, 3, "359"}, {65535, 4, "5535"},  // too wide: the low digits
        {1000, 3, "000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::array<char, 8> text{};
        text.fill('x');
        // The field starts at offset 2 in an array of eight 'x' characters. With the widest case
        // of 4 places it covers offsets 2 to 5, which leaves guards on both sides to show a write
        // that starts early or runs long.
        cockpit::write_digits(std::span<char>(text).subspan(2, c.places), c.value);
        EXPECT_EQ(std::string_view(text.data() + 2, c.places), c.field);
        // Nothing outside the field is touched.
        EXPECT_EQ(text[0], 'x');
        EXPECT_EQ(text[1], 'x');
        EXPECT_EQ(text[2 + c.places], 'x');
    }
}

// The first loop checks the rule for all 256 angles, and the list after it pins a few bearings by
// hand, so an error in the rule's own arithmetic would not go unseen.
TEST(Readouts, CompassDegreesOfEveryAngle) {
    // Angle i turns i x 360 / 256 degrees from east toward north; the bearing is 90 less that,
    // the turn's fraction always taken up: the whole turn t = (90 - entry) mod 360 is the least
    // with t x 256 >= i x 360.
    for (int i = 0; i < 256; ++i) {
        const int entry = compass_degrees[i];
        ASSERT_LT(entry, 360) << i;
        // C++ keeps the sign of the dividend in %, so 360 is added and the remainder taken again
        // to bring the turn into 0 to 359. For angle 65 the entry is 358: 90 - 358 = -268, which
        // becomes 92.
        const int turn = ((90 - entry) % 360 + 360) % 360;
        // These two bounds together say "rounded up" without floating point. Angle 65 is 91.4
        // degrees, so the turn must be 92: 92 x 256 = 23552 reaches 65 x 360 = 23400, while 91 x
        // 256 = 23296 falls short.
        EXPECT_GE(turn * 256, i * 360) << "angle " << i;
        EXPECT_LT((turn - 1) * 256, i * 360) << "angle " << i;
    }
    const std::pair<int, int> known[] = {{0, 90},   {1, 88},    {2, 87},    {64, 0},    {65, 358},
                                         {96, 315}, {128, 270}, {130, 267}, {192, 180}, {255, 91}};
    for (const auto& [angle, degrees] : known) {
        EXPECT_EQ(compass_degrees[angle], degrees) << angle;
    }
}

// Each direction covers 32 values centred on its exact angle, which is why east is split: 240 to
// 255 lie just short of a full turn and 0 to 15 just after it.
TEST(Readouts, CompassLettersByDirection) {
    struct Case {
        uint16_t first;
        uint16_t last;
        std::string_view letters;
    };
    const Case cases[] =
        {
            {0, 15, "EE"},    {16, 47, "NE"},   {48, 79, "NN"},   {80, 111, "NW"},
            {112, 143, "WW"}, {144, 175, "SW"}, {176, 207, "SS"}, {208, 239, "SE"},
            {240, 271, "EE"},  // the top of the range is a full turn plus the largest compass error
        };
    // Both ends of each band are walked, so a boundary that slips by one shows up with the value
    // that failed. Beyond the table, 272 is 272 - 256 = 16, the first north-east value, and 0xFFFF
    // comes down to 255, which is east.
    for (const Case& c : cases) {
        for (uint16_t d = c.first; d <= c.last; ++d) {
            EXPECT_EQ(compass_pair(d), c.letters) << d;
        }
    }
    // Past the table the value goes round the circle again: it never reads past the letters.
    EXPECT_EQ(compass_pair(272), "NE");
    EXPECT_EQ(compass_pair(0xFFFF), "EE");
}

// Each case drives one gauge through its show function and then checks four results of that call:
// the stored digits, the digits on screen, the pair of lamps and the two rows of the bar. Several
// cases set a larger value first, so that a bar or lamp left over from it would fail.
TEST(BarGauges, DigitsLampsAndBar) {
    struct Case {
        const char* what;
        void (*show)(Game&);
        // A pointer to member, because the table is built before on_both creates the games; the
        // readout is picked out of whichever game is under test.
        ReadoutText InstrumentState::*text;
        std::string_view digits;
        int low_lamp;  // the high lamp is the next one
        bool low;
        bool high;
        uint16_t x0;
        // `row` is the upper of the bar's two rows, `lit` counts lit columns from x0, and `end` is
        // the last column that must be black, included. The figures fit one column for 128 rpm,
        // for 64 of altitude and for 4 of airspeed, fractions dropped: 6500 / 128 gives 50, 3415 /
        // 64 gives 53 and 210 / 4 gives 52.
        uint16_t row;
        uint16_t lit;
        uint16_t end;
    };
    const Case cases[] = {
        {"engine 6500",
         [](Game& g) {
             g.heli.engine_rpm = 6500;
             cockpit::show_engine_rpm(g);
         },
         &InstrumentState::engine_rpm_text, "6500", 30, false, true, 58, 123, 50, 111},
        {"engine 0 after 6500",
         [](Game& g) {
             // The high value leaves 50 lit columns and the high lamp on. Going to 0 has to
             // blacken the whole bar and swap the lamps, which a gauge that merely draws its lit
             // part would not do.
             g.heli.engine_rpm = 6500;
             cockpit::show_engine_rpm(g);
             g.heli.engine_rpm = 0;
             cockpit::show_engine_rpm(g);
         },
         &InstrumentState::engine_rpm_text, "0000", 30, true, false, 58, 123, 0, 111},
        {"engine 1000 and 5700 light nothing",
         [](Game& g) {
             // Both values lie just inside the quiet range: the high lamp needs more than 5700, as
             // the 5701 case shows for the rotor, and 1000 is already enough to keep the low lamp
             // out, while 900 is not.
             g.heli.engine_rpm = 5700;
             cockpit::show_engine_rpm(g);
             g.heli.engine_rpm = 1000;
             cockpit::show_engine_rpm(g);
         },
         &InstrumentState::engine_rpm_text, "1000", 30, false, false, 58, 123, 7, 111},
        {"rotor falling from 5000 to 900",
         [](Game& g) {
             g.heli.rotor_rpm = 5000;
             cockpit::show_rotor_rpm(g);
             g.heli.rotor_rpm = 900;
             cockpit::show_rotor_rpm(g);
         },
         &InstrumentState::rotor_rpm_text, "0900", 32, true, false, 58, 154, 7, 111},
        {"rotor 5701",
         [](Game& g) {
             g.heli.rotor_rpm = 5701;
             cockpit::show_rotor_rpm(g);
         },
         &InstrumentState::rotor_rpm_text, "5701", 32, false, true, 58, 154, 44, 111},
        {"altitude 3415",
         [](Game& g) {
             g.heli.altitude = 3415;
             cockpit::show_altitude(g);
         },
         &InstrumentState::altitude_text, "3415", 38, false, true, 210, 123, 53, 263},
        {"altitude 399",
         [](Game& g) {
             g.heli.altitude = 399;
             cockpit::show_altitude(g);
         },
         &InstrumentState::altitude_text, "0399", 38, true, false, 210, 123, 6, 263},
        {"airspeed -20 reads half its size",
         [](Game& g) {
             // Flying backwards is shown by size alone, without a sign. The digits show half of
             // it, 0010, while the bar has 20 / 4 = 5 columns.
             g.heli.airspeed = -20;
             cockpit::show_airspeed(g);
         },
         &InstrumentState::airspeed_text, "0010", 40, true, false, 210, 154, 5, 264},
        {"airspeed 210",
         [](Game& g) {
             g.heli.airspeed = 210;
             cockpit::show_airspeed(g);
         },
         &InstrumentState::airspeed_text, "0105", 40, false, false, 210, 154, 52, 264},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        on_both([&](Game& g) {
            c.show(g);
            const ReadoutText& text = g.instruments.*c.text;
            EXPECT_EQ(text.view(), c.digits);
            EXPECT_EQ(shown(g, text), c.digits);
            expect_lamp(g, c.low_lamp, c.low);
            expect_lamp(g, c.low_lamp + 1, c.high);
            for (const uint16_t row : {c.row, static_cast<uint16_t>(c.row + 1)}) {
                // With nothing lit the last lit column would be x0 - 1, an empty range that
                // expect_row passes without looking, so the check is left out and the black check
                // below covers the bar from x0 on.
                if (c.lit != 0) {
                    expect_row(g, row, c.x0, static_cast<uint16_t>(c.x0 + c.lit - 1),
                               g.roles.panel);
                }
                expect_row(g, row, static_cast<uint16_t>(c.x0 + c.lit), c.end, 0);
            }
        });
    }
}

// The three speeds are shown one after another on the same game, and the order matters: what the
// second and third bars leave past column 264 was lit by the first.
TEST(BarGauges, FastestAirspeedsLightPastTheGaugeEnd) {
    on_both([](Game& g) {
        const auto bar = [&](int16_t airspeed) {
            g.heli.airspeed = airspeed;
            cockpit::show_airspeed(g);
        };
        bar(-224);
        // The digits take the size of -224 and halve it, giving 0112. The lit part then reaches
        // column 266, two past the 264 at which the black part of a slower bar ends.
        EXPECT_EQ(g.instruments.airspeed_text.view(), "0112");
        for (const uint16_t row : {154, 155}) {
            expect_row(g, row, 210, 266, g.roles.panel);
            EXPECT_EQ(video::read_pixel(g, 267, row), 0);
        }
        // The black part runs backwards from 265 and draws nothing: 266 stays lit.
        bar(220);
        for (const uint16_t row : {154, 155}) {
            expect_row(g, row, 210, 266, g.roles.panel);
        }
        // A slower bar blackens up to the gauge's end only; the two pixels past it stay lit.
        bar(100);
        // 100 / 4 = 25 lit columns, 210 to 234. The black part covers 235 to 264, so columns 265
        // and 266 still show what the speed of -224 drew.
        EXPECT_EQ(g.instruments.airspeed_text.view(), "0050");
        for (const uint16_t row : {154, 155}) {
            expect_row(g, row, 210, 234, g.roles.panel);
            expect_row(g, row, 235, 264, 0);
            expect_row(g, row, 265, 266, g.roles.panel);
            EXPECT_EQ(video::read_pixel(g, 267, row), 0);
        }
    });
}

// The sign has a cell of its own and is present for every case, with zero counted as positive. The
// digits hold the size, so -3 reads "-003" and not a wrapped unsigned number.
TEST(Readouts, ClimbRateSignAndDigits) {
    const std::pair<int16_t, std::string_view> cases[] = {
        {-3, "-003"}, {0, "+000"}, {15, "+015"}, {-16, "-016"}};
    for (const auto& [climb, text] : cases) {
        SCOPED_TRACE(climb);
        on_both([&](Game& g) {
            g.heli.climb_rate = climb;
            cockpit::show_climb_rate(g);
            EXPECT_EQ(g.instruments.climb_text.view(), text);
            EXPECT_EQ(read_text(g, 152, 152, 4, g.roles.readout), text);
        });
    }
}

// The heading is a byte with 256 steps to the turn, starting at east and running toward north. It
// goes through compass_degrees, so the readings here are table entries: 64, due north, reads 000,
// and 255, just short of east, reads 091.
TEST(Readouts, HeadingInCompassDegrees) {
    const std::pair<uint8_t, std::string_view> cases[] = {
        {0, "090"}, {64, "000"}, {96, "315"}, {192, "180"}, {255, "091"}};
    for (const auto& [heading, text] : cases) {
        SCOPED_TRACE(int{heading});
        on_both([&](Game& g) {
            g.heli.heading = heading;
            cockpit::show_heading(g);
            EXPECT_EQ(g.instruments.heading_text.view(), text);
            EXPECT_EQ(read_text(g, 104, 168, 3, g.roles.readout), text);
        });
    }
}

// One game is taken through three states in order, because the last depends on the digits that the
// second one drew.
TEST(Readouts, MissileWarningBoxAndBearing) {
    on_both([](Game& g) {
        auto& alert = g.failures.lamp_flags[lamp_missile_alert];
        // Two sample points tell the box's inside from its outline. With a missile coming both are
        // lamp_on, so the box is solid; without one the inside is dark and the corner takes the
        // frame colour.
        const auto box_inside = [&] { return video::read_pixel(g, 70, 188); };
        const auto box_corner = [&] { return video::read_pixel(g, 64, 184); };

        alert = 1;
        g.shots.missile_bearing = 130;
        cockpit::show_missile_warning(g);
        EXPECT_EQ(read_text(g, 64, 176, 3, g.roles.readout), "267");
        EXPECT_EQ(box_inside(), g.roles.lamp_on);
        EXPECT_EQ(box_corner(), g.roles.lamp_on);
        expect_row(g, 192, 64, 87, g.roles.lamp_on);

        // Only the low byte is the angle.
        g.shots.missile_bearing = 0x0302;
        // 0x0302 has 2 as its low byte, and angle 2 has the bearing 87. Using the whole word as an
        // index would read far past the 256 entries of the table.
        cockpit::show_missile_warning(g);
        EXPECT_EQ(g.instruments.missile_text.view(), "087");
        EXPECT_EQ(read_text(g, 64, 176, 3, g.roles.readout), "087");

        // The missile gone, the box goes dark and the last bearing stays above it.
        alert = 0;
        // Bearing 64 would read "000" if it were written, so finding "087" afterwards shows that
        // the digits are left alone while the alert is off.
        g.shots.missile_bearing = 64;
        cockpit::show_missile_warning(g);
        EXPECT_EQ(box_inside(), g.roles.instrument_black);
        EXPECT_EQ(box_corner(), g.roles.lamp_frame);
        EXPECT_EQ(video::read_pixel(g, 87, 192), g.roles.lamp_frame);
        EXPECT_EQ(read_text(g, 64, 176, 3, g.roles.readout), "087");
    });
}

TEST(Readouts, WindSpeedAndTheLettersItBlowsFrom) {
    struct Case {
        int16_t speed;
        uint8_t direction;
        std::string_view digits;
        std::string_view letters;
    };
    // The direction says where the wind blows to, and the letters name the opposite side, half a
    // turn or 128 further on. 64 is north, so 192 gives "SS"; 42 gives 170, "SW"; 160 gives 288,
    // which goes round to 32, "NE".
    const Case cases[] = {
        {6, 64, "006", "SS"}, {55, 42, "055", "SW"}, {0, 0, "000", "WW"}, {12, 160, "012", "NE"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.direction});
        on_both([&](Game& g) {
            g.state.wind_speed = c.speed;
            g.state.wind_direction = c.direction;
            cockpit::show_wind(g);
            // The digits and the letters are drawn in different colours, readout and label, so
            // each is read back in its own. Reading the letters in the readout colour would give
            // '?' if the two differ.
            EXPECT_EQ(read_text(g, 280, 136, 3, g.roles.readout), c.digits);
            EXPECT_EQ(read_text(g, 304, 136, 2, g.roles.label), c.letters);
        });
    }
}

// A new game's mission already has a temperature of 72. The second value fills all three places
// and overwrites the first, which shows that the old digits do not remain underneath.
TEST(Readouts, TemperatureAndTheFixedReadout) {
    on_both([](Game& g) {
        EXPECT_EQ(g.mission.temperature, 72);
        cockpit::show_temperature(g);
        EXPECT_EQ(read_text(g, 280, 144, 3, g.roles.readout), "072");
        g.mission.temperature = 335;
        cockpit::show_temperature(g);
        EXPECT_EQ(read_text(g, 280, 144, 3, g.roles.readout), "335");
        cockpit::show_fixed_readout(g);
        EXPECT_EQ(read_text(g, 104, 176, 3, g.roles.readout), "000");
    });
}

// The ranges fit one unit for 256 of distance: 6000 / 256 gives 023, and 6000 both west and south
// is about 8485 away, giving 033. The dot's offset is the distance divided by 512 and rounded
// down, not toward zero, so 6000 east is 11 pixels right of 300 but 6000 west is 12 left of it.
// The same rounding sends 1 west to 299 while 511 east stays at 300.
TEST(HomeRangeAndMap, RangeLettersAndDot) {
    struct Case {
        const char* what;
        int16_t dx;  // the helicopter's place from the base, which is also the map's centre
        int16_t dz;
        std::string_view range;
        std::string_view letters;
        uint16_t dot_x;
        uint16_t dot_y;
    };
    const Case cases[] = {
        {"on the pad, where no direction reads as the diagonal", 0, 0, "000", "NE", 300, 180},
        {"6000 east", 6000, 0, "023", "EE", 311, 180},
        {"6000 west", -6000, 0, "023", "WW", 288, 180},
        {"6000 north", 0, 6000, "023", "NN", 300, 169},
        {"6000 south-west", -6000, -6000, "033", "SW", 288, 192},
        {"511 east stays in the centre pixel", 511, 0, "001", "EE", 300, 180},
        {"1 west is a pixel left", -1, 0, "000", "WW", 299, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        on_both([&](Game& g) {
            // Positions are unsigned words with the base at 16384 on both axes, so a negative
            // offset has to be added before the cast. North is a larger z but a smaller screen
            // row, as the 6000 north case shows with row 169.
            g.heli.heli_x = static_cast<uint16_t>(16384 + c.dx);
            g.heli.heli_z = static_cast<uint16_t>(16384 + c.dz);
            g.failures.beacon_lamp() = 1;
            cockpit::show_home_range_and_map(g);
            EXPECT_EQ(g.instruments.home_range_text.view(), c.range);
            EXPECT_EQ(read_text(g, 280, 128, 3, g.roles.readout), c.range);
            EXPECT_EQ(read_text(g, 304, 128, 2, g.roles.label), c.letters);
            EXPECT_EQ(g.instruments.map_dot.x, c.dot_x);
            EXPECT_EQ(g.instruments.map_dot.y, c.dot_y);
            // The dot is two pixels wide and one high, and map_dot names its left pixel. It is
            // drawn because the beacon lamp was set above; without it the place would be kept but
            // not shown.
            expect_row(g, c.dot_y, c.dot_x, static_cast<uint16_t>(c.dot_x + 1), g.roles.panel);
        });
    }
}

// One game carries the dot through three calls: shown at the edge, gone past the edge, and back
// once the map's centre moves. The ASSERTs on the first place stop the test early, as the later
// checks would mean nothing if the dot had never been there.
TEST(HomeRangeAndMap, DotLeavesTheMapPastSixThousand) {
    on_both([](Game& g) {
        g.failures.beacon_lamp() = 1;
        g.heli.heli_x = 16384 + 6000;
        g.heli.heli_z = 16384 + 1024;  // two pixels north: clear of the grid's rows
        cockpit::show_home_range_and_map(g);
        ASSERT_EQ(g.instruments.map_dot.x, 311);
        ASSERT_EQ(g.instruments.map_dot.y, 178);
        expect_row(g, 178, 311, 312, g.roles.panel);

        // 6001 east: the old dot is erased, the grid redrawn through it, and no dot is stored.
        g.heli.heli_x = 16384 + 6001;
        // One step past 6000 is enough to drop the dot. map_dot still holds 311, 178 afterwards:
        // the stored place is that of the last dot that fitted, and does not say whether one is on
        // the screen.
        cockpit::show_home_range_and_map(g);
        EXPECT_EQ(g.instruments.map_dot.x, 311);
        EXPECT_EQ(g.instruments.map_dot.y, 178);
        // Grid columns lie on multiples of 4. The dot covered 311 and 312, and 312 = 4 x 78 is a
        // grid column, so erasing to black alone would leave a gap in the grid there.
        for (uint16_t x = 288; x <= 312; ++x) {
            const uint16_t want = x % 4 == 0 ? g.roles.grid_colour : g.roles.frame_black;
            EXPECT_EQ(video::read_pixel(g, x, 178), want) << x;
        }

        // The map centres on the navigation point, not on the base.
        g.navigation.nav_target_x = 16384 + 6001;
        // The helicopter now has the target's x and lies 1024 south of it, so the dot returns to
        // column 300 and goes 1024 / 512 = 2 rows below the centre, to 182.
        g.navigation.nav_target_z = 16384 + 2048;
        cockpit::show_home_range_and_map(g);
        EXPECT_EQ(g.instruments.map_dot.x, 300);
        EXPECT_EQ(g.instruments.map_dot.y, 182);
        expect_row(g, 182, 300, 301, g.roles.panel);
    });
}

// The two conditions are tried separately: the frame count decides whether anything is worked out
// at all, and the beacon lamp decides only whether the dot is lit.
TEST(HomeRangeAndMap, EveryFourthFrameAndTheDotOnlyWithABeacon) {
    on_both([](Game& g) {
        g.heli.heli_x = 16384 + 2560;
        g.heli.heli_z = 16384 + 1024;
        g.state.frame_count = 2;  // bit 1 set: not this time
        cockpit::show_home_range_and_map(g);
        EXPECT_EQ(g.instruments.map_dot.x, 0);
        EXPECT_EQ(read_text(g, 280, 128, 3, g.roles.readout), "   ");
        EXPECT_EQ(read_text(g, 304, 128, 2, g.roles.label), "  ");

        g.state.frame_count = 4;
        cockpit::show_home_range_and_map(g);  // no beacon tuned: the place is kept, not shown
        // 2560 / 512 = 5 columns right and 1024 / 512 = 2 rows up from 300, 180. The range and
        // letters are drawn without a beacon too, so the missing dot cannot be put down to a
        // skipped frame.
        EXPECT_EQ(g.instruments.map_dot.x, 305);
        EXPECT_EQ(g.instruments.map_dot.y, 178);
        expect_row(g, 178, 305, 306, 0);
        EXPECT_EQ(read_text(g, 280, 128, 3, g.roles.readout),
                  std::string(g.instruments.home_range_text.view()));
        EXPECT_EQ(read_text(g, 304, 128, 2, g.roles.label), "EE");
    });
}

TEST(Bearings, EachBeaconOnItsFrequency) {
    on_both([](Game& g) {
        NavigationState& n = g.navigation;
        // The helicopter 1000 east of the base; the home beacon 1000 south of it, the rescue
        // beacon 1000 east of it.
        g.heli.heli_x = 16384 + 1000;
        // Each beacon has its own frequency and lies in a different direction from the helicopter,
        // so a bearing taken to the wrong beacon gives different digits.
        n.home_beacon_frequency = 40;
        n.home_beacon_x = 16384 + 1000;
        n.home_beacon_z = 16384 - 1000;
        n.rescue_beacon_frequency = 60;
        n.rescue_beacon_x = 16384 + 2000;
        n.rescue_beacon_z = 16384;
        cockpit::show_start_bearings(g);
        EXPECT_EQ(read_text(g, 104, 184, 3, g.roles.readout), "000");
        EXPECT_EQ(read_text(g, 192, 168, 3, g.roles.readout), "000");
        EXPECT_EQ(read_text(g, 192, 176, 3, g.roles.readout), "000");

        const auto all_three = [&] {
            cockpit::show_base_bearing(g);
            cockpit::show_home_beacon_bearing(g);
            cockpit::show_rescue_bearing(g);
        };
        // The order of tuning matters. The base and home readouts keep their last digits when
        // tuned away, but the rescue readout goes back to 000, so 60 must come last for its
        // bearing to be on the screen when all three are read. The base answers on 23, which the
        // test does not have to set.
        for (const uint16_t f : {23, 40, 60}) {
            n.radio_frequency = f;
            all_three();
        }
        EXPECT_EQ(read_text(g, 104, 184, 3, g.roles.readout), "270");  // the base lies west
        EXPECT_EQ(read_text(g, 192, 176, 3, g.roles.readout), "180");  // home beacon south
        EXPECT_EQ(read_text(g, 192, 168, 3, g.roles.readout), "090");  // rescue beacon east

        // Tuned to no beacon: the rescue bearing reads 000, the other two keep their digits.
        n.radio_frequency = 5;
        all_three();
        EXPECT_EQ(read_text(g, 104, 184, 3, g.roles.readout), "270");
        EXPECT_EQ(read_text(g, 192, 176, 3, g.roles.readout), "180");
        EXPECT_EQ(read_text(g, 192, 168, 3, g.roles.readout), "000");
        EXPECT_EQ(g.instruments.rescue_bearing_text.view(), "000");
    });
}

TEST(Bearings, RadioFrequencyAndBeaconLamp) {
    on_both([](Game& g) {
        NavigationState& n = g.navigation;
        n.radio_frequency = 23;
        // Setting radio_frequency changes neither the lamp nor the readout by itself:
        // update_beacon_lamp compares it with the beacons and show_radio_frequency writes the
        // digits, so a retune needs both calls.
        cockpit::update_beacon_lamp(g);
        expect_lamp(g, lamp_beacon, true);
        cockpit::show_radio_frequency(g);
        EXPECT_EQ(read_text(g, 192, 184, 3, g.roles.readout), "023");

        // The home and rescue beacons on one frequency: still one lamp, lit.
        n.home_beacon_frequency = 7;
        n.rescue_beacon_frequency = 7;
        n.radio_frequency = 7;
        cockpit::update_beacon_lamp(g);
        expect_lamp(g, lamp_beacon, true);

        // 99 matches neither the base's 23 nor the 7 now shared by the other two, so the lamp goes
        // out, while the digits show the frequency whether or not a beacon answers.
        n.radio_frequency = 99;
        cockpit::update_beacon_lamp(g);
        expect_lamp(g, lamp_beacon, false);
        cockpit::show_radio_frequency(g);
        EXPECT_EQ(read_text(g, 192, 184, 3, g.roles.readout), "099");
    });
}

// Gauges are numbered from 1. Number 3 reads the fuel, and the others tested read gauge_levels,
// with the index shifted to make room for it: gauge 1 takes level 0, but gauge 4 takes level 2 and
// gauge 6 level 4.
TEST(SmallGauges, HeightAndLamp) {
    struct Case {
        int gauge;
        void (*set)(Game&, uint16_t);
        uint16_t value;
        uint16_t top;  // the highest lit row
        bool lamp;
    };
    const auto fuel = [](Game& g, uint16_t v) { g.heli.fuel = v; };
    const auto level0 = [](Game& g, uint16_t v) {
        g.failures.gauge_levels[0] = static_cast<uint8_t>(v);
    };
    const auto level2 = [](Game& g, uint16_t v) {
        g.failures.gauge_levels[2] = static_cast<uint8_t>(v);
    };
    const auto level4 = [](Game& g, uint16_t v) {
        g.failures.gauge_levels[4] = static_cast<uint8_t>(v);
    };
    // The height is the value divided by 32 for a level or by 4096 for fuel, held to 7 rows above
    // the bottom, so even 0 lights the bottom row. Level 64 gives 2 rows, 152 - 2 = 150, and fuel
    // 65535 stays at 129 just like 32767. A level's lamp lights below 32 and above 224; the fuel
    // lamp lights below 8192 and stays dark when full.
    const Case cases[] = {
        {3, fuel, 8191, 135, true},   {3, fuel, 8192, 134, false}, {3, fuel, 0, 136, true},
        {3, fuel, 32767, 129, false}, {1, level0, 255, 129, true}, {1, level0, 224, 129, false},
        {1, level0, 32, 135, false},  {1, level0, 31, 136, true},  {4, level2, 127, 149, false},
        {6, level4, 64, 150, false},  {6, level4, 225, 145, true}, {3, fuel, 65535, 129, false},
    };
    struct Place {
        uint16_t x1;
        uint16_t bottom;
    };
    const Place places[] = {{4, 136}, {20, 136}, {36, 136}, {4, 152}, {20, 152}, {36, 152}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gauge " << c.gauge << " value " << c.value);
        on_both([&](Game& g) {
            const Place& p = places[c.gauge - 1];
            // A full gauge first: the new height must clear it.
            c.set(g, c.gauge == 3 ? 32767 : 255);
            cockpit::show_small_gauge(g, c.gauge);
            c.set(g, c.value);
            cockpit::show_small_gauge(g, c.gauge);
            const auto x2 = static_cast<uint16_t>(p.x1 + 4);
            // All eight rows from the bottom up are checked: lit from `top` down, black above it.
            // The lamps of the six gauges follow one another, so gauge 3 has lamp 26.
            for (auto y = static_cast<uint16_t>(p.bottom - 7); y <= p.bottom; ++y) {
                expect_row(g, y, p.x1, x2, y >= c.top ? g.roles.panel : g.roles.frame_black);
            }
            expect_lamp(g, 23 + c.gauge, c.lamp);
        });
    }
}

// The three columns are five pixels wide and count upwards from row 150, so a larger value sits
// higher on the screen. The rows listed are samples around the edges where the colour changes, not
// the whole column.
TEST(IndicatorColumns, CollectivePedalAndEngineLoad) {
    on_both([](Game& g) {
        const uint16_t panel = g.roles.panel;
        const uint16_t black = g.roles.instrument_black;
        const uint16_t bar = g.roles.gauge_frame;
        const auto column =
            [&](uint16_t x, std::initializer_list<std::pair<uint16_t, uint16_t>> rows_and_colours) {
                for (const auto& [y, colour] : rows_and_colours) {
                    expect_row(g, y, x, static_cast<uint16_t>(x + 4), colour);
                }
            };

        // The collective is a black mark two rows high on a lit column, its upper row at 150 minus
        // the value. 15 puts it on 135 and 136, and 7 on 143 and 144, so finding row 136 lit again
        // proves that the old mark was cleared.
        g.heli.collective = 15;
        cockpit::show_collective(g);
        g.heli.collective = 7;
        cockpit::show_collective(g);
        column(169, {{134, panel},
                     {136, panel},
                     {142, panel},
                     {143, black},
                     {144, black},
                     {145, panel},
                     {150, panel}});

        // The pedal fills in the gauge_frame colour from row 150 minus its value down to row 150,
        // and row 142 stays black as a fixed centre line. At 8 the fill would begin on that very
        // row, so it shows from 143; at 16 it runs from 134 to the bottom on both sides of the
        // line.
        g.heli.pedal = 8;
        cockpit::show_pedal(g);
        column(177, {{134, panel}, {141, panel}, {142, black}, {143, bar}, {150, bar}});
        g.heli.pedal = 16;
        cockpit::show_pedal(g);
        column(177, {{134, bar}, {141, bar}, {142, black}, {143, bar}, {150, bar}});
        g.heli.pedal = 1;
        cockpit::show_pedal(g);
        column(177, {{134, panel}, {142, black}, {148, panel}, {149, bar}, {150, bar}});

        // 14 is the lowest load that lights the lamp. The mark sits at 150 - 14 = 136 and moves
        // down one row for 13, where the lamp must go out again.
        g.failures.engine_load = 14;
        cockpit::show_engine_load(g);
        column(185, {{135, panel}, {136, black}, {137, black}, {138, panel}});
        expect_lamp(g, lamp_engine_load, true);
        g.failures.engine_load = 13;
        cockpit::show_engine_load(g);
        column(185, {{136, panel}, {137, black}, {138, black}, {139, panel}});
        expect_lamp(g, lamp_engine_load, false);
    });
}

// Banked right, the ground rises on the right. The boundary crosses two rows: on 137 the ground
// begins at column 147, on 138 already at 136. Above and below those rows the colour is solid, and
// the pixels just outside columns 130 to 152 and rows 132 to 145 must stay black.
TEST(AttitudeIndicator, BandAtHorizonHundredAndBankSixteen) {
    on_both([](Game& g) {
        const uint16_t sky = g.roles.sky;
        const uint16_t ground = g.roles.ground;
        g.heli.horizon_y = 100;
        g.heli.bank = 16;
        cockpit::show_attitude(g);
        for (uint16_t y = 132; y <= 136; ++y) {
            expect_row(g, y, 130, 152, sky);
        }
        expect_row(g, 137, 130, 146, sky);
        expect_row(g, 137, 147, 152, ground);
        expect_row(g, 138, 130, 135, sky);
        expect_row(g, 138, 136, 152, ground);
        for (uint16_t y = 139; y <= 145; ++y) {
            expect_row(g, y, 130, 152, ground);
        }
        // Nothing beyond the indicator.
        EXPECT_EQ(video::read_pixel(g, 129, 137), 0);
        EXPECT_EQ(video::read_pixel(g, 153, 138), 0);
        EXPECT_EQ(video::read_pixel(g, 140, 131), 0);
        EXPECT_EQ(video::read_pixel(g, 140, 146), 0);
        expect_lamp(g, 34, false);
        expect_lamp(g, 35, true);
        expect_lamp(g, 36, false);
        expect_lamp(g, 37, true);
    });
}

// The three pictures are drawn over each other on one game, so each has to repaint the whole
// indicator, including rows where the picture before it had the other colour.
TEST(AttitudeIndicator, LevelAndLeftBankPictures) {
    on_both([](Game& g) {
        const uint16_t sky = g.roles.sky;
        const uint16_t ground = g.roles.ground;
        // Level: the ground starts on the horizon's row.
        cockpit::show_attitude(g);
        expect_row(g, 137, 130, 152, sky);
        expect_row(g, 138, 130, 152, ground);

        // Banked left by 32: four band rows with the ground high on the left.
        g.heli.bank = -32;
        cockpit::show_attitude(g);
        expect_row(g, 135, 130, 152, sky);
        // Each entry is the first sky column of its row. On row 136 the ground has just columns
        // 130 and 131, and by row 139 it reaches 148, an advance of 5 or 6 columns a row.
        const std::array<uint16_t, 4> edges{132, 138, 143, 149};
        for (uint16_t i = 0; i < 4; ++i) {
            const auto y = static_cast<uint16_t>(136 + i);
            expect_row(g, y, 130, static_cast<uint16_t>(edges[i] - 1), ground);
            expect_row(g, y, edges[i], 152, sky);
        }
        expect_row(g, 140, 130, 152, ground);

        // Nose up and banked right by 48, the steepest: six band rows.
        g.heli.horizon_y = 120;
        g.heli.bank = 48;
        cockpit::show_attitude(g);  // centre row 139
        expect_row(g, 135, 130, 152, sky);
        // The first and last of the six band rows mirror each other: two columns of ground at the
        // right end of row 136, two columns of sky at the left end of row 141.
        expect_row(g, 136, 130, 150, sky);
        expect_row(g, 136, 151, 152, ground);
        expect_row(g, 141, 130, 131, sky);
        expect_row(g, 141, 132, 152, ground);
        expect_row(g, 142, 130, 152, ground);
    });
}

TEST(AttitudeIndicator, LampsShowBankAndPitch) {
    struct Case {
        int16_t horizon_y;
        int16_t bank;
        std::array<bool, 4> lamps;  // 34 upper left, 35 upper right, 36 lower left, 37 lower right
    };
    // Pitch picks the upper or lower pair (a horizon_y of 90 the upper, 110 the lower) and bank
    // picks the left or right pair. With one of them level, both lamps of the pair light; with
    // both off level, just the corner they share does, so 90 with -32 lights the upper left. Level
    // in both lights none.
    const Case cases[] = {
        {100, 0, {false, false, false, false}},  {100, 16, {false, true, false, true}},
        {100, -16, {true, false, true, false}},  {90, 0, {true, true, false, false}},
        {110, 0, {false, false, true, true}},    {90, -32, {true, false, false, false}},
        {110, 32, {false, false, false, true}},  {90, 32, {false, true, false, false}},
        {140, -48, {false, false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "horizon " << c.horizon_y << " bank " << c.bank);
        on_both([&](Game& g) {
            g.heli.horizon_y = c.horizon_y;
            g.heli.bank = c.bank;
            cockpit::show_attitude(g);
            for (int i = 0; i < 4; ++i) {
                expect_lamp(g, 34 + i, c.lamps[i]);
            }
        });
    }
}

TEST(Clock, ShowsTheMinuteOnceAndRemembersItAcrossMissions) {
    // 09:05:30 by the BIOS tick count.
    const uint64_t ticks = uint64_t{9 * 3600 + 5 * 60 + 30} * pc::ticks_per_day / 86400;
    on_both([&](Game& g) {
        pc::VirtualHost host(ticks * pc::clocks_per_tick);
        // The clock takes its time from the attached host, so the test decides what time it is and
        // can move it on without waiting.
        g.pc.attach(&host);
        cockpit::show_clock(g);
        EXPECT_EQ(g.state.clock_hours, 9);
        EXPECT_EQ(g.state.clock_minutes, 5);
        // The minute last drawn is kept in one word, hours in the high byte and minutes in the
        // low: 9 x 256 + 5 = 2309. show_clock can tell from it whether a redraw is due.
        EXPECT_EQ(g.instruments.clock_shown, 9 * 256 + 5);
        EXPECT_EQ(read_text(g, 144, 192, 2, g.roles.readout), "09");
        EXPECT_EQ(read_text(g, 160, 192, 3, g.roles.readout), ":05");

        // The same minute again, even after the mission reset: the clock is not redrawn.
        video::fill_rect(g, 144, 192, 183, 199, 0);
        shell::reset_game_state(g);
        EXPECT_EQ(g.instruments.clock_shown, 9 * 256 + 5);
        cockpit::show_clock(g);
        expect_row(g, 195, 144, 183, 0);

        // A minute on, it is.
        host.advance(uint64_t{60} * pc::timer_hz);
        // The start was 30 seconds into the minute, so 60 seconds more gives 09:06:30, well clear
        // of either minute's edge. The hours and the minutes with their colon are two readouts
        // side by side, which is why five cells can be read as one string.
        cockpit::show_clock(g);
        EXPECT_EQ(read_text(g, 144, 192, 5, g.roles.readout), "09:06");
        // The host lives inside this lambda but the game belongs to on_both and outlives it, so
        // the host is detached before it goes, leaving no pointer to a dead object.
        g.pc.attach(nullptr);
    });
}

// The own mark is the outline of a box from 12, 176 to 28, 184, centred on 20, 180, the point that
// stands for the helicopter in the blip tests. ASSERT stops at the first wrong pixel, since a
// misplaced screen would otherwise report hundreds. One pixel beyond each side must still be
// black.
TEST(Radar, ClearShowsTheScreenAndTheOwnMark) {
    on_both([](Game& g) {
        cockpit::clear_radar(g);
        for (uint16_t y = 166; y <= 194; ++y) {
            const bool marker_row = y == 176 || y == 184;
            for (uint16_t x = 4; x <= 36; ++x) {
                const bool marker = (marker_row && x >= 12 && x <= 28) ||
                                    ((x == 12 || x == 28) && y >= 176 && y <= 184);
                ASSERT_EQ(video::read_pixel(g, x, y),
                          marker ? g.roles.radar_marker : g.roles.radar_screen)
                    << x << "," << y;
            }
        }
        EXPECT_EQ(video::read_pixel(g, 3, 180), 0);
        EXPECT_EQ(video::read_pixel(g, 37, 180), 0);
        EXPECT_EQ(video::read_pixel(g, 20, 165), 0);
        EXPECT_EQ(video::read_pixel(g, 20, 195), 0);
    });
}

namespace {

// A pixel that changed, with the colour it has now rather than the one it had before.
struct Blip {
    uint16_t x;
    uint16_t y;
    uint16_t colour;
};

// The radar pixels that differ from a cleared radar after one blip.
std::vector<Blip> blips_after(Game& g, uint16_t x, int16_t y, uint16_t z, uint8_t strength) {
    // Clearing first removes the blip of an earlier call, so a test can call this again and again
    // on one game. The comparison game is cleared in the same way but gets no blip; it is black
    // elsewhere, so the caller must not have drawn anything else near the radar.
    cockpit::clear_radar(g);
    auto before = std::make_unique<Game>();
    // The second game needs the same adapter or the colours would not compare. Video mode 0x0D is
    // the EGA's 320 by 200 mode, so any other mode counts as CGA here.
    video::select_adapter(*before, g.state.video_mode == 0x0D ? '2' : '1');
    cockpit::clear_radar(*before);
    cockpit::plot_radar_blip(g, x, y, z, strength);
    std::vector<Blip> changed;
    // The area searched reaches past the radar screen, so a blip plotted outside its edge counts
    // as a change too. A blip in the very colour it covers would not be seen.
    for (uint16_t py = 160; py <= 199; ++py) {
        for (uint16_t px = 0; px <= 40; ++px) {
            const uint8_t now = video::read_pixel(g, px, py);
            if (now != video::read_pixel(*before, px, py)) {
                changed.push_back({px, py, now});
            }
        }
    }
    return changed;
}

}  // namespace

// The position relative to the helicopter is turned by the heading before it is plotted, so the
// same object moves on the radar when the helicopter turns. The colour tells height: black for an
// object above the helicopter's 300, the panel colour for one below.
TEST(Radar, BlipsAreHeadingUp) {
    on_both([](Game& g) {
        g.heli.altitude = 300;
        // Facing north, an object 2560 north and higher: one black pixel straight up.
        g.heli.heading = 64;
        auto b = blips_after(g, 16384, 500, 16384 + 2560, 10);
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].x, 20);
        // 2560 / 256 = 10 rows above 180 is row 170. Row 171 is allowed as well, since turning the
        // position can lose a fraction.
        EXPECT_LE(b[0].y, 171);
        EXPECT_GE(b[0].y, 170);
        EXPECT_EQ(b[0].colour, 0);

        // The same object lower than the helicopter is bright.
        b = blips_after(g, 16384, 100, 16384 + 2560, 10);
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].colour, g.roles.panel);

        // Facing north, an object to the east is right of centre on the centre row.
        b = blips_after(g, 16384 + 2560, 500, 16384, 10);
        ASSERT_EQ(b.size(), 1u);
        EXPECT_GE(b[0].x, 28);
        EXPECT_EQ(b[0].y, 180);

        // Facing east, the same object is straight ahead.
        g.heli.heading = 0;
        // The object is still 2560 to the east, but with heading 0 that is dead ahead: it moves
        // from the right side to column 20, above the centre.
        b = blips_after(g, 16384 + 2560, 500, 16384, 10);
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].x, 20);
        EXPECT_LT(b[0].y, 180);
    });
}

TEST(Radar, BlipsThatAreNotShown) {
    on_both([](Game& g) {
        struct Case {
            const char* what;
            uint16_t x;
            int16_t y;
            uint16_t z;
            uint8_t strength;
            uint8_t mission;
            bool shown;
        };
        // Cases come in pairs about a limit. Heights 39 and 40 fall on either side of the cut-off
        // over land, which does not apply in mission 3. Ahead, 3800 / 256 gives 14 rows, 180 - 14
        // = 166, the top row of the screen; 3900 gives 15 and would land on 165, above it. A
        // strength of 0 hides an object wherever it is.
        const Case cases[] = {
            {"destroyed", 16384, 500, 16384 + 1000, 0, 1, false},
            {"low on the ground", 16384, 39, 16384 + 1000, 5, 1, false},
            {"at 40 it shows", 16384, 40, 16384 + 1000, 5, 1, true},
            {"at sea low ones show", 16384, 0, 16384 + 1000, 5, 3, true},
            {"4096 east is out of reach", 16384 + 4096, 500, 16384, 5, 1, false},
            {"4200 west is out of reach", 16384 - 4200, 500, 16384, 5, 1, false},
            {"3800 ahead is on the top row", 16384, 500, 16384 + 3800, 5, 1, true},
            {"3900 ahead is past the top", 16384, 500, 16384 + 3900, 5, 1, false},
            {"4097 behind is out of reach", 16384, 500, 16384 - 4097, 5, 1, false},
            {"3500 behind shows", 16384, 500, 16384 - 3500, 5, 1, true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // The mission number stays set from one case to the next, so it is written for each;
            // otherwise the case after the sea mission would run under its rules.
            g.state.mission_number = c.mission;
            EXPECT_EQ(blips_after(g, c.x, c.y, c.z, c.strength).size(), c.shown ? 1u : 0u);
        }
    });
}

// draw_all_instruments has to fill in all these texts and put them on the screen in one call,
// starting from a fresh game. The clock shows 12:00 here, with no host attached by the test.
TEST(PanelInstruments, FlightStartReadings) {
    on_both([](Game& g) {
        cockpit::draw_all_instruments(g);
        const InstrumentState& in = g.instruments;
        struct Reading {
            const ReadoutText* text;
            std::string_view shows;
        };
        const Reading readings[] = {
            {&in.engine_rpm_text, "0000"},
            {&in.rotor_rpm_text, "0000"},
            {&in.altitude_text, "0000"},
            {&in.airspeed_text, "0000"},
            {&in.climb_text, "+000"},
            {&in.home_range_text, "000"},
            {&in.wind_text, "006"},
            {&in.temperature_text, "072"},
            {&in.heading_text, "000"},
            {&in.fixed_text, "000"},
            {&in.base_bearing_text, "000"},
            {&in.rescue_bearing_text, "000"},
            {&in.home_beacon_bearing_text, "000"},
            {&in.frequency_text, "000"},
            {&in.clock_hours_text, "12"},
            {&in.clock_minutes_text, ":00"},
        };
        for (const Reading& r : readings) {
            EXPECT_EQ(r.text->view(), r.shows) << r.text->x << "," << r.text->y;
            EXPECT_EQ(shown(g, *r.text), r.shows) << r.text->x << "," << r.text->y;
        }
        // No missile yet: the warning's digits were never drawn.
        EXPECT_EQ(read_text(g, 64, 176, 3, g.roles.readout), "   ");
        EXPECT_EQ(read_text(g, 304, 136, 2, g.roles.label), "SW");
    });
}

namespace {

// The flight of the panel's pictures on one adapter: flight start, then the engine run up and
// the collective raised. Dumps at frame 3 and frame 300.
struct Flight {
    // Both dumps come from the same flight, so the second state grew out of the first. The picture
    // belongs to the first dump.
    nlohmann::json start;
    nlohmann::json climbing;
    test_support::Png start_picture;
};

Flight fly(char adapter) {
    const std::string dir = test_support::temp_dir();
    // The script runs in order: choose the mission and start, record at frame 3 before any control
    // is touched, then hold + for the engine and F8 for the collective, and record again at frame
    // 300. In the C++ text "key \\\n" is the backslash key followed by the end of the line.
    const auto r = test_support::run_headless(
        test_support::to_menu(adapter) + "key 1\nwait 500\nkey \\\nframe 3\nscreenshot " + dir +
        "/f3.png\ndump " + dir + "/f3.json\nhold + 70\nframe 100\nhold f8 8\nframe 300\ndump " +
        dir + "/f300.json\nend\n");
    // EXPECT is used because ASSERT cannot return from a function that yields a value. If the run
    // left no dump, parsing the missing file throws and fails the test.
    EXPECT_EQ(r.status, 0) << r.err;
    Flight f;
    f.start = nlohmann::json::parse(std::ifstream(dir + "/f3.json"));
    f.climbing = nlohmann::json::parse(std::ifstream(dir + "/f300.json"));
    EXPECT_TRUE(test_support::read_png(dir + "/f3.png", f.start_picture));
    return f;
}

// The value must not be negative or have more digits than places: the count of zeros is unsigned
// and would wrap to a huge length. Unlike write_digits it never cuts a number down, so it gives an
// independent expectation: digits(42, 4) is "0042".
std::string digits(int value, std::size_t places) {
    std::string s = std::to_string(value);
    return std::string(places - s.size(), '0') + s;
}

}  // namespace

TEST(PanelInFlight, ReadoutsStartAtTheirValuesAndFollowTheFlight) {
    // Each adapter flies the whole script through the headless program, so this covers the panel
    // as the running game updates it, where the tests above call the cockpit functions directly.
    for (const char adapter : {'1', '2'}) {
        SCOPED_TRACE(adapter == '1' ? "CGA" : "EGA");
        const Flight f = fly(adapter);
        const nlohmann::json& s = f.start;
        for (const char* bar :
             {"engine_rpm_text", "rotor_rpm_text", "altitude_text", "airspeed_text"}) {
            EXPECT_EQ(s[bar]["text"], "0000") << bar;
        }
        // These are the low lamps of the four bar gauges, in the order of the texts above; each
        // high lamp has the next number. With the engine stopped on the ground all four values are
        // low.
        for (const int low_lamp : {30, 32, 38, 40}) {
            EXPECT_EQ(s["lamp_flags"][low_lamp], 1) << low_lamp;
        }
        EXPECT_EQ(s["climb_text"]["text"], "+000");
        for (const char* bearing :
             {"base_bearing_text", "rescue_bearing_text", "home_beacon_bearing_text"}) {
            EXPECT_EQ(s[bearing]["text"], "000") << bearing;
        }
        EXPECT_EQ(s["frequency_text"]["text"], "000");
        EXPECT_EQ(s["clock_hours_text"]["text"], "12");
        EXPECT_EQ(s["clock_minutes_text"]["text"], ":00");

        // The picture shows it: the engine's low lamp lit, its bar dark.
        const test_support::Png& p = f.start_picture;
        // The picture is stored row by row as palette indices, not colours, which is why a lit
        // lamp is compared with 3 on CGA and 15 on EGA.
        const auto pixel = [&](int x, int y) { return p.indices[y * p.width + x]; };
        const int lamp_on = adapter == '1' ? 3 : 15;
        EXPECT_EQ(pixel(52, 131), lamp_on);
        EXPECT_EQ(pixel(116, 131), 0);  // the high lamp dark
        EXPECT_EQ(pixel(60, 123), 0);

        // Climbing with the engine run up, every readout shows the state of its frame.
        const nlohmann::json& c = f.climbing;
        ASSERT_GT(c["altitude"].get<int>(), 0);
        // The expected digits are made from the state in the same dump, so the test holds for
        // whatever speed and height the flight has reached. It would fail if a readout lagged
        // behind the state it shows.
        EXPECT_EQ(c["engine_rpm_text"]["text"], digits(c["engine_rpm"].get<int>(), 4));
        EXPECT_EQ(c["rotor_rpm_text"]["text"], digits(c["rotor_rpm"].get<int>(), 4));
        EXPECT_EQ(c["altitude_text"]["text"], digits(c["altitude"].get<int>(), 4));
        // The sign is dropped before halving, and the division drops the fraction: -21 would read
        // 0010.
        EXPECT_EQ(c["airspeed_text"]["text"], digits(std::abs(c["airspeed"].get<int>()) / 2, 4));
        const int climb = c["climb_rate"].get<int>();
        EXPECT_EQ(c["climb_text"]["text"],
                  std::string(climb >= 0 ? "+" : "-") + digits(std::abs(climb), 3));
        EXPECT_EQ(c["heading_text"]["text"],
                  digits(compass_degrees[c["heading"].get<uint8_t>()], 3));
        EXPECT_EQ(c["wind_text"]["text"], digits(c["wind_speed"].get<int>(), 3));
        EXPECT_EQ(c["lamp_flags"][31], c["engine_rpm"].get<int>() > 5700 ? 1 : 0);
        EXPECT_EQ(c["lamp_flags"][38], 0);  // high enough for the low altitude lamp to go out
        EXPECT_EQ(c["clock_hours_text"]["text"], digits(c["clock_hours"].get<int>(), 2));
        EXPECT_EQ(c["clock_minutes_text"]["text"], ":" + digits(c["clock_minutes"].get<int>(), 2));
    }
}

// Since the games are scrambled, each set_up sets every colour role its part uses to a known
// value. Where a part uses two roles the values differ, so drawing one in place of the other
// changes the picture.
TEST(PanelParts, EachLeavesWhatItsSpansAndFillsLeave) {
    const PanelPart parts[] = {
        {"map grid", [](Game& g) { g.roles.grid_colour = 5; }, cockpit::draw_map_grid,
         [](Game& g) {
             // The vector list is drawn with the current pen, so the pen is set first. It also
             // stays in the drawing context, which is compared at the end.
             g.draw.pen_colour = g.roles.grid_colour;
             video::draw_vector_list(g, map_grid);
         }},
        {"dark missile box",
         [](Game& g) {
             // The scramble may have left the alert lamp on, which would draw the lit box instead,
             // so the flag is cleared for the reference to match.
             g.failures.lamp_flags[lamp_missile_alert] = 0;
             g.roles.instrument_black = 9;
             g.roles.lamp_frame = 6;
         },
         cockpit::show_missile_warning,
         [](Game& g) {
             // The fill covers the border pixels too, so the outline has to come second or the
             // frame would be painted over. Without an alert the warning draws just this box and
             // no digits.
             video::fill_rect(g, 64, 184, 87, 192, g.roles.instrument_black);
             video::outline_rect(g, 64, 184, 87, 192, g.roles.lamp_frame);
         }},
        {"radar screen",
         [](Game& g) {
             g.roles.radar_screen = 10;
             g.roles.radar_marker = 5;
         },
         cockpit::clear_radar,
         [](Game& g) {
             // The same corners as in the clear radar test: the screen from 4, 166 to 36, 194
             // first, then the own mark on top of it.
             video::fill_rect(g, 4, 166, 36, 194, g.roles.radar_screen);
             video::outline_rect(g, 12, 176, 28, 184, g.roles.radar_marker);
         }},
    };
    for (const PanelPart& part : parts) {
        expect_part_as_its_reference(part);
    }
}
