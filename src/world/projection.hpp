// The view transform and projection: placing a point relative to the eye, turning a model point,
// projecting an edge, gathering it into the span table and filling a polygon.
#pragma once

#include <cstdint>

#include "math/binary_angle.hpp"
#include "world/polygon.hpp"

struct Game;

namespace world {

// The projection centre: a point at eye height far ahead lands on row 100, column 160.
inline constexpr int16_t projection_centre_x = 160;
inline constexpr int16_t projection_centre_y = 100;

// Where a point lies from the eye: its distance and its view-space position.
struct ViewPosition {
    int16_t length = 0;
    int16_t right = 0;
    int16_t up = 0;
    int16_t depth = 0;
};

// How a polygon treats a vertex whose depth is within the near limit.
enum class NearPolicy : uint8_t {
    object,       // a near first vertex draws nothing; a later one ends the outline there
    player_shot,  // a near vertex stops all scanning until the pass over the shots ends
    enemy_shot,   // only the edges with both ends beyond the limit are scanned
};

// dx, dy, dz: the point's offsets from the eye. Puts them in g.vector and takes their length:
// the full length, not the ground distance, places the point to the side and ahead.
ViewPosition place_object(Game& g, int16_t dx, int16_t dy, int16_t dz);
// The direction of dx, dz from the helicopter's heading, by which place_object turns the length.
BinaryAngle off_heading(const Game& g, int16_t dx, int16_t dz);
// place_object for a point whose direction from the heading is already known.
ViewPosition place_object(Game& g, int16_t dx, int16_t dy, int16_t dz, BinaryAngle off_heading);
// Sines and cosines of view_yaw and view_roll.
void set_view_angles(Game& g);
// Turns a model point by the yaw and the roll and adds the translation vec_x, vec_y, vec_z; the
// result is in view_x, view_y, view_z.
void rotate_point(Game& g, int16_t px, int16_t py, int16_t pz);
// The rows the current item is raised by: the pitch, and on a banked picture the tilt of the
// horizon at the item's own column.
void set_item_shift(Game& g);
// Projects edge_from -> edge_to into x1, y1, x2, y2 of the DrawContext; false when an end is not
// beyond the near limit.
bool project_edge(Game& g);
// Gathers the projected edge x1, y1 -> x2, y2 into the span table and widens span_top and
// span_bottom. The end point is not visited; it belongs to the next edge.
void scan_edge(Game& g);
// Draws one polygon of the current item in the pen colour.
void fill_polygon(Game& g, const Polygon& polygon, NearPolicy policy);

}  // namespace world
