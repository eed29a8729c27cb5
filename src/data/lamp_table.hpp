// Where the panel's 47 lamps stand: x, y word pairs of each 5 x 4 box's corner, then FFFFh.
#pragma once

#include <array>
#include <cstdint>

// clang-format off
inline constexpr std::array<uint16_t, 95> lamp_table{
    58, 2,    58, 10,   58, 18,                         // 0..2: empty stores ATA, TOW, RKT
    144, 2,   144, 10,  144, 18,                        // 3..5: empty stores 9MM, M75, CO2
    66, 2,    66, 10,   66, 18,                         // 6..8: weapon failures, left column
    152, 2,   152, 10,  152, 18,                        // 9..11: weapon failures, right column
    234, 2,   242, 2,   250, 2,   258, 2,   266, 2,     // 12..16: failures 6..10
    234, 10,  242, 10,  250, 10,  258, 10,              // 17..20: failures 11..14
    234, 18,  242, 18,  250, 18,                        // 21..23: failures 15..17
    2, 138,   18, 138,  34, 138,                        // 24..26: small gauges 1..3
    2, 154,   18, 154,  34, 154,                        // 27..29: small gauges 4..6
    50, 130,  114, 130, 50, 146,  114, 146,             // 30..33: engine low, high; rotor low, high
    154, 136, 162, 136, 154, 144, 162, 144,             // 34..37: attitude
    202, 130, 266, 130, 202, 146, 266, 146,             // 38..41: altitude low, high; airspeed
    186, 154,                                           // 42: engine load
    218, 186,                                           // 43: beacon
    234, 186, 242, 186, 250, 186,                       // 44..46: missile, lock, marked
    0xFFFF};
// clang-format on
