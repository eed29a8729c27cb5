// The pages of the display window and the status screens.
#include "missions/display_pages.hpp"

#include <array>
#include <string_view>

#include "math/trig.hpp"
#include "math/vector_angle.hpp"
#include "missions/display_window.hpp"
#include "missions/distance_to_fire.hpp"
#include "missions/number_fields.hpp"
#include "shell/game.hpp"
#include "video/spans.hpp"
#include "video/text.hpp"

namespace missions {

namespace {

// The window's three text rows; a cell on the third reaches down onto the frame's bottom edge.
constexpr uint16_t row_1 = 168;
constexpr uint16_t row_2 = 176;
constexpr uint16_t row_3 = 184;

// The world's centre, from which the plot and the fire report count.
constexpr uint16_t world_centre = 0x4000;

void text(Game& g, uint16_t x, uint16_t y, uint16_t colour, std::string_view s) {
    video::draw_string(g, x, y, colour, s);
}

// A third-row cell has overwritten the frame's bottom edge: draw it again.
void redraw_bottom_edge(Game& g) {
    DrawContext& d = g.draw;
    d.pen_colour = g.roles.panel;
    d.pen_y = 191;
    d.x1 = 133;
    d.x2 = 186;
    video::draw_hspan(g);
}

// How far a coordinate lies from the centre in units of 256, as a two-digit field, and the
// letter of its side: `ahead` when the difference is 0 or more.
void offset_field(Game& g, uint16_t y, uint16_t coordinate, char ahead, char behind) {
    const auto difference = static_cast<int16_t>(static_cast<uint16_t>(coordinate - world_centre));
    const uint16_t magnitude = difference < 0
                                   ? static_cast<uint16_t>(0u - static_cast<uint16_t>(difference))
                                   : static_cast<uint16_t>(difference);
    const std::array<char, 3> field = two_digit_field(static_cast<uint8_t>(magnitude >> 8));
    const std::array<char, 4> shown{field[0], field[1], difference >= 0 ? ahead : behind, '\0'};
    text(g, 152, y, g.roles.message, shown.data());
}

// The status page of each mission.
void mission1_status(Game& g) {
    const std::array<char, 3> left = two_digit_field(g.mission.bases_left);
    const std::array<char, 4> shown{left[0], left[1], ' ', '\0'};
    text(g, 152, row_1, g.roles.message, shown.data());
    text(g, 144, row_2, g.roles.message, "BASES");
    text(g, 144, row_3, g.roles.message, "LEFT");
    redraw_bottom_edge(g);
}

void mission2_status(Game& g) {
    text(g, 144, row_1, g.roles.message, "POWs");
    text(g, 136, row_2, g.roles.message, "LD: ");
    video::draw_string(g, two_digit_field(g.mission.pows_loaded).data());
    text(g, 136, row_3, g.roles.message, "KL: ");
    video::draw_string(g, two_digit_field(g.mission.pows_killed).data());
    redraw_bottom_edge(g);
}

void mission3_status(Game& g) {
    text(g, 152, row_1, g.roles.message, two_digit_field(g.mission.ships_left).data());
    text(g, 136, row_2, g.roles.message, "SHIPS");
}

void mission4_status(Game& g) {
    text(g, 152, row_1, g.roles.message, two_digit_field(g.mission.enemy_units_left).data());
    text(g, 136, row_2, g.roles.message, "ENEMY");
}

// The Triangle scrambles the page: code 218 lies beyond the font, and the machine's ROM there
// holds no letters, only a jumble of pixels.
void mission5_status(Game& g) {
    constexpr std::string_view noise = "\xDA\xDA\xDA\xDA\xDA\xDA";
    for (const uint16_t y : {row_1, row_2, row_3}) {
        text(g, 136, y, g.roles.panel, noise);
    }
    redraw_bottom_edge(g);
}

// Until the rescue the page stays empty.
void mission6_status(Game& g) {
    if (g.state.mission_finished != 1) {
        return;
    }
    text(g, 136, row_1, g.roles.panel, "RETURN");
    text(g, 136, row_2, g.roles.panel, " TO ");
    text(g, 136, row_3, g.roles.panel, "BASE");
    redraw_bottom_edge(g);
}

using StatusPage = void (*)(Game&);
constexpr std::array<StatusPage, 6> status_pages{mission1_status, mission2_status, mission3_status,
                                                 mission4_status, mission5_status, mission6_status};

// The base map: the home base in the centre, the four others at the corners toward which they
// lie, north up.
struct MapCell {
    uint16_t x;
    uint16_t y;
};
constexpr std::array<MapCell, 5> base_cells{
    {{152, row_2}, {136, row_1}, {168, row_1}, {136, row_3}, {168, row_3}}};

// The fire scope: its cross in the middle of the window, one pixel for 64 world units.
constexpr uint16_t scope_x = 160;
constexpr uint16_t scope_y = 180;
constexpr uint16_t scope_reach = 2048;

}  // namespace

void show_bases_page(Game& g) {
    clear_display_window(g);
    for (std::size_t k = 0; k < base_cells.size(); ++k) {
        const bool destroyed = g.mission.base_destroyed[k] != 0;
        text(g, base_cells[k].x, base_cells[k].y, destroyed ? g.roles.alarm : g.roles.message,
             destroyed ? "XX" : "OK");
    }
    redraw_bottom_edge(g);
}

void show_fire_report_page(Game& g) {
    const MissionState& m = g.mission;
    if (m.fire_x == world_centre) {
        return;  // no fire to report: the window keeps its page
    }
    clear_display_window(g);
    text(g, 144, row_1, g.roles.message, "FIRE");
    offset_field(g, row_2, m.fire_z, 'N', 'S');
    offset_field(g, row_3, m.fire_x, 'E', 'W');
    redraw_bottom_edge(g);
}

void show_fuel_page(Game& g) {
    clear_display_window(g);
    text(g, 144, row_1, g.roles.message, "FUEL");
    const auto shown = static_cast<uint16_t>((g.heli.fuel >> 8) * 2);
    text(g, 144, row_2, g.roles.message, decimal_field<3>(shown).data());
}

void show_position_page(Game& g) {
    clear_display_window(g);
    text(g, 144, row_1, g.roles.message, "PLOT");
    offset_field(g, row_2, g.heli.heli_z, 'N', 'S');
    offset_field(g, row_3, g.heli.heli_x, 'E', 'W');
    redraw_bottom_edge(g);
}

void show_navigation_page(Game& g) {
    clear_display_window(g);
    const NavigationState& n = g.navigation;
    const uint16_t colour = g.roles.message;
    if (n.radio_frequency == n.base_beacon_frequency) {
        text(g, 144, row_1, colour, "BASE");
    } else if (n.radio_frequency == n.home_beacon_frequency) {
        text(g, 144, row_1, colour, "HOME");
    } else if (n.radio_frequency == n.rescue_beacon_frequency) {
        text(g, 136, row_1, colour, "RESCUE");
    } else {
        text(g, 144, row_1, colour, "NO");
    }
    text(g, 136, row_2, colour, "RADAR");
}

void status_screen(Game& g) {
    clear_display_window(g);
    const uint8_t mission = g.state.mission_number;
    if (mission >= 1 && mission <= status_pages.size()) {
        status_pages[mission - 1u](g);
    }
}

void show_fire_scope_page(Game& g) {
    refresh_fire_scope(g);
}

void show_at_base_page(Game& g) {
    clear_display_window(g);
    text(g, 144, row_1, g.roles.message, "AT");
    text(g, 136, row_2, g.roles.message, "BASE");
}

void show_allied_hit_page(Game& g) {
    clear_display_window(g);
    text(g, 144, row_1, g.roles.message, "HIT");
    text(g, 136, row_2, g.roles.message, "ALLIED");
    text(g, 144, row_3, g.roles.message, "SHIP");
    redraw_bottom_edge(g);
}

void refresh_fire_scope(Game& g) {
    if (g.display.fire_scope_live != 1) {
        return;
    }
    clear_display_window(g);
    g.display.fire_scope_live = 1;
    const MissionState& m = g.mission;
    if (m.fire_intensity == 0) {
        return;  // no fire: an empty scope
    }
    DrawContext& d = g.draw;
    d.pen_colour = g.roles.panel;
    d.pen_y = scope_y;
    d.x1 = scope_x - 1;
    d.x2 = scope_x + 1;
    video::draw_hspan(g);
    d.pen_x = scope_x;
    d.y1 = scope_y - 1;
    d.y2 = scope_y + 1;
    video::draw_vspan(g);

    const uint16_t distance = distance_to_fire(g);
    if (distance > scope_reach) {
        return;
    }
    const HeliState& h = g.heli;
    const BinaryAngle bearing =
        math::vector_angle(static_cast<int16_t>(static_cast<uint16_t>(m.fire_x - h.heli_x)),
                           static_cast<int16_t>(static_cast<uint16_t>(m.fire_z - h.heli_z)));
    const auto off_heading = static_cast<BinaryAngle>(h.heading - bearing);
    const auto across = math::trig_mul(static_cast<int16_t>(distance), math::sine_of(off_heading));
    const auto along = math::trig_mul(static_cast<int16_t>(distance), math::cosine_of(off_heading));
    // Heading up: a fire ahead shows above the cross, one to the right of the heading to its
    // right. Off the window's inside the blip is simply not drawn.
    const int x = scope_x + (across >> 6);
    const int y = scope_y - (along >> 6);
    if (x < 135 || x > 184 || y < 166 || y > 189) {
        return;
    }
    const auto bx = static_cast<uint16_t>(x);
    const auto by = static_cast<uint16_t>(y);
    video::fill_rect(g, bx, by, static_cast<uint16_t>(bx + 1), static_cast<uint16_t>(by + 1),
                     g.roles.alarm);
}

void show_all_clear_page(Game& g) {
    if (g.state.mission_finished == 0) {
        return;
    }
    clear_display_window(g);
    text(g, 144, row_1, g.roles.message, "ALL");
    text(g, 136, row_2, g.roles.message, "CLEAR");
}

}  // namespace missions
