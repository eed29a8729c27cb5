// Drawing the world: ground markings, objects in depth order, the target marker.
#include "world/object_drawing.hpp"

#include "shell/game.hpp"

namespace world {

void draw_ground_list(Game& g) {
    // TODO(#4): the mission's ground list
    (void)g;
}

void draw_object_list(Game& g) {
    // TODO(#4): the mission's object list, targets and collisions
    (void)g;
}

void draw_title_list(Game& g) {
    // TODO(#4): the title scene's object list
    (void)g;
}

void draw_target_marker(Game& g) {
    // TODO(#4): the marker on the designated target
    (void)g;
}

}  // namespace world
