// The view transform and projection: placing a point relative to the eye, turning a model point,
// projecting an edge, gathering it into the span table and filling a polygon.
#include "world/projection.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "math/trig.hpp"
#include "math/vector_angle.hpp"
#include "math/vector_length.hpp"
#include "shell/game.hpp"
#include "video/spans.hpp"
#include "world/depth_inverse.hpp"
#include "world/row_sides.hpp"
#include "world/turning.hpp"
#include "world/view_cone.hpp"

namespace world {

namespace {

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

// The item's turning as the view's fields hold it: the yaw's and the roll's sines and cosines
// that set_view_angles took, the translation in g.vector.
Turning turning_of(const Game& g) {
    return Turning(g.view.cos_yaw, g.view.sin_yaw, g.view.cos_roll, g.view.sin_roll, g.vector.vec_x,
                   g.vector.vec_y, g.vector.vec_z, (g.heli.view_roll & 0xFF) != 0);
}

void keep(ViewPoint& to, const Turned& p) {
    to.x = p.x;
    to.y = p.y;
    to.z = p.z;
}

// The point rotate_point would leave in view_x, view_y, view_z.
void rotated(ViewState& v, const Turned& p) {
    v.view_x = p.x;
    v.view_y = p.y;
    v.view_z = p.z;
}

// The screen column and row of a point from its projection's quotients x × 256 / depth and
// y × 256 / depth.
uint16_t screen_column(int16_t right) {
    return static_cast<uint16_t>(saturate16(int32_t{right} + projection_centre_x));
}

uint16_t screen_row(const ViewState& v, int16_t up) {
    return static_cast<uint16_t>(saturate16(projection_centre_y - (int32_t{up} + v.item_shift)));
}

// Only a point deeper than the near limit is projected.
bool beyond_near_limit(const ViewState& v, int16_t z) {
    return z > v.near_limit;
}

// A vertex of the polygon being filled, turned, and projected once for both of its edges.
struct Corner {
    Turned view;
    bool projected = false;
    uint16_t column = 0;
    uint16_t row = 0;
};

// The column and row of a point beyond the eye.
[[gnu::always_inline]] inline void place(const ViewState& v, const Turned& p, uint16_t& column,
                                         uint16_t& row) {
    const uint64_t inverse = depth_inverse(p.z);
    column = screen_column(saturate16(scaled_over_depth(p.x, inverse)));
    row = screen_row(v, saturate16(scaled_over_depth(p.y, inverse)));
}

[[gnu::always_inline]] inline void take_corner(Game& g, const Vertex& vertex, Corner& c) {
    ViewState& v = g.view;
    turning_of(g).turn(vertex, c.view);
    v.view_x = c.view.x;
    v.view_y = c.view.y;
    v.view_z = c.view.z;
    c.projected = beyond_near_limit(v, c.view.z);
    if (c.projected && c.view.z > 0) {
        place(v, c.view, c.column, c.row);
    } else if (c.projected) {
        // Only a near limit below zero lets a point at or behind the eye be projected.
        c.column = screen_column(projection_quotient(c.view.x, c.view.z));
        c.row = screen_row(v, projection_quotient(c.view.y, c.view.z));
    }
}

// The rows the polygon's fill covers take in an edge's rows, held to the window's.
[[gnu::always_inline]] inline void widen_rows(ViewState& v, int16_t y1, int16_t y2) {
    v.span_top = std::min({v.span_top, y1, y2});
    v.span_bottom = std::max({v.span_bottom, y1, y2});
    v.span_top = std::max(v.span_top, view_window_top);
    v.span_bottom = std::min(v.span_bottom, view_window_bottom);
}

void walk_edge(ViewState& v, int16_t x1, int16_t y1, int16_t x2, int16_t y2);

bool outside_rows(int16_t y) {
    return y < view_window_top || y > view_window_bottom;
}

// The edge from -> to, projected into the DrawContext and gathered when both ends lie beyond
// the near limit.
[[gnu::always_inline]] inline void project_and_scan(Game& g, const Corner& from, const Corner& to) {
    if (from.projected && to.projected) {
        DrawContext& d = g.draw;
        d.x1 = from.column;
        d.y1 = from.row;
        d.x2 = to.column;
        d.y2 = to.row;
        const auto y1 = static_cast<int16_t>(from.row);
        const auto y2 = static_cast<int16_t>(to.row);
        // An edge with both ends above the window's rows or both below walks only outside them
        // (the most of a distant ground marking's edges): it widens the rows and gathers nothing.
        if ((y1 < view_window_top && y2 < view_window_top) ||
            (y1 > view_window_bottom && y2 > view_window_bottom)) {
            widen_rows(g.view, y1, y2);
            return;
        }
        walk_edge(g.view, static_cast<int16_t>(from.column), y1, static_cast<int16_t>(to.column),
                  y2);
    }
}

// Four empty rows, copied across the table sixteen bytes at a time: the wide stores clear it in
// a fifth of the stores of a row-by-row fill.
constexpr std::array<SpanRow, 4> empty_rows{};

void clear_span_table(Game& g) {
    auto* const table = reinterpret_cast<unsigned char*>(g.view.span_table.data());
    constexpr std::size_t size = sizeof g.view.span_table;
    constexpr std::size_t block = sizeof empty_rows;
    std::size_t at = 0;
    for (; at + block <= size; at += block) {
        std::memcpy(table + at, empty_rows.data(), block);
    }
    std::memcpy(table + size - block, empty_rows.data(), block);
}

void fill_spans(Game& g) {
    video::fill_row_spans(g, g.view.span_top, g.view.span_bottom, g.view.span_table);
}

}  // namespace

ViewPosition place_object(Game& g, int16_t dx, int16_t dy, int16_t dz) {
    return place_object(g, dx, dy, dz, off_heading(g, dx, dz));
}

BinaryAngle off_heading(const Game& g, int16_t dx, int16_t dz) {
    return static_cast<BinaryAngle>(g.heli.heading - math::vector_angle(dx, dz));
}

ViewPosition place_object(Game& g, int16_t dx, int16_t dy, int16_t dz, BinaryAngle off_heading) {
    g.vector.vec_x = dx;
    g.vector.vec_y = dy;
    g.vector.vec_z = dz;
    return position_at(math::vector_length(g), off_heading, dy);
}

void set_view_angles(Game& g) {
    ViewState& v = g.view;
    v.sin_yaw = math::sine_of(v.view_yaw);
    v.cos_yaw = math::cosine_of(v.view_yaw);
    v.sin_roll = math::sine_of(g.heli.view_roll);
    v.cos_roll = math::cosine_of(g.heli.view_roll);
}

void rotate_point(Game& g, int16_t px, int16_t py, int16_t pz) {
    Turned p;
    turning_of(g).turn({px, py, pz}, p);
    rotated(g.view, p);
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
    v.item_shift = item_shift_of(h.cyclic_pitch, h.bank, {v.view_x, v.view_y, v.view_z});
}

bool project_edge(Game& g) {
    const ViewState& v = g.view;
    if (!beyond_near_limit(v, v.edge_from.z) || !beyond_near_limit(v, v.edge_to.z)) {
        return false;
    }
    DrawContext& d = g.draw;
    d.x1 = screen_column(projection_quotient(v.edge_from.x, v.edge_from.z));
    d.y1 = screen_row(v, projection_quotient(v.edge_from.y, v.edge_from.z));
    d.x2 = screen_column(projection_quotient(v.edge_to.x, v.edge_to.z));
    d.y2 = screen_row(v, projection_quotient(v.edge_to.y, v.edge_to.z));
    return true;
}

void scan_edge(Game& g) {
    walk_edge(g.view, static_cast<int16_t>(g.draw.x1), static_cast<int16_t>(g.draw.y1),
              static_cast<int16_t>(g.draw.x2), static_cast<int16_t>(g.draw.y2));
}

namespace {

void walk_edge(ViewState& v, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    widen_rows(v, y1, y2);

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

// A polygon of two or more vertices, all beyond the near limit and the eye and on the same side
// of the window's rows, as the most of a frame's far markings are: every edge is projected and
// none is walked, so the fill leaves the rows the window's first or last, the table empty, the
// view's points at the last vertex and the DrawContext with the last edge. Told from the heights
// and depths alone, without a division but for the last edge's. False, with nothing changed, for
// any other polygon.
[[gnu::noinline]] bool fill_beside_the_rows(Game& g, const Polygon& polygon) {
    const Turning turning = turning_of(g);
    const RowSides sides(g.view.item_shift);
    // A point deeper than this lies beyond both the eye and the near limit, and is not near.
    const int16_t least_depth = std::max<int16_t>(g.view.near_limit, 0);
    auto it = polygon.begin();
    if (it == polygon.end()) {
        return false;
    }
    int16_t y;
    int16_t z;
    turning.height_and_depth(*it, y, z);
    if (z <= least_depth) {
        return false;
    }
    const int side = sides.side(y, z);
    if (side == RowSides::on) {
        return false;
    }
    // The other vertices against the first one's side alone.
    uint16_t count = 1;
    const auto all_on_side = [&](auto below) {
        for (++it; !(it == polygon.end()); ++it, ++count) {
            turning.height_and_depth(*it, y, z);
            if (z <= least_depth || !sides.lies<below.value>(y, z)) {
                return false;
            }
        }
        return true;
    };
    if (!(side == RowSides::below ? all_on_side(std::true_type{})
                                  : all_on_side(std::false_type{}))) {
        return false;
    }
    if (count < 2) {
        return false;
    }
    ViewState& v = g.view;
    v.span_top = side == RowSides::above ? view_window_top : view_window_bottom;
    v.span_bottom = side == RowSides::below ? view_window_bottom : view_window_top;
    Turned start;
    Turned end;
    turning.turn(polygon.vertex(static_cast<uint16_t>(count - 2)), start);
    turning.turn(polygon.vertex(static_cast<uint16_t>(count - 1)), end);
    keep(v.edge_from, end);
    keep(v.edge_to, end);
    rotated(v, end);
    DrawContext& d = g.draw;
    place(v, start, d.x1, d.y1);
    place(v, end, d.x2, d.y2);
    // The rows' one row, the window's first or last, holds no span: nothing is drawn.
    return true;
}

}  // namespace

void fill_polygon(Game& g, const Polygon& polygon, NearPolicy policy) {
    ViewState& v = g.view;
    clear_span_table(g);
    auto it = polygon.begin();
    if (it == polygon.end()) {
        return;
    }
    Corner from;
    take_corner(g, *it, from);
    keep(v.edge_from, from.view);
    v.span_top = view_window_bottom;
    v.span_bottom = view_window_top;
    // A polygon that starts off the window's rows may lie wholly on one side of them.
    if (from.projected && from.view.z > 0 && outside_rows(static_cast<int16_t>(from.row)) &&
        (policy != NearPolicy::player_shot || v.shot_near == 0) &&
        fill_beside_the_rows(g, polygon)) {
        return;
    }

    // An object's outline ends at a near vertex, and one that starts near draws nothing. A near
    // vertex of a player's shot stops the scanning until the pass over the shots ends. An enemy
    // shot scans just the edges with both ends beyond the limit.
    if (is_near(g, from.view.z)) {
        if (policy == NearPolicy::object) {
            return;
        }
        if (policy == NearPolicy::player_shot) {
            v.shot_near = 1;
        }
    }
    for (++it; !(it == polygon.end()); ++it) {
        Corner to;
        take_corner(g, *it, to);
        keep(v.edge_to, to.view);
        if (is_near(g, to.view.z)) {
            if (policy == NearPolicy::object) {
                break;
            }
            if (policy == NearPolicy::player_shot) {
                v.shot_near = 1;
            }
        }
        if (policy != NearPolicy::player_shot || v.shot_near == 0) {
            project_and_scan(g, from, to);
        }
        keep(v.edge_from, to.view);
        from = to;
    }
    fill_spans(g);
}

}  // namespace world
