// Where the ground meets the sky on each row of the tilted horizon band, one table per bank.
#pragma once

#include <array>
#include <cstdint>
#include <span>

// A gentle bank: the boundary moves ten pixels a row across 32 rows.
inline constexpr std::array<uint16_t, 32> horizon_band_16 = [] {
    std::array<uint16_t, 32> band{};
    for (uint16_t i = 0; i < band.size(); ++i) {
        band[i] = static_cast<uint16_t>(4 + 10 * i);
    }
    return band;
}();

// A medium bank: five pixels a row across 64 rows, one pixel back after the middle.
inline constexpr std::array<uint16_t, 64> horizon_band_32 = [] {
    std::array<uint16_t, 64> band{};
    for (uint16_t i = 0; i < band.size(); ++i) {
        band[i] = static_cast<uint16_t>((i < 32 ? 2 : 1) + 5 * i);
    }
    return band;
}();

// A steep bank: three or four pixels a row across 96 rows.
inline constexpr std::array<uint16_t, 96> horizon_band_48 = {
    1,   4,   8,   11,  14,  18,  21,  24,  28,  31,  34,  38,  41,  44,  48,  51,
    54,  58,  61,  64,  68,  71,  74,  78,  81,  84,  88,  91,  94,  98,  101, 104,
    107, 111, 114, 117, 121, 124, 127, 131, 134, 137, 141, 144, 147, 151, 154, 157,
    161, 164, 167, 171, 174, 177, 181, 184, 187, 191, 194, 197, 201, 204, 207, 211,
    214, 217, 220, 224, 227, 230, 234, 237, 240, 244, 247, 250, 254, 257, 260, 264,
    267, 270, 274, 277, 280, 284, 287, 290, 294, 297, 300, 304, 307, 310, 314, 317};

// The band of a tilt of |bank|, one entry a row. The flight model tilts by 16, 32 or 48 only;
// any other tilt has no band.
constexpr std::span<const uint16_t> horizon_band(int tilt) {
    switch (tilt) {
        case 16:
            return horizon_band_16;
        case 32:
            return horizon_band_32;
        case 48:
            return horizon_band_48;
        default:
            return {};
    }
}
