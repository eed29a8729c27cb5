// The window's own keys: taken before the game sees them, and none a key the game reads (it
// reads F1 to F10 and Alt with P, N and S, never F11, F12 or Print Screen; Ctrl with the keys
// taken here types nothing it reads).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>
#include <string_view>

namespace sdl_frontend {

enum class WindowAction {
    key_card,
    fullscreen,
    view,
    screenshot,
    save_state,
    load_state,
    slot_down,
    slot_up,
    volume_down,
    volume_up,
    mute,
};

struct WindowKey {
    SDL_Scancode key;
    uint16_t with;      // a modifier that must be held (either side), or 0
    const char* label;  // as the player reads it: "Ctrl+F5"
    WindowAction action;
};

// Every window key, in the order the key card lists them.
std::span<const WindowKey> window_keys();

// The window key `keysym` presses, or nullptr.
const WindowKey* window_key(const SDL_Keysym& keysym);

// What the action does, in a few words: "whole screen and back".
const char* action_text(WindowAction action);

// The first label of the keys for `action`: "Ctrl+F1".
const char* key_label(WindowAction action);

// When the key named `host` (as the settings' [keys] name it: "F12") does something of the
// window's by itself, with no modifier, what that is; else nullptr. Such a key never reaches
// the game, so binding it would do nothing.
const char* window_use_of(std::string_view host);

}  // namespace sdl_frontend
