// The PC speaker as the game drives it.
#pragma once

struct Game;

namespace controls {

// Port 61h: timer gate and speaker data off.
void speaker_off(Game& g);
// Hooks the rotor sound into the timer tick.
void install_tick_hook(Game& g);

}  // namespace controls
