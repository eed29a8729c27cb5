// What both shot tables share: a shot's flight step, its turn toward a bearing, and its removal.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "math/binary_angle.hpp"
#include "math/trig.hpp"

namespace world {

// One frame's flight along the heading and the pitch. The ground step is the full speed,
// whatever the pitch: a climbing shot covers as much ground as a level one.
template <class Shot>
constexpr void move_shot(Shot& shot) {
    using math::trig_mul;
    const int16_t speed = static_cast<int16_t>(shot.speed);
    shot.x = static_cast<uint16_t>(shot.x + trig_mul(speed, math::cosine_of(shot.heading)));
    shot.y =
        static_cast<int16_t>(static_cast<uint16_t>(shot.y) +
                             static_cast<uint16_t>(trig_mul(speed, math::sine_of(shot.pitch))));
    shot.z = static_cast<uint16_t>(shot.z + trig_mul(speed, math::sine_of(shot.heading)));
}

// The heading turns by `step` toward `bearing`, the short way round, and is kept to a byte. A
// heading that already points there (compared as words) stays.
constexpr uint16_t turn_toward(uint16_t heading, BinaryAngle bearing, uint8_t step) {
    if (heading == bearing) {
        return heading;
    }
    const auto off = static_cast<int8_t>(static_cast<uint8_t>(bearing - heading));
    const auto turned = static_cast<uint16_t>(off >= 0 ? heading + step : heading - step);
    return static_cast<uint8_t>(turned);
}

// Takes entry `index` out of the first `count` of a table; the later ones move down one place,
// so the table keeps its order.
template <class Shot, std::size_t N>
constexpr void remove_shot(std::array<Shot, N>& table, uint16_t& count, uint16_t index) {
    for (uint16_t i = index; i + 1u < count; ++i) {
        table[i] = table[i + 1u];
    }
    count = static_cast<uint16_t>(count - 1);
}

}  // namespace world
