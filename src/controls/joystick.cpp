// The joystick on the game port: calibration, direction and buttons.
#include "controls/joystick.hpp"

#include "flight/direction_keys.hpp"
#include "missions/weapons.hpp"
#include "shell/game.hpp"

namespace controls {

namespace {

constexpr uint16_t game_port = 0x201;

// Port reads until the axis timer runs out; interrupts stay masked so that nothing stretches
// the count.
uint16_t read_axis(Game& g, uint8_t axis_bit) {
    g.pc.cli();
    // A timer still running from an earlier start: up to 10,000 reads for it to run out.
    g.pc.in_until_clear(game_port, axis_bit, 10000);
    g.pc.out(game_port, 0);
    g.pc.spin(5);  // the timers take a moment to start
    // The count is the number of the read that sees the bit fall, up to 65,536 reads; a stick
    // that never answers reads 0.
    const uint32_t count = g.pc.in_until_clear(game_port, axis_bit, 65536);
    g.pc.sti();
    return static_cast<uint16_t>(count);
}

// The buttons bounce: only 51 equal readings in a row count.
uint16_t read_buttons(Game& g, int shift) {
    uint8_t value = (g.pc.in(game_port) >> shift) & 3;
    int same = 1;
    while (same < 51) {
        const uint8_t next = (g.pc.in(game_port) >> shift) & 3;
        same = next == value ? same + 1 : 1;
        value = next;
    }
    return value;
}

}  // namespace

uint16_t read_game_port(Game& g, int stick, int what) {
    const int first_bit = stick == 2 ? 2 : 0;
    if (what == 1 || what == 2) {
        return read_axis(g, static_cast<uint8_t>(1u << (first_bit + what - 1)));
    }
    return read_buttons(g, stick == 2 ? 6 : 4);
}

void calibrate_joystick(Game& g) {
    g.input.joy_centre_x = read_game_port(g, 1, 1);
    g.input.joy_centre_y = read_game_port(g, 1, 2);
}

void read_joystick_direction(Game& g) {
    InputState& in = g.input;
    const uint16_t x = read_game_port(g, 1, 1);
    if (static_cast<int16_t>(x - in.joy_centre_x) >= joystick_threshold) {
        in.direction_key = flight::key_right;
    } else if (static_cast<int16_t>(in.joy_centre_x - x) >= joystick_threshold) {
        in.direction_key = flight::key_left;
    }
    const uint16_t y = read_game_port(g, 1, 2);
    if (static_cast<int16_t>(y - in.joy_centre_y) >= joystick_threshold) {
        // Pulled toward the player: down, keeping a sideways deflection.
        in.direction_key = in.direction_key == flight::key_left    ? flight::key_end
                           : in.direction_key == flight::key_right ? flight::key_pgdn
                                                                   : flight::key_down;
    } else if (static_cast<int16_t>(in.joy_centre_y - y) >= joystick_threshold) {
        in.direction_key = in.direction_key == flight::key_left    ? flight::key_home
                           : in.direction_key == flight::key_right ? flight::key_pgup
                                                                   : flight::key_up;
    }
}

void joystick_step(Game& g) {
    read_joystick_direction(g);
    switch (read_game_port(g, 1, 0)) {
        case 2:  // button 1 alone
            missions::fire_weapon(g);
            break;
        case 1:  // button 2, with or without button 1
        case 0:
            missions::designate_next_target(g);
            break;
        default:
            break;
    }
}

}  // namespace controls
