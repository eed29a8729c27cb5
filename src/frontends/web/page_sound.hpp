// The PC speaker heard in the browser: rendered on the game's thread, played by an AudioWorklet.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "frontends/common/speaker_queue.hpp"
#include "pc/host.hpp"
#include "pc/speaker_renderer.hpp"

namespace web_frontend {

// The page has one thread for the game and the page alike, so the speaker's changes wait here
// until the sound has passed their time; the samples are made a fixed latency behind the
// machine's clock (every change has come by then) and handed to the page's worklet, which
// keeps a little of them ahead of the sound card. The sound starts with the player's first key
// or click (browsers hold it until then); the time before is not heard.
class PageSound {
  public:
    static constexpr uint32_t latency_ms = 20;

    // A change of the speaker (dropped, and counted, when the queue is full).
    void push(const pc::SpeakerEvent& event);
    // Makes the samples due at `now_clocks` and hands them to the page.
    void update(uint64_t now_clocks);
    // Nothing sounds and nothing is waiting to: no samples are made (the page lets the sound
    // card's thread go after a while), and the game may sleep as long as it likes.
    bool resting() const { return quiet_ || renderer_ == nullptr; }
    uint64_t dropped() const { return queue_->dropped(); }

  private:
    void restart(uint32_t rate_hz, uint64_t clocks);

    // The changes waiting: seconds of anything.
    std::unique_ptr<frontend_common::SpeakerQueue> queue_ =
        std::make_unique<frontend_common::SpeakerQueue>();

    bool quiet_ = false;
    uint8_t port61_ = 0;  // the drive as the last change left it

    std::unique_ptr<pc::SpeakerRenderer> renderer_;
    uint64_t start_clocks_ = 0;  // the speaker's time at sample 0
    uint64_t samples_ = 0;       // samples made since then
    std::array<float, pc::SpeakerRenderer::max_block> block_{};
};

}  // namespace web_frontend
