// The lift table: the climb per frame the rotor gives, by rotor speed band and collective.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int lift_rotor_band = 512;  // rotor speeds per row
inline constexpr int lift_rows = 13;         // rotor speeds 0..6655; the rotor never passes 6500
inline constexpr int lift_columns = 16;      // collective 0..15; column 0 is never flown

// Altitude units per frame before the cyclic takes its share. Row = rotor_rpm / 512, column =
// collective. A slow rotor sinks whatever the pitch; from row 8 collective 5 hovers.
inline constexpr std::array<std::array<int8_t, lift_columns>, lift_rows> lift_table{{
    {-9, -9, -9, -8, -8, -8, -7, -7, -6, -6, -5, -5, -4, -4, -4, -3},  // 0..511
    {-9, -9, -8, -8, -8, -7, -6, -5, -4, -3, -2, -1, -1, 0, 0, 1},     // 512..1023
    {-9, -8, -8, -8, -7, -6, -5, -4, -3, -2, -1, -1, 0, 0, 0, 1},      // 1024..1535
    {-8, -8, -8, -8, -7, -6, -5, -4, -3, -2, -1, 0, 0, 0, 1, 1},       // 1536..2047
    {-8, -8, -8, -7, -6, -5, -4, -3, -2, -1, 0, 0, 0, 1, 1, 1},        // 2048..2559
    {-8, -8, -7, -6, -5, -4, -3, -2, -1, 0, 0, 0, 1, 1, 2, 3},         // 2560..3071
    {-7, -6, -5, -4, -3, -2, -1, 0, 1, 1, 2, 2, 3, 3, 4, 5},           // 3072..3583
    {-6, -5, -4, -3, -2, -1, 0, 1, 1, 1, 2, 2, 2, 3, 3, 7},            // 3584..4095
    {-6, -5, -4, -2, -1, 0, 1, 1, 1, 2, 2, 2, 3, 3, 5, 8},             // 4096..4607
    {-5, -4, -3, -2, 0, 0, 1, 1, 2, 2, 3, 3, 4, 5, 7, 9},              // 4608..5119
    {-4, -3, -2, -1, 0, 1, 1, 1, 2, 2, 3, 4, 5, 7, 9, 11},             // 5120..5631
    {-3, -2, -1, 0, 0, 1, 1, 2, 2, 3, 4, 5, 7, 9, 10, 13},             // 5632..6143
    {-3, -1, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 9, 11, 13, 15},             // 6144..6655
}};
