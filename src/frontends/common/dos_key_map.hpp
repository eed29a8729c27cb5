// The PC keyboard as the DOS console reads it, and which host key types which of its keys.
// Shared by every host: keys are named by their place on the keyboard, as browsers name them
// (KeyboardEvent.code: "KeyA", "Digit1", "ArrowUp", "Numpad7", "F8", "Escape", "Space" ...).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "pc/keyboard_buffer.hpp"

namespace frontend_common {

// One key of the PC's keyboard (US layout) and the keystroke it types in each state of the
// shift keys; a keystroke of {0, 0} types nothing.
struct DosKey {
    const char* name;
    pc::Keystroke plain;
    pc::Keystroke shift;
    pc::Keystroke ctrl;
    pc::Keystroke alt;
    pc::Keystroke num_lock;  // the keypad's digits with Num Lock on; {0, 0} on other keys
    bool typewriter;         // a key whose character the host's layout decides
};

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool num_lock = false;
};

// Every key of the PC keyboard the console reads, in the order of the keyboard's rows.
std::span<const DosKey> dos_keys();

// The key of that name (names are matched exactly), or nullptr.
const DosKey* find_dos_key(std::string_view name);

// What `key` types with these shift keys held: Alt before Ctrl before Shift; on the keypad,
// Shift turns Num Lock around for the moment, as on the PC.
pc::Keystroke keystroke(const DosKey& key, Modifiers held);

inline bool types_something(pc::Keystroke k) {
    return k.ascii != 0 || k.scan != 0;
}

// Which PC key each host key types. At first every host key types the PC key of its own name;
// the player's settings may bind a host key to another PC key, or to none.
class DosKeyMap {
  public:
    DosKeyMap();

    // Binds the host key `host` to the PC key `dos` ("" or "None": the key types nothing).
    // False, with the reason in `error`, when either name is not a key's.
    bool bind(std::string_view host, std::string_view dos, std::string& error);

    // The PC key the host key types, or nullptr (no such key, or bound to none).
    const DosKey* find(std::string_view host) const;
    // Whether the player bound the host key to something other than its own PC key.
    bool rebound(std::string_view host) const;

  private:
    static constexpr int key_count = 90;       // dos_keys().size()
    std::array<int16_t, key_count> target_{};  // an index into dos_keys(), or -1 for none
};

// Laptops have no keypad: two arrow keys held together steer as the keypad's corner keys do
// (Up with Right as PgUp, Up with Left as Home, Down with Right as PgDn, Down with Left as End).
// Hosts report each press and release of the PC keys their keys type; the key repeat of a held
// arrow types the corner while its partner is held.
class ArrowChords {
  public:
    // The key to type for a press (or repeat) of `key`: its corner when an arrow across it is
    // held, else `key` itself.
    const DosKey* press(const DosKey* key);
    void release(const DosKey* key);
    void release_all() { held_ = 0; }

  private:
    unsigned held_ = 0;       // one bit per arrow: up, down, left, right
    int last_vertical_ = -1;  // the arrow of each pair pressed last
    int last_horizontal_ = -1;
};

}  // namespace frontend_common
