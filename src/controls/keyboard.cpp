// Reading the keyboard: one code at a time, never waiting, never echoing.
#include "controls/keyboard.hpp"

#include "shell/game.hpp"

namespace controls {

KeyPoll poll_key(Game& g) {
    g.input.direction_key = 0;
    g.input.function_key = 0;
    KeyPoll poll;
    poll.waiting = g.pc.dos_direct_input(poll.code);
    return poll;
}

void discard_pending_keys(Game& g) {
    g.pc.dos_flush_input();
}

uint8_t wait_for_any_key(Game& g) {
    for (;;) {
        const KeyPoll key = poll_key(g);
        if (key.waiting && key.code != 0) {
            return key.code;
        }
        if (!key.waiting) {
            g.pc.idle();  // nothing typed: the player is thinking
        }
    }
}

bool ask_yes_no(Game& g) {
    for (;;) {
        const uint8_t folded = wait_for_any_key(g) & 0x5F;
        if (folded == 'Y') {
            return true;
        }
        if (folded == 'N') {
            return false;
        }
    }
}

}  // namespace controls
