// The one-byte angle: 256 units to the full turn, 0 along +x (east), 64 along +z (north).
#pragma once

#include <cstdint>

// A left turn increases it; all arithmetic on it wraps modulo 256. Angles held in words count
// only by their low byte.
using BinaryAngle = uint8_t;
