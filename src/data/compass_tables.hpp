// The compass: whole degrees of every binary angle, and the two-letter directions.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Entry i is the bearing in degrees of binary angle i: east (angle 0) is 90, north (64) is 0,
// and the fraction of a degree is always taken up before turning it into a bearing.
inline constexpr std::array<uint16_t, 256> compass_degrees = [] {
    std::array<uint16_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        const int turned = (i * 360 + 255) / 256;  // degrees anticlockwise from east, rounded up
        table[i] = static_cast<uint16_t>(((90 - turned) % 360 + 360) % 360);
    }
    return table;
}();

// Pairs of direction letters; a direction value d picks the pair at (d / 16, raised to even).
inline constexpr std::string_view compass_letters = "EENENNNWWWSWSSSEEE*";

// The two letters for direction value d, 0..271 (a binary angle with up to 15 of compass error
// on it). A larger value is taken round the circle first, so it never reads past the letters.
constexpr std::string_view compass_pair(uint16_t d) {
    if (d > 271) {
        d = static_cast<uint16_t>(d & 0xFF);
    }
    uint16_t k = static_cast<uint16_t>(d / 16);
    if ((k & 1) != 0) {
        ++k;
    }
    return compass_letters.substr(k, 2);
}
