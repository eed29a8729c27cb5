// The fuzzers' flights: fuzzer bytes read as a compact script of keys, stick moves and waits.
#include "fuzz/flight_bytes.hpp"

#include <string>

namespace fuzz {

namespace {

// Turns fuzzer bytes into a command script, and a script back into bytes. Both directions number a
// key by its place in one table, built once from these names followed by the printable characters.
// Decoding reads a header, may put a start-up sequence in front, then takes operations until the
// bytes or the wait budget run out. Encoding writes a header without a start, then the bytes for
// the commands it can express.
constexpr const char* named_keys[] = {
    "space", "esc",   "enter", "backspace", "tab",  "f1",  "f2",    "f3",    "f4",
    "f5",    "f6",    "f7",    "f8",        "f9",   "f10", "home",  "up",    "pgup",
    "left",  "right", "end",   "down",      "pgdn", "kp0", "kp1",   "kp2",   "kp3",
    "kp4",   "kp5",   "kp6",   "kp7",       "kp8",  "kp9", "alt-p", "alt-n", "alt-s",
};

// The 36 names and 94 characters make 130 keys, numbers 0 to 129, so the count must stay equal to
// first_wait_op. Reordering them changes what existing bytes mean.
std::vector<pc::Keystroke> make_key_table() {
    std::vector<pc::Keystroke> keys;
    for (const char* name : named_keys) {
        keys.push_back(*headless::key_from_name(name));
    }
    // Starts just above the space, which is already in by name. The loop ends with c at 0x7F,
    // which still fits a signed char.
    for (char c = 0x21; c <= 0x7E; ++c) {
        keys.push_back(*headless::key_from_name(std::string(1, c)));
    }
    return keys;
}

headless::Command key(const pc::Keystroke& k) {
    headless::Command c;
    c.kind = headless::CommandKind::key;
    c.keys.push_back(k);
    return c;
}

headless::Command key(char name) {
    return key(*headless::key_from_name(std::string(1, name)));
}

headless::Command wait(uint64_t ms) {
    headless::Command c;
    c.kind = headless::CommandKind::wait;
    c.number = ms;
    return c;
}

// Expects an op from 130 to 193: 133 gives n = 4 and 160 ms, 193 gives n = 64 and 40,960 ms.
uint64_t wait_ms(uint8_t op) {
    const uint64_t n = op - first_wait_op + 1u;
    return n * n * 10;
}

}  // namespace

const std::vector<pc::Keystroke>& key_table() {
    static const std::vector<pc::Keystroke> keys = make_key_table();
    return keys;
}

std::vector<headless::Command> flight_from_bytes(const uint8_t* data, size_t size) {
    const std::vector<pc::Keystroke>& keys = key_table();
    std::vector<headless::Command> script;
    size_t at = 0;
    auto left = [&] { return size - at; };
    // Reads two bytes unchecked, so the callers first make sure that four are left for X and Y.
    auto word = [&] {
        const uint16_t w = static_cast<uint16_t>(data[at] << 8 | data[at + 1]);
        at += 2;
        return w;
    };
    if (size == 0) {
        return script;
    }
    const uint8_t header = data[at++];
    if (((header >> 3) & 7) < 6) {
        const bool joystick = header & 1;
        // With fewer than four bytes left the answer is still yes, but no stick is placed and
        // those bytes are read as operations.
        if (joystick && left() >= 4) {
            headless::Command stick;
            stick.kind = headless::CommandKind::stick;
            stick.stick_x = word();
            stick.stick_y = word();
            script.push_back(stick);
        }
        // Header 0x0B, for example, sets the joystick bit, picks entry 1 here, adapter '2', and
        // mission '2'.
        const char adapters[] = {'1', '2', '3', '2'};
        const char mission = static_cast<char>('1' + ((header >> 3) & 7));
        for (const headless::Command& c :
             {key(joystick ? 'y' : 'n'), wait(200), key(adapters[(header >> 1) & 3]), wait(20000),
              key(*headless::key_from_name("space")), wait(1000), key(mission), wait(500),
              key('\\')}) {
            script.push_back(c);
        }
    }
    uint64_t waited = 0;
    // Only waits from operations count, not those of the start or held frames. The check comes
    // before each operation, so the last wait can pass the limit.
    while (left() > 0 && waited < max_flight_ms) {
        const uint8_t op = data[at++];
        if (op < first_wait_op) {
            script.push_back(key(keys[op]));
        } else if (op < first_hold_op) {
            waited += wait_ms(op);
            script.push_back(wait(wait_ms(op)));
        } else if (op < first_stick_op) {
            if (left() < 1) {
                break;
            }
            // The modulo brings any byte into the table: 131 names key 1.
            headless::Command hold = key(keys[data[at++] % keys.size()]);
            hold.kind = headless::CommandKind::hold;
            hold.number = (op - first_hold_op + 1u) * 4;
            script.push_back(hold);
        } else {
            if (left() < 4) {
                break;
            }
            headless::Command stick;
            stick.kind = headless::CommandKind::stick;
            stick.stick_buttons = op & 3;
            stick.stick_x = word();
            stick.stick_y = word();
            script.push_back(stick);
        }
    }
    return script;
}

std::vector<uint8_t> bytes_from_script(const std::vector<headless::Command>& commands) {
    const std::vector<pc::Keystroke>& keys = key_table();
    auto key_number = [&](const pc::Keystroke& k) {
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i].ascii == k.ascii && keys[i].scan == k.scan) {
                return static_cast<uint8_t>(i);
            }
        }
        // A key that is not in the table becomes number 0, the space.
        return uint8_t{0};
    };
    std::vector<uint8_t> bytes{header_raw};
    auto put_wait = [&](uint64_t ms) {
        // The longest waits first, then shorter ones for what is left, to within 10 ms.
        for (int n = 63; n >= 0 && ms >= 10; --n) {
            // 150 ms goes out as 90, 40, 10 and 10, the bytes 132, 131, 130 and 130.
            const uint64_t step = uint64_t(n + 1) * (n + 1) * 10;
            while (ms >= step) {
                bytes.push_back(static_cast<uint8_t>(first_wait_op + n));
                ms -= step;
            }
        }
    };
    for (const headless::Command& c : commands) {
        switch (c.kind) {
            case headless::CommandKind::key:
                for (const pc::Keystroke& k : c.keys) {
                    bytes.push_back(key_number(k));
                }
                break;
            case headless::CommandKind::wait:
                put_wait(c.number);
                break;
            case headless::CommandKind::frame:
                put_wait(150);
                break;
            case headless::CommandKind::hold: {
                // Rounds down to whole fours and clamps to what one byte can say: 10 frames become
                // 8, and 200 become 128.
                const uint64_t fours = c.number < 4 ? 1 : (c.number > 128 ? 32 : c.number / 4);
                bytes.push_back(static_cast<uint8_t>(first_hold_op + fours - 1));
                bytes.push_back(key_number(c.keys[0]));
                break;
            }
            case headless::CommandKind::stick:
                bytes.push_back(static_cast<uint8_t>(first_stick_op + (c.stick_buttons & 3)));
                for (uint16_t w : {c.stick_x, c.stick_y}) {
                    // High byte first, the order in which word() reads it back.
                    bytes.push_back(static_cast<uint8_t>(w >> 8));
                    bytes.push_back(static_cast<uint8_t>(w));
                }
                break;
            default:
                break;
        }
    }
    return bytes;
}

}  // namespace fuzz
