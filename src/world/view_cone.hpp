// The cone an object must lie in to be drawn, and how far out each bearing can reach into it.
#pragma once

#include <array>
#include <cstdint>

#include "math/binary_angle.hpp"
#include "math/trig.hpp"
#include "world/projection.hpp"

namespace world {

namespace view_cone_detail {

constexpr int32_t magnitude(int32_t v) {
    return v < 0 ? -v : v;
}

}  // namespace view_cone_detail

// Inside the cone of about 34 degrees to either side and 45 degrees up and down.
constexpr bool in_view(const ViewPosition& p, int32_t height) {
    return p.depth >= 3 * view_cone_detail::magnitude(p.right) / 2 && p.depth > height;
}

// Where a point at this length and direction from the heading lies in view: the length turned
// to the side and ahead; the height is the point's own.
constexpr ViewPosition position_at(int16_t length, BinaryAngle off_heading, int16_t up) {
    return {length, math::trig_mul(length, math::sine_of(off_heading)), up,
            math::trig_mul(length, math::cosine_of(off_heading))};
}

namespace view_cone_detail {

constexpr int16_t no_length = -1;

constexpr int16_t reach_of(BinaryAngle off_heading) {
    const int32_t sine = math::sine_of(off_heading);
    const int32_t cosine = math::cosine_of(off_heading);
    if (cosine <= 0) {
        return no_length;  // the depth is never above 0, so never above a height
    }
    if (2 * cosine >= 3 * magnitude(sine)) {
        return INT16_MAX;
    }
    // Outside the cone's sides only the rounding down of the two products lets short lengths
    // in: the side is more than L × |sine| / 256 - 1, so in view means
    // L × (3 |sine| - 2 cosine) < 1024.
    const int32_t farthest = 1024 / (3 * magnitude(sine) - 2 * cosine);
    int16_t reach = no_length;
    for (int16_t length = 0; length <= farthest; ++length) {
        if (in_view(position_at(length, off_heading, 0), 0)) {
            reach = length;
        }
    }
    return reach;
}

}  // namespace view_cone_detail

// For each bearing from the heading, the longest length at which a point there can be in view
// at any height, or -1 where none can: only some 70 of the 256 bearings see beyond a few units.
inline constexpr std::array<int16_t, 256> view_reach = [] {
    std::array<int16_t, 256> reach{};
    for (unsigned angle = 0; angle < reach.size(); ++angle) {
        reach[angle] = view_cone_detail::reach_of(static_cast<BinaryAngle>(angle));
    }
    return reach;
}();

}  // namespace world
