// The view transform and projection: placing a point relative to the eye, turning a model point,
// projecting an edge, gathering it into the span table and filling a polygon.
#include "world/projection.hpp"

#include <algorithm>
#include <cstdlib>

#include "math/trig.hpp"
#include "math/vector_angle.hpp"
#include "math/vector_length.hpp"
#include "shell/game.hpp"
#include "video/spans.hpp"

namespace world {

namespace {

int16_t add16(int16_t a, int16_t b) {
    return static_cast<int16_t>(static_cast<uint16_t>(a) + static_cast<uint16_t>(b));
}

int16_t sub16(int16_t a, int16_t b) {
    return static_cast<int16_t>(static_cast<uint16_t>(a) - static_cast<uint16_t>(b));
}

// A value kept within a signed word. The models' points never come near the limit where they
// are drawn; a point so far to the side that its column would not fit is held at the edge of the
// word, which still lies far outside the window.
int16_t saturate16(int32_t v) {
    return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}

// v × 256 / depth, truncated toward zero; depth is never 0 here.
int16_t projection_quotient(int16_t v, int16_t depth) {
    return saturate16(int32_t{v} * 256 / depth);
}

int16_t magnitude(int16_t v) {
    return v == INT16_MIN ? INT16_MAX : static_cast<int16_t>(std::abs(v));
}

bool is_near(const Game& g, int16_t depth) {
    return magnitude(depth) <= g.view.near_limit;
}

ViewPoint rotated(Game& g, const Vertex& v) {
    rotate_point(g, v.x, v.y, v.z);
    return {g.view.view_x, g.view.view_y, g.view.view_z};
}

void clear_span_table(Game& g) {
    g.view.span_table.fill(SpanRow{});
}

void project_and_scan(Game& g) {
    if (project_edge(g)) {
        scan_edge(g);
    }
}

void fill_spans(Game& g) {
    ViewState& v = g.view;
    DrawContext& d = g.draw;
    for (int16_t row = v.span_top; row <= v.span_bottom; ++row) {
        const SpanRow& span = v.span_table[static_cast<std::size_t>(row - view_window_top)];
        if (span.least_x <= span.greatest_x) {
            d.pen_y = static_cast<uint16_t>(row);
            d.x1 = static_cast<uint16_t>(span.least_x);
            d.x2 = static_cast<uint16_t>(span.greatest_x);
            video::draw_hspan(g);
        }
    }
}

}  // namespace

ViewPosition place_object(Game& g, int16_t dx, int16_t dy, int16_t dz) {
    g.vector.vec_x = dx;
    g.vector.vec_y = dy;
    g.vector.vec_z = dz;
    const int16_t length = math::vector_length(g);
    const BinaryAngle bearing = math::vector_angle(dx, dz);
    const BinaryAngle r = static_cast<BinaryAngle>(g.heli.heading - bearing);
    return {length, math::trig_mul(length, math::sine_of(r)), dy,
            math::trig_mul(length, math::cosine_of(r))};
}

void set_view_angles(Game& g) {
    ViewState& v = g.view;
    v.sin_yaw = math::sine_of(v.view_yaw);
    v.cos_yaw = math::cosine_of(v.view_yaw);
    v.sin_roll = math::sine_of(g.heli.view_roll);
    v.cos_roll = math::cosine_of(g.heli.view_roll);
}

void rotate_point(Game& g, int16_t px, int16_t py, int16_t pz) {
    using math::trig_mul;
    ViewState& v = g.view;
    const int16_t t1 = sub16(trig_mul(px, v.cos_yaw), trig_mul(pz, v.sin_yaw));
    const int16_t t2 = add16(trig_mul(px, v.sin_yaw), trig_mul(pz, v.cos_yaw));
    int16_t x = t1;
    int16_t y = py;
    // A level picture is not rolled at all: the roll's 255/256 scale would shift every point.
    if ((g.heli.view_roll & 0xFF) != 0) {
        x = add16(trig_mul(t1, v.cos_roll), trig_mul(py, v.sin_roll));
        y = sub16(trig_mul(py, v.cos_roll), trig_mul(t1, v.sin_roll));
    }
    v.view_x = add16(x, g.vector.vec_x);
    v.view_y = add16(y, g.vector.vec_y);
    v.view_z = add16(t2, g.vector.vec_z);
}

void set_item_shift(Game& g) {
    const HeliState& h = g.heli;
    ViewState& v = g.view;
    if (h.bank == 0) {
        v.item_shift = h.cyclic_pitch;
        return;
    }
    // The item's own position: its column offset from the centre tells how far the tilted
    // horizon has risen or fallen there.
    rotate_point(g, 0, 0, 0);
    if (v.view_z == 0) {
        v.item_shift = h.cyclic_pitch;
        return;
    }
    const int16_t column = projection_quotient(v.view_x, v.view_z);
    v.item_shift = saturate16(int32_t{h.cyclic_pitch} + int32_t{column} * h.bank / 160);
}

bool project_edge(Game& g) {
    const ViewState& v = g.view;
    if (v.edge_from.z <= v.near_limit || v.edge_to.z <= v.near_limit) {
        return false;
    }
    const auto column = [&](const ViewPoint& p) {
        return static_cast<uint16_t>(
            saturate16(int32_t{projection_quotient(p.x, p.z)} + projection_centre_x));
    };
    const auto row = [&](const ViewPoint& p) {
        return static_cast<uint16_t>(saturate16(
            projection_centre_y - (int32_t{projection_quotient(p.y, p.z)} + v.item_shift)));
    };
    DrawContext& d = g.draw;
    d.x1 = column(v.edge_from);
    d.y1 = row(v.edge_from);
    d.x2 = column(v.edge_to);
    d.y2 = row(v.edge_to);
    return true;
}

void scan_edge(Game& g) {
    ViewState& v = g.view;
    const int16_t x1 = static_cast<int16_t>(g.draw.x1);
    const int16_t y1 = static_cast<int16_t>(g.draw.y1);
    const int16_t x2 = static_cast<int16_t>(g.draw.x2);
    const int16_t y2 = static_cast<int16_t>(g.draw.y2);

    v.span_top = std::min({v.span_top, y1, y2});
    v.span_bottom = std::max({v.span_bottom, y1, y2});
    v.span_top = std::max(v.span_top, view_window_top);
    v.span_bottom = std::min(v.span_bottom, view_window_bottom);

    // The classic integer line walk; the differences of two words need more than a word.
    const int32_t dx = int32_t{x2} - x1;
    const int32_t dy = int32_t{y2} - y1;
    const int32_t step_x = dx < 0 ? -1 : 1;
    const int32_t step_y = dy < 0 ? -1 : 1;
    const int32_t adx = std::abs(dx);
    const int32_t ady = std::abs(dy);
    const bool x_major = adx >= ady;
    const int32_t major = x_major ? adx : ady;
    const int32_t minor = x_major ? ady : adx;

    int32_t x = x1;
    int32_t y = y1;
    int32_t error = 2 * minor - major;
    int32_t n = 0;
    if (y < view_window_top || y > view_window_bottom) {
        // The steps before the edge reaches the window's rows gather nothing: the walk starts at
        // the step where it first stands on the nearest of them, in the state it would have
        // arrived in. An edge that runs along or away from the rows never reaches them.
        const int32_t target = y < view_window_top ? view_window_top : view_window_bottom;
        if ((target - y) * step_y <= 0 || ady == 0) {
            return;
        }
        const int64_t rows = std::abs(target - y);
        // After k steps the walk has made m(k) = (2 minor k + major) / (2 major) minor steps.
        int64_t steps = rows;
        if (x_major) {
            // The first step k at which m(k) reaches the rows.
            steps = (2 * major * rows - major + 2 * minor - 1) / (2 * minor);
        }
        if (steps >= major) {
            return;
        }
        const int64_t minor_steps = (2 * minor * steps + major) / (2 * major);
        const int64_t major_moves = x_major ? steps : minor_steps;
        x = static_cast<int32_t>(x + step_x * major_moves);
        y = target;
        error = static_cast<int32_t>(error + 2 * minor * steps - 2 * major * minor_steps);
        n = static_cast<int32_t>(steps);
    }
    auto widen = [&v](int32_t row, int32_t column) {
        const int16_t cx = static_cast<int16_t>(std::clamp<int32_t>(column, 0, view_window_right));
        SpanRow& span = v.span_table[static_cast<std::size_t>(row - view_window_top)];
        span.least_x = std::min(span.least_x, cx);
        span.greatest_x = std::max(span.greatest_x, cx);
    };
    if (x_major) {
        // A shallow edge stays on a row for many steps; only the first and the last column it
        // stands on there can widen the row's span, so the walk goes on a row at a time.
        while (n < major) {
            if (y < view_window_top || y > view_window_bottom) {
                return;  // out of the window again: the rest cannot come back into it
            }
            // The steps along the row before the one that also changes the row.
            int64_t along = major;
            if (minor > 0) {
                along = error >= 0 ? 0 : (-int64_t{error} + 2 * minor - 1) / (2 * minor);
            }
            const int64_t last = std::min<int64_t>(n + along, major - 1);
            widen(y, x);
            widen(y, static_cast<int32_t>(x + step_x * (last - n)));
            if (n + along >= major) {
                return;
            }
            x = static_cast<int32_t>(x + step_x * (along + 1));
            y += step_y;
            error = static_cast<int32_t>(error + 2 * minor * along + 2 * minor - 2 * major);
            n = static_cast<int32_t>(n + along + 1);
        }
        return;
    }
    // A steep edge stands on a new row at every step, from the row where it enters the window's
    // rows until it leaves them or ends.
    const int32_t rows_inside = step_y > 0 ? view_window_bottom - y + 1 : y - view_window_top + 1;
    const int32_t end = std::min(major, n + rows_inside);
    const int32_t straight = 2 * minor;
    const int32_t diagonal = 2 * minor - 2 * major;
    for (; n < end; ++n, y += step_y) {
        widen(y, x);
        const bool sideways = error >= 0;
        x += sideways ? step_x : 0;
        error += sideways ? diagonal : straight;
    }
}

void fill_polygon(Game& g, const Polygon& polygon, NearPolicy policy) {
    ViewState& v = g.view;
    clear_span_table(g);
    auto it = polygon.begin();
    if (it == polygon.end()) {
        return;
    }
    v.edge_from = rotated(g, *it);
    v.span_top = view_window_bottom;
    v.span_bottom = view_window_top;

    switch (policy) {
        case NearPolicy::object:
            if (is_near(g, v.edge_from.z)) {
                return;
            }
            for (++it; !(it == polygon.end()); ++it) {
                v.edge_to = rotated(g, *it);
                if (is_near(g, v.edge_to.z)) {
                    break;
                }
                project_and_scan(g);
                v.edge_from = v.edge_to;
            }
            break;
        case NearPolicy::player_shot:
            if (is_near(g, v.edge_from.z)) {
                v.shot_near = 1;
            }
            for (++it; !(it == polygon.end()); ++it) {
                v.edge_to = rotated(g, *it);
                if (is_near(g, v.edge_to.z)) {
                    v.shot_near = 1;
                }
                if (v.shot_near == 0) {
                    project_and_scan(g);
                }
                v.edge_from = v.edge_to;
            }
            break;
        case NearPolicy::enemy_shot:
            for (++it; !(it == polygon.end()); ++it) {
                v.edge_to = rotated(g, *it);
                project_and_scan(g);
                v.edge_from = v.edge_to;
            }
            break;
    }
    fill_spans(g);
}

}  // namespace world
