// A player at the keys without a script, for the benchmarks and the fuzzers: the flight kept
// busy frame after frame, and every wait of the game's (a crash, a dialog) answered at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "pc/keyboard_buffer.hpp"
#include "pc/virtual_host.hpp"

namespace headless {

class BusyPlayer : public pc::VirtualHost {
  public:
    // Each frame's key step types one of `keys`, in turn by the frame count; whenever the game
    // waits for a key it gets the next of `answers`, so no wait lasts. Both tables stay the
    // caller's.
    BusyPlayer(std::span<const pc::Keystroke> keys, std::span<const pc::Keystroke> answers)
        : keys_(keys), answers_(answers) {}

    void key_step(pc::Machine& machine, uint16_t frame_count) override;
    void pump(pc::Machine& machine) override;

  private:
    std::span<const pc::Keystroke> keys_;
    std::span<const pc::Keystroke> answers_;
    size_t answered_ = 0;
};

}  // namespace headless
