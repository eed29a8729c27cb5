// The attitude indicator: the view out of the window in miniature, with its four lamps.
#include <array>
#include <cstdint>
#include <span>

#include "cockpit/gauges.hpp"
#include "cockpit/lamps.hpp"
#include "shell/game.hpp"
#include "video/spans.hpp"

namespace cockpit {

namespace {

constexpr uint16_t left = 130;
constexpr uint16_t right = 152;
constexpr uint16_t top = 132;
constexpr uint16_t bottom = 145;

// Where sky meets ground on each row of the tilted band, read from the left for a left bank
// and mirrored for a right one; one table per step of bank.
constexpr std::array<uint16_t, 2> band_1{135, 146};
constexpr std::array<uint16_t, 4> band_2{132, 138, 143, 149};
constexpr std::array<uint16_t, 6> band_3{131, 135, 139, 142, 146, 150};
constexpr uint16_t mirror = 282;  // a boundary at t for a left bank is at 282 - t for a right

constexpr uint8_t lamp_upper_left = 34;
constexpr uint8_t lamp_upper_right = 35;
constexpr uint8_t lamp_lower_left = 36;
constexpr uint8_t lamp_lower_right = 37;
constexpr int16_t level_horizon = 100;

std::span<const uint16_t> band_for(int16_t steps) {
    switch (steps) {
        case 1:
            return band_1;
        case 2:
            return band_2;
        case 3:
            return band_3;
        default:
            return {};
    }
}

void span(Game& g, uint16_t row, uint16_t x1, uint16_t x2, uint16_t colour) {
    DrawContext& d = g.draw;
    d.pen_colour = colour;
    d.pen_y = row;
    d.x1 = x1;
    d.x2 = x2;
    video::draw_hspan(g);
}

void set_lamp(Game& g, uint8_t lamp, bool lit) {
    const uint8_t flag = lit ? 1 : 0;
    g.failures.lamp_flags[lamp] = flag;
    draw_lamp(g, lamp, flag);
}

}  // namespace

void show_attitude(Game& g) {
    const HeliState& h = g.heli;
    const ColourRoles& roles = g.roles;
    // Sixteen rows of the window are one row here.
    const auto centre = static_cast<uint16_t>(top + (static_cast<uint16_t>(h.horizon_y) >> 4));
    const auto steps = static_cast<int16_t>(h.bank >> 4);
    const auto tilt = static_cast<uint16_t>(steps < 0 ? -steps : steps);

    video::fill_rect(g, left, top, right, static_cast<uint16_t>(centre - tilt), roles.sky);
    video::fill_rect(g, left, static_cast<uint16_t>(centre + tilt), right, bottom, roles.ground);

    const std::span<const uint16_t> band = band_for(tilt);
    for (std::size_t i = 0; i < band.size(); ++i) {
        const auto row = static_cast<uint16_t>(centre - tilt + i);
        if (h.bank > 0) {
            const auto edge = static_cast<uint16_t>(mirror - band[i]);
            span(g, row, left, edge, roles.sky);
            span(g, row, edge, right, roles.ground);
        } else {
            span(g, row, left, band[i], roles.ground);
            span(g, row, band[i], right, roles.sky);
        }
    }

    // The left column shows a left bank, the right column a right bank; when the nose is off
    // the horizon, only the upper pair (nose down) or the lower pair (nose up) stays lit.
    const auto roll = static_cast<int8_t>(static_cast<uint8_t>(h.bank));
    const bool bank_left = roll < 0;
    const bool bank_right = roll > 0;
    bool upper_left = bank_left;
    bool lower_left = bank_left;
    bool upper_right = bank_right;
    bool lower_right = bank_right;
    if (h.horizon_y != level_horizon) {
        const auto pitch = static_cast<uint8_t>(h.horizon_y);
        const bool down = pitch < level_horizon;
        const bool up = pitch > level_horizon;
        if (roll != 0) {
            upper_left = upper_left && down;
            upper_right = upper_right && down;
            lower_left = lower_left && up;
            lower_right = lower_right && up;
        } else {
            upper_left = upper_right = down;
            lower_left = lower_right = up;
        }
    }
    set_lamp(g, lamp_upper_left, upper_left);
    set_lamp(g, lamp_upper_right, upper_right);
    set_lamp(g, lamp_lower_left, lower_left);
    set_lamp(g, lamp_lower_right, lower_right);
}

}  // namespace cockpit
