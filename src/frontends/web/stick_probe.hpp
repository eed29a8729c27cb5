// For the page's test: the program now running, whose stick A the page's script looks at.
#pragma once

struct Game;

namespace web_frontend {

// The game the probe looks at from now on; nullptr while no program runs.
void probe_game(Game* game);

}  // namespace web_frontend
