// A mission from the pad to its end: the pre-flight loop, the flight start and the frame loop.
#pragma once

struct Game;

namespace shell {

// Returns when the mission is over and the menu comes next (or leaves for DOS).
void fly_mission(Game& g);


}  // namespace shell
