// The PC speaker heard in the browser: the game's thread hands the speaker's changes to the
// page's AudioWorklet, which makes the sound in the sound card's own time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "pc/host.hpp"

namespace web_frontend {

// The changes wait here while the game runs and go to the worklet in one batch before the game
// sleeps, with the clock's reading then; the worklet renders them a little behind that clock
// (every change has come by then). So the game wakes for its own moments only, never for the
// sound, and nothing is posted while the speaker is left alone.
class PageSound {
  public:
    // A change of the speaker.
    void push(const pc::SpeakerEvent& event);
    // Hands the changes made so far to the page, the sound's time standing at `now_clocks`.
    void update(uint64_t now_clocks);

  private:
    // Four numbers a change, as the page takes them: a batch larger than this is handed over
    // as it fills.
    static constexpr size_t batch_changes = 256;
    std::array<double, batch_changes * 4> batch_{};
    size_t waiting_ = 0;
};

}  // namespace web_frontend
