// The game port at 201h: four one-shot axis timers and four buttons.
#include "pc/game_port.hpp"

namespace pc {

void GamePort::set_stick(int stick, const StickState& state) {
    sticks_[stick & 1] = state;
}

void GamePort::fire() {
    for (int axis = 0; axis < 4; ++axis) {
        const StickState& s = sticks_[axis >> 1];
        running_[axis] = true;
        // An unconnected axis never times out: its bit stays up however long one reads.
        // A connected axis shows its bit for count - 1 reads: the read that sees it fall is the
        // count-th, as the game's counting loop counts it.
        const uint32_t count = (axis & 1) ? s.y : s.x;
        remaining_[axis] = s.connected ? (count > 0 ? count - 1 : 0) : UINT32_MAX;
    }
}

uint8_t GamePort::read() {
    uint8_t value = 0;
    for (int axis = 0; axis < 4; ++axis) {
        if (running_[axis]) {
            if (remaining_[axis] == 0) {
                running_[axis] = false;
            } else {
                if (remaining_[axis] != UINT32_MAX) {
                    --remaining_[axis];
                }
                value |= static_cast<uint8_t>(1u << axis);
            }
        }
    }
    // Buttons read 0 while pressed: stick A's in bits 4 and 5, stick B's in bits 6 and 7.
    const uint8_t pressed =
        static_cast<uint8_t>((sticks_[0].buttons & 3) | ((sticks_[1].buttons & 3) << 2));
    value |= static_cast<uint8_t>((~pressed & 0x0F) << 4);
    return value;
}

}  // namespace pc
