// A replay the player steers in the window: the pace at the speed asked for.
#include "frontends/sdl/steered_pace.hpp"

namespace sdl_frontend {

void SteeredPace::anchor(uint64_t recorded_clocks) {
    anchor_real_ = real_.now_clocks();
    anchor_recorded_ = recorded_clocks;
}

uint64_t SteeredPace::due(uint64_t recorded_clocks) const {
    const int eighths = ReplaySteering::speeds[steering_.speed];
    const uint64_t passed =
        recorded_clocks > anchor_recorded_ ? recorded_clocks - anchor_recorded_ : 0;
    return anchor_real_ + (eighths == 0 ? 0 : passed * 8 / static_cast<uint64_t>(eighths));
}

void SteeredPace::start(uint64_t recorded_clocks) {
    start_recorded_ = recorded_clocks;
    anchor(recorded_clocks);
}

void SteeredPace::keep_pace(uint64_t recorded_clocks) {
    steering_.elapsed_clocks =
        recorded_clocks > start_recorded_ ? recorded_clocks - start_recorded_ : 0;
    steer_(context_);  // the player's keys; holds here while paused
    if (steering_.reanchor || steering_.as_fast_as_it_goes()) {
        // From here on at the speed asked for; as fast as it goes, the pace is kept at hand for
        // the moment it slows again.
        steering_.reanchor = false;
        anchor(recorded_clocks);
        return;
    }
    const uint64_t at = due(recorded_clocks);
    while (real_.now_clocks() < at && !steering_.reanchor && !steering_.as_fast_as_it_goes()) {
        real_.idle_until(at);
    }
}

uint64_t SteeredPace::heard_at(uint64_t recorded_clocks) const {
    return due(recorded_clocks);
}

}  // namespace sdl_frontend
