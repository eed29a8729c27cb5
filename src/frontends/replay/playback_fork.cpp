// A watched replay's next frame foreseen from its recording.
#include "frontends/replay/playback_fork.hpp"

#include "pc/machine.hpp"

namespace replay {

void PlaybackFork::begin() {
    call_ = playback_.calls();
    index_ = 0;
}

bool PlaybackFork::call(pc::Machine& machine, uint64_t& clocks) {
    ++call_;
    for (;; ++index_) {
        const Item* item = nullptr;
        if (!playback_.ahead(index_, item) || item->kind == Item::Kind::end) {
            return false;  // the recording ends, or says no more this far ahead
        }
        if (item->call() > call_) {
            return true;  // the lines of a later call
        }
        if (item->kind == Item::Kind::check) {
            continue;  // the checksums are the playback's to compare
        }
        const Event& e = item->event;
        if (e.call < call_) {
            return false;  // input of a call the copy did not make: no longer the recording
        }
        switch (e.kind) {
            case EventKind::clock:
                clocks = e.clocks;
                break;
            case EventKind::key:
                machine.keyboard().type(e.key);
                break;
            case EventKind::stick:
                machine.game_port().set_stick(0, e.stick);
                break;
            case EventKind::load:
                return false;  // a state loaded: what follows is not a frame of this flight
        }
    }
}

}  // namespace replay
