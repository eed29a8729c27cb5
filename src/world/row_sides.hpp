// The side of the window's rows a point beyond the eye projects to, told without the
// projection's division: where only that side matters, a multiplication does.
#pragma once

#include <cstdint>

#include "world/projection.hpp"
#include "world/view_state.hpp"

namespace world {

// The least n with trunc(n / depth) >= q, for a depth of 1..32767: a multiplication and an
// addition, where the quotient itself would take a division.
struct QuotientBound {
    // For q > 0 the least n is q × depth; for q <= 0 the n with q - 1 < n / depth < q also
    // truncate to q, so it is (q - 1) × depth + 1.
    static constexpr QuotientBound of(int32_t q) {
        return q > 0 ? QuotientBound{q, 0} : QuotientBound{int64_t{q} - 1, 1};
    }
    constexpr int64_t at(int16_t depth) const { return times * depth + plus; }
    int64_t times;
    int64_t plus;
};

// Where a point beyond the eye projects to against the window's rows, for the item shift of the
// item it belongs to. Its row at height y and depth z is 100 - (y × 256 / z + shift), each step
// held to a word; the side is told from y × 256 against the bounds of the quotients that put it
// above row 29 and below row 110.
class RowSides {
  public:
    static constexpr int above = -1;
    static constexpr int on = 0;
    static constexpr int below = 1;

    // Above the window's rows when the quotient, held to a word, is at least 72 - shift; below
    // when it is less than -10 - shift. A word's quotient never reaches a bound beyond it.
    constexpr explicit RowSides(int16_t item_shift)
        : above_from(bound_or(least_above - item_shift, INT16_MAX, INT64_MAX)),
          below_under(bound_or(least_not_below - item_shift, INT16_MIN, INT64_MIN)) {}

    // depth > 0.
    constexpr int side(int16_t y, int16_t depth) const {
        const int64_t n = int64_t{y} * 256;
        const int is_above = n >= above_from.at(depth) ? 1 : 0;
        const int is_below = n < below_under.at(depth) ? 1 : 0;
        return is_below - is_above;
    }

    // Whether a point beyond the eye lies below the window's rows (`below`) or above them:
    // the one bound of that side.
    template <bool below_side>
    constexpr bool lies(int16_t y, int16_t depth) const {
        const int64_t n = int64_t{y} * 256;
        if constexpr (below_side) {
            return n < below_under.at(depth);
        } else {
            return n >= above_from.at(depth);
        }
    }

  private:
    // The quotient plus the shift that puts a point on the row above the window, and on its
    // last row.
    static constexpr int32_t least_above = projection_centre_y - view_window_top + 1;
    static constexpr int32_t least_not_below = projection_centre_y - view_window_bottom;

    // The bound of q, or a bound no n passes (`never`) when the held quotient cannot reach q:
    // q beyond `limit`, the end of a word.
    static constexpr QuotientBound bound_or(int32_t q, int32_t limit, int64_t never) {
        const bool unreachable = limit > 0 ? q > limit : q <= limit;
        return unreachable ? QuotientBound{0, never} : QuotientBound::of(q);
    }

    QuotientBound above_from;
    QuotientBound below_under;
};

}  // namespace world
