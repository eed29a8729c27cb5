// The display window's pages: their texts, positions and colours on both adapters, the number
// fields that run past '9', the bottom edge after a third-row text, and the live fire scope.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cockpit/panel.hpp"
#include "controls/commands.hpp"
#include "flight/flight_dynamics.hpp"
#include "missions/display_pages.hpp"
#include "missions/display_window.hpp"
#include "missions/number_fields.hpp"
#include "screen_compare.hpp"
#include "shell/game.hpp"
#include "video/adapter.hpp"
#include "video/lines.hpp"
#include "video/spans.hpp"
#include "video/text.hpp"

namespace {

using Role = uint16_t ColourRoles::*;
using Change = void (*)(Game&);
using PageRoutine = void (*)(Game&);

// These point to members of ColourRoles and hold no colour. The number is looked up in the game
// being drawn, so one table of texts serves both adapters.
constexpr Role message = &ColourRoles::message;
constexpr Role alarm_role = &ColourRoles::alarm;
constexpr Role panel = &ColourRoles::panel;

// The adapters are chosen by character, '1' for CGA and '2' for EGA, not by the numbers 1 and 2.
constexpr uint8_t adapters[] = {'1', '2'};

// x and y are the pixel of the text's first cell. The cells are 8 pixels wide and high: the rows
// start at 168, 176 and 184, and the columns used begin at 136.
struct Text {
    uint16_t x;
    uint16_t y;
    Role role;
    std::string_view text;
};

// A row holds what is needed to build the page twice, once by the page routine and once from the
// list of texts. An empty list stands for a cleared window.
struct PageCase {
    const char* what;
    Change setup;
    PageRoutine page;
    std::vector<Text> texts;
    bool bottom_edge;  // a text on the third row was drawn, and the edge again after it
};

void nothing(Game&) {}

// A game on the pad's panel, with the window as the panel set-up leaves it.
std::unique_ptr<Game> on_panel(uint8_t adapter, Change setup) {
    auto g = std::make_unique<Game>();
    // The adapter has to be chosen before anything is drawn. The setup comes last, so that the
    // values it writes are the ones the page reads.
    video::select_adapter(*g, adapter);
    cockpit::draw_panel_artwork(*g);
    setup(*g);
    return g;
}

// The page as it should look: the cleared window with the texts drawn cell by cell.
void draw_expected(Game& g, const std::vector<Text>& texts, bool bottom_edge) {
    missions::clear_display_window(g);
    for (const Text& t : texts) {
        video::draw_string(g, t.x, t.y, g.roles.*t.role, t.text);
    }
    if (bottom_edge) {
        // A cell on the third row covers y 184 to 191, while the inside of the window ends at 190.
        // Drawing text there overwrites part of the edge, and the line from x 133 to 186 puts it
        // back. Pages without a third row must leave the flag false.
        video::fill_rect(g, 133, 191, 186, 191, g.roles.panel);
    }
}

void expect_page(const PageCase& c) {
    for (const uint8_t adapter : adapters) {
        // Each adapter gets two fresh games with the same setup, so nothing drawn for one page can
        // carry over into the next comparison.
        auto got = on_panel(adapter, c.setup);
        auto want = on_panel(adapter, c.setup);
        c.page(*got);
        draw_expected(*want, c.texts, c.bottom_edge);
        test_screen::expect_same_pixels(*got, *want,
                                        std::string(c.what) + (adapter == '1' ? " CGA" : " EGA"));
    }
}

// The coordinates are unsigned words with the centre at 0x4000 on both axes. A larger x is further
// east and a larger z further north.
void at(Game& g, uint16_t x, uint16_t z) {
    g.heli.heli_x = x;
    g.heli.heli_z = z;
}

}  // namespace

