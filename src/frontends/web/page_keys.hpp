// The page's keys as the DOS console sees them: each key press typed as its console code.
#pragma once

#include <string_view>

#include "frontends/common/dos_key_map.hpp"
#include "pc/keyboard_buffer.hpp"

namespace web_frontend {

// A key event as the page saw it: KeyboardEvent.code (the key's place), .key (what the
// player's layout made of it) and the shift keys held.
struct PageKey {
    std::string_view code;
    std::string_view key;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool alt_graph = false;
    bool num_lock = false;
};

// Turns the page's key presses into keystrokes with the PC keyboard's key map that the window
// uses. Keys that carry no character (Esc, Enter, function keys, the keypad, Alt combinations)
// are taken from the key's place; printable characters from what the layout typed, so '+', '\'
// and '/' come out right on any layout. A held key's repeats type again, as on the PC.
class PageKeys {
  public:
    explicit PageKeys(const frontend_common::DosKeyMap& map = {}) : map_(map) {}

    void key_down(const PageKey& key, pc::KeyboardBuffer& keyboard);
    void key_up(const PageKey& key);
    // The page lost the keyboard: no key is held any more.
    void release_all() { chords_.release_all(); }

  private:
    frontend_common::DosKeyMap map_;
    frontend_common::ArrowChords chords_;
};

}  // namespace web_frontend
