// The instrument panel: artwork drawn once, and every instrument at flight start.
#include "cockpit/panel.hpp"

#include "cockpit/gauges.hpp"
#include "cockpit/lamps.hpp"
#include "data/panel_artwork.hpp"
#include "missions/weapons.hpp"
#include "shell/game.hpp"
#include "video/lines.hpp"
#include "video/spans.hpp"
#include "video/text.hpp"

namespace cockpit {

namespace {

// A scale reads red at both ends, yellow next to them and green in the middle.
uint16_t tick_colour(const ColourRoles& roles, int k) {
    if (k <= 1 || k >= 11) {
        return roles.alarm;
    }
    if (k <= 3 || k >= 9) {
        return roles.caution;
    }
    return roles.normal;
}

void draw_scale_dots(Game& g) {
    for (const auto& [x0, y0] : scale_origins) {
        for (int k = 0; k < scale_ticks; ++k) {
            g.draw.pen_colour = tick_colour(g.roles, k);
            const auto x = static_cast<uint16_t>(x0 + 4 * k);
            // Two dots above the bar's two rows and two below.
            for (const int dy : {0, 1, 4, 5}) {
                video::plot_point(g, x, static_cast<uint16_t>(y0 + dy));
            }
        }
    }
}

}  // namespace

void draw_panel_artwork(Game& g) {
    const ColourRoles& roles = g.roles;
    g.draw.pen_colour = roles.panel;
    video::draw_vector_list(g, panel_outline);
    g.draw.pen_colour = roles.gauge_frame;
    video::draw_vector_list(g, small_gauge_frames);
    g.draw.pen_colour = roles.grid_colour;
    video::draw_vector_list(g, map_grid);
    clear_radar(g);

    // The collective, pedal and engine load columns.
    video::fill_rect(g, 169, 134, 173, 150, roles.panel);
    video::fill_rect(g, 177, 134, 181, 150, roles.panel);
    video::fill_rect(g, 185, 134, 189, 150, roles.panel);

    // The message window.
    video::fill_rect(g, 133, 165, 186, 191, roles.instrument_black);
    video::outline_rect(g, 133, 165, 186, 191, roles.message);

    for (const PanelLabel& label : panel_labels) {
        video::draw_string(g, label.x, label.y, roles.label, label.text);
    }
    draw_scale_dots(g);
}

void draw_all_instruments(Game& g) {
    draw_all_lamps(g);

    show_engine_rpm(g);
    show_rotor_rpm(g);
    show_altitude(g);
    show_airspeed(g);

    missions::draw_weapons_panel(g);

    show_climb_rate(g);
    show_home_range_and_map(g);
    show_wind(g);
    show_temperature(g);
    show_missile_warning(g);
    show_heading(g);
    show_fixed_readout(g);

    show_start_bearings(g);
    show_radio_frequency(g);

    for (int gauge = 1; gauge <= 6; ++gauge) {
        show_small_gauge(g, gauge);
    }
    show_collective(g);
    show_pedal(g);
    show_engine_load(g);
    show_attitude(g);
    show_clock(g);
}

}  // namespace cockpit
