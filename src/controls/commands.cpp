// The keyboard commands of a flight frame and the function keys.
#include "controls/commands.hpp"

#include <cstddef>

#include "cockpit/gauges.hpp"
#include "controls/keyboard.hpp"
#include "controls/speaker.hpp"
#include "missions/display_pages.hpp"
#include "missions/display_window.hpp"
#include "missions/weapons.hpp"
#include "shell/game.hpp"

namespace controls {

namespace {

// Scan codes of the extended keys handle_key acts on itself.
constexpr uint8_t scan_alt_p = 0x19;
constexpr uint8_t scan_alt_s = 0x1F;
constexpr uint8_t scan_alt_n = 0x31;
constexpr uint8_t scan_f1 = 0x3B;
constexpr uint8_t scan_f6 = 0x40;
constexpr uint8_t scan_f7 = 0x41;
constexpr uint8_t scan_f8 = 0x42;
constexpr uint8_t scan_f9 = 0x43;
constexpr uint8_t scan_f10 = 0x44;

constexpr uint16_t rpm_step = 100;
constexpr uint16_t highest_frequency = 99;  // the dial wraps round to 0

// Nothing moves and nothing is drawn until a key comes; that key does nothing else.
void pause(Game& g) {
    discard_pending_keys(g);
    g.sound.rotor_sound_active = 0;
    g.sound.rotor_pulse_start = 1;  // the next frame's gating brings the rotor back
    speaker_off(g);
    while (!g.pc.key_waiting()) {
        g.pc.idle();
    }
    // Of an extended key only the 0 is taken here; the frame loop's flush drops its scan code.
    uint8_t code = 0;
    g.pc.dos_direct_input(code);
}

// The second half of an extended key: its scan code.
void extended_key(Game& g) {
    uint8_t scan = 0;
    g.pc.dos_direct_input(scan);
    if (scan >= scan_f1 && scan <= scan_f10) {
        g.input.function_key = scan;
    } else if (scan > scan_f10) {
        // The attitude controls later in the frame act on the eight direction keys among these.
        g.input.direction_key = scan;
    } else if (scan == scan_alt_p) {
        pause(g);
    } else if (scan == scan_alt_n) {
        g.state.quit_requested = 1;
    } else if (scan == scan_alt_s) {
        toggle_sound(g);
    }
}

void raise_engine(Game& g) {
    HeliState& h = g.heli;
    if (h.fuel == 0) {
        return;  // a dry tank will not start the engine
    }
    h.engine_rpm = static_cast<uint16_t>(h.engine_rpm + rpm_step);
    if (h.engine_rpm >= h.engine_rpm_max) {
        // Also pulls the engine down at once when a failure has lowered the limit.
        h.engine_rpm = h.engine_rpm_max;
    }
    cockpit::show_engine_rpm(g);
}

void lower_engine(Game& g) {
    HeliState& h = g.heli;
    const auto lowered = static_cast<int16_t>(static_cast<uint16_t>(h.engine_rpm - rpm_step));
    h.engine_rpm = lowered <= 0 ? 0 : static_cast<uint16_t>(lowered);
    cockpit::show_engine_rpm(g);
}

void steer_to(Game& g, uint16_t x, uint16_t z) {
    g.navigation.nav_target_x = x;
    g.navigation.nav_target_z = z;
    missions::show_navigation_page(g);
}

// Leaves a beacon where the helicopter is, on the frequency the radio is tuned to.
void drop_home_beacon(Game& g) {
    NavigationState& n = g.navigation;
    n.home_beacon_x = g.heli.heli_x;
    n.home_beacon_z = g.heli.heli_z;
    n.home_beacon_frequency = n.radio_frequency;
    g.failures.beacon_lamp() = 1;
    cockpit::show_radio_frequency(g);
}

// One command of the table, by its folded code. A code without a command does nothing.
void execute_command(Game& g, uint8_t code) {
    HeliState& h = g.heli;
    const NavigationState& n = g.navigation;
    switch (code) {
        case ' ':
            missions::fire_weapon(g);
            break;
        case ',':
            if (h.pedal >= 2) {
                h.pedal = static_cast<uint8_t>(h.pedal - 1);
                cockpit::show_pedal(g);
            }
            break;
        case '.':
            if (h.pedal <= 15) {
                h.pedal = static_cast<uint8_t>(h.pedal + 1);
                cockpit::show_pedal(g);
            }
            break;
        case '=':
        case '+':
            raise_engine(g);
            break;
        case '-':
            lower_engine(g);
            break;
        case 0x08:  // Backspace
            missions::clear_display_window(g);
            break;
        // The digits steer to a beacon only while the radio hears it.
        case '1':
            if (n.radio_frequency == n.base_beacon_frequency) {
                steer_to(g, base_beacon_x, base_beacon_z);
            }
            break;
        case '2':
            if (n.radio_frequency == n.home_beacon_frequency) {
                steer_to(g, n.home_beacon_x, n.home_beacon_z);
            }
            break;
        case '3':
            if (n.radio_frequency == n.rescue_beacon_frequency) {
                steer_to(g, n.rescue_beacon_x, n.rescue_beacon_z);
            }
            break;
        case 'P':
            missions::show_position_page(g);
            break;
        case 'N':
            missions::show_navigation_page(g);
            break;
        case 'F':
            missions::show_fuel_page(g);
            break;
        case 'S':
            missions::status_screen(g);
            break;
        case 'B':
            missions::show_bases_page(g);
            break;
        case 'I':
            missions::show_fire_report_page(g);
            break;
        case 'H':
            drop_home_beacon(g);
            break;
        case 'T':
            g.display.fire_scope_live = 1;
            missions::show_fire_scope_page(g);
            break;
        case 'L':
            missions::load_weapon(g);
            break;
        case '/':
            missions::designate_next_target(g);
            break;
        case 0x09: {  // Tab
            uint8_t& lock = g.failures.lamp_flags[lamp_target_lock];
            lock = static_cast<uint8_t>(1 - lock);
            break;
        }
        default:
            break;
    }
}

// After every turn of the dial the lamp counts the beacons on the new frequency.
void tune(Game& g, uint16_t frequency) {
    NavigationState& n = g.navigation;
    n.radio_frequency = frequency;
    const int heard = (n.base_beacon_frequency == frequency ? 1 : 0) +
                      (n.home_beacon_frequency == frequency ? 1 : 0) +
                      (n.rescue_beacon_frequency == frequency ? 1 : 0);
    g.failures.beacon_lamp() = static_cast<uint8_t>(heard);
    cockpit::show_radio_frequency(g);
}

}  // namespace

uint8_t handle_key(Game& g) {
    const KeyPoll key = poll_key(g);
    if (!key.waiting) {
        return 0;
    }
    if (key.code == 0) {
        extended_key(g);
        return 0;
    }
    // Letters are case-blind.
    const uint8_t code = key.code >= 0x61 ? static_cast<uint8_t>(key.code & 0x5F) : key.code;
    if (code == key_esc) {
        return key_esc;  // the frame loop asks whether to leave
    }
    execute_command(g, code);
    return 0;
}

void handle_function_key(Game& g) {
    const uint8_t key = g.input.function_key;
    HeliState& h = g.heli;
    if (key == 0) {
        return;
    }
    if (key >= scan_f1 && key <= scan_f6) {
        missions::select_store(g, function_key_stores[static_cast<std::size_t>(key - scan_f1)]);
    } else if (key == scan_f7) {
        if (h.collective >= 2) {
            h.collective = static_cast<uint8_t>(h.collective - 1);
        }
        cockpit::show_collective(g);
    } else if (key == scan_f8) {
        if (h.collective <= h.collective_limit) {
            h.collective = static_cast<uint8_t>(h.collective + 1);
        }
        cockpit::show_collective(g);
    } else if (key == scan_f9) {
        const uint16_t f = g.navigation.radio_frequency;
        tune(g, f == 0 ? highest_frequency : static_cast<uint16_t>(f - 1));
    } else if (key == scan_f10) {
        const uint16_t f = g.navigation.radio_frequency;
        tune(g, f >= highest_frequency ? uint16_t{0} : static_cast<uint16_t>(f + 1));
    }
}

}  // namespace controls
