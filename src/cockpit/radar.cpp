// The radar: a heading-up screen of the objects around the helicopter.
#include <cstdint>

#include "cockpit/gauges.hpp"
#include "math/trig.hpp"
#include "math/vector_angle.hpp"
#include "math/vector_length.hpp"
#include "shell/game.hpp"
#include "video/spans.hpp"

namespace cockpit {

namespace {

constexpr uint16_t screen_left = 4;
constexpr uint16_t screen_top = 166;
constexpr uint16_t screen_right = 36;
constexpr uint16_t screen_bottom = 194;
constexpr int centre_x = 20;  // the own helicopter
constexpr int centre_y = 180;
constexpr int32_t reach = 4096;       // world units each way that the radar can see
constexpr int16_t lowest_shown = 40;  // objects lower than this are lost in the ground clutter
constexpr uint8_t sea_mission = 3;    // at sea even the ships on the water show

int16_t difference(uint16_t a, uint16_t b) {
    return static_cast<int16_t>(static_cast<uint16_t>(a - b));
}

int32_t magnitude(int16_t value) {
    return value < 0 ? -int32_t{value} : int32_t{value};
}

}  // namespace

void clear_radar(Game& g) {
    video::fill_rect(g, screen_left, screen_top, screen_right, screen_bottom, g.roles.radar_screen);
    // The mark's outline on the screen just filled: a box framed in the marker colour whose face
    // is the screen's colour leaves the same pixels and context as the outline alone.
    video::framed_rect(g, 12, 176, 28, 184, g.roles.radar_screen, g.roles.radar_marker);
}

void plot_radar_blip(Game& g, uint16_t x, int16_t y, uint16_t z, uint8_t strength) {
    if (strength == 0) {
        return;  // destroyed
    }
    const HeliState& h = g.heli;
    const int16_t dx = difference(x, h.heli_x);
    if (magnitude(dx) >= reach) {
        return;
    }
    if (g.state.mission_number != sea_mission && y < lowest_shown) {
        return;
    }
    const int16_t dy = difference(static_cast<uint16_t>(y), static_cast<uint16_t>(h.altitude));
    const int16_t dz = difference(z, h.heli_z);
    if (magnitude(dz) > reach) {
        return;
    }

    g.vector.vec_x = dx;
    g.vector.vec_y = 0;
    g.vector.vec_z = dz;
    const int16_t length = math::vector_length(g);
    // The object's direction off the nose: ahead is up the screen, to the right is right.
    const auto off_nose = static_cast<uint8_t>(h.heading - math::vector_angle(dx, dz));
    const int16_t across = math::trig_mul(length, math::sine_of(off_nose));
    const int16_t ahead = math::trig_mul(length, math::cosine_of(off_nose));

    // About 256 world units to the pixel.
    const int px = centre_x + (across >> 8);
    if (px < screen_left || px > screen_right) {
        return;
    }
    const int py = centre_y - (ahead >> 8);
    if (py < screen_top || py > screen_bottom) {
        return;
    }
    // Black for an object above the helicopter, bright for one below it.
    const uint16_t colour = dy > 0 ? uint16_t{0} : g.roles.panel;
    const auto bx = static_cast<uint16_t>(px);
    const auto by = static_cast<uint16_t>(py);
    video::fill_rect(g, bx, by, bx, by, colour);
}

}  // namespace cockpit
