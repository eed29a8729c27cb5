// The window's keys as the DOS console sees them: each key press typed as its console code.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>

#include "frontends/common/dos_key_map.hpp"
#include "pc/keyboard_buffer.hpp"

namespace sdl_frontend {

// The scan code of a printable character on a US PC keyboard (0 for a code it has no key for).
uint8_t us_scan_code(uint8_t ascii);

// The name of the key at this place on the keyboard ("KeyA", "ArrowUp", "Numpad7" ...), or
// nullptr for a key the PC keyboard has no counterpart of.
const char* key_name(SDL_Scancode scancode);

// Turns SDL's key and text events into keystrokes. Keys that carry no character (Esc, Enter,
// function keys, the keypad, Alt combinations) are taken from the key press; printable
// characters from the text the host's keyboard layout produced, so '+', '\' and '/' come out
// right on any layout. A key press taken here swallows the text SDL sends after it, so every
// press types exactly once; the host's key repeat sends both again and types again. A key the
// player bound to another PC key types that key, from the press.
class KeyTranslator {
  public:
    explicit KeyTranslator(const frontend_common::DosKeyMap& map = {}) : map_(map) {}

    // Types the keystrokes of `event` (if any) into `keyboard`.
    void translate(const SDL_Event& event, pc::KeyboardBuffer& keyboard);
    // The window lost the keyboard: no key is held any more.
    void release_all() {
        chords_.release_all();
        held_ = Held{};
    }
    // The key the player holds down and the keyboard's repeat types again and again: the one
    // pressed last, once its repeat has begun (until then, and after it is let go, none).
    std::span<const pc::Keystroke> held() const {
        return held_.repeating ? std::span<const pc::Keystroke>(&held_.stroke, 1)
                               : std::span<const pc::Keystroke>();
    }

  private:
    bool key_down(const SDL_Keysym& key, pc::KeyboardBuffer& keyboard);
    void key_up(const SDL_Keysym& key);
    void text(const char* utf8, pc::KeyboardBuffer& keyboard);

    frontend_common::DosKeyMap map_;
    frontend_common::ArrowChords chords_;
    bool swallow_text_ = false;  // the last key press was typed from the press itself
    // The key pressed last, while it is down: what it typed, and whether it repeats yet.
    struct Held {
        SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
        pc::Keystroke stroke{};
        bool typed = false;
        bool repeating = false;
    };
    Held held_;
    void note_typed(pc::KeyboardBuffer& keyboard, uint64_t taken_before);
};

}  // namespace sdl_frontend
