// The failure model: systems that fail under fire and are repaired at a base.
#pragma once

struct Game;

namespace cockpit {

// Everything the failures took away is whole again; nothing is drawn (the next flight start
// draws every lamp).
void reset_failures(Game& g);
// Faults, failures and repairs of one frame.
void failure_step(Game& g);

}  // namespace cockpit
