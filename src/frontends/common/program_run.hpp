// The program run on a host of the caller's from its start until it exits.
#pragma once

#include "pc/host.hpp"

struct Game;

namespace frontend_common {

// Attaches `host`, runs the program until it exits (to DOS, stopped, the machine switched off),
// detaches the host; the exit status.
int run_to_exit(Game& g, pc::Host& host);

}  // namespace frontend_common
