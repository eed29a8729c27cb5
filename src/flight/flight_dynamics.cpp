// Flight dynamics: engine, rotor, lift, climb, motion, attitude, fuel and wind.
#include "flight/flight_dynamics.hpp"

#include "shell/game.hpp"

namespace flight {

void update_vertical(Game& g) {
    // TODO(#3): climb_rate and target_airspeed from the lift table
    (void)g;
}

void move_helicopter(Game& g) {
    // TODO(#3): the horizontal motion, the wind and the fuel
    (void)g;
}

void apply_attitude_controls(Game& g) {
    // TODO(#3): self-levelling, banking, pitch, the bank turn and yaw
    (void)g;
}

void half_rate_update(Game& g) {
    // TODO(#3): the slow quantities of even frames
    (void)g;
}

}  // namespace flight
