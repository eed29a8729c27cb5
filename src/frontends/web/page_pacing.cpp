// A replay played on the page: the recorded time kept to the page's real time, so the replay
// plays as fast as it was played, the page taking its turns and the sound fed as it goes.
#include "frontends/web/page_pacing.hpp"

#include <algorithm>
#include <cmath>

#include "frontends/web/page.hpp"

namespace web_frontend {

namespace {

// The page fell this far behind the recording (a tab in the background): the replay does not
// race to catch up, it goes on from where it stands.
constexpr double max_lag_ms = 250.0;

}  // namespace

void PagePacing::start(uint64_t recorded_clocks) {
    start_clocks_ = recorded_clocks;
    start_ms_ = page::now_ms();
}

void PagePacing::keep_pace(uint64_t recorded_clocks) {
    // Every call looks at the player's keys: Esc stops the replay at once, wherever the game is
    // (the title's fly-over waits without asking for keys).
    page_.watch();
    const double recorded_ms =
        static_cast<double>(recorded_clocks - start_clocks_) * 1000.0 / pc::timer_hz;
    for (;;) {
        const double now_ms = page::now_ms();
        if (now_ms - start_ms_ > recorded_ms + max_lag_ms) {
            start_ms_ = now_ms - recorded_ms;
        }
        const double ahead_ms = recorded_ms - (now_ms - start_ms_);
        // The sound follows the page's time, which the recording's clock may run ahead of by
        // a wait; the changes made so far go to it before the page sleeps.
        const double heard_ms = std::min(recorded_ms, now_ms - start_ms_);
        page_.sound().update(start_clocks_ +
                             static_cast<uint64_t>(std::max(0.0, heard_ms) * pc::timer_hz / 1000));
        if (ahead_ms <= 0.0) {
            break;
        }
        page_.wait_presenting(std::ceil(ahead_ms));
        page_.watch();
    }
    page_.yield_when_busy();
}

}  // namespace web_frontend
