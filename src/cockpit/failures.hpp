// The failure model: systems that fail under fire and are repaired at a base.
#pragma once

struct Game;

namespace cockpit {

// Everything the failures took away is whole again; nothing is drawn (the next flight start
// draws every lamp).
void reset_failures(Game& g);
// A hit on a weakened hull may fail one system, chosen by the clock.
void fail_on_hit(Game& g);
// Faults, failures and their harm, once a frame.
void failure_step(Game& g);
// Standing on a base: the levels and controls come back, one failure is cleared, one hull point
// is regained.
void repair_step(Game& g);

}  // namespace cockpit
