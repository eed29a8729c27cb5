// Landing, crash and the end of a mission.
#pragma once

#include <cstdint>

struct Game;

namespace shell {

// One touch-down, after the altitude step brought the helicopter to the ground: true for a
// crash (falling faster than 5 a frame, or 50 or more forward); anything slower lands.
bool touch_down_is_crash(const Game& g);
// A soft touch-down: the helicopter stops and levels; engine, rotor and controls stay as set.
void land(Game& g);
// After a landing: at a base? the at-base page; the mission end.
void check_base_landing(Game& g);
// The crash: flash, noise, flashes, "MISSION FAILED", reset.
void crash_sequence(Game& g);

}  // namespace shell
