// The shell's and the helicopter's records, with their values at load.
#pragma once

#include <cstdint>

// The program run and the mission's shell flags.
struct GameState {
    uint16_t video_mode = 4;          // 4 CGA, 0Dh EGA; chosen once at start-up
    uint16_t video_segment = 0xA000;  // where the EGA routines write; the CGA set-up stores B800h
    uint8_t joystick_present = 0;
    uint8_t mission_number = 0;
    uint16_t frame_count = 0;  // wraps; bit 0 picks the half-rate update
    uint8_t mission_over = 0;
    uint8_t mission_finished = 0;
    uint8_t mission_success = 0;
    uint8_t heli_destroyed = 0;
    uint8_t quit_requested = 0;
    uint8_t at_base = 1;
    uint16_t threat_range_base = 1000;
    uint16_t threat_range = 1500;
    int16_t wind_speed = 6;
    uint8_t wind_direction = 42;
    int16_t wind_speed_max = 12;
    // The frame clock: the time of day stored by the last mark_frame_time.
    uint8_t clock_hours = 0;
    uint8_t clock_minutes = 0;
    uint8_t clock_seconds = 0;
    uint8_t clock_hundredths = 0;
};

// The helicopter and its controls.
struct HeliState {
    uint32_t heli_x_fixed = uint32_t{16384} << 16;  // 16 integer and 16 fraction bits
    uint32_t heli_z_fixed = uint32_t{16384} << 16;
    uint16_t heli_x = 16384;
    uint16_t heli_z = 16384;
    int16_t altitude = 0;
    int16_t climb_rate = 0;
    int16_t airspeed = 0;
    int16_t target_airspeed = 0;
    uint8_t heading = 64;
    int16_t bank = 0;
    uint16_t view_roll = 0;
    int16_t cyclic_pitch = 0;
    int16_t horizon_y = 100;
    uint16_t engine_rpm = 0;
    uint16_t engine_rpm_max = 6500;
    int16_t rotor_rpm = 0;
    uint16_t rotor_spinup_step = 0;
    uint8_t collective = 2;
    uint16_t collective_limit = 14;
    uint8_t pedal = 8;
    uint16_t fuel = 32767;
};
