// The mission reset and the saved copy of the world data.
#pragma once

struct Game;

namespace shell {

void reset_game_state(Game& g);
// Keep the pristine lists aside (once, first thing), and lay them back before every menu.
void save_world_data(Game& g);
void restore_world_data(Game& g);

}  // namespace shell
