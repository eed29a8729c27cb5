// The step from a tangent to its angle within the first octant: the largest index of the tangent
// table whose entry is not above a ratio, found without searching the table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "data/trig_tables.hpp"

namespace math {

namespace tangent_detail {

// The ratios fall into bands of 512. Neighbouring tangents lie at least 804 apart, so a band
// holds at most one entry: the index at the band's foot is the answer or one short of it.
inline constexpr unsigned band_shift = 9;

static_assert([] {
    for (std::size_t i = 1; i < tangent_table.size(); ++i) {
        if (tangent_table[i] <= tangent_table[i - 1] + (1u << band_shift)) {
            return false;
        }
    }
    return tangent_table[0] == 0;
}());

inline constexpr std::size_t band_count = 32768u >> band_shift;

// A band's foot: the largest index whose tangent is not above the band's lowest ratio, and the
// next entry's tangent, beyond every ratio after the last entry.
struct Band {
    uint8_t index;
    uint32_t next_tangent;
};

inline constexpr std::array<Band, band_count> bands = [] {
    std::array<Band, band_count> result{};
    for (std::size_t b = 0; b < band_count; ++b) {
        std::size_t i = 0;
        while (i + 1 < tangent_table.size() && tangent_table[i + 1] <= (b << band_shift)) {
            ++i;
        }
        const uint32_t next = i + 1 < tangent_table.size() ? tangent_table[i + 1] : 32768u;
        result[b] = {static_cast<uint8_t>(i), next};
    }
    return result;
}();

}  // namespace tangent_detail

// The largest index whose tangent is not above ratio, for a ratio of 0..32767 (the tangent
// scaled to 32768, below one eighth of a turn). Entry 0 is 0, so there is always one.
constexpr uint8_t tangent_index_of(uint16_t ratio) {
    const tangent_detail::Band& band = tangent_detail::bands[ratio >> tangent_detail::band_shift];
    return static_cast<uint8_t>(band.index + (ratio >= band.next_tangent ? 1 : 0));
}

// The direction of (large, small) for small <= large, 0..32: the tangent's index from the ratio
// scaled to 32768, or the diagonal when they are equal (the zero vector among them).
constexpr uint8_t octant_angle(uint16_t small, uint16_t large) {
    if (small == large) {
        return 32;
    }
    return tangent_index_of(static_cast<uint16_t>(((uint32_t{small} << 16) / large) >> 1));
}

}  // namespace math
