// Flight dynamics: engine, rotor, lift, climb, motion, attitude, fuel and wind.
#include "flight/flight_dynamics.hpp"

#include <algorithm>

#include "cockpit/failures.hpp"
#include "cockpit/gauges.hpp"
#include "data/lift_table.hpp"
#include "flight/direction_keys.hpp"
#include "math/trig.hpp"
#include "missions/display_pages.hpp"
#include "shell/frame_clock.hpp"
#include "shell/game.hpp"
#include "shell/random.hpp"
#include "world/object_list.hpp"
#include "world/world_block.hpp"

namespace flight {

namespace {

inline constexpr int16_t ceiling = 3400;
inline constexpr int16_t max_target_airspeed = 210;
inline constexpr uint16_t wind_floor = 20;     // below this height the wind does not carry us
inline constexpr uint16_t ground_effect = 7;   // at or below this height the cyclic cannot bank
inline constexpr uint16_t banking_speed = 30;  // unsigned: flying backwards counts as fast
inline constexpr int16_t bank_step = 16;
inline constexpr uint16_t roll_step = 4;  // view_roll moves a quarter of the bank step
inline constexpr int16_t pitch_step = 10;
inline constexpr int max_turn = 4;
inline constexpr int16_t airborne_rotor_floor = 200;
inline constexpr uint16_t full_tank = 32767;
inline constexpr uint16_t refuel_step = 256;

// Words add and subtract modulo 65536, as the registers did.
int16_t add_word(int a, int b) {
    return static_cast<int16_t>(a + b);
}

uint16_t magnitude(int16_t v) {
    return v < 0 ? static_cast<uint16_t>(0u - static_cast<uint16_t>(v)) : static_cast<uint16_t>(v);
}

// A signed 32-bit step added to a 16.16 position, wrapping round the world.
void add_fixed(uint32_t& position, int32_t step) {
    position += static_cast<uint32_t>(step);
}

// The engine slows by a step, stopping at 0 (signed).
uint16_t slow_engine(uint16_t rpm, int step) {
    const int16_t slower = add_word(static_cast<int16_t>(rpm), -step);
    return slower < 0 ? 0 : static_cast<uint16_t>(slower);
}

uint16_t integer_part(uint32_t fixed) {
    return static_cast<uint16_t>(fixed >> 16);
}

// The rotor never passes engine_rpm_max and the collective stays in 1..15, so the edges of the
// table are never passed in play; a value beyond them reads the edge instead of memory past it.
int16_t lift_for(uint16_t rotor_rpm, uint8_t collective) {
    const int row = std::min(rotor_rpm / lift_rotor_band, lift_rows - 1);
    const int column = std::min<int>(collective, lift_columns - 1);
    return lift_table[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void bank_right(HeliState& h) {
    h.view_roll = static_cast<uint16_t>(h.view_roll - roll_step);
    h.bank = add_word(h.bank, bank_step);
}

void bank_left(HeliState& h) {
    h.view_roll = static_cast<uint16_t>(h.view_roll + roll_step);
    h.bank = add_word(h.bank, -bank_step);
}

// At speed the keys bank, and then the diagonals only bank; slower they only pitch. The horizon's
// ends must stay inside the window for either.
void bank_or_pitch(HeliState& h, uint8_t k) {
    const int y = h.horizon_y;
    const int b = h.bank;
    const bool fast = static_cast<uint16_t>(h.airspeed) >= banking_speed;
    if (fast && is_right_bank_key(k)) {
        if (y + b < 128 && y - b > 45) {
            bank_right(h);
        }
    } else if (fast && is_left_bank_key(k)) {
        if (y + b > 45 && y - b < 128) {
            bank_left(h);
        }
    } else if (is_nose_down_key(k)) {
        if (y + b > 45 && y - b > 45) {
            h.horizon_y = add_word(h.horizon_y, -pitch_step);
            h.cyclic_pitch = add_word(h.cyclic_pitch, pitch_step);
        }
    } else if (is_nose_up_key(k)) {
        if (y + b < 140 && y - b < 140) {
            h.cyclic_pitch = add_word(h.cyclic_pitch, -pitch_step);
            h.horizon_y = add_word(h.horizon_y, pitch_step);
        }
    }
}

// The bank turns the helicopter, faster the slower it flies, at most 4 a frame; false when the
// bank gives no turn: level, or forward slower than 32 (any backward speed turns, reversed).
bool bank_turn(HeliState& h) {
    if (h.bank == 0) {
        return false;
    }
    const int d = h.airspeed >> 5;  // arithmetic: -1 for any speed from -32 to -1
    if (d == 0) {
        return false;
    }
    const int turn = std::clamp(8 * h.bank / d, -max_turn, max_turn);  // truncates toward zero
    h.heading = static_cast<uint8_t>(h.heading - turn);
    return true;
}

// The rotor catches up with the engine by a growing step; when it is ahead it is braked by the
// pitch of its blades.
void follow_engine(Game& g) {
    HeliState& h = g.heli;
    const uint16_t rotor = static_cast<uint16_t>(h.rotor_rpm);
    if (h.engine_rpm == rotor) {
        return;
    }
    if (rotor < h.engine_rpm) {
        h.rotor_spinup_step = static_cast<uint16_t>(h.rotor_spinup_step + 1);
        h.rotor_rpm = add_word(h.rotor_rpm, h.rotor_spinup_step);
        if (static_cast<uint16_t>(h.rotor_rpm) >= h.engine_rpm) {
            h.rotor_rpm = static_cast<int16_t>(h.engine_rpm);
            h.rotor_spinup_step = 0;
        }
    } else {
        h.rotor_rpm = add_word(h.rotor_rpm, -8 * h.collective);
        if (h.rotor_rpm < airborne_rotor_floor) {
            if (h.altitude != 0) {
                h.rotor_rpm = airborne_rotor_floor;  // the rotor keeps turning in the air
            }
            if (h.rotor_rpm < 0) {
                h.rotor_rpm = 0;
            }
        }
    }
    cockpit::show_rotor_rpm(g);
}

// Every eighth frame the wind may veer by 8 and change its speed; above 35 it tends to fall.
void change_wind(Game& g) {
    GameState& s = g.state;
    const uint16_t r = shell::read_hundredths(g);
    if (r >= 90) {
        s.wind_direction = static_cast<uint8_t>(s.wind_direction + 8);
    } else if (r <= 10) {
        s.wind_direction = static_cast<uint8_t>(s.wind_direction - 8);
    } else {
        return;
    }
    int n = shell::rng_next(g) & 15;
    if (n != 15) {
        if (s.wind_speed > 35) {
            n -= 3;
        }
        int16_t w = add_word(s.wind_speed, n - 7);
        if (w < 0) {
            w = 0;
        }
        if (w > s.wind_speed_max) {
            w = s.wind_speed_max;
        }
        s.wind_speed = w;
    }
    // The direction has changed even when the speed has not.
    cockpit::show_wind(g);
}

}  // namespace

void update_vertical(Game& g) {
    HeliState& h = g.heli;
    int16_t lift = lift_for(static_cast<uint16_t>(h.rotor_rpm), h.collective);
    if (lift < 0 && h.altitude <= 0) {
        lift = 0;  // a helicopter on the ground does not sink
    }
    if (lift > 0 && h.altitude > ceiling) {
        lift = 0;
    }

    // Forward stick adds the rotor speed, back stick subtracts it: even a little back stick flies
    // backwards fast. The shift floors.
    int16_t t = 0;
    if (h.cyclic_pitch > 0) {
        t = static_cast<int16_t>(add_word(16 * h.cyclic_pitch, h.rotor_rpm) >> 5);
    } else if (h.cyclic_pitch < 0) {
        t = static_cast<int16_t>(add_word(16 * h.cyclic_pitch, -h.rotor_rpm) >> 5);
    }
    if (h.altitude <= 0) {
        t = 0;
    }
    if (t > max_target_airspeed) {
        t = max_target_airspeed;
    }
    h.target_airspeed = t;

    const int16_t climb = add_word(lift, -(magnitude(h.cyclic_pitch) >> 3));
    if (climb != h.climb_rate) {
        h.climb_rate = climb;
        cockpit::show_climb_rate(g);
    }
    if (h.altitude != 0) {
        g.state.at_base = 0;
    }
}

void move_helicopter(Game& g) {
    HeliState& h = g.heli;
    const GameState& s = g.state;
    add_fixed(h.heli_x_fixed, int32_t{math::cosine_of(h.heading)} * h.airspeed * 8);
    add_fixed(h.heli_z_fixed, int32_t{math::sine_of(h.heading)} * h.airspeed * 8);
    if (s.wind_speed != 0 && static_cast<uint16_t>(h.altitude) >= wind_floor) {
        add_fixed(h.heli_x_fixed, int32_t{math::cosine_of(s.wind_direction)} * s.wind_speed * 4);
        add_fixed(h.heli_z_fixed, int32_t{math::sine_of(s.wind_direction)} * s.wind_speed * 4);
    }
    h.heli_z = integer_part(h.heli_z_fixed);
    h.heli_x = integer_part(h.heli_x_fixed);

    h.fuel = static_cast<uint16_t>(h.fuel - h.engine_rpm / 2048);
    if (static_cast<int16_t>(h.fuel) <= 0) {
        h.fuel = 0;
    }
    cockpit::show_small_gauge(g, 3);
}

void apply_attitude_controls(Game& g) {
    HeliState& h = g.heli;
    const uint8_t k = g.input.direction_key;

    // With the stick let go the bank comes back one step on odd frames. Out of a left bank it
    // goes straight on to the turn; out of a right bank the stick is still read.
    bool levelled_left_bank = false;
    if (k == 0 && (g.state.frame_count & 1) != 0) {
        if (h.bank < 0) {
            bank_right(h);
            levelled_left_bank = true;
        } else if (h.bank > 0) {
            bank_left(h);
        }
    }

    // Too low to bank or pitch: the attitude and the turn are left alone, the keys yaw.
    const bool near_ground =
        !levelled_left_bank && static_cast<uint16_t>(h.altitude) <= ground_effect;
    if (!levelled_left_bank && !near_ground) {
        bank_or_pitch(h, k);
    }

    bool turned = false;
    if (!near_ground) {
        cockpit::show_attitude(g);
        turned = bank_turn(h);
    }
    if (!turned) {
        if (k == key_right) {
            h.heading = static_cast<uint8_t>(h.heading - 1);
        } else if (k == key_left) {
            h.heading = static_cast<uint8_t>(h.heading + 1);
        }
    }

    // The pedal yaws one unit a frame outside its neutral band 6..10.
    if (h.pedal > 10) {
        h.heading = static_cast<uint8_t>(h.heading - 1);
    } else if (h.pedal < 6) {
        h.heading = static_cast<uint8_t>(h.heading + 1);
    }
    cockpit::show_heading(g);
}

void half_rate_update(Game& g) {
    HeliState& h = g.heli;
    GameState& s = g.state;
    cockpit::show_home_range_and_map(g);
    cockpit::show_clock(g);

    // The failure model may have lowered the limit under the engine: it winds down to it.
    if (h.engine_rpm > h.engine_rpm_max) {
        h.engine_rpm = slow_engine(h.engine_rpm, 10);
    }
    follow_engine(g);
    if (h.fuel == 0) {
        h.engine_rpm = slow_engine(h.engine_rpm, 50);  // starved: '+' no longer works either
    }
    cockpit::show_engine_rpm(g);

    if (s.at_base != 0) {
        cockpit::repair_step(g);
        // Refuelling needs the engine stopped.
        if (h.fuel <= 32512 && h.engine_rpm == 0) {
            h.fuel = std::min<uint16_t>(static_cast<uint16_t>(h.fuel + refuel_step), full_tank);
        }
    }

    cockpit::clear_radar(g);
    // The radar follows the first object of the mission: the renegade, the jet, a carrier.
    const world::ObjectList<uint16_t> list(world::world_block(g), g.mission.object_list);
    const auto first = list.record(list.first_object());
    cockpit::plot_radar_blip(g, static_cast<uint16_t>(first.x()), first.y(),
                             static_cast<uint16_t>(first.z()), first.strength());
    cockpit::show_base_bearing(g);
    cockpit::show_home_beacon_bearing(g);
    cockpit::show_rescue_bearing(g);
    missions::refresh_fire_scope(g);

    if (g.shots.hit_kind != 0) {
        cockpit::fail_on_hit(g);
    }

    if (s.frame_count % 8 == 0) {
        change_wind(g);
        missions::show_all_clear_page(g);
    }
}

}  // namespace flight
