// The same objects found in two scenes: what lets the smooth view move each item from where one
// frame drew it to where the next draws it.
#pragma once

#include "view/sharp_view.hpp"

namespace view {

// For each item of `from` (ground markings, objects, shots), the item of `to` drawn for the same
// thing: the same model (the same kind of shot) at the nearest place in the world, each place
// found from the item's view-space position and the helicopter's place and heading, within
// what a frame may move it. A thing seen in one of the scenes only has no match.
void match_scenes(const Scene& from, const Scene& to, SceneMatch& match);

// Whether two scenes draw the same world: the same horizon, attitude and marker, the same items
// at the same places. The frame that comes is the frame foreseen when its input was foreseen.
bool same_world(const Scene& a, const Scene& b);

}  // namespace view
