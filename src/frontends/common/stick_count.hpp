// A host's stick position as the game port's counts: one scale for the window and the page.
#pragma once

#include <cstdint>

namespace frontend_common {

// The game port count of an axis position (-32768..32767, left or up to right or down): 128 at
// rest, 1 and 255 at the ends, so that the game's threshold of 32 counts from the centre is a
// quarter of the travel.
uint16_t stick_count(int16_t axis);

// A browser gamepad's axis (-1..1) as such a position: the ends are the ends, and a value the
// pad should not give (beyond the ends, or not a number) reads as the nearest end or at rest.
int16_t axis_from_unit(double axis);

}  // namespace frontend_common
