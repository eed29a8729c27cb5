// The mission reset and the saved copy of the world data.
#include "shell/reset.hpp"

#include "cockpit/failures.hpp"
#include "shell/game.hpp"

namespace shell {

// Leaves video_mode, joystick_present and mission_number alone, so the start-up answers outlast
// each mission.
void reset_game_state(Game& g) {
    GameState& s = g.state;
    HeliState& h = g.heli;
    s.frame_count = 0;
    g.mission.compass_error = 0;
    s.mission_over = 0;
    g.sound.rotor_sound_active = 0;
    g.sound.rotor_pulse_start = 1;
    s.mission_finished = 0;
    s.mission_success = 0;
    s.heli_destroyed = 0;
    s.quit_requested = 0;

    h.altitude = 0;
    h.airspeed = 0;
    h.climb_rate = 0;
    h.bank = 0;
    h.view_roll = 0;
    h.engine_rpm = 0;
    h.rotor_rpm = 0;
    g.view.item_shift = 0;
    h.cyclic_pitch = 0;

    g.mission.base_destroyed.fill(0);

    // The position is held twice, so both forms are set together: the upper 16 bits of the
    // fixed-point value are the 16384 stored in heli_x and heli_z.
    h.heli_x_fixed = uint32_t{16384} << 16;
    h.heli_z_fixed = uint32_t{16384} << 16;
    h.heli_x = 16384;
    h.heli_z = 16384;

    s.at_base = 1;
    h.fuel = 32767;
    h.horizon_y = 100;
    h.collective = 7;
    h.heading = 64;

    g.shots.hit_kind = 0;  // no hit's flash carries into the next mission

    cockpit::reset_failures(g);
}

void save_world_data(Game& g) {
    g.world_data_backup = g.world_data;
}

// Copies the whole record. It relies on save_world_data having run, since until then the backup
// holds only its initial values.
void restore_world_data(Game& g) {
    g.world_data = g.world_data_backup;
}

}  // namespace shell
