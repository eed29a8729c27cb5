// The mission variables: the active lists, each mission's counters and placements, the oil fire.
#pragma once

#include <array>
#include <cstdint>

#include "data/world_layout.hpp"

// None of these but the ones the reset names are touched by the mission reset: a value a
// mission's set-up does not write keeps what an earlier mission left in it. The decision flags
// mission_finished and mission_success, the threat range and the wind are the shell's
// (GameState); the beacons are the radio's (NavigationState).
struct MissionState {
    // The active lists, word offsets into the world data: the drawing, the shots and the enemy
    // fire always work on these. The set-up selects its mission's; until a mission is chosen
    // they are the first mission's.
    uint16_t object_list = mission1_lists.object_list;
    uint16_t ground_list = mission1_lists.ground_list;
    uint16_t shooter_list = mission1_lists.shooter_list;
    uint16_t compass_error = 0;  // added to the compass; cleared by the reset
    uint16_t temperature = 72;   // outside, as the panel shows it
    uint8_t allied_hit = 0;      // mission 3: a player's shot sank an allied ship this frame

    // Mission 1: the bases the renegade has not destroyed yet, the base_table index it flies to
    // (5: it hunts the helicopter), and the bases it has destroyed (cleared by the reset).
    uint8_t bases_left = 5;
    uint8_t renegade_route = 0;
    std::array<uint8_t, 5> base_destroyed{};

    // Mission 2: the frame_count at which the enemy reinforcements appear (enemy fire brings it
    // forward while it is 1200 or more); the pad where prisoners board; the prisoners to be
    // accounted for, aboard and lost; 1 once a section of the camp fence is down.
    uint16_t reinforcement_frame = 1500;
    uint16_t pickup_x = 0x4090;
    uint16_t pickup_z = 0x50D0;
    uint8_t pow_total = 24;
    uint8_t pows_loaded = 0;
    uint8_t pows_killed = 0;
    uint8_t camp_breached = 0;

    // Mission 3: ships and carriers still afloat, hostile ships still afloat, and the allied
    // count that starts at 4 and falls for every ship or carrier lost that was not hostile.
    uint8_t ships_left = 0;
    uint8_t hostile_ships_left = 0;
    uint8_t allied_ships_left = 0;

    // Mission 4: the guards of the fire still standing, and the oil fire. Its position stays
    // after the mission, and the fire report and the scope still show it in later missions.
    uint8_t enemy_units_left = 0;
    uint16_t fire_x = 0;
    uint16_t fire_z = 0;
    int16_t fire_intensity = 0;  // 0: out

    // Mission 5: the sky and ground colours chosen at set-up, which the Triangle's flashes leave
    // and come back to.
    uint16_t saved_sky_colour = 0;
    uint16_t saved_ground_colour = 0;
};
