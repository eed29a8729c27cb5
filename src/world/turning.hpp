// A model point turned by its item's yaw and the common roll and moved by the item's
// translation, and the rows an item is raised by: the one sum both the game's picture and every
// view drawn from the game make of a vertex.
#pragma once

#include <algorithm>
#include <cstdint>

#include "math/trig.hpp"
#include "world/polygon.hpp"

namespace world {

// A point in view space with each coordinate in a register of its own: the compiler keeps the
// three words of a ViewPoint apart no better than it packs them.
struct Turned {
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
};

namespace turning_detail {

constexpr int16_t add16(int16_t a, int16_t b) {
    return static_cast<int16_t>(static_cast<uint16_t>(a) + static_cast<uint16_t>(b));
}

constexpr int16_t sub16(int16_t a, int16_t b) {
    return static_cast<int16_t>(static_cast<uint16_t>(a) - static_cast<uint16_t>(b));
}

// A value kept within a signed word.
constexpr int16_t saturate16(int32_t v) {
    return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}

}  // namespace turning_detail

// The item's angles and translation are taken once for all of its points.
class Turning {
  public:
    constexpr Turning(int16_t cos_yaw, int16_t sin_yaw, int16_t cos_roll, int16_t sin_roll,
                      int16_t vec_x, int16_t vec_y, int16_t vec_z, bool rolled)
        : cos_yaw_(cos_yaw),
          sin_yaw_(sin_yaw),
          cos_roll_(cos_roll),
          sin_roll_(sin_roll),
          vec_x_(vec_x),
          vec_y_(vec_y),
          vec_z_(vec_z),
          rolled_(rolled) {}

    // An item turned by `view_yaw` and the helicopter's `view_roll` (low bytes), placed at
    // right, up, depth. A level picture is not rolled at all: the roll's 255/256 scale would
    // shift every point.
    static constexpr Turning of_item(uint16_t view_yaw, uint16_t view_roll, int16_t right,
                                     int16_t up, int16_t depth) {
        return Turning(math::cosine_of(view_yaw), math::sine_of(view_yaw),
                       math::cosine_of(view_roll), math::sine_of(view_roll), right, up, depth,
                       (view_roll & 0xFF) != 0);
    }

    [[gnu::always_inline]] constexpr void turn(const Vertex& p, Turned& out) const {
        using math::trig_mul;
        using turning_detail::add16;
        using turning_detail::sub16;
        const int16_t t1 = sub16(trig_mul(p.x, cos_yaw_), trig_mul(p.z, sin_yaw_));
        const int16_t t2 = add16(trig_mul(p.x, sin_yaw_), trig_mul(p.z, cos_yaw_));
        int16_t x = t1;
        int16_t y = p.y;
        if (rolled_) {
            x = add16(trig_mul(t1, cos_roll_), trig_mul(p.y, sin_roll_));
            y = sub16(trig_mul(p.y, cos_roll_), trig_mul(t1, sin_roll_));
        }
        out.x = add16(x, vec_x_);
        out.y = add16(y, vec_y_);
        out.z = add16(t2, vec_z_);
    }

    constexpr Turned turned(const Vertex& p) const {
        Turned t;
        turn(p, t);
        return t;
    }

    // The height and depth turn() gives, without the point's column on a level picture.
    [[gnu::always_inline]] constexpr void height_and_depth(const Vertex& p, int16_t& y,
                                                           int16_t& z) const {
        using math::trig_mul;
        using turning_detail::add16;
        if (rolled_) {
            Turned t;
            turn(p, t);
            y = t.y;
            z = t.z;
            return;
        }
        y = add16(p.y, vec_y_);
        z = add16(add16(trig_mul(p.x, sin_yaw_), trig_mul(p.z, cos_yaw_)), vec_z_);
    }

  private:
    int16_t cos_yaw_;
    int16_t sin_yaw_;
    int16_t cos_roll_;
    int16_t sin_roll_;
    int16_t vec_x_;
    int16_t vec_y_;
    int16_t vec_z_;
    bool rolled_;
};

// The rows an item is raised by: the pitch, and on a banked picture the tilt of the horizon at
// the item's own column, which its turned origin (`origin`, the point (0, 0, 0) turned) gives.
constexpr int16_t item_shift_of(int16_t cyclic_pitch, int16_t bank, const Turned& origin) {
    if (bank == 0 || origin.z == 0) {
        return cyclic_pitch;
    }
    const int16_t column = turning_detail::saturate16(int32_t{origin.x} * 256 / origin.z);
    return turning_detail::saturate16(int32_t{cyclic_pitch} + int32_t{column} * bank / 160);
}

}  // namespace world
