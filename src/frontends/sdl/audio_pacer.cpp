// Where the sound card's blocks of samples fall in the speaker's time.
#include "frontends/sdl/audio_pacer.hpp"

#include <algorithm>
#include <cmath>

#include "pc/machine.hpp"

namespace sdl_frontend {

namespace {

// The lag is smoothed over some 32 blocks: the audio thread is called at uneven moments.
constexpr double smoothing = 1.0 / 32;
// And taken up over about a second.
constexpr double catch_up_seconds = 1.0;

}  // namespace

AudioPacer::AudioPacer(uint32_t sample_rate_hz, uint64_t latency_clocks)
    : sample_rate_hz_(std::max<uint32_t>(sample_rate_hz, 1)), latency_clocks_(latency_clocks) {}

AudioPacer::Block AudioPacer::next(uint64_t rendered_clocks, uint64_t now_clocks, size_t count) {
    const double nominal = static_cast<double>(count) * pc::timer_hz / sample_rate_hz_;
    const double target =
        now_clocks > latency_clocks_ ? static_cast<double>(now_clocks - latency_clocks_) : 0.0;
    const double error = target - (static_cast<double>(rendered_clocks) + nominal);
    const double skip = skip_seconds * pc::timer_hz;
    Block b;
    if (!started_ || error > skip) {
        // Behind: the timeline jumps on, and the block ends at the target.
        started_ = true;
        error_clocks_ = 0.0;
        const auto end = static_cast<uint64_t>(std::max(target, nominal + 1.0));
        b.skip = true;
        b.skip_to_clocks = std::max(rendered_clocks, end - static_cast<uint64_t>(nominal));
        b.end_clocks = std::max(end, b.skip_to_clocks + 1);
        return b;
    }
    if (error < -skip) {
        // Far ahead (a sound card refilling its buffers at once): the speaker's time stands
        // still for this block while the game's clock comes up.
        error_clocks_ = 0.0;
        b.end_clocks = rendered_clocks + 1;
        return b;
    }
    error_clocks_ += (error - error_clocks_) * smoothing;
    const double stretch =
        std::clamp(error_clocks_ / (catch_up_seconds * pc::timer_hz), -max_stretch, max_stretch);
    const auto span = static_cast<uint64_t>(std::llround(nominal * (1.0 + stretch)));
    b.end_clocks = rendered_clocks + std::max<uint64_t>(span, 1);
    return b;
}

}  // namespace sdl_frontend
