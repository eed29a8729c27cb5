// Reading the keyboard: one code at a time, never waiting, never echoing.
#pragma once

#include <cstdint>

struct Game;

namespace controls {

inline constexpr uint8_t key_esc = 0x1B;

struct KeyPoll {
    bool waiting = false;  // a code was read
    uint8_t code = 0;      // 0: none, or the first half of an extended key
};

// Clears direction_key and function_key, then reads one console code if one is waiting.
KeyPoll poll_key(Game& g);
// Empties the type-ahead: the keys typed during a frame beyond the one acted on are lost.
void discard_pending_keys(Game& g);
// Polls until a character arrives; code 0 counts as no key. Returns the character.
uint8_t wait_for_any_key(Game& g);
// Polls until the key, folded to upper case (AND 5Fh), is Y or N; true for Y.
bool ask_yes_no(Game& g);

}  // namespace controls
