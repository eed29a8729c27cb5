// The two steered enemy craft: the lead craft that flies to a point, the hunter that flies at the
// helicopter.
#pragma once

#include <cstdint>

// What both craft keep: where they are and where they are heading. x and z carry 16 fraction
// bits below their integer part, so a slow craft still moves.
struct SteeredCraft {
    uint8_t heading = 0;   // BinaryAngle of the direction of flight
    int8_t turn_step = 0;  // the last turn made: ±1 for the lead craft, ±2 for the hunter
    uint32_t x_fixed = 0;
    int16_t altitude = 0;
    uint32_t z_fixed = 0;
};

// The lead craft flies at its own speed toward a point the missions set.
struct LeadCraft : SteeredCraft {
    uint16_t speed = 0;
    uint16_t target_x = 0;
    int16_t target_altitude = 0;
    uint16_t target_z = 0;
};

// Both records keep their values from one mission to the next: the set-ups write only the fields
// their craft need, so a later mission 5 finds the hunter where the last one left it.
struct SteeredCraftState {
    LeadCraft lead_craft{
        {.x_fixed = uint32_t{11264} << 16, .altitude = 600, .z_fixed = uint32_t{16384} << 16},
        80,
        16640,
        350,
        16640};
    // The hunter always flies at 250.
    SteeredCraft hunter_craft{
        .x_fixed = uint32_t{21504} << 16, .altitude = 600, .z_fixed = uint32_t{16384} << 16};
};

// The integer part of a craft's position word.
constexpr uint16_t whole_units(uint32_t fixed) {
    return static_cast<uint16_t>(fixed >> 16);
}
// A new integer part with the fraction kept.
constexpr uint32_t with_whole_units(uint32_t fixed, uint16_t units) {
    return (uint32_t{units} << 16) | (fixed & 0xFFFF);
}
