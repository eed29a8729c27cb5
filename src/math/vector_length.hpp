// The approximate length of a vector, built from two-dimensional steps, on which every distance
// in the game rests.
#pragma once

#include <cstdint>
#include <optional>

#include "math/trig.hpp"

struct Game;

namespace math {

// True when m × 256 / k keeps within a signed word: |k| ≥ |(m >> 7) + 1| + 1, m shifted with
// its sign. For the lengths of the game it fails from 22912 up at k = 180, from 32512 up at 255.
bool quotient_fits(int16_t m, int16_t k);

// m × 256 / cosine_of(angle), truncated, for m of 0..32767 and an angle of 0..32 (a pair's angle
// in the first octant), by a multiplication instead of the division.
int32_t over_cosine(int16_t m, uint8_t angle);

// One step of the length for the non-negative magnitudes p and q: the larger divided by the
// cosine of the pair's angle, or nothing when that quotient would not fit and the caller takes
// its fallback.
std::optional<int16_t> hypot_pair(int16_t p, int16_t q);

namespace length_detail {

// The least cosine of a pair's angle, and the length below which the quotient by it always
// fits, whatever the angle: m >> 7 is then at most that cosine less 2.
inline constexpr int16_t least_pair_cosine = [] {
    int16_t least = cosine_of(0);
    for (uint8_t angle = 1; angle <= 32; ++angle) {
        least = cosine_of(angle) < least ? cosine_of(angle) : least;
    }
    return least;
}();
inline constexpr int16_t always_fits = static_cast<int16_t>((least_pair_cosine - 1) * 128);

}  // namespace length_detail

// A length vector_length never falls below for a vector with these two ground components, found
// without a division: the larger magnitude when both are below 22912 (every step then fits and
// divides by a cosine of at most 255), else 0. A pass can pass by what lies farther than a
// limit without taking the length.
constexpr int16_t length_at_least(int16_t x, int16_t z) {
    // -32768 is far beyond the bound, whatever its magnitude is taken as.
    const int32_t ax = x < 0 ? -int32_t{x} : x;
    const int32_t az = z < 0 ? -int32_t{z} : z;
    const int32_t larger = ax > az ? ax : az;
    return larger < length_detail::always_fits ? static_cast<int16_t>(larger) : 0;
}

// Reads vec_x, vec_y, vec_z of g.vector (left unchanged), stores the length in vec_length and
// returns it. Horizontal components are combined first, the vertical one last. A component of
// -32768 counts as -32767, so the length is always 0..32767.
int16_t vector_length(Game& g);

}  // namespace math
