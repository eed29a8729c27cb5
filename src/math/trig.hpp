// Sines and cosines from the table, and the product that scales a length by one of them.
#pragma once

#include <cstdint>

#include "data/trig_tables.hpp"

namespace math {

// Only the low byte of the angle counts, so a word angle needs no masking by the caller.
constexpr int16_t sine_of(uint16_t angle) {
    return sine_table[angle & 0xFF];
}

constexpr int16_t cosine_of(uint16_t angle) {
    return sine_table[(angle + 64) & 0xFF];
}

// value × t shifted right by 8 with the sign kept, so it rounds toward minus infinity: a full
// scale of 255 makes trig_mul(v, cosine_of(0)) a little less than v.
constexpr int16_t trig_mul(int16_t value, int16_t t) {
    return static_cast<int16_t>((int32_t{value} * t) >> 8);
}

}  // namespace math
