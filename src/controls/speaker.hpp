// The PC speaker as the game drives it: the rotor sound on the timer tick, the bell, silence.
#pragma once

struct Game;

namespace controls {

// Port 61h: timer gate and speaker data off.
void speaker_off(Game& g);
// Hooks the rotor sound into the timer tick (the previous handler is not kept).
void install_tick_hook(Game& g);
// The timer-tick handler: starts a rotor pulse, and ends it a tick later unless the engine runs
// above 1000, when the buzz goes on.
void rotor_sound_tick(Game& g);
// The missile-warning bell: the system beep, then the rotor pulse starts afresh.
void sound_bell(Game& g);
// Every frame the rotor sound is let run again; at 500 or less its pulse is cut short and
// restarted, and with the engine stopped it is silent.
void gate_rotor_sound(Game& g);
// Alt-S: all sound off, or on again with a fresh pulse.
void toggle_sound(Game& g);

}  // namespace controls
