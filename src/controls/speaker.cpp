// The PC speaker as the game drives it.
#include "controls/speaker.hpp"

#include "shell/game.hpp"

namespace controls {

void speaker_off(Game& g) { g.pc.out(0x61, g.pc.in(0x61) & 0xFC); }

void install_tick_hook(Game& g) {
    // TODO(#8): set the timer-tick vector to rotor_sound_tick.
    (void)g;
}

}  // namespace controls
