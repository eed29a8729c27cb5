// The title screen with its fly-over of the title scene.
#pragma once

struct Game;

namespace shell {

// Returns after the player pressed a key; keys typed during the fly-over count.
void show_title(Game& g);

}  // namespace shell