TEST(DisplayPages, NumberFieldsRunPastNine) {
    // The first character is '0' plus the value divided by 10, with no carry into a third digit.
    // 125 gives 12, and '0' + 12 is '<', so it reads <5; 255 gives 25 and reads I5.
    const struct {
        uint8_t v;
        const char* shown;
    } cases[] = {{0, "00"},   {7, "07"},   {99, "99"},  {100, ":0"},
                 {109, ":9"}, {110, ";0"}, {125, "<5"}, {255, "I5"}};
    for (const auto& c : cases) {
        EXPECT_STREQ(missions::two_digit_field(c.v).data(), c.shown) << int{c.v};
    }
    // decimal_field takes its width as the template argument and fills up with zeros on the left:
    // 7 in three places is 007.
    EXPECT_STREQ(missions::decimal_field<3>(254).data(), "254");
    EXPECT_STREQ(missions::decimal_field<3>(7).data(), "007");
    EXPECT_STREQ(missions::decimal_field<4>(0).data(), "0000");
}

TEST(DisplayPages, EveryPageReadsRight) {
    // The plots count in steps of 256 from 0x4000. Base 1 at 0x2C00, 0x5400 is 5120 away on each
    // axis, which is 20. 32000 north is 125 steps and shows as <5. A z of 0xC000 is 32768 away,
    // the lowest signed word, so it reads as south with 128 steps, <8.
    const PageCase cases[] = {
        {"bases after the renegade took bases 1 and 2",
         [](Game& g) {
             // Base 1 lies north-west of the centre, as its plot further down shows, so its mark
             // is the upper left one. Bases 1 and 2 together turn the upper pair to XX in the
             // alarm colour, and the other three stay OK.
             g.mission.base_destroyed[1] = 1;
             g.mission.base_destroyed[2] = 1;
         },
         missions::show_bases_page,
         {{152, 176, message, "OK"},
          {136, 168, alarm_role, "XX"},
          {168, 168, alarm_role, "XX"},
          {136, 184, message, "OK"},
          {168, 184, message, "OK"}},
         true},
        {"fire report: 10W",
         [](Game& g) {
             // 2560 is exactly 10 steps of 256. 1300 is a little over 5 and shows as 05.
             g.mission.fire_x = 0x4000 - 2560;
             g.mission.fire_z = 0x4000 + 1300;
         },
         missions::show_fire_report_page,
         {{144, 168, message, "FIRE"}, {152, 176, message, "05N"}, {152, 184, message, "10W"}},
         true},
        {"fire report 2624 west is 10W too",
         [](Game& g) {
             // The fraction is cut off and not rounded: 6336 / 256 is 24.75 and shows as 24, and
             // 2624 / 256 is 10.25 and shows as 10.
             g.mission.fire_x = 0x4000 - 2624;
             g.mission.fire_z = 0x4000 - 6336;
         },
         missions::show_fire_report_page,
         {{144, 168, message, "FIRE"}, {152, 176, message, "24S"}, {152, 184, message, "10W"}},
         true},
        {"fire report before any mission 4",
         nothing,
         missions::show_fire_report_page,
         {{144, 168, message, "FIRE"}, {152, 176, message, "64S"}, {152, 184, message, "64W"}},
         true},
        {"fuel with a full tank",
         nothing,
         missions::show_fuel_page,
         {{144, 168, message, "FUEL"}, {144, 176, message, "254"}},
         false},
        {"fuel nearly dry",
         [](Game& g) { g.heli.fuel = 511; },
         missions::show_fuel_page,
         {{144, 168, message, "FUEL"}, {144, 176, message, "002"}},
         false},
        {"plot at the home base",
         nothing,
         missions::show_position_page,
         {{144, 168, message, "PLOT"}, {152, 176, message, "00N"}, {152, 184, message, "00E"}},
         true},
        {"plot one unit south-west of the centre",
         [](Game& g) { at(g, 16383, 16383); },
         missions::show_position_page,
         {{144, 168, message, "PLOT"}, {152, 176, message, "00S"}, {152, 184, message, "00W"}},
         true},
        {"plot at base 1",
         [](Game& g) { at(g, 0x2C00, 0x5400); },
         missions::show_position_page,
         {{144, 168, message, "PLOT"}, {152, 176, message, "20N"}, {152, 184, message, "20W"}},
         true},
        {"plot 32000 north",
         [](Game& g) { at(g, 0x4000 + 300, 0x4000 + 32000); },
         missions::show_position_page,
         {{144, 168, message, "PLOT"}, {152, 176, message, "<5N"}, {152, 184, message, "01E"}},
         true},
        {"plot as far south as a word goes",
         [](Game& g) { at(g, 0x4000, 0xC000); },
         missions::show_position_page,
         {{144, 168, message, "PLOT"}, {152, 176, message, "<8S"}, {152, 184, message, "00E"}},
         true},
        {"navigation on the base beacon",
         [](Game& g) { g.navigation.radio_frequency = 23; },
         missions::show_navigation_page,
         {{144, 168, message, "BASE"}, {136, 176, message, "RADAR"}},
         false},
        {"navigation: the base beacon before the home beacon on one frequency",
         [](Game& g) {
             // Both beacons answer on 23, and the page names one of them. The base is tested
             // first.
             g.navigation.radio_frequency = 23;
             g.navigation.home_beacon_frequency = 23;
         },
         missions::show_navigation_page,
         {{144, 168, message, "BASE"}, {136, 176, message, "RADAR"}},
         false},
        {"navigation on the home beacon",
         [](Game& g) {
             // The rescue beacon shares this frequency too, so the row also fixes that home comes
             // before rescue.
             g.navigation.radio_frequency = 40;
             g.navigation.home_beacon_frequency = 40;
             g.navigation.rescue_beacon_frequency = 40;
         },
         missions::show_navigation_page,
         {{144, 168, message, "HOME"}, {136, 176, message, "RADAR"}},
         false},
        {"navigation on the rescue beacon",
         [](Game& g) {
             g.navigation.radio_frequency = 77;
             g.navigation.rescue_beacon_frequency = 77;
         },
         missions::show_navigation_page,
         {{136, 168, message, "RESCUE"}, {136, 176, message, "RADAR"}},
         false},
        {"navigation on no beacon",
         [](Game& g) { g.navigation.radio_frequency = 50; },
         missions::show_navigation_page,
         {{144, 168, message, "NO"}, {136, 176, message, "RADAR"}},
         false},
        {"status of mission 1",
         [](Game& g) { g.state.mission_number = 1; },
         missions::status_screen,
         {{152, 168, message, "05 "}, {144, 176, message, "BASES"}, {144, 184, message, "LEFT"}},
         true},
        {"status of mission 2 with 7 aboard and 1 lost",
         [](Game& g) {
             g.state.mission_number = 2;
             g.mission.pows_loaded = 7;
             g.mission.pows_killed = 1;
         },
         missions::status_screen,
         {{144, 168, message, "POWs"},
          {136, 176, message, "LD: 07"},
          {136, 184, message, "KL: 01"}},
         true},
        {"status of mission 3 with ships_left taken below 0",
         [](Game& g) {
             // The count is a byte, and one below 0 is 255. The page prints it through the
             // two-digit field, where 25 tens become 'I'.
             g.state.mission_number = 3;
             g.mission.ships_left = 255;
         },
         missions::status_screen,
         {{152, 168, message, "I5"}, {136, 176, message, "SHIPS"}},
         false},
        {"status of mission 4",
         [](Game& g) {
             g.state.mission_number = 4;
             g.mission.enemy_units_left = 4;
         },
         missions::status_screen,
         {{152, 168, message, "04"}, {136, 176, message, "ENEMY"}},
         false},
        {"status of mission 5",
         [](Game& g) { g.state.mission_number = 5; },
         missions::status_screen,
         {{136, 168, panel, "\xDA\xDA\xDA\xDA\xDA\xDA"},
          {136, 176, panel, "\xDA\xDA\xDA\xDA\xDA\xDA"},
          {136, 184, panel, "\xDA\xDA\xDA\xDA\xDA\xDA"}},
         true},
        {"status of mission 6 before the rescue",
         [](Game& g) { g.state.mission_number = 6; },
         missions::status_screen,
         {},
         false},
        {"status of mission 6 after the rescue",
         [](Game& g) {
             // The same mission number gives two pages: an empty window while mission_finished is
             // 0, and the three rows in the panel colour once it is set.
             g.state.mission_number = 6;
             g.state.mission_finished = 1;
         },
         missions::status_screen,
         {{136, 168, panel, "RETURN"}, {136, 176, panel, " TO "}, {136, 184, panel, "BASE"}},
         true},
        {"status before any mission was chosen", nothing, missions::status_screen, {}, false},
        {"at base",
         nothing,
         missions::show_at_base_page,
         {{144, 168, message, "AT"}, {136, 176, message, "BASE"}},
         false},
        {"allied hit",
         nothing,
         missions::show_allied_hit_page,
         {{144, 168, message, "HIT"}, {136, 176, message, "ALLIED"}, {144, 184, message, "SHIP"}},
         true},
        {"all clear",
         [](Game& g) { g.state.mission_finished = 1; },
         missions::show_all_clear_page,
         {{144, 168, message, "ALL"}, {136, 176, message, "CLEAR"}},
         false},
    };
    for (const PageCase& c : cases) {
        expect_page(c);
    }
}

