// Where each mission's object list, ground list and shooter list lie in the world data block.
#pragma once

#include <array>
#include <cstdint>

#include "data/world_data.hpp"

// The lists of one mission, stored one after the other: the ObjectList (its header, the live
// records, the solid records without status, the passive records, the end marker), the ground
// list (its records, the end marker) and the shooter list. Offsets are word offsets into the
// block; records are counted in the order they are stored.
struct MissionLists {
    uint16_t object_list = 0;     // the ObjectList header: the list a mission makes active
    uint16_t live_records = 0;    // records stored before status_end, every one of them solid
    uint16_t solid_records = 0;   // records stored before solid_end, the live ones included
    uint16_t object_records = 0;  // every record stored in the list
    uint16_t ground_list = 0;     // the first GroundObject
    uint16_t ground_records = 0;
    uint16_t shooter_list = 0;   // the first reference of the shooter list
    uint16_t shooter_words = 0;  // its references and every end word

    // The record stored `stored` records after the header: live records are 7 words, others 6.
    constexpr uint16_t object_record(uint16_t stored) const {
        const uint16_t live = stored < live_records ? stored : live_records;
        return static_cast<uint16_t>(object_list + 3 + 7 * live + 6 * (stored - live));
    }
    constexpr uint16_t status_end() const { return object_record(live_records); }
    constexpr uint16_t solid_end() const { return object_record(solid_records); }
    constexpr uint16_t object_end_marker() const { return object_record(object_records); }
    constexpr uint16_t ground_record(uint16_t index) const {
        return static_cast<uint16_t>(ground_list + 5 * index);
    }
    constexpr uint16_t ground_end_marker() const { return ground_record(ground_records); }
    constexpr uint16_t shooter_entry(uint16_t index) const {
        return static_cast<uint16_t>(shooter_list + index);
    }
    // The first word after the mission's lists.
    constexpr uint16_t end() const { return static_cast<uint16_t>(shooter_list + shooter_words); }
};

constexpr MissionLists lay_out_lists(uint16_t at, uint16_t live, uint16_t solid_without_status,
                                     uint16_t passive, uint16_t ground, uint16_t shooter_words) {
    MissionLists m;
    m.object_list = at;
    m.live_records = live;
    m.solid_records = static_cast<uint16_t>(live + solid_without_status);
    m.object_records = static_cast<uint16_t>(live + solid_without_status + passive);
    m.ground_list = static_cast<uint16_t>(m.object_end_marker() + 1);
    m.ground_records = ground;
    m.shooter_list = static_cast<uint16_t>(m.ground_end_marker() + 1);
    m.shooter_words = shooter_words;
    return m;
}

// Mission 1, RENEGADE: the renegade, flag and hangar; six hills and far ranges; 22 clouds. Five
// pads, the H and seven fields. The renegade fires.
inline constexpr MissionLists mission1_lists = lay_out_lists(0, 3, 6, 22, 13, 2);
// Mission 2, P.O.W. RESCUE: the jet, the tank, flag, hangar, the camp (records 0..17) and the
// five reinforcements R1..R5 stored after them; a hill; a cumulus. Six pads, the H and five
// fields. Five shooters, an end word, the five reinforcements and a second end word.
inline constexpr MissionLists mission2_lists =
    lay_out_lists(mission1_lists.end(), 23, 1, 1, 12, 12);
// Mission 3, GULF OF TERROR: five carrier islands and sixteen ships; two clouds, one of them
// solid. Five carrier decks. Twelve entries for the hostile ships and the end word.
inline constexpr MissionLists mission3_lists = lay_out_lists(mission2_lists.end(), 21, 1, 1, 5, 13);
// Mission 4, OIL BLAZE: four guards, the derrick, the fire, flag and hangar; a hill; a cloud.
// Five pads and the H. Four shooters.
inline constexpr MissionLists mission4_lists = lay_out_lists(mission3_lists.end(), 8, 1, 1, 6, 5);
// Mission 5, BERMUDA TRIANGLE: saucer, probe, hangar; the waterspout and four lightning bolts;
// a cloud. The home pad and the H. The probe fires.
inline constexpr MissionLists mission5_lists = lay_out_lists(mission4_lists.end(), 3, 5, 1, 2, 2);
// Mission 6, ANTARCTIC RESCUE: hangar, flare and tent; the ice mountain; nine clouds. The home
// pad. The hangar stands in the shooter list, but no enemy fires in this mission.
inline constexpr MissionLists mission6_lists = lay_out_lists(mission5_lists.end(), 3, 1, 9, 1, 2);

// By mission_number - 1.
inline constexpr std::array<MissionLists, 6> mission_lists{
    mission1_lists, mission2_lists, mission3_lists, mission4_lists, mission5_lists, mission6_lists};

static_assert(mission6_lists.end() <= world_data_words, "the missions' lists fit the block");

// Mission 2's camp: the second prisoners' hut, record 17, is followed in storage by the five
// reinforcements R1..R5 (stored records 18..22), which the chain skips until the reinforcement
// frame links them in; the hill and the cumulus come after them (stored records 23 and 24).
inline constexpr uint16_t mission2_last_hut_record = 17;
inline constexpr uint16_t mission2_first_reinforcement_record = 18;
inline constexpr uint16_t mission2_reinforcement_count = 5;
inline constexpr uint16_t mission2_hill_record = 23;
// The shooter list's first end word, which the reinforcement frame overwrites; the references
// to R1..R5 follow it, then the second end word.
inline constexpr uint16_t mission2_first_shooter_end = mission2_lists.shooter_entry(5);

// Mission 3's ships, the candidates for the hostile ships: records 5..20, by ship number 0..15.
inline constexpr uint16_t mission3_first_ship_record = 5;
inline constexpr uint16_t mission3_ship_count = 16;
inline constexpr uint16_t mission3_hostile_ship_count = 12;

// Mission 4's records 0..5 (the guards, the derrick and the fire) hold displacements from the
// fire position.
inline constexpr uint16_t mission4_displaced_records = 6;

// Mission 6's records 1 and 2 (flare and tent) hold displacements from the rescue site; records
// 3..12 (the ice mountain and the clouds) drift together.
inline constexpr uint16_t mission6_first_displaced_record = 1;
inline constexpr uint16_t mission6_displaced_records = 2;
inline constexpr uint16_t mission6_first_drifting_record = 3;
inline constexpr uint16_t mission6_drifting_records = 10;
