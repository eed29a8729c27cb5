// The projection's division by a point's depth, done as multiplications by the depth's inverse:
// a point's column and row share its depth, so one division serves both.
#pragma once

#include <cstdint>

namespace world {

// 2^40 / depth rounded up, for a depth of 1..32767.
constexpr uint64_t depth_inverse(int16_t depth) {
    const auto d = static_cast<uint64_t>(depth);
    return ((uint64_t{1} << 40) + d - 1) / d;
}

// v × 256 / depth truncated toward zero, from depth_inverse(depth). The rounding up of the
// inverse adds less than 2^23 / 2^40 = 2^-17 to a quotient whose fraction is at most
// 1 - 1 / depth, at most 1 - 2^-15: the truncation is the division's.
constexpr int32_t scaled_over_depth(int16_t v, uint64_t inverse) {
    const uint64_t n = static_cast<uint64_t>(v < 0 ? -int32_t{v} : int32_t{v}) * 256;
    const auto q = static_cast<int32_t>((n * inverse) >> 40);
    return v < 0 ? -q : q;
}

}  // namespace world
