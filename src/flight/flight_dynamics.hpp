// Flight dynamics: engine, rotor, lift, climb, motion, attitude, fuel and wind.
#pragma once

#include <cstdint>

struct Game;

namespace flight {

// Sets climb_rate and target_airspeed.
void update_vertical(Game& g);
// Moves the helicopter along its heading, with the wind; burns fuel.
void move_helicopter(Game& g);
// The cyclic and pedals act on the attitude.
void apply_attitude_controls(Game& g);
// Engine limit, rotor speed, fuel starvation, refuelling, wind; even frames.
void half_rate_update(Game& g);

}  // namespace flight
