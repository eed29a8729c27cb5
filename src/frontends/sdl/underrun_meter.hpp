// How the sound card fared with the blocks it was given, as a listener would hear it.
#pragma once

#include <algorithm>
#include <cstdint>

namespace sdl_frontend {

// SDL gives a sound card the block it asks for and lets it hold one more beside the one it
// plays: once a block is handed over the card has at most two blocks to play, and plays them
// at its rate until the next arrives. A block that arrives after everything it held has been
// played leaves a gap the listener hears: an underrun. Also a string of calls each a little
// late drains it, though no one of them is two blocks after the one before. A card fed faster
// than it plays (SDL's disk and dummy drivers pace themselves a little fast) holds no more than
// two blocks: a real one would have kept SDL waiting. Running dry in silence is no gap.
class UnderrunMeter {
  public:
    // A block of `block_clocks` (the machine's clock) handed over at `asked_clocks`; `sounding`
    // says the card was playing sound, not silence, when it asked.
    void delivered(uint64_t asked_clocks, uint64_t block_clocks, bool sounding) {
        const uint64_t full = 2 * block_clocks;
        if (blocks_ == 0) {
            held_clocks_ = full;  // SDL fills the card before it starts to play
        } else {
            const uint64_t played = asked_clocks - last_asked_;
            if (played > held_clocks_) {
                underruns_ += sounding ? 1 : 0;
                held_clocks_ = full;  // a card run dry is filled again before it plays on
            } else {
                held_clocks_ = std::min(held_clocks_ - played + block_clocks, full);
            }
        }
        last_asked_ = asked_clocks;
        ++blocks_;
    }

    uint64_t blocks() const { return blocks_; }
    uint64_t underruns() const { return underruns_; }

  private:
    uint64_t blocks_ = 0;
    uint64_t underruns_ = 0;
    uint64_t last_asked_ = 0;
    uint64_t held_clocks_ = 0;  // what the card had left to play at the latest call
};

}  // namespace sdl_frontend
