// Drawing the world: ground markings, objects in depth order, the target marker.
#pragma once

#include <cstdint>

#include "world/object_list.hpp"

struct Game;

namespace world {

using ConstObjectList = ObjectList<const uint16_t>;

// The mission's active ground list: flat markings in their list order, under everything else.
void draw_ground_list(Game& g);
// The objects of a list, farthest polygon first. Collects up to four live objects in view as
// targets and sets heli_destroyed when the eye comes within a solid object's collision radius.
void draw_object_list(Game& g, const ConstObjectList& list);
// The mission's active object list.
void draw_object_list(Game& g);
// The title scene, with the same code as the missions.
void draw_title_list(Game& g);
// Orders draw_list farthest first; polygons of equal depth keep the order they were added in.
void sort_draw_list(Game& g);
// Draws draw_list in its current order; during the object pass also marks objects_seen.
void draw_items(Game& g, bool object_pass);
// The marker around the designated target; a target that cannot be marked is dropped and the
// designation moves on. Leaves the ground distance to the target in vec_length.
void draw_target_marker(Game& g);

}  // namespace world
