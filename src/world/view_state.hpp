// The view transform's per-item fields: the item's angles and translation, the current edge and
// the span table that a polygon's outline is gathered in.
#pragma once

#include <array>
#include <cstdint>

// The window onto the world: screen rows 29..110, every column.
inline constexpr int16_t view_window_top = 29;
inline constexpr int16_t view_window_bottom = 110;
inline constexpr uint16_t view_window_rows = view_window_bottom - view_window_top + 1;
inline constexpr int16_t view_window_right = 319;

// A point in view space: right, up and depth from the eye.
struct ViewPoint {
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
};

// One row of the span table: the least and the greatest column met on it. An empty row has its
// least above its greatest.
struct SpanRow {
    int16_t least_x = view_window_right;
    int16_t greatest_x = 0;
};

struct ViewState {
    uint16_t view_yaw = 0;  // the angle (low byte) the item's model is turned by
    int16_t sin_yaw = 0;
    int16_t cos_yaw = 0;
    int16_t sin_roll = 0;
    int16_t cos_roll = 0;
    int16_t item_shift = 0;  // rows by which the item being drawn is raised
    int16_t near_limit = 0;  // the least depth a projected vertex of the item may have
    int16_t view_x = 0;      // the last point rotate_point turned: right, up, depth
    int16_t view_y = 0;
    int16_t view_z = 0;
    ViewPoint edge_from;  // the current edge's two ends in view space
    ViewPoint edge_to;
    std::array<SpanRow, view_window_rows> span_table{};  // rows 29..110
    int16_t span_top = view_window_bottom;  // the rows the current polygon's fill covers
    int16_t span_bottom = view_window_top;
    // Raised by a near vertex of a player's shot; no edge is scanned while it stands. The pass
    // over the player's shots lowers it before it starts.
    uint8_t shot_near = 0;
};
