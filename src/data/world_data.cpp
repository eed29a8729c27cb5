// The 2000-byte block of the missions' object, ground and shooter lists, as the program loads it.
#include "data/world_data.hpp"

#include <array>

#include "data/list_builder.hpp"
#include "data/world_layout.hpp"

namespace {

using list_builder::BlockBuilder;
using list_builder::end_marker;
using list_builder::Ground;
using list_builder::Live;
using list_builder::Other;
using enum ModelId;
using enum FlatModelId;

// The five bases of the landing test, home first, then north-west, north-east, south-west and
// south-east: their pads, and in mission 3 their carriers.
struct Base {
    int32_t x;
    int32_t z;
};
constexpr std::array<Base, 5> bases{
    {{0x4000, 0x4000}, {0x2C00, 0x5400}, {0x5400, 0x5400}, {0x2C00, 0x2C00}, {0x5400, 0x2C00}}};

constexpr Ground pad(int k) {
    return {1750, bases[k].x, bases[k].z, landing_pad};
}
constexpr Ground home_marking{1000, 0x4000, 0x4000, pad_marking};

constexpr void expect(bool laid_out_as_planned) {
    if (!laid_out_as_planned) {
        list_builder::list_block_fault();
    }
}

// Each mission's lists are laid out in turn and checked against the offsets the missions use.
consteval WorldData build_world_data() {
    BlockBuilder<world_data_words> b;

    // Mission 1, RENEGADE.
    constexpr MissionLists m1 = mission1_lists;
    expect(b.object_list(
               {
                   {210, 1500, 0x4258, 1000, 0x5208, enemy_helicopter},  // the renegade
                   {8, 1500, 0x4042, 0, 0x40EC, flag_canton},            // beside the hangar
                   {32, 2500, 0x4000, 0, 0x40D8, hangar},                // of the home base
               },
               {
                   {4500, 0x54C4, 0, 0x4E20, hill},
                   {4500, 0x5208, 0, 0x445C, hill},
                   {32700, 0x4960, 0, 0x7EF4, far_peak},
                   {32700, 0x5194, 0, 0x7F58, far_range},
                   {4500, 0x32C8, 0, 0x4E20, hill},
                   {4500, 0x4650, 0, 0x36B0, hill},
               },
               {
                   {8000, 0x4268, 1110, 0x55F0, cloud},  {8000, 0x5014, 2110, 0x5654, cloud},
                   {8000, 0x5068, 2210, 0x55F0, cloud},  {8000, 0x43C6, 900, 0x526C, cloud},
                   {8000, 0x43F8, 350, 0x5208, cloud},   {8000, 0x45BA, 330, 0x42CC, cloud},
                   {8000, 0x4640, 1050, 0x4268, cloud},  {8000, 0x4A38, 440, 0x4650, cloud},
                   {8000, 0x4A9C, 540, 0x4650, cloud},   {8000, 0x69DC, 820, 0x4650, cloud},
                   {8000, 0x69DC, 900, 0x4650, cloud},   {8000, 0x42CC, 600, 0x2E7C, cloud},
                   {8000, 0x3FAC, 420, 0x32C8, cloud},   {8000, 0x4010, 500, 0x32C8, cloud},
                   {8000, 0x42CC, 820, 0x300C, cloud},   {8000, 0x4330, 900, 0x3070, cloud},
                   {8000, 0x2F44, 700, 0x32C8, cloud},   {8000, 0x332C, 420, 0x36B0, cloud},
                   {8000, 0x3390, 500, 0x36B0, cloud},   {8000, 0x3EE4, 820, 0x300C, cloud},
                   {8000, 0x5000, 410, 0x5000, cumulus}, {8000, 0x2C00, 700, 0x2C00, cumulus},
               }) == m1.object_list);
    // The pad of base k is record k: the renegade hides the pad of each base it destroys.
    expect(b.ground_list({
               pad(0),
               pad(1),
               pad(2),
               pad(3),
               pad(4),
               home_marking,
               {3000, 0x32C8, 0x5208, field},
               {3000, 0x4A38, 0x4268, field},
               {3000, 0x4E20, 0x4268, field},
               {3000, 0x2EE0, 0x3E80, field},
               {3000, 0x32C8, 0x3A98, field},
               {3000, 0x4A38, 0x2EE0, field},
               {3000, 0x4E20, 0x2EE0, field},
           }) == m1.ground_list);
    expect(b.shooter_list({m1.object_record(0), end_marker}) == m1.shooter_list);
    expect(b.size() == m1.end());

    // Mission 2, P.O.W. RESCUE.
    constexpr MissionLists m2 = mission2_lists;
    expect(b.object_list(
               {
                   {150, 2000, 0, 0, 0, jet_fighter},     // parked at the origin until it is called
                   {100, 2000, 0x4000, 0, 0x4A00, tank},  // north of the base
                   {8, 1500, 0x4080, 0, 0x5000, flag_plain},  // of the camp
                   {32, 2500, 0x4000, 0, 0x40D8, hangar},     // of the home base
                   // The camp fence: four sections along x, four along z.
                   {2, 1500, 0x4000, 0, 0x5120, fence_x},
                   {2, 1500, 0x40A0, 0, 0x5120, fence_x},
                   {2, 1500, 0x4000, 0, 0x4FE0, fence_x},
                   {2, 1500, 0x40A0, 0, 0x4FE0, fence_x},
                   {2, 1500, 0x3FB0, 0, 0x5030, fence_z},
                   {2, 1500, 0x3FB0, 0, 0x50D0, fence_z},
                   {2, 1500, 0x40F0, 0, 0x5030, fence_z},
                   {2, 1500, 0x40F0, 0, 0x50D0, fence_z},
                   {32, 1800, 0x3F90, 66, 0x5160, watchtower},
                   {32, 1800, 0x4100, 66, 0x4FA0, watchtower},
                   {12, 1800, 0x3F30, 0, 0x5240, radio_mast},
                   {64, 2000, 0x3F00, 0, 0x5240, hut},  // the guards' hut, a shooter
                   {32, 2000, 0x4080, 0, 0x5040, hut},  // the prisoners' huts
                   {32, 1500, 0x4040, 0, 0x5040, hut},
                   // The reinforcements R1..R5, stored here but not yet in the chain.
                   {100, 2000, 0x3C00, 0, 0x4700, tank},
                   {100, 2000, 0x4400, 0, 0x4700, tank},
                   {32, 1200, 0x3A00, 0, 0x4F00, aa_gun},
                   {32, 1200, 0x4000, 0, 0x4B00, aa_gun},
                   {32, 1200, 0x4600, 0, 0x4F00, aa_gun},
               },
               {
                   {4000, 0x0A8C, 0, 0x07D0, hill},
               },
               {
                   {8000, 0x4000, 410, 0x4000, cumulus},
               }) == m2.object_list);
    // The chain runs from the last prisoners' hut straight on to the scenery.
    b.link(m2.object_record(mission2_last_hut_record), m2.object_record(mission2_hill_record));
    expect(b.ground_list({
               pad(0),
               pad(1),
               pad(2),
               pad(3),
               pad(4),
               home_marking,
               {1750, 0x4090, 0x50D0, landing_pad},  // the camp's pick-up pad
               {2000, 0x4400, 0x4400, field},
               {2000, 0x5100, 0x4100, field},
               {2000, 0x4800, 0x3800, field},
               {2000, 0x3E00, 0x4E00, field},
               {2000, 0x4000, 0x5300, field},
           }) == m2.ground_list);
    // The jet, the tank, both watch towers and the guards' hut; after the first end word the
    // reinforcements, which the reinforcement frame brings into use.
    expect(b.shooter_list({m2.object_record(0), m2.object_record(1), m2.object_record(12),
                           m2.object_record(13), m2.object_record(15), end_marker,
                           m2.object_record(18), m2.object_record(19), m2.object_record(20),
                           m2.object_record(21), m2.object_record(22), end_marker}) ==
           m2.shooter_list);
    expect(m2.shooter_entry(5) == mission2_first_shooter_end);
    expect(b.size() == m2.end());

    // Mission 3, GULF OF TERROR: a carrier island beside each base's deck, then the ships.
    constexpr MissionLists m3 = mission3_lists;
    constexpr auto carrier = [](int k) {
        return Live{98, 2500, bases[k].x + 0x1E, 0, bases[k].z + 0x60, carrier_island};
    };
    expect(b.object_list(
               {
                   carrier(0),
                   carrier(1),
                   carrier(2),
                   carrier(3),
                   carrier(4),
                   {255, 2000, 0x3000, 0, 0x3500, freighter},
                   {255, 2000, 0x3400, 0, 0x4400, freighter},
                   {155, 2000, 0x3800, 0, 0x5300, small_boat},
                   {85, 2000, 0x3E00, 0, 0x3200, patrol_boat},
                   {255, 2000, 0x2D00, 0, 0x4500, freighter},
                   {85, 2000, 0x4500, 0, 0x5400, patrol_boat},
                   {150, 2000, 0x4700, 0, 0x3300, small_boat},
                   {155, 2000, 0x4900, 0, 0x4200, patrol_boat},
                   {255, 2000, 0x4B00, 0, 0x5500, freighter},
                   {85, 2000, 0x4F00, 0, 0x3400, patrol_boat},
                   {255, 2000, 0x5200, 0, 0x4300, freighter},
                   {85, 2000, 0x4500, 0, 0x5000, patrol_boat},
                   {150, 2000, 0x4700, 0, 0x5300, small_boat},
                   {85, 2000, 0x4900, 0, 0x3200, patrol_boat},
                   {255, 2000, 0x4B00, 0, 0x5000, freighter},
                   {255, 2000, 0x4F00, 0, 0x3000, freighter},
               },
               {
                   {4000, 0x4000, 510, 0x6000, cloud},
               },
               {
                   {4000, 0x4010, 470, 0x6000, cloud},
               }) == m3.object_list);
    constexpr auto deck = [](int k) {
        return Ground{3000, bases[k].x, bases[k].z + 0x40, carrier_deck};
    };
    expect(b.ground_list({deck(0), deck(1), deck(2), deck(3), deck(4)}) == m3.ground_list);
    // Twelve entries for the hostile ships, chosen at set-up; until then each reads as an end.
    expect(b.shooter_list({end_marker, end_marker, end_marker, end_marker, end_marker, end_marker,
                           end_marker, end_marker, end_marker, end_marker, end_marker, end_marker,
                           end_marker}) == m3.shooter_list);
    expect(b.size() == m3.end());

    // Mission 4, OIL BLAZE: records 0..5 are displacements from the fire position.
    constexpr MissionLists m4 = mission4_lists;
    expect(b.object_list(
               {
                   {110, 1500, 400, 0, 400, tank},
                   {110, 1500, -400, 0, -400, tank},
                   {32, 1200, -400, 0, 400, aa_gun},
                   {32, 1200, 400, 0, -400, aa_gun},
                   {160, 3000, 0, 0, 0, oil_derrick},
                   {240, 3000, 0, 0, 0, oil_fire},
                   {8, 1500, 0x4042, 0, 0x40EC, flag_canton},
                   {24, 2500, 0x4000, 0, 0x40D8, hangar},
               },
               {
                   {4000, 0x54C4, 0, 0x4E20, hill},
               },
               {
                   {8000, 0x4268, 1110, 0x55F0, cloud},
               }) == m4.object_list);
    expect(b.ground_list({pad(0), pad(1), pad(2), pad(3), pad(4), home_marking}) == m4.ground_list);
    expect(b.shooter_list({m4.object_record(0), m4.object_record(1), m4.object_record(2),
                           m4.object_record(3), end_marker}) == m4.shooter_list);
    expect(b.size() == m4.end());

    // Mission 5, BERMUDA TRIANGLE: the storm's records 3..7 are placed anew around the
    // helicopter; these are only their first positions.
    constexpr MissionLists m5 = mission5_lists;
    expect(b.object_list(
               {
                   {125, 2500, 0, 330, 0, saucer},
                   {200, 2500, 0, 770, 0, probe},
                   {32, 700, 0x4000, 0, 0x40D8, hangar},
               },
               {
                   {15500, 0, 0, 0, waterspout},
                   {14500, 420, 0, 265, lightning_bolt},
                   {14500, -1056, 0, 265, lightning_bolt},
                   {14500, 320, 0, 365, lightning_bolt},
                   {14500, -300, 0, -165, lightning_bolt},
               },
               {
                   {4000, 0x4300, 1110, 0x4100, cloud},
               }) == m5.object_list);
    expect(b.ground_list({pad(0), home_marking}) == m5.ground_list);
    expect(b.shooter_list({m5.object_record(1), end_marker}) == m5.shooter_list);
    expect(b.size() == m5.end());

    // Mission 6, ANTARCTIC RESCUE: records 1 and 2 are displacements from the rescue site;
    // records 3..12 keep their places relative to each other while they drift.
    constexpr MissionLists m6 = mission6_lists;
    expect(b.object_list(
               {
                   {32, 2500, 0x4000, 0, 0x40D8, hangar},
                   {4, 512, 0, 250, 0, signal_flare},
                   {8, 384, 0, 0, 0, tent},
               },
               {
                   {8000, 0, 0, 0, ice_mountain},
               },
               {
                   {8000, -380, 610, -100, cloud},
                   {8000, 433, 620, 200, cloud},
                   {8000, -520, 230, 300, cloud},
                   {8000, 620, 240, -400, cloud},
                   {8000, -920, 350, 500, cloud},
                   {8000, 720, 440, 600, cloud},
                   {8000, -620, 310, -700, cloud},
                   {8000, 520, 220, 800, cloud},
                   {8000, 210, 320, 600, cloud},
               }) == m6.object_list);
    expect(b.ground_list({pad(0)}) == m6.ground_list);
    expect(b.shooter_list({m6.object_record(0), end_marker}) == m6.shooter_list);
    expect(b.size() == m6.end());

    return b.words();
}

}  // namespace

constinit const WorldData world_data_at_load = build_world_data();
