// A replay played headless: as fast as it goes, the script's host following the recording's
// clock, its waits and frames observing beside the replay.
#pragma once

#include "frontends/headless/headless_host.hpp"
#include "frontends/replay/session.hpp"

namespace headless {

class FollowedClock : public replay::Pacing {
  public:
    explicit FollowedClock(HeadlessHost& observer) : observer_(observer) {}

    void start(uint64_t recorded_clocks) override { observer_.follow_clock(recorded_clocks); }
    void keep_pace(uint64_t recorded_clocks) override { observer_.follow_clock(recorded_clocks); }
    // The script's `wait` and `frame` commands count the game's waits too.
    void game_waits(uint64_t clocks) override { observer_.idle_until(clocks); }

  private:
    HeadlessHost& observer_;
};

}  // namespace headless