TEST(DisplayPages, SomePagesLeaveTheWindowAlone) {
    const struct {
        const char* what;
        Change setup;
        PageRoutine page;
    } cases[] = {
        {"the fire report with the fire at the centre line",
         [](Game& g) { g.mission.fire_x = 0x4000; }, missions::show_fire_report_page},
        {"all clear while the mission is open", nothing, missions::show_all_clear_page},
        {"the fire scope when it is not live", [](Game& g) { g.mission.fire_intensity = 255; },
         missions::refresh_fire_scope},
    };
    for (const auto& c : cases) {
        for (const uint8_t adapter : adapters) {
            auto got = on_panel(adapter, c.setup);
            auto want = on_panel(adapter, c.setup);
            // The fuel page goes into both windows first. On an empty window a page that cleared
            // it without need would go unnoticed; here that would wipe the text and fail.
            missions::show_fuel_page(*got);
            missions::show_fuel_page(*want);
            c.page(*got);
            test_screen::expect_same_pixels(*got, *want, c.what);
        }
    }
}

TEST(DisplayPages, TheTriangleShowsNoiseInsteadOfLetters) {
    for (const uint8_t adapter : adapters) {
        auto g = on_panel(adapter, [](Game& g) { g.state.mission_number = 5; });
        missions::status_screen(*g);
        int lit = 0;
        // The area is six cells by three rows, 48 by 24 pixels, where the status texts stand. A
        // blank window gives 0 and solid blocks give 1152, and the count must lie strictly between
        // the two.
        for (uint16_t y = 168; y < 192; ++y) {
            for (uint16_t x = 136; x < 184; ++x) {
                lit += video::read_pixel(*g, x, y) != g->roles.instrument_black;
            }
        }
        // Something shows, but not whole cells.
        EXPECT_GT(lit, 0);
        EXPECT_LT(lit, 48 * 24);
    }
}

