// The digit readouts of the panel: climb, range and map, wind, temperature, missile warning,
// heading, bearings, frequency and clock.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "cockpit/gauges.hpp"
#include "cockpit/lamps.hpp"
#include "cockpit/readout_text.hpp"
#include "data/compass_tables.hpp"
#include "data/panel_artwork.hpp"
#include "math/vector_angle.hpp"
#include "math/vector_length.hpp"
#include "shell/game.hpp"
#include "video/lines.hpp"
#include "video/pixel_words.hpp"
#include "video/spans.hpp"
#include "video/text.hpp"

namespace cockpit {

namespace {

constexpr uint16_t home_x = 16384;  // the home base stands at the world centre
constexpr uint16_t home_z = 16384;

// The missile warning box under its digits.
constexpr uint16_t warning_left = 64;
constexpr uint16_t warning_top = 184;
constexpr uint16_t warning_right = 87;
constexpr uint16_t warning_bottom = 192;

// The map: its centre, and how far from the point it is centred on the helicopter still shows.
constexpr uint16_t map_centre_x = 300;
constexpr uint16_t map_centre_y = 180;
constexpr int32_t map_reach = 6000;

void show_three_digits(Game& g, ReadoutText& text, uint16_t value) {
    write_digits(text.field(0, 3), value);
    draw_readout(g, text);
}

void draw_compass_letters(Game& g, uint16_t x, uint16_t y, uint16_t d) {
    const std::string_view pair = compass_pair(d);
    g.draw.pen_colour = g.roles.label;
    g.draw.pen_x = x;
    g.draw.pen_y = y;
    video::draw_char(g, static_cast<uint8_t>(pair[0]));
    g.draw.pen_x = static_cast<uint16_t>(x + 8);
    g.draw.pen_y = y;
    video::draw_char(g, static_cast<uint8_t>(pair[1]));
}

int16_t difference(uint16_t a, uint16_t b) {
    return static_cast<int16_t>(static_cast<uint16_t>(a - b));
}

int32_t magnitude(int16_t value) {
    return value < 0 ? -int32_t{value} : int32_t{value};
}

// The compass bearing from the helicopter to the point (px, pz).
uint16_t bearing_to(Game& g, uint16_t px, uint16_t pz) {
    const BinaryAngle from_point =
        math::vector_angle(difference(g.heli.heli_x, px), difference(g.heli.heli_z, pz));
    return compass_degrees[static_cast<uint8_t>(from_point + 128)];
}

// The map's grid lines: each of the list's lines runs along a row or a column within these rows.
constexpr int grid_top = 168;
constexpr int grid_bottom = 192;

// The list's line that starts at word `at`: its two points and the word after them.
struct GridLine {
    int x1;
    int y1;
    int x2;
    int y2;
    uint16_t next;
};

constexpr GridLine grid_line(std::size_t at) {
    return {map_grid[at], map_grid[at + 1], map_grid[at + 2], map_grid[at + 3], map_grid[at + 4]};
}

constexpr auto grid_pixels = [] {
    video::PixelRows<grid_bottom - grid_top + 1> rows{grid_top};
    for (std::size_t at = 0; at + 4 < map_grid.size(); at += 5) {
        const GridLine l = grid_line(at);
        for (int y = std::min(l.y1, l.y2); y <= std::max(l.y1, l.y2); ++y) {
            rows.cover(y, std::min(l.x1, l.x2), std::max(l.x1, l.x2));
        }
    }
    return rows;
}();

// The list is lines of two points each, every one along a row or a column of the grid's rows;
// the last runs along the foot from its left end.
static_assert([] {
    for (std::size_t at = 0; at + 4 < map_grid.size(); at += 5) {
        const GridLine l = grid_line(at);
        if ((l.x1 != l.x2 && l.y1 != l.y2) || std::min(l.y1, l.y2) < grid_top ||
            std::max(l.y1, l.y2) > grid_bottom || std::max(l.x1, l.x2) > 319 ||
            l.next < video::pen_up) {
            return false;
        }
    }
    return map_grid.size() % 5 == 0 &&
           map_grid[map_grid.size() - 5] < map_grid[map_grid.size() - 3] &&
           map_grid[map_grid.size() - 4] == grid_bottom &&
           map_grid[map_grid.size() - 2] == grid_bottom;
}());

// The column of the list's last line down a column: the pen stays there.
constexpr uint16_t last_column_x = [] {
    uint16_t x = 0;
    for (std::size_t at = 0; at + 4 < map_grid.size(); at += 5) {
        if (const GridLine l = grid_line(at); l.x1 == l.x2) {
            x = static_cast<uint16_t>(l.x1);
        }
    }
    return x;
}();
static_assert(last_column_x != 0);

// The grid in one colour covers the union of its lines' pixels, whatever their order.
constexpr auto grid_words = video::word_columns<video::word_column_count(grid_pixels)>(grid_pixels);

// A two-pixel map dot at (x, y).
void draw_map_dot(Game& g, uint16_t x, uint16_t y, uint16_t colour) {
    DrawContext& d = g.draw;
    d.pen_colour = colour;
    d.x1 = x;
    d.x2 = static_cast<uint16_t>(x + 1);
    d.pen_y = y;
    video::draw_hspan(g);
}

void draw_map(Game& g) {
    InstrumentState& in = g.instruments;
    draw_map_dot(g, in.map_dot.x, in.map_dot.y, g.roles.frame_black);
    draw_map_grid(g);

    const NavigationState& n = g.navigation;
    const int16_t mx = difference(g.heli.heli_x, n.nav_target_x);
    const int16_t mz = difference(g.heli.heli_z, n.nav_target_z);
    if (magnitude(mx) > map_reach || magnitude(mz) > map_reach) {
        return;  // off the map: the last dot's place is kept
    }
    // One map pixel is 512 world units, north up.
    in.map_dot.x = static_cast<uint16_t>(map_centre_x + (mx >> 9));
    in.map_dot.y = static_cast<uint16_t>(map_centre_y - (mz >> 9));
    if (g.failures.beacon_lamp() != 0) {
        draw_map_dot(g, in.map_dot.x, in.map_dot.y, g.roles.panel);
    }
}

}  // namespace

void draw_map_grid(Game& g) {
    g.draw.pen_colour = g.roles.grid_colour;
    if (!video::fill_pixel_words(g, grid_words, g.roles.grid_colour)) {
        video::draw_vector_list(g, map_grid);
        return;
    }
    // The context as the list's lines leave it: the pen on the last column line's column, and
    // the corners and the row at the right end of the foot, where the last line ended.
    DrawContext& d = g.draw;
    const uint16_t right = map_grid[map_grid.size() - 3];
    d.pen_x = last_column_x;
    d.pen_y = grid_bottom;
    d.set_corners(right, grid_bottom, right, grid_bottom);
}

void show_climb_rate(Game& g) {
    ReadoutText& text = g.instruments.climb_text;
    const int16_t climb = g.heli.climb_rate;
    text.text[0] = climb >= 0 ? '+' : '-';
    write_digits(text.field(1, 3), static_cast<uint16_t>(magnitude(climb)));
    draw_readout(g, text);
}

void show_home_range_and_map(Game& g) {
    if ((g.state.frame_count & 2) != 0) {
        return;  // every other half-rate update: one frame in four
    }
    const int16_t dx = difference(g.heli.heli_x, home_x);
    const int16_t dz = difference(g.heli.heli_z, home_z);
    g.vector.vec_x = dx;
    g.vector.vec_y = 0;
    g.vector.vec_z = dz;
    const int16_t range = math::vector_length(g);
    show_three_digits(g, g.instruments.home_range_text, static_cast<uint16_t>(range >> 8));

    // Where the helicopter is as seen from the base, thrown off by any compass error.
    const auto direction =
        static_cast<uint16_t>(math::vector_angle(dx, dz) + g.mission.compass_error);
    draw_compass_letters(g, 304, 128, direction);

    draw_map(g);
}

void show_wind(Game& g) {
    show_three_digits(g, g.instruments.wind_text, static_cast<uint16_t>(g.state.wind_speed));
    // The letters name where the wind blows from.
    draw_compass_letters(g, 304, 136, static_cast<uint8_t>(g.state.wind_direction + 128));
}

void show_temperature(Game& g) {
    show_three_digits(g, g.instruments.temperature_text, g.mission.temperature);
}

void show_missile_warning(Game& g) {
    const ColourRoles& roles = g.roles;
    if (g.failures.lamp_flags[lamp_missile_alert] == 0) {
        // The bearing of the last missile stays above the dark box.
        video::framed_rect(g, warning_left, warning_top, warning_right, warning_bottom,
                           roles.instrument_black, roles.lamp_frame);
        return;
    }
    video::fill_rect(g, warning_left, warning_top, warning_right, warning_bottom, roles.lamp_on);
    const auto from = static_cast<uint8_t>(g.shots.missile_bearing);
    show_three_digits(g, g.instruments.missile_text, compass_degrees[from]);
}

void show_heading(Game& g) {
    show_three_digits(g, g.instruments.heading_text, compass_degrees[g.heli.heading]);
}

void show_fixed_readout(Game& g) {
    show_three_digits(g, g.instruments.fixed_text, g.instruments.fixed_readout_value);
}

void show_start_bearings(Game& g) {
    InstrumentState& in = g.instruments;
    show_three_digits(g, in.base_bearing_text, 0);
    show_three_digits(g, in.rescue_bearing_text, 0);
    show_three_digits(g, in.home_beacon_bearing_text, 0);
}

void show_base_bearing(Game& g) {
    const NavigationState& n = g.navigation;
    if (n.radio_frequency != n.base_beacon_frequency) {
        return;  // the last bearing heard stays
    }
    show_three_digits(g, g.instruments.base_bearing_text,
                      bearing_to(g, base_beacon_x, base_beacon_z));
}

void show_rescue_bearing(Game& g) {
    const NavigationState& n = g.navigation;
    uint16_t bearing = 0;  // a silent rescue beacon reads 000
    if (n.radio_frequency == n.rescue_beacon_frequency) {
        bearing = bearing_to(g, n.rescue_beacon_x, n.rescue_beacon_z);
    }
    show_three_digits(g, g.instruments.rescue_bearing_text, bearing);
}

void show_home_beacon_bearing(Game& g) {
    const NavigationState& n = g.navigation;
    if (n.radio_frequency != n.home_beacon_frequency) {
        return;  // the last bearing heard stays
    }
    show_three_digits(g, g.instruments.home_beacon_bearing_text,
                      bearing_to(g, n.home_beacon_x, n.home_beacon_z));
}

void show_radio_frequency(Game& g) {
    show_three_digits(g, g.instruments.frequency_text, g.navigation.radio_frequency);
    // The lamp's flag counts the beacons heard; only one beacon alone lights it.
    draw_lamp(g, lamp_beacon, g.failures.beacon_lamp());
}

void update_beacon_lamp(Game& g) {
    const NavigationState& n = g.navigation;
    const uint16_t f = n.radio_frequency;
    const bool heard = f == n.base_beacon_frequency || f == n.rescue_beacon_frequency ||
                       f == n.home_beacon_frequency;
    g.failures.beacon_lamp() = heard ? 1 : 0;
    draw_lamp(g, lamp_beacon, g.failures.beacon_lamp());
}

void show_clock(Game& g) {
    const pc::DosTime now = g.pc.dos_time();
    g.state.clock_hours = now.hours;
    g.state.clock_minutes = now.minutes;
    const auto shown = static_cast<uint16_t>(now.hours * 256 + now.minutes);
    InstrumentState& in = g.instruments;
    if (shown == in.clock_shown) {
        return;  // the same minute as last drawn, this mission or an earlier one
    }
    in.clock_shown = shown;
    write_digits(in.clock_hours_text.field(0, 2), now.hours);
    draw_readout(g, in.clock_hours_text);
    write_digits(in.clock_minutes_text.field(1, 2), now.minutes);
    draw_readout(g, in.clock_minutes_text);
}

}  // namespace cockpit
