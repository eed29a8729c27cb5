// The window's own keys: taken before the game sees them, and none a key the game reads.
#include "frontends/sdl/window_keys.hpp"

#include "frontends/sdl/key_translator.hpp"

namespace sdl_frontend {

namespace {

// One line a key. Ctrl with a key the game reads types nothing it knows, so Ctrl gives the
// window its keys without taking one from the game; F1 stays the game's (a weapon).
constexpr WindowKey keys[] = {
    {SDL_SCANCODE_F1, KMOD_CTRL, "Ctrl+F1", WindowAction::key_card},
    {SDL_SCANCODE_RETURN, KMOD_ALT, "Alt+Enter", WindowAction::fullscreen},
    {SDL_SCANCODE_F11, 0, "F11", WindowAction::fullscreen},
    {SDL_SCANCODE_F8, KMOD_CTRL, "Ctrl+F8", WindowAction::view},
    {SDL_SCANCODE_F12, 0, "F12", WindowAction::screenshot},
    {SDL_SCANCODE_PRINTSCREEN, 0, "Print Screen", WindowAction::screenshot},
    {SDL_SCANCODE_F5, KMOD_CTRL, "Ctrl+F5", WindowAction::save_state},
    {SDL_SCANCODE_F9, KMOD_CTRL, "Ctrl+F9", WindowAction::load_state},
    {SDL_SCANCODE_F6, KMOD_CTRL, "Ctrl+F6", WindowAction::slot_down},
    {SDL_SCANCODE_F7, KMOD_CTRL, "Ctrl+F7", WindowAction::slot_up},
    {SDL_SCANCODE_MINUS, KMOD_CTRL, "Ctrl+-", WindowAction::volume_down},
    {SDL_SCANCODE_EQUALS, KMOD_CTRL, "Ctrl+=", WindowAction::volume_up},
    {SDL_SCANCODE_0, KMOD_CTRL, "Ctrl+0", WindowAction::mute},
};

}  // namespace

std::span<const WindowKey> window_keys() {
    return keys;
}

const WindowKey* window_key(const SDL_Keysym& keysym) {
    for (const WindowKey& k : keys) {
        if (k.key == keysym.scancode && (k.with == 0 || (keysym.mod & k.with) != 0)) {
            return &k;
        }
    }
    return nullptr;
}

const char* action_text(WindowAction action) {
    switch (action) {
        case WindowAction::key_card:
            return "these keys (the game waits)";
        case WindowAction::fullscreen:
            return "whole screen and back";
        case WindowAction::view:
            return "classic, sharp, smooth view";
        case WindowAction::screenshot:
            return "screenshot";
        case WindowAction::save_state:
            return "save the state in the slot";
        case WindowAction::load_state:
            return "load the state of the slot";
        case WindowAction::slot_down:
            return "previous slot";
        case WindowAction::slot_up:
            return "next slot";
        case WindowAction::volume_down:
            return "volume down";
        case WindowAction::volume_up:
            return "volume up";
        case WindowAction::mute:
            return "sound off and on";
    }
    return "";
}

const char* key_label(WindowAction action) {
    for (const WindowKey& k : keys) {
        if (k.action == action) {
            return k.label;
        }
    }
    return "";
}

const char* window_use_of(std::string_view host) {
    for (const WindowKey& k : keys) {
        const char* name = key_name(k.key);
        if (k.with == 0 && name != nullptr && host == name) {
            return action_text(k.action);
        }
    }
    return nullptr;
}

}  // namespace sdl_frontend
