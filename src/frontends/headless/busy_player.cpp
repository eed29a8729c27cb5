// A player at the keys without a script: the flight kept busy, every wait answered at once.
#include "frontends/headless/busy_player.hpp"

#include "pc/machine.hpp"

namespace headless {

void BusyPlayer::key_step(pc::Machine& machine, uint16_t frame_count) {
    machine.keyboard().type(keys_[frame_count % keys_.size()]);
}

void BusyPlayer::pump(pc::Machine& machine) {
    if (!machine.keyboard().code_waiting()) {
        machine.keyboard().type(answers_[answered_++ % answers_.size()]);
    }
}

}  // namespace headless
