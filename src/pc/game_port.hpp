// The game port at 201h: four one-shot axis timers and four buttons.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

// What the host says a stick does. The counts are port reads until the axis timer runs out,
// the scale a program measures on the PC; a stick that is not connected never runs out.
struct StickState {
    bool connected = false;
    uint16_t x = 0;
    uint16_t y = 0;
    uint8_t buttons = 0;  // bit 0 button 1, bit 1 button 2; set while pressed
};

class GamePort {
  public:
    void set_stick(int stick, const StickState& state);  // stick 0 (A) or 1 (B)
    const StickState& stick(int stick) const { return sticks_[stick & 1]; }
    void fire();     // a write to 201h starts the four timers
    uint8_t read();  // each read lets every running timer run one step
    // A program's loop of reads until the bits of `mask` all read 0, `limit` reads at most,
    // answered at once: the number of the read that saw them clear (the first read is 1), or 0
    // when none of the `limit` reads did. The timers stand afterwards as after that many reads.
    uint32_t read_until_clear(uint8_t mask, uint32_t limit);

  private:
    uint8_t buttons_value() const;
    std::array<StickState, 2> sticks_{};
    std::array<uint32_t, 4> remaining_{};  // reads left before each axis bit falls
    std::array<bool, 4> running_{};
};

}  // namespace pc
