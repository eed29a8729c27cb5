// Drawing the world: ground markings, objects in depth order, the target marker.
#pragma once

#include <cstdint>

struct Game;

namespace world {

// The mission's ground markings.
void draw_ground_list(Game& g);
// The mission's objects; collects targets, detects collisions.
void draw_object_list(Game& g);
// The title scene.
void draw_title_list(Game& g);
// The marker on the designated target.
void draw_target_marker(Game& g);

}  // namespace world
