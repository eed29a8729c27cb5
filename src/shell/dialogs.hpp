// The two questions of a flight (exit to DOS, quit the mission) and the way out to DOS.
#pragma once

struct Game;

namespace shell {

// "EXIT TO DOS - ARE YOU SURE? (Y/N)": Y leaves for DOS, N returns.
void exit_dialog(Game& g);
// "QUIT MISSION  - ARE YOU SURE? (Y/N)": true for Y.
bool quit_dialog(Game& g);
// Speaker off, the BIOS's own tick handler back, the text mode, exit code 0.
[[noreturn]] void exit_to_dos(Game& g);

}  // namespace shell
