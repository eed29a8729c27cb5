// The eight direction codes that steer the helicopter: keypad scan codes with Num Lock off.
#pragma once

#include <cstdint>

namespace flight {

inline constexpr uint8_t key_home = 0x47;  // up-left
inline constexpr uint8_t key_up = 0x48;
inline constexpr uint8_t key_pgup = 0x49;  // up-right
inline constexpr uint8_t key_left = 0x4B;
inline constexpr uint8_t key_right = 0x4D;
inline constexpr uint8_t key_end = 0x4F;  // down-left
inline constexpr uint8_t key_down = 0x50;
inline constexpr uint8_t key_pgdn = 0x51;  // down-right

// The right half of the keypad banks right, the left half left; its top row noses down, its
// bottom row noses up. The diagonals belong to two groups.
constexpr bool is_right_bank_key(uint8_t k) {
    return k == key_pgup || k == key_pgdn || k == key_right;
}
constexpr bool is_left_bank_key(uint8_t k) {
    return k == key_home || k == key_end || k == key_left;
}
constexpr bool is_nose_down_key(uint8_t k) {
    return k == key_home || k == key_pgup || k == key_up;
}
constexpr bool is_nose_up_key(uint8_t k) {
    return k == key_end || k == key_pgdn || k == key_down;
}

}  // namespace flight
