// Where the sound card's blocks of samples fall in the speaker's time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sdl_frontend {

// The sound follows the game's clock a fixed latency behind, so that every change of the
// speaker has reached the audio thread before its samples are made. The sound card's clock
// drifts against the game's: each block is stretched or squeezed by at most 0.2 % (a pitch
// change of three cents, unheard) to follow it; a gap too wide for that (the first block, a
// stalled game or sound card) is skipped over in silence.
class AudioPacer {
  public:
    static constexpr double max_stretch = 0.002;
    static constexpr double skip_seconds = 0.25;

    AudioPacer(uint32_t sample_rate_hz, uint64_t latency_clocks);

    struct Block {
        bool skip = false;  // first move the timeline on, silent, to skip_to_clocks
        uint64_t skip_to_clocks = 0;
        uint64_t end_clocks = 0;  // the speaker's time at the end of the block
    };

    // The next block of `count` samples after `rendered_clocks`, asked at `now_clocks`.
    Block next(uint64_t rendered_clocks, uint64_t now_clocks, size_t count);
    // The next block ends at the target, whatever lies between, as the first one does: for a
    // silence, where nothing is lost by jumping, so that the sound after it starts on time.
    void restart() { started_ = false; }

  private:
    uint32_t sample_rate_hz_;
    uint64_t latency_clocks_;
    bool started_ = false;
    double error_clocks_ = 0.0;  // how far the blocks lag the target, smoothed
};

}  // namespace sdl_frontend
