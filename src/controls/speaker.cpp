// The PC speaker as the game drives it: the rotor sound on the timer tick, the bell, silence.
#include "controls/speaker.hpp"

#include "shell/game.hpp"

namespace controls {

namespace {

void tick_handler(void* context) {
    rotor_sound_tick(*static_cast<Game*>(context));
}

}  // namespace

void speaker_off(Game& g) {
    g.pc.out(0x61, g.pc.in(0x61) & 0xFC);
}

void install_tick_hook(Game& g) {
    g.pc.set_tick_hook(tick_handler, &g);
}

void rotor_sound_tick(Game& g) {
    SoundState& s = g.sound;
    if (s.sound_enabled == 0 || s.rotor_sound_active != 1) {
        return;
    }
    if (s.rotor_pulse_start != 0) {
        // The speaker follows channel 2's square wave at count 65536: one period per tick.
        g.pc.out(0x61, g.pc.in(0x61) | 0x03);
        g.pc.out(0x43, 0xB6);
        s.rotor_pulse_start = 0;
        g.pc.out(0x42, 0);
        g.pc.out(0x42, 0);
        s.rotor_pulse_end = static_cast<uint16_t>(g.pc.bios_tick_count() + 1);
    }
    // A fast engine never ends its pulse: the buzz is continuous.
    if (static_cast<uint16_t>(g.pc.bios_tick_count()) == s.rotor_pulse_end &&
        g.heli.engine_rpm <= 1000) {
        g.pc.out(0x61, g.pc.in(0x61) & 0xFC);
        s.rotor_pulse_start = 1;
    }
}

void sound_bell(Game& g) {
    speaker_off(g);
    if (g.sound.sound_enabled == 0) {
        return;
    }
    g.pc.cli();
    g.pc.dos_write_char(0x07);  // the beep reprograms channel 2; the program waits it out
    g.pc.sti();
    install_tick_hook(g);
    g.sound.rotor_sound_active = 1;
    g.sound.rotor_pulse_start = 1;
}

void gate_rotor_sound(Game& g) {
    g.sound.rotor_sound_active = 1;
    if (g.heli.engine_rpm <= 500) {
        speaker_off(g);
        g.sound.rotor_pulse_start = 1;
        if (g.heli.engine_rpm == 0) {
            g.sound.rotor_sound_active = 0;
        }
    }
}

void toggle_sound(Game& g) {
    SoundState& s = g.sound;
    s.sound_enabled = static_cast<uint8_t>(~s.sound_enabled);
    g.pc.cli();  // the tick handler must never see the pair half-changed
    if (s.sound_enabled == 0) {
        speaker_off(g);
        s.rotor_pulse_start = 1;
        s.rotor_sound_active = 0;
    } else {
        s.rotor_pulse_start = 1;
        s.rotor_sound_active = 1;
    }
    g.pc.sti();
}

}  // namespace controls
