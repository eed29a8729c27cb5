// The mission variables: the active lists, the counters the status pages show, the oil fire.
#pragma once

#include <array>
#include <cstdint>

#include "data/world_layout.hpp"

// None of these but the ones the reset names are touched by the mission reset: a value a
// mission's set-up does not write keeps what an earlier mission left in it.
struct MissionState {
    // The active lists, word offsets into the world data: the drawing, the shots and the enemy
    // fire always work on these. The set-up selects its mission's; until a mission is chosen
    // they are the first mission's.
    uint16_t object_list = mission1_lists.object_list;
    uint16_t ground_list = mission1_lists.ground_list;
    uint16_t shooter_list = mission1_lists.shooter_list;
    uint16_t compass_error = 0;
    uint16_t temperature = 72;                // outside, as the panel shows it
    std::array<uint8_t, 5> base_destroyed{};  // mission 1: the bases the renegade has destroyed
    uint8_t allied_hit = 0;        // mission 3: a player's shot sank an allied ship this frame
    uint8_t bases_left = 5;        // mission 1: bases the renegade has not destroyed yet
    uint8_t pows_loaded = 0;       // mission 2: prisoners aboard
    uint8_t pows_killed = 0;       // mission 2: prisoners lost
    uint8_t ships_left = 0;        // mission 3: ships and carriers still afloat
    uint8_t enemy_units_left = 0;  // mission 4: guards of the fire still standing
    // Mission 2: the frame_count at which the enemy reinforcements appear; enemy fire brings it
    // forward while it is 1200 or more.
    uint16_t reinforcement_frame = 1500;
    // Mission 4's oil fire. Its position stays after the mission, and the fire report and the
    // scope still show it in later missions.
    uint16_t fire_x = 0;
    uint16_t fire_z = 0;
    int16_t fire_intensity = 0;  // 0: out
};
