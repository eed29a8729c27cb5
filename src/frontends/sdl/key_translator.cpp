// The window's keys as the DOS console sees them: each key press typed as its console code.
#include "frontends/sdl/key_translator.hpp"

#include <array>

namespace sdl_frontend {

namespace {

constexpr std::array<uint8_t, 128> make_us_scan_codes() {
    std::array<uint8_t, 128> t{};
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

// An ordinary key: its character with its scan code. An extended key: 0 and its scan code.
constexpr pc::Keystroke ordinary(uint8_t ascii, uint8_t scan) {
    return {ascii, scan};
}
constexpr pc::Keystroke extended(uint8_t scan) {
    return {0, scan};
}

// Scan codes of the keys that type no character of their own.
constexpr uint8_t scan_escape = 0x01;
constexpr uint8_t scan_backspace = 0x0E;
constexpr uint8_t scan_tab = 0x0F;
constexpr uint8_t scan_enter = 0x1C;
constexpr uint8_t scan_f1 = 0x3B;
constexpr uint8_t scan_home = 0x47;
constexpr uint8_t scan_up = 0x48;
constexpr uint8_t scan_page_up = 0x49;
constexpr uint8_t scan_left = 0x4B;
constexpr uint8_t scan_centre = 0x4C;
constexpr uint8_t scan_right = 0x4D;
constexpr uint8_t scan_end = 0x4F;
constexpr uint8_t scan_down = 0x50;
constexpr uint8_t scan_page_down = 0x51;
constexpr uint8_t scan_insert = 0x52;
constexpr uint8_t scan_delete = 0x53;
constexpr uint8_t scan_alt_1 = 0x78;  // Alt-1 .. Alt-9, Alt-0 follow on

// The numeric keypad, known by where its keys sit (layouts give them differing names): the scan
// code of each key and the character it types with Num Lock on.
struct KeypadKey {
    SDL_Scancode position;
    uint8_t scan;
    uint8_t with_num_lock;
};
constexpr std::array<KeypadKey, 11> keypad_digits = {{
    {SDL_SCANCODE_KP_7, scan_home, '7'},
    {SDL_SCANCODE_KP_8, scan_up, '8'},
    {SDL_SCANCODE_KP_9, scan_page_up, '9'},
    {SDL_SCANCODE_KP_4, scan_left, '4'},
    {SDL_SCANCODE_KP_5, scan_centre, '5'},
    {SDL_SCANCODE_KP_6, scan_right, '6'},
    {SDL_SCANCODE_KP_1, scan_end, '1'},
    {SDL_SCANCODE_KP_2, scan_down, '2'},
    {SDL_SCANCODE_KP_3, scan_page_down, '3'},
    {SDL_SCANCODE_KP_0, scan_insert, '0'},
    {SDL_SCANCODE_KP_PERIOD, scan_delete, '.'},
}};

// The keypad keys that type the same whatever Num Lock says.
struct KeypadSign {
    SDL_Scancode position;
    pc::Keystroke key;
};
constexpr std::array<KeypadSign, 5> keypad_signs = {{
    {SDL_SCANCODE_KP_PLUS, ordinary('+', 0x4E)},
    {SDL_SCANCODE_KP_MINUS, ordinary('-', 0x4A)},
    {SDL_SCANCODE_KP_MULTIPLY, ordinary('*', 0x37)},
    {SDL_SCANCODE_KP_DIVIDE, ordinary('/', 0x35)},
    {SDL_SCANCODE_KP_ENTER, ordinary('\r', scan_enter)},
}};

// The grey keys beside the typewriter keys.
struct GreyKey {
    SDL_Keycode sym;
    uint8_t scan;
};
constexpr std::array<GreyKey, 10> grey_keys = {{
    {SDLK_HOME, scan_home},
    {SDLK_UP, scan_up},
    {SDLK_PAGEUP, scan_page_up},
    {SDLK_LEFT, scan_left},
    {SDLK_RIGHT, scan_right},
    {SDLK_END, scan_end},
    {SDLK_DOWN, scan_down},
    {SDLK_PAGEDOWN, scan_page_down},
    {SDLK_INSERT, scan_insert},
    {SDLK_DELETE, scan_delete},
}};

}  // namespace

uint8_t us_scan_code(uint8_t ascii) {
    return ascii < us_scan_codes.size() ? us_scan_codes[ascii] : 0;
}

void KeyTranslator::translate(const SDL_Event& event, pc::KeyboardBuffer& keyboard) {
    switch (event.type) {
        case SDL_KEYDOWN:
            swallow_text_ = key_down(event.key.keysym, keyboard);
            break;
        case SDL_TEXTINPUT:
            if (swallow_text_) {
                swallow_text_ = false;
            } else {
                text(event.text.text, keyboard);
            }
            break;
        default:
            break;
    }
}

// Types the key if it is one the press itself decides; false leaves it to the text that follows.
bool KeyTranslator::key_down(const SDL_Keysym& key, pc::KeyboardBuffer& keyboard) {
    const uint16_t mod = key.mod;
    const bool shift = (mod & KMOD_SHIFT) != 0;
    const SDL_Keycode sym = key.sym;
    auto type = [&keyboard](pc::Keystroke stroke) {
        keyboard.type(stroke);
        return true;
    };

    for (const KeypadKey& k : keypad_digits) {
        if (k.position == key.scancode) {
            // Shift turns Num Lock around for the moment, as on the PC.
            const bool digits = ((mod & KMOD_NUM) != 0) != shift;
            return type(digits ? ordinary(k.with_num_lock, k.scan) : extended(k.scan));
        }
    }
    for (const KeypadSign& k : keypad_signs) {
        if (k.position == key.scancode) {
            return type(k.key);
        }
    }
    for (const GreyKey& k : grey_keys) {
        if (k.sym == sym) {
            return type(extended(k.scan));
        }
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F10) {
        return type(extended(static_cast<uint8_t>(scan_f1 + (sym - SDLK_F1))));
    }
    switch (sym) {
        case SDLK_ESCAPE:
            return type(ordinary(0x1B, scan_escape));
        case SDLK_RETURN:
            return type(ordinary('\r', scan_enter));
        case SDLK_BACKSPACE:
            return type(ordinary(0x08, scan_backspace));
        case SDLK_TAB:
            return type(shift ? extended(scan_tab) : ordinary('\t', scan_tab));
        default:
            break;
    }

    // Alt with a letter or a digit types no character, only the key's scan code. Alt together
    // with Ctrl, or AltGr, is how many layouts type characters ('\' among them): left to the text.
    const bool alt = (mod & KMOD_ALT) != 0 && (mod & (KMOD_CTRL | KMOD_MODE)) == 0;
    if (alt) {
        // The letter the layout puts on the key; on a layout without Latin letters, the letter
        // of the key's place on a US keyboard.
        uint8_t letter = 0;
        if (sym >= SDLK_a && sym <= SDLK_z) {
            letter = static_cast<uint8_t>(sym);
        } else if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
            letter = static_cast<uint8_t>('a' + (key.scancode - SDL_SCANCODE_A));
        }
        if (letter != 0) {
            return type(extended(us_scan_code(letter)));
        }
    }
    if (alt && sym >= SDLK_1 && sym <= SDLK_9) {
        return type(extended(static_cast<uint8_t>(scan_alt_1 + (sym - SDLK_1))));
    }
    if (alt && sym == SDLK_0) {
        return type(extended(scan_alt_1 + 9));
    }
    return false;
}

void KeyTranslator::text(const char* utf8, pc::KeyboardBuffer& keyboard) {
    // Only the printable ASCII characters have a meaning to the game; the rest of UTF-8 is not
    // typed (a character of several bytes has every byte at 80h or above).
    for (const char* p = utf8; *p != '\0'; ++p) {
        const auto c = static_cast<uint8_t>(*p);
        if (c >= 0x20 && c < 0x7F) {
            keyboard.type(ordinary(c, us_scan_code(c)));
        }
    }
}

}  // namespace sdl_frontend