TEST(DisplayPages, AllClearEveryEighthFrameOfADecidedMission) {
    // 8 and 16 are multiples of 8 and must bring up the page. 10 is not, so the live scope is
    // expected to be redrawn in its place.
    for (const uint16_t frame : {8, 10, 16}) {
        auto got = on_panel('2', [](Game& g) { g.state.mission_finished = 1; });
        auto want = on_panel('2', [](Game& g) { g.state.mission_finished = 1; });
        got->state.frame_count = frame;
        // The scope is made live so that both outcomes can be seen: the page has to end it, and on
        // the other frame it has to leave an empty window.
        got->display.fire_scope_live = 1;
        flight::half_rate_update(*got);
        if (frame % 8 == 0) {
            draw_expected(*want, {{144, 168, message, "ALL"}, {136, 176, message, "CLEAR"}}, false);
            EXPECT_EQ(got->display.fire_scope_live, 0) << "it ends the scope";
        } else {
            // The live scope with no fire is an empty window.
            missions::clear_display_window(*want);
        }
        // The comparison covers the window and its border, x 133 to 186 and y 165 to 191, so
        // whatever else the update draws is not judged here.
        test_screen::expect_same_pixels(*got, *want, "frame " + std::to_string(frame), 133, 165,
                                        186, 191);
    }
}

