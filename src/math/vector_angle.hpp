// The arctangent: the binary angle of a vector, from the tangent table.
#pragma once

#include <cstdint>

#include "math/binary_angle.hpp"

namespace math {

// The direction of (x, y) measured from +x toward +y, never rounded up: it lies between the
// true direction and the nearer axis. (x difference, z difference) gives a bearing, (ground
// distance, height difference) an elevation.
BinaryAngle vector_angle(int16_t x, int16_t y);

}  // namespace math
