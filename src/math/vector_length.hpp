// The approximate length of a vector, built from two-dimensional steps, on which every distance
// in the game rests.
#pragma once

#include <cstdint>
#include <optional>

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

// A length vector_length never falls below for a vector with these two ground components, found
// without a division: the larger magnitude when both are below 22912 (every step then fits and
// divides by a cosine of at most 255), else 0. A pass can reject what lies nearer than a limit
// without taking the length.
int16_t length_at_least(int16_t x, int16_t z);

// Reads vec_x, vec_y, vec_z of g.vector (left unchanged), stores the length in vec_length and
// returns it. Horizontal components are combined first, the vertical one last. A component of
// -32768 counts as -32767, so the length is always 0..32767.
int16_t vector_length(Game& g);

}  // namespace math
