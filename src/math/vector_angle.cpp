// The arctangent: the binary angle of a vector, from the tangent table.
#include "math/vector_angle.hpp"

#include <algorithm>
#include <cstddef>

#include "data/trig_tables.hpp"

namespace math {

namespace {

// The magnitude as an unsigned word, so that -32768 has magnitude 32768.
uint16_t magnitude(int16_t v) {
    return v < 0 ? static_cast<uint16_t>(-int32_t{v}) : static_cast<uint16_t>(v);
}

// The largest index whose tangent is not above small / large, the ratio scaled to 32768, for
// small < large. Entry 0 is 0, so there is always one.
uint8_t tangent_index(uint16_t small, uint16_t large) {
    const uint32_t ratio = ((uint32_t{small} << 16) / large) >> 1;
    const auto above = std::upper_bound(tangent_table.begin(), tangent_table.end(), ratio);
    return static_cast<uint8_t>(above - tangent_table.begin() - 1);
}

// The tangents rise with the angle: the first entry above the ratio ends the ones not above it.
static_assert([] {
    for (std::size_t i = 1; i < tangent_table.size(); ++i) {
        if (tangent_table[i] <= tangent_table[i - 1]) {
            return false;
        }
    }
    return tangent_table[0] == 0;
}());

}  // namespace

BinaryAngle vector_angle(int16_t x, int16_t y) {
    const uint16_t ax = magnitude(x);
    const uint16_t ay = magnitude(y);

    // The angle from the x axis within the first quadrant, 0..64. Equal magnitudes (the zero
    // vector among them) are the diagonal without a division.
    uint8_t base = 32;
    if (ay < ax) {
        base = tangent_index(ay, ax);
    } else if (ay > ax) {
        base = static_cast<uint8_t>(64 - tangent_index(ax, ay));
    }

    // Zero counts as non-negative.
    const bool x_negative = x < 0;
    const bool y_negative = y < 0;
    if (!x_negative && !y_negative) {
        return base;
    }
    if (x_negative && !y_negative) {
        return static_cast<BinaryAngle>(128 - base);
    }
    if (x_negative && y_negative) {
        return static_cast<BinaryAngle>(128 + base);
    }
    return static_cast<BinaryAngle>(256 - base);  // a base of 0 wraps to 0
}

}  // namespace math
