// The page's game asleep while it only waits for a key.
#include "frontends/web/page_rest.hpp"

#include <algorithm>

#include "pc/machine.hpp"

namespace web_frontend {

bool PageRest::catching_up(uint64_t clocks, uint64_t page_clocks, uint64_t key_clocks) {
    quiet_polls_ = just_polled_ ? quiet_polls_ + 1 : 0;
    just_polled_ = false;
    if (!catching_up_) {
        return false;
    }
    // To the tick waited for, or the key's moment if it came first, but never past the page.
    held_ = std::max(held_, std::min({clocks, page_clocks, key_clocks}));
    if (held_ < page_clocks) {
        return true;
    }
    catching_up_ = false;  // caught up: the page's clock again
    return false;
}

bool PageRest::may_rest(uint64_t page_clocks, bool watching, bool key_waiting) const {
    // The tone of the timer through the speaker sounds on without a change.
    const bool silent = (speaker_drive_ & 3) != 3 && page_clocks >= speaker_clocks_ &&
                        page_clocks - speaker_clocks_ >= pc::timer_hz;
    return !watching && !key_waiting && !pad_connected_ && silent &&
           quiet_polls_ >= rest_after_polls;
}

void PageRest::woke(uint64_t clocks, uint64_t page_clocks) {
    if (page_clocks > clocks) {
        catching_up_ = true;
        held_ = clocks;
    }
}

}  // namespace web_frontend
