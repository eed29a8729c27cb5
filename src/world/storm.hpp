// Mission 5's storm: a waterspout and four lightning bolts that keep close to the helicopter.
#pragma once

struct Game;

namespace world {

// While nothing of the list was in view last frame, throws the waterspout and the bolts down
// anew within about 1024 of the helicopter; in every call each bolt flashes or goes dark.
void storm_step(Game& g);

}  // namespace world
