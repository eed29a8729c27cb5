// The arctangent: the binary angle of a vector, from the tangent table.
#include "math/vector_angle.hpp"

#include "math/tangent_lookup.hpp"

namespace math {

namespace {

// The magnitude as an unsigned word, so that -32768 has magnitude 32768.
uint16_t magnitude(int16_t v) {
    return v < 0 ? static_cast<uint16_t>(-int32_t{v}) : static_cast<uint16_t>(v);
}

}  // namespace

BinaryAngle vector_angle(int16_t x, int16_t y) {
    const uint16_t ax = magnitude(x);
    const uint16_t ay = magnitude(y);

    // The angle from the x axis within the first quadrant, 0..64: the angle from the nearer axis.
    const uint8_t base =
        ay <= ax ? octant_angle(ay, ax) : static_cast<uint8_t>(64 - octant_angle(ax, ay));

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
