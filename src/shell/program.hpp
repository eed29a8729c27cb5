// The program's top level: the start-up questions, the title, the menu and the missions.
#pragma once

struct Game;

namespace shell {

// Runs the program from its first instruction. It ends only by the machine's termination
// (pc::Terminated), when the player leaves to DOS or the host switches the machine off.
[[noreturn]] void run_program(Game& g);

}  // namespace shell
