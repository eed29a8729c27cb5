// The PC speaker heard in the browser: rendered on the game's thread, played by an AudioWorklet.
#include "frontends/web/page_sound.hpp"

#include <algorithm>

#include "frontends/web/page.hpp"
#include "pc/machine.hpp"

namespace web_frontend {

namespace {

constexpr uint64_t latency_clocks = uint64_t{PageSound::latency_ms} * pc::timer_hz / 1000;
// Samples are handed over in blocks of about 5 ms at least: fewer messages to the worklet.
constexpr uint64_t min_block_samples = 256;
// A gap wider than this (a tab in the background, the first samples) is skipped in silence.
constexpr uint64_t skip_clocks = pc::timer_hz / 4;

}  // namespace

void PageSound::push(const pc::SpeakerEvent& event) {
    if (!queue_->push(event)) {
        return;  // dropped, and counted
    }
    port61_ = event.port61;
    quiet_ = false;
}

void PageSound::restart(uint32_t rate_hz, uint64_t clocks) {
    if (renderer_ == nullptr || renderer_->sample_rate_hz() != rate_hz) {
        renderer_ = std::make_unique<pc::SpeakerRenderer>(rate_hz, clocks);
    } else {
        renderer_->skip_to(clocks);
    }
    start_clocks_ = clocks;
    samples_ = 0;
}

void PageSound::update(uint64_t now_clocks) {
    const int rate = page::sound_rate_hz();
    if (rate <= 0 || now_clocks < latency_clocks) {
        // No sound yet: the changes are kept only for the drive they leave the speaker in.
        while (queue_->waiting() > 1) {
            queue_->pop();
        }
        renderer_.reset();
        return;
    }
    if (quiet_) {
        return;
    }
    const auto rate_hz = static_cast<uint32_t>(rate);
    const uint64_t target = now_clocks - latency_clocks;
    if (renderer_ == nullptr || renderer_->sample_rate_hz() != rate_hz ||
        target > renderer_->rendered_clocks() + skip_clocks) {
        restart(rate_hz, target);
        return;
    }
    if (target <= start_clocks_) {
        return;
    }
    const uint64_t due = (target - start_clocks_) * rate_hz / pc::timer_hz;
    if (due < samples_ + min_block_samples) {
        return;
    }
    while (samples_ < due) {
        const uint64_t n = std::min<uint64_t>(due - samples_, block_.size());
        samples_ += n;
        const uint64_t end = start_clocks_ + samples_ * pc::timer_hz / rate_hz;
        renderer_->render(block_.data(), n, end, [this](uint64_t until, pc::SpeakerEvent& e) {
            if (!queue_->peek(e) || e.clocks >= until) {
                return false;
            }
            queue_->pop();
            return true;
        });
        page::play_samples(block_.data(), static_cast<int>(n));
        // The timer's square wave through the speaker is a tone; anything else falls silent
        // once the cone has settled.
        const bool tone = (port61_ & 3) == 3;
        const bool settled = std::all_of(block_.begin(), block_.begin() + static_cast<long>(n),
                                         [](float v) { return v > -1e-4f && v < 1e-4f; });
        if (queue_->waiting() == 0 && !tone && settled) {
            quiet_ = true;
        }
    }
}

}  // namespace web_frontend