namespace {

// The heading is a byte with 256 steps to the turn: at 0 the nose points along x, at 64 along z.
// blip_x and blip_y are the upper left pixel of a block of 2 by 2, and are not used when blip is
// false.
struct ScopeCase {
    const char* what;
    uint8_t heading;
    int16_t fire_dx;  // from the helicopter
    int16_t fire_dz;
    bool blip;
    uint16_t blip_x;
    uint16_t blip_y;
};

}  // namespace

TEST(FireScope, BlipAheadAndAside) {
    // 500 ahead lands 7 rows above the centre row 180, at 173, but 500 behind lands 8 rows below
    // it, at 188. The two directions do not round alike, and the table holds the scope to that.
    const ScopeCase cases[] = {
        {"500 ahead", 64, 0, 500, true, 160, 173},
        {"1000 ahead is above the window", 64, 0, 1000, false, 0, 0},
        {"500 to the right", 64, 500, 0, true, 167, 180},
        {"500 behind, heading east", 0, -500, 0, true, 160, 188},
        {"out of reach", 64, 0, 2100, false, 0, 0},
        {"over the fire", 64, 0, 0, true, 160, 180},
    };
    for (const ScopeCase& c : cases) {
        for (const uint8_t adapter : adapters) {
            // A lambda that captures cannot become the plain function pointer on_panel takes, so
            // the games are built with nothing and this runs on them afterwards.
            auto setup = [&c](Game& g) {
                g.heli.heading = c.heading;
                at(g, 0x3000, 0x5000);
                g.mission.fire_x = static_cast<uint16_t>(0x3000 + c.fire_dx);
                g.mission.fire_z = static_cast<uint16_t>(0x5000 + c.fire_dz);
                g.mission.fire_intensity = 255;
            };
            auto got = on_panel(adapter, nothing);
            auto want = on_panel(adapter, nothing);
            setup(*got);
            setup(*want);
            // The scope is opened through the keyboard, so the test also covers the path from the
            // 'T' command to the drawing.
            got->pc.keyboard().type({'T', 0x14});
            controls::handle_key(*got);
            EXPECT_EQ(got->display.fire_scope_live, 1);

            missions::clear_display_window(*want);
            // The helicopter is a cross of 3 by 3 pixels with its centre at 160, 180.
            video::fill_rect(*want, 159, 180, 161, 180, want->roles.panel);
            video::fill_rect(*want, 160, 179, 160, 181, want->roles.panel);
            // The blip is drawn after the cross. Directly over the fire it covers 160 to 161 by
            // 180 to 181, hiding the cross's centre, so the order decides the expected picture.
            if (c.blip) {
                video::fill_rect(*want, c.blip_x, c.blip_y, c.blip_x + 1, c.blip_y + 1,
                                 want->roles.alarm);
            }
            test_screen::expect_same_pixels(*got, *want, c.what);

            // Every frame redraws it from the state of that frame: the helicopter turns away.
            got->heli.heading = static_cast<uint8_t>(c.heading + 128);
            missions::refresh_fire_scope(*got);
            // Clearing the window sets this flag to 0. The refresh has to leave it at 1, or the
            // scope would stop after a single frame.
            EXPECT_EQ(got->display.fire_scope_live, 1);
        }
    }
}

TEST(FireScope, WithTheFireOutTheScopeIsEmpty) {
    for (const uint8_t adapter : adapters) {
        auto got = on_panel(adapter, nothing);
        auto want = on_panel(adapter, nothing);
        // The fuel text gives the scope something to remove. The flag is set after it, so that
        // drawing this page cannot affect the value the scope starts with.
        missions::show_fuel_page(*got);
        got->display.fire_scope_live = 1;
        missions::show_fire_scope_page(*got);
        EXPECT_EQ(got->display.fire_scope_live, 1);
        // The expected window is blank, without even the helicopter's cross, yet the flag stays at
        // 1: an extinguished fire empties the scope but does not end it.
        missions::clear_display_window(*want);
        test_screen::expect_same_pixels(*got, *want, "fire out");
    }
}
