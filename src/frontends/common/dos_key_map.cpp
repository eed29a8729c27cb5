// The PC keyboard as the DOS console reads it, and which host key types which of its keys.
#include "frontends/common/dos_key_map.hpp"

#include "frontends/common/quoted.hpp"

namespace frontend_common {

namespace {

// Turns a host key name and the shift keys held into the character and scan code a DOS program
// would read. One constant table holds a row per key, and the rest works on positions in it or
// pointers to its rows. DosKeyMap sends a host key's row to the row it should type, ArrowChords
// may swap an arrow row for a corner row, and keystroke() picks the code from the final row. Since
// rows are recognised by address, callers must pass on the pointers they were given, not copies.
constexpr pc::Keystroke none{0, 0};

constexpr pc::Keystroke ordinary(char c, uint8_t scan) {
    return {static_cast<uint8_t>(c), scan};
}
constexpr pc::Keystroke extended(uint8_t scan) {
    return {0, scan};
}

// A key that types the same in every state of the shift keys.
constexpr DosKey same(const char* name, pc::Keystroke k) {
    return {name, k, k, k, k, none, false};
}
// A letter: Ctrl gives its control character, Alt its scan code alone.
constexpr DosKey letter(const char* name, char c, uint8_t scan) {
    // The values run plain, Shift, Ctrl, Alt, Num Lock. For 'c' they are 'c', 'C', 3 and character
    // 0 with the scan code; 3 comes from 'c' - 'a' + 1.
    return {name,
            ordinary(c, scan),
            ordinary(static_cast<char>(c - 'a' + 'A'), scan),
            ordinary(static_cast<char>(c - 'a' + 1), scan),
            extended(scan),
            none,
            true};
}
// A combination left at none types nothing: keystroke() returns it as it stands and does not fall
// back to the plain character.
constexpr DosKey sign(const char* name, char plain, char shifted, uint8_t scan,
                      pc::Keystroke ctrl = none, pc::Keystroke alt = none) {
    return {name, ordinary(plain, scan), ordinary(shifted, scan), ctrl, alt, none, true};
}
// A keypad key with a digit: the grey key's code with Num Lock off, the digit with it on.
constexpr DosKey keypad(const char* name, char digit, uint8_t scan) {
    const pc::Keystroke e = extended(scan);
    // The grey code fills the Shift place too, because with Num Lock on, holding Shift must bring
    // back the grey key.
    return {name, e, e, e, e, ordinary(digit, scan), false};
}
// F1..F10 type their own code with any shift key held, as the game's commands want them.
constexpr DosKey function(const char* name, int n) {
    // The codes are consecutive: F1 gives 0x3B and F10 gives 0x3B + 9 = 0x44.
    return same(name, extended(static_cast<uint8_t>(0x3B + n - 1)));
}

constexpr uint8_t scan_alt_1 = 0x78;  // Alt-1 .. Alt-9, Alt-0 follow on

constexpr DosKey digit(const char* name, char c, char shifted, uint8_t scan,
                       pc::Keystroke ctrl = none) {
    // Zero comes after nine, as on the key row: '1' gives 0 and Alt code 0x78, '9' gives 8 and
    // 0x80, '0' gives 9 and 0x81.
    const int n = c == '0' ? 9 : c - '1';
    return sign(name, c, shifted, scan, ctrl, extended(static_cast<uint8_t>(scan_alt_1 + n)));
}

// Names must be unique, since a lookup stops at the first match. The size must equal the number of
// rows: a spare row would have no name for index_of() to compare.
constexpr std::array<DosKey, 90> keys = {{
    same("Escape", ordinary(0x1B, 0x01)),
    function("F1", 1),
    function("F2", 2),
    function("F3", 3),
    function("F4", 4),
    function("F5", 5),
    function("F6", 6),
    function("F7", 7),
    function("F8", 8),
    function("F9", 9),
    function("F10", 10),
    // Not keys of the PC the game was written for: the host's own hotkeys by default.
    same("F11", none),
    same("F12", none),

    sign("Backquote", '`', '~', 0x29),
    digit("Digit1", '1', '!', 0x02),
    digit("Digit2", '2', '@', 0x03, extended(0x03)),
    digit("Digit3", '3', '#', 0x04),
    digit("Digit4", '4', '$', 0x05),
    digit("Digit5", '5', '%', 0x06),
    digit("Digit6", '6', '^', 0x07, ordinary(0x1E, 0x07)),
    digit("Digit7", '7', '&', 0x08),
    digit("Digit8", '8', '*', 0x09),
    digit("Digit9", '9', '(', 0x0A),
    digit("Digit0", '0', ')', 0x0B),
    sign("Minus", '-', '_', 0x0C, ordinary(0x1F, 0x0C), extended(0x82)),
    sign("Equal", '=', '+', 0x0D, none, extended(0x83)),
    same("Backspace", ordinary(0x08, 0x0E)),

    {"Tab", ordinary('\t', 0x0F), extended(0x0F), ordinary('\t', 0x0F), ordinary('\t', 0x0F), none,
     false},
    letter("KeyQ", 'q', 0x10),
    letter("KeyW", 'w', 0x11),
    letter("KeyE", 'e', 0x12),
    letter("KeyR", 'r', 0x13),
    letter("KeyT", 't', 0x14),
    letter("KeyY", 'y', 0x15),
    letter("KeyU", 'u', 0x16),
    letter("KeyI", 'i', 0x17),
    letter("KeyO", 'o', 0x18),
    letter("KeyP", 'p', 0x19),
    sign("BracketLeft", '[', '{', 0x1A, ordinary(0x1B, 0x1A)),
    sign("BracketRight", ']', '}', 0x1B, ordinary(0x1D, 0x1B)),
    same("Enter", ordinary('\r', 0x1C)),

    letter("KeyA", 'a', 0x1E),
    letter("KeyS", 's', 0x1F),
    letter("KeyD", 'd', 0x20),
    letter("KeyF", 'f', 0x21),
    letter("KeyG", 'g', 0x22),
    letter("KeyH", 'h', 0x23),
    letter("KeyJ", 'j', 0x24),
    letter("KeyK", 'k', 0x25),
    letter("KeyL", 'l', 0x26),
    sign("Semicolon", ';', ':', 0x27),
    sign("Quote", '\'', '"', 0x28),
    sign("Backslash", '\\', '|', 0x2B, ordinary(0x1C, 0x2B)),

    letter("KeyZ", 'z', 0x2C),
    letter("KeyX", 'x', 0x2D),
    letter("KeyC", 'c', 0x2E),
    letter("KeyV", 'v', 0x2F),
    letter("KeyB", 'b', 0x30),
    letter("KeyN", 'n', 0x31),
    letter("KeyM", 'm', 0x32),
    sign("Comma", ',', '<', 0x33),
    sign("Period", '.', '>', 0x34),
    sign("Slash", '/', '?', 0x35),
    {"Space", ordinary(' ', 0x39), ordinary(' ', 0x39), ordinary(' ', 0x39), ordinary(' ', 0x39),
     none, true},

    // The grey keys beside the typewriter keys.
    same("Insert", extended(0x52)),
    same("Home", extended(0x47)),
    same("PageUp", extended(0x49)),
    same("Delete", extended(0x53)),
    same("End", extended(0x4F)),
    same("PageDown", extended(0x51)),
    same("ArrowUp", extended(0x48)),
    same("ArrowLeft", extended(0x4B)),
    same("ArrowDown", extended(0x50)),
    same("ArrowRight", extended(0x4D)),

    // The numeric keypad.
    same("NumpadDivide", ordinary('/', 0x35)),
    same("NumpadMultiply", ordinary('*', 0x37)),
    same("NumpadSubtract", ordinary('-', 0x4A)),
    keypad("Numpad7", '7', 0x47),
    keypad("Numpad8", '8', 0x48),
    keypad("Numpad9", '9', 0x49),
    same("NumpadAdd", ordinary('+', 0x4E)),
    keypad("Numpad4", '4', 0x4B),
    keypad("Numpad5", '5', 0x4C),
    keypad("Numpad6", '6', 0x4D),
    keypad("Numpad1", '1', 0x4F),
    keypad("Numpad2", '2', 0x50),
    keypad("Numpad3", '3', 0x51),
    same("NumpadEnter", ordinary('\r', 0x1C)),
    keypad("Numpad0", '0', 0x52),
    keypad("NumpadDecimal", '.', 0x53),
}};

// Exact, case-sensitive search; -1 means no such name. It also runs at compile time for the arrow
// and corner tables below.
constexpr int index_of(std::string_view name) {
    for (size_t i = 0; i < keys.size(); ++i) {
        if (name == keys[i].name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The arrows, and the corner key of the keypad each vertical one makes with each horizontal one.
enum Arrow { up, down, left, right };
// Stored in the order of Arrow, so an Arrow value indexes this table directly.
constexpr std::array<int, 4> arrows = {index_of("ArrowUp"), index_of("ArrowDown"),
                                       index_of("ArrowLeft"), index_of("ArrowRight")};
// Rows are up and down, columns left and right: down with right is corners[1][1], PageDown.
constexpr int corners[2][2] = {{index_of("Home"), index_of("PageUp")},
                               {index_of("End"), index_of("PageDown")}};

// Compares addresses, so Numpad8 is no arrow although it types the same code as ArrowUp. A null
// key gives -1.
int arrow_of(const DosKey* key) {
    for (int a = 0; a < 4; ++a) {
        if (key == &keys[arrows[a]]) {
            return a;
        }
    }
    return -1;
}

}  // namespace

std::span<const DosKey> dos_keys() {
    return keys;
}

// Null when the name is unknown; otherwise the row lives as long as the program.
const DosKey* find_dos_key(std::string_view name) {
    const int i = index_of(name);
    return i >= 0 ? &keys[i] : nullptr;
}

pc::Keystroke keystroke(const DosKey& key, Modifiers held) {
    // Shift reverses Num Lock, so exactly one of the two gives the digit. This is tested first, so
    // a keypad digit wins over Alt and Ctrl.
    if (types_something(key.num_lock) && held.num_lock != held.shift) {
        return key.num_lock;
    }
    // Alt outranks Ctrl, and Ctrl outranks Shift, when several are held.
    if (held.alt) {
        return key.alt;
    }
    if (held.ctrl) {
        return key.ctrl;
    }
    return held.shift ? key.shift : key.plain;
}

DosKeyMap::DosKeyMap() {
    static_assert(keys.size() == key_count);
    // Each key starts out typing itself. The assertion above keeps this loop in step with the
    // table.
    for (int i = 0; i < key_count; ++i) {
        target_[i] = static_cast<int16_t>(i);
    }
}

// On failure the binding stays as it was and error is set; on success error is left untouched. The
// target is a table row, not the target's own binding, so bindings do not chain and two keys can
// be swapped.
bool DosKeyMap::bind(std::string_view host, std::string_view dos, std::string& error) {
    const int from = index_of(host);
    if (from < 0) {
        error = "no key is named " + quoted(host);
        return false;
    }
    if (dos.empty() || dos == "None") {
        target_[from] = -1;
        return true;
    }
    const int to = index_of(dos);
    if (to < 0) {
        error = "no key is named " + quoted(dos);
        return false;
    }
    target_[from] = static_cast<int16_t>(to);
    return true;
}

const DosKey* DosKeyMap::find(std::string_view host) const {
    const int from = index_of(host);
    // Null covers both an unknown host name and a key bound to nothing.
    if (from < 0 || target_[from] < 0) {
        return nullptr;
    }
    return &keys[target_[from]];
}

bool DosKeyMap::rebound(std::string_view host) const {
    const int from = index_of(host);
    // A key bound to nothing holds -1 and so counts as rebound; an unknown name does not.
    return from >= 0 && target_[from] != from;
}

const DosKey* ArrowChords::press(const DosKey* key) {
    const int a = arrow_of(key);
    if (a < 0) {
        return key;
    }
    // One bit per arrow, numbered by its Arrow value.
    held_ |= 1u << a;
    (a <= down ? last_vertical_ : last_horizontal_) = a;
    // The arrow across it that is held, the one pressed last when both are.
    auto held = [this](int arrow) { return arrow >= 0 && (held_ & (1u << arrow)) != 0; };
    // The arrows of an axis are neighbours in Arrow, so first and first + 1 cover the other axis.
    const int first = a <= down ? left : up;
    int across = a <= down ? last_horizontal_ : last_vertical_;
    // The last one pressed may have been let go while its opposite is still down. With left held,
    // right pressed and released, then up pressed, across falls back to left and the result is
    // Home.
    if (!held(across)) {
        across = held(first) ? first : held(first + 1) ? first + 1 : -1;
    }
    if (across < 0) {
        return key;
    }
    const int vertical = a <= down ? a : across;
    const int horizontal = a <= down ? across : a;
    // Subtracting up and left turns the Arrow values into 0 or 1.
    return &keys[corners[vertical - up][horizontal - left]];
}

// Takes the arrow's own row, not the corner press() returned: a corner is no arrow and would leave
// the bit set. The last-pressed fields stay, which is why press() checks held_.
void ArrowChords::release(const DosKey* key) {
    const int a = arrow_of(key);
    if (a >= 0) {
        held_ &= ~(1u << a);
    }
}

}  // namespace frontend_common
