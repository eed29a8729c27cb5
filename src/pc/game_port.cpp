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

uint8_t GamePort::buttons_value() const {
    // Buttons read 0 while pressed: stick A's in bits 4 and 5, stick B's in bits 6 and 7.
    const uint8_t pressed =
        static_cast<uint8_t>((sticks_[0].buttons & 3) | ((sticks_[1].buttons & 3) << 2));
    return static_cast<uint8_t>((~pressed & 0x0F) << 4);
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
    return static_cast<uint8_t>(value | buttons_value());
}

uint32_t GamePort::read_until_clear(uint8_t mask, uint32_t limit) {
    // A running axis with r reads left shows its bit on reads 1..r and lets it fall on read
    // r + 1; an unconnected one never does, and the buttons stay as they are.
    constexpr uint64_t never = UINT64_MAX;
    uint64_t clear_at = (buttons_value() & mask) != 0 ? never : 1;
    for (int axis = 0; axis < 4; ++axis) {
        if ((mask >> axis & 1) == 0 || !running_[axis]) {
            continue;
        }
        const uint64_t falls =
            remaining_[axis] == UINT32_MAX ? never : uint64_t{remaining_[axis]} + 1;
        clear_at = falls > clear_at ? falls : clear_at;
    }
    const bool seen = clear_at <= limit;
    const uint64_t reads = seen ? clear_at : limit;
    for (int axis = 0; axis < 4; ++axis) {
        if (!running_[axis] || remaining_[axis] == UINT32_MAX) {
            continue;
        }
        if (reads <= remaining_[axis]) {
            remaining_[axis] -= static_cast<uint32_t>(reads);
        } else {
            remaining_[axis] = 0;
            running_[axis] = false;
        }
    }
    return seen ? static_cast<uint32_t>(clear_at) : 0;
}

}  // namespace pc
