// A mission from the pad to its end: the pre-flight loop, the flight start and the frame loop.
#pragma once

struct Game;

namespace shell {

// Returns when the mission is over and the menu comes next (or leaves for DOS).
void fly_mission(Game& g);

// The parts of a mission, for those who drive the game a frame at a time (the benchmarks).
// '\' was pressed: the rotor sound, every instrument, the frame clock and the seed.
void start_flight(Game& g);
enum class FrameEnd { next_frame, menu };
// One pass of the frame loop: waits for the frame clock, then runs every step in its order.
FrameEnd run_frame(Game& g);

}  // namespace shell
