// The gauges and readouts the frame loop redraws.
#pragma once

#include <cstdint>

struct Game;

namespace cockpit {

// The altitude gauge.
void show_altitude(Game& g);
// The airspeed gauge.
void show_airspeed(Game& g);
// The missile warning.
void show_missile_warning(Game& g);

}  // namespace cockpit
