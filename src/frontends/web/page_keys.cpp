// The page's keys as the DOS console sees them: each key press typed as its console code.
#include "frontends/web/page_keys.hpp"

#include <string>

namespace web_frontend {

namespace {

using frontend_common::DosKey;

// The character a layout typed, when it is one printable ASCII character (the only ones that
// mean something to the game), else 0.
char printable(std::string_view key) {
    if (key.size() != 1) {
        return 0;
    }
    const char c = key[0];
    return c >= 0x20 && c < 0x7F ? c : 0;
}

// The printable character as the PC types it: itself, with the scan code of its key on a US
// keyboard.
pc::Keystroke character(char c) {
    const auto ascii = static_cast<uint8_t>(c);
    for (const DosKey& k : frontend_common::dos_keys()) {
        if (k.typewriter && (k.plain.ascii == ascii || k.shift.ascii == ascii)) {
            return {ascii, k.plain.scan};
        }
    }
    return {ascii, 0};
}

// With Alt, the letter or digit the layout puts on the key counts, so that Alt-P is Alt-P on
// any Latin layout; on a layout without Latin letters, the key's place on a US keyboard.
const DosKey* alt_key(const PageKey& key) {
    const char c = printable(key.key);
    std::string name;
    if (c >= 'a' && c <= 'z') {
        name = std::string("Key") + static_cast<char>(c - 'a' + 'A');
    } else if (c >= 'A' && c <= 'Z') {
        name = std::string("Key") + c;
    } else if (c >= '0' && c <= '9') {
        name = std::string("Digit") + c;
    } else if (key.code.size() == 4 && key.code.substr(0, 3) == "Key") {
        name = std::string(key.code);
    } else {
        return nullptr;
    }
    return frontend_common::find_dos_key(name);
}

}  // namespace

void PageKeys::key_down(const PageKey& key, pc::KeyboardBuffer& keyboard) {
    frontend_common::Modifiers held;
    held.shift = key.shift;
    held.ctrl = key.ctrl;
    // Alt together with Ctrl, or AltGr, is how many layouts type characters ('\' among them):
    // those are taken from what the layout typed.
    held.alt = key.alt && !key.ctrl && !key.alt_graph;
    held.num_lock = key.num_lock;

    const DosKey* dos = map_.find(key.code);
    if (dos == nullptr) {
        // A key the PC has no counterpart of (or one bound to none) types nothing, unless the
        // layout made a printable character of it (a key only some keyboards have).
        const char c = printable(key.key);
        if (c != 0 && !map_.rebound(key.code)) {
            keyboard.type(character(c));
        }
        return;
    }
    if (dos->typewriter && !map_.rebound(key.code)) {
        if (!held.alt) {
            const char c = printable(key.key);
            if (c != 0) {
                keyboard.type(character(c));
            }
            return;
        }
        dos = alt_key(key);
        if (dos == nullptr) {
            return;
        }
    }
    dos = chords_.press(dos);
    const pc::Keystroke stroke = frontend_common::keystroke(*dos, held);
    if (frontend_common::types_something(stroke)) {
        keyboard.type(stroke);
    }
}

void PageKeys::key_up(const PageKey& key) {
    chords_.release(map_.find(key.code));
}

}  // namespace web_frontend
