// Landing, crash and the end of a mission.
#include "shell/landing.hpp"

#include "shell/game.hpp"

namespace shell {

bool touch_down_is_crash(const Game& g) { return g.heli.climb_rate < -5 || g.heli.airspeed >= 50; }

void land(Game& g) {
    HeliState& h = g.heli;
    h.altitude = 0;
    h.airspeed = 0;
    h.climb_rate = 0;
    h.bank = 0;
    h.view_roll = 0;
    h.cyclic_pitch = 0;
    g.view.item_shift = 0;
    h.horizon_y = 100;
}

void check_base_landing(Game& g) {
    // TODO(#7): the base within 256, the at-base page and the mission end
    (void)g;
}

void crash_sequence(Game& g) {
    // TODO(#7): flash, noise, flashes, "MISSION FAILED", then the reset
    (void)g;
}

}  // namespace shell
