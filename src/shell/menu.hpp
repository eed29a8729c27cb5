// The mission menu.
#pragma once

struct Game;

namespace shell {

// Lays the pristine world back, draws the menu and waits for a mission number (Esc: DOS).
// Returns once the chosen mission's set-up has run.
void run_menu(Game& g);

}  // namespace shell
