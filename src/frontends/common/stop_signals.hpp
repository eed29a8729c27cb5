// The signals that ask the program to stop from outside: interrupt, terminate, hang-up.
#pragma once

namespace frontend_common {

// From now on SIGINT, SIGTERM and SIGHUP are only noted, so that the host can end the game as
// its own exit to DOS does (speaker off, sound closed, recordings written) at the next moment
// the game talks to the machine, instead of the program dying mid-frame. A blocking read is
// interrupted by them. One the program was started ignoring stays ignored.
void catch_stop_signals();

// The signal that asked the program to stop, or 0.
int stop_signal();

}  // namespace frontend_common
