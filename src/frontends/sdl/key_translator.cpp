// The window's keys as the DOS console sees them: each key press typed as its console code.
#include "frontends/sdl/key_translator.hpp"

#include <array>

namespace sdl_frontend {

namespace {

using frontend_common::DosKey;

// Turns SDL key and text events into keystrokes with a character and a scan code. translate()
// offers a press to key_down(), which types it from the key's place and the player's map, or
// returns false to leave it to the text event that follows. swallow_text_ carries that answer from
// the press to the text, so the events have to arrive in SDL's order. held_ follows the key
// pressed last through both events, so that held() can report it once it repeats. This function
// fills the table that gives a typed character the scan code of its key on a US keyboard.
constexpr std::array<uint8_t, 128> make_us_scan_codes() {
    // Characters that no row below names stay 0, the answer for no key.
    std::array<uint8_t, 128> t{};
    // The two strings have to run in parallel, as both characters at one index get the same code:
    // '2' and '@' are at index 1 of the first row, so both get 0x02 + 1 = 0x03.
    auto row = [&t](const char* plain, const char* shifted, uint8_t first) {
        for (uint8_t i = 0; plain[i] != '\0'; ++i) {
            t[static_cast<uint8_t>(plain[i])] = static_cast<uint8_t>(first + i);
            t[static_cast<uint8_t>(shifted[i])] = static_cast<uint8_t>(first + i);
        }
    };
    row("1234567890-=", "!@#$%^&*()_+", 0x02);
    row("qwertyuiop[]", "QWERTYUIOP{}", 0x10);
    row("asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E);
    row("\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B);
    t[' '] = 0x39;
    return t;
}

constexpr std::array<uint8_t, 128> us_scan_codes = make_us_scan_codes();

struct NamedScancode {
    SDL_Scancode scancode;
    const char* name;
};

// SDL's names for places on the keyboard, in the browser's words.
constexpr std::array<NamedScancode, 90> named_scancodes = {{
    {SDL_SCANCODE_ESCAPE, "Escape"},
    {SDL_SCANCODE_F1, "F1"},
    {SDL_SCANCODE_F2, "F2"},
    {SDL_SCANCODE_F3, "F3"},
    {SDL_SCANCODE_F4, "F4"},
    {SDL_SCANCODE_F5, "F5"},
    {SDL_SCANCODE_F6, "F6"},
    {SDL_SCANCODE_F7, "F7"},
    {SDL_SCANCODE_F8, "F8"},
    {SDL_SCANCODE_F9, "F9"},
    {SDL_SCANCODE_F10, "F10"},
    {SDL_SCANCODE_F11, "F11"},
    {SDL_SCANCODE_F12, "F12"},
    {SDL_SCANCODE_GRAVE, "Backquote"},
    {SDL_SCANCODE_1, "Digit1"},
    {SDL_SCANCODE_2, "Digit2"},
    {SDL_SCANCODE_3, "Digit3"},
    {SDL_SCANCODE_4, "Digit4"},
    {SDL_SCANCODE_5, "Digit5"},
    {SDL_SCANCODE_6, "Digit6"},
    {SDL_SCANCODE_7, "Digit7"},
    {SDL_SCANCODE_8, "Digit8"},
    {SDL_SCANCODE_9, "Digit9"},
    {SDL_SCANCODE_0, "Digit0"},
    {SDL_SCANCODE_MINUS, "Minus"},
    {SDL_SCANCODE_EQUALS, "Equal"},
    {SDL_SCANCODE_BACKSPACE, "Backspace"},
    {SDL_SCANCODE_TAB, "Tab"},
    {SDL_SCANCODE_Q, "KeyQ"},
    {SDL_SCANCODE_W, "KeyW"},
    {SDL_SCANCODE_E, "KeyE"},
    {SDL_SCANCODE_R, "KeyR"},
    {SDL_SCANCODE_T, "KeyT"},
    {SDL_SCANCODE_Y, "KeyY"},
    {SDL_SCANCODE_U, "KeyU"},
    {SDL_SCANCODE_I, "KeyI"},
    {SDL_SCANCODE_O, "KeyO"},
    {SDL_SCANCODE_P, "KeyP"},
    {SDL_SCANCODE_LEFTBRACKET, "BracketLeft"},
    {SDL_SCANCODE_RIGHTBRACKET, "BracketRight"},
    {SDL_SCANCODE_RETURN, "Enter"},
    {SDL_SCANCODE_A, "KeyA"},
    {SDL_SCANCODE_S, "KeyS"},
    {SDL_SCANCODE_D, "KeyD"},
    {SDL_SCANCODE_F, "KeyF"},
    {SDL_SCANCODE_G, "KeyG"},
    {SDL_SCANCODE_H, "KeyH"},
    {SDL_SCANCODE_J, "KeyJ"},
    {SDL_SCANCODE_K, "KeyK"},
    {SDL_SCANCODE_L, "KeyL"},
    {SDL_SCANCODE_SEMICOLON, "Semicolon"},
    {SDL_SCANCODE_APOSTROPHE, "Quote"},
    {SDL_SCANCODE_BACKSLASH, "Backslash"},
    {SDL_SCANCODE_Z, "KeyZ"},
    {SDL_SCANCODE_X, "KeyX"},
    {SDL_SCANCODE_C, "KeyC"},
    {SDL_SCANCODE_V, "KeyV"},
    {SDL_SCANCODE_B, "KeyB"},
    {SDL_SCANCODE_N, "KeyN"},
    {SDL_SCANCODE_M, "KeyM"},
    {SDL_SCANCODE_COMMA, "Comma"},
    {SDL_SCANCODE_PERIOD, "Period"},
    {SDL_SCANCODE_SLASH, "Slash"},
    {SDL_SCANCODE_SPACE, "Space"},
    {SDL_SCANCODE_INSERT, "Insert"},
    {SDL_SCANCODE_HOME, "Home"},
    {SDL_SCANCODE_PAGEUP, "PageUp"},
    {SDL_SCANCODE_DELETE, "Delete"},
    {SDL_SCANCODE_END, "End"},
    {SDL_SCANCODE_PAGEDOWN, "PageDown"},
    {SDL_SCANCODE_UP, "ArrowUp"},
    {SDL_SCANCODE_LEFT, "ArrowLeft"},
    {SDL_SCANCODE_DOWN, "ArrowDown"},
    {SDL_SCANCODE_RIGHT, "ArrowRight"},
    {SDL_SCANCODE_KP_DIVIDE, "NumpadDivide"},
    {SDL_SCANCODE_KP_MULTIPLY, "NumpadMultiply"},
    {SDL_SCANCODE_KP_MINUS, "NumpadSubtract"},
    {SDL_SCANCODE_KP_7, "Numpad7"},
    {SDL_SCANCODE_KP_8, "Numpad8"},
    {SDL_SCANCODE_KP_9, "Numpad9"},
    {SDL_SCANCODE_KP_PLUS, "NumpadAdd"},
    {SDL_SCANCODE_KP_4, "Numpad4"},
    {SDL_SCANCODE_KP_5, "Numpad5"},
    {SDL_SCANCODE_KP_6, "Numpad6"},
    {SDL_SCANCODE_KP_1, "Numpad1"},
    {SDL_SCANCODE_KP_2, "Numpad2"},
    {SDL_SCANCODE_KP_3, "Numpad3"},
    {SDL_SCANCODE_KP_ENTER, "NumpadEnter"},
    {SDL_SCANCODE_KP_0, "Numpad0"},
    {SDL_SCANCODE_KP_PERIOD, "NumpadDecimal"},
}};

// With Alt, the letter or digit the layout puts on the key counts, so that Alt-P is Alt-P on
// any Latin layout; on a layout without Latin letters, the key's place on a US keyboard.
const char* alt_key_name(const SDL_Keysym& key) {
    // Indexed by distance from 'a', and `digits` by distance from '0', so both have to stay in
    // order without gaps.
    static constexpr const char* letters[26] = {
        "KeyA", "KeyB", "KeyC", "KeyD", "KeyE", "KeyF", "KeyG", "KeyH", "KeyI",
        "KeyJ", "KeyK", "KeyL", "KeyM", "KeyN", "KeyO", "KeyP", "KeyQ", "KeyR",
        "KeyS", "KeyT", "KeyU", "KeyV", "KeyW", "KeyX", "KeyY", "KeyZ"};
    static constexpr const char* digits[10] = {"Digit0", "Digit1", "Digit2", "Digit3", "Digit4",
                                               "Digit5", "Digit6", "Digit7", "Digit8", "Digit9"};
    // The layout's own letter comes first: on a French keyboard the key at the US Q place gives
    // SDLK_a, so Alt with it is Alt-A.
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) {
        return letters[key.sym - SDLK_a];
    }
    if (key.sym >= SDLK_0 && key.sym <= SDLK_9) {
        return digits[key.sym - SDLK_0];
    }
    // Only letter places have this second chance.
    if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
        return letters[key.scancode - SDL_SCANCODE_A];
    }
    // With nullptr, key_down() leaves the press to the text event.
    return nullptr;
}

}  // namespace

uint8_t us_scan_code(uint8_t ascii) {
    // The table ends at 7Fh, so the test has to come before the index.
    return ascii < us_scan_codes.size() ? us_scan_codes[ascii] : 0;
}

const char* key_name(SDL_Scancode scancode) {
    for (const NamedScancode& k : named_scancodes) {
        if (k.scancode == scancode) {
            return k.name;
        }
    }
    return nullptr;
}

// The keystroke the key pressed last typed, as its repeat will type it again.
void KeyTranslator::note_typed(pc::KeyboardBuffer& keyboard, uint64_t taken_before) {
    // A moved count tells that this event typed something; without that test an older waiting key
    // would be taken for this one's. The second test makes sure there is a newest key to read.
    if (keyboard.keys_taken() != taken_before && keyboard.keys_waiting() > 0) {
        held_.stroke = keyboard.waiting_from_newest(0);
        held_.typed = true;
    }
}

void KeyTranslator::translate(const SDL_Event& event, pc::KeyboardBuffer& keyboard) {
    // Read before anything is typed, as note_typed() compares against it.
    const uint64_t taken_before = keyboard.keys_taken();
    switch (event.type) {
        case SDL_KEYDOWN:
            // A repeat of a key that is not the one followed also starts afresh. After
            // release_all(), for example, the first repeat of a key still down fills held_ again,
            // and the next one marks it as repeating.
            if (event.key.repeat == 0 || event.key.keysym.scancode != held_.scancode) {
                held_ = Held{event.key.keysym.scancode};
            } else {
                // A key that typed nothing, such as one bound to no key, never counts as
                // repeating. For a character key, `typed` was set by the text event after the
                // earlier press.
                held_.repeating = held_.typed;
            }
            // Set anew by each press, so a press that brought no text cannot swallow the text of a
            // later one.
            swallow_text_ = key_down(event.key.keysym, keyboard);
            note_typed(keyboard, taken_before);
            break;
        case SDL_KEYUP:
            // Letting go of an earlier key changes nothing here: with A down, then B, releasing A
            // leaves B as the held key.
            if (event.key.keysym.scancode == held_.scancode) {
                held_ = Held{};
            }
            // Called for whichever key is released, since the chords follow arrows that are no
            // longer the last key pressed.
            key_up(event.key.keysym);
            break;
        case SDL_TEXTINPUT:
            if (swallow_text_) {
                // One press swallows one text event only.
                swallow_text_ = false;
            } else {
                text(event.text.text, keyboard);
                note_typed(keyboard, taken_before);
            }
            break;
        default:
            break;
    }
}

// Types the key if it is one the press itself decides; false leaves it to the text that follows.
bool KeyTranslator::key_down(const SDL_Keysym& key, pc::KeyboardBuffer& keyboard) {
    // A key outside the table may still produce a character, so it is left to the text.
    const char* name = key_name(key.scancode);
    if (name == nullptr) {
        return false;
    }
    const uint16_t mod = key.mod;
    frontend_common::Modifiers held;
    held.shift = (mod & KMOD_SHIFT) != 0;
    held.ctrl = (mod & KMOD_CTRL) != 0;
    // Alt together with Ctrl, or AltGr, is how many layouts type characters ('\' among them):
    // left to the text.
    held.alt = (mod & KMOD_ALT) != 0 && (mod & (KMOD_CTRL | KMOD_MODE)) == 0;
    held.num_lock = (mod & KMOD_NUM) != 0;

    // The name tells the place on the keyboard, so the player's bindings hold whatever the layout
    // prints there.
    const DosKey* dos = map_.find(name);
    if (dos == nullptr) {
        return true;  // bound to no key: types nothing, not even its character
    }
    // An ordinary character key waits for its text, which knows the layout. One the player has
    // rebound goes on from here, so that it types its new key and not its old character.
    if (dos->typewriter && !map_.rebound(name)) {
        if (!held.alt) {
            return false;
        }
        const char* alt_name = alt_key_name(key);
        // Replaces the key found by place with the one found by letter or digit.
        dos = alt_name != nullptr ? frontend_common::find_dos_key(alt_name) : nullptr;
        if (dos == nullptr) {
            return false;
        }
    }
    // May give back another key than the one passed in, as two arrows held together make a corner.
    dos = chords_.press(dos);
    const pc::Keystroke stroke = frontend_common::keystroke(*dos, held);
    // A combination that types nothing still returns true below, so its text is swallowed too.
    if (frontend_common::types_something(stroke)) {
        keyboard.type(stroke);
    }
    return true;
}

void KeyTranslator::key_up(const SDL_Keysym& key) {
    const char* name = key_name(key.scancode);
    if (name != nullptr) {
        // Looks up the key as key_down() did before the chord, so the arrow itself is released and
        // not the corner it made.
        chords_.release(map_.find(name));
    }
}

void KeyTranslator::text(const char* utf8, pc::KeyboardBuffer& keyboard) {
    // Only the printable ASCII characters have a meaning to the game; the rest of UTF-8 is not
    // typed (a character of several bytes has every byte at 80h or above).
    for (const char* p = utf8; *p != '\0'; ++p) {
        // Made unsigned so that bytes from 80h up do not turn negative where char is signed. An e
        // with an acute accent arrives as C3h A9h, and neither byte is typed.
        const auto c = static_cast<uint8_t>(*p);
        if (c >= 0x20 && c < 0x7F) {
            // The scan code follows the character and not the key pressed: '+' gets 0x0D, the
            // twelfth key of the top row, even if the layout has it elsewhere.
            keyboard.type(pc::Keystroke{c, us_scan_code(c)});
        }
    }
}

}  // namespace sdl_frontend
