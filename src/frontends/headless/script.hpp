// Headless scripts: one command a line, parsed and checked before anything runs.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "pc/keyboard_buffer.hpp"

namespace headless {

enum class CommandKind {
    key,
    wait,
    frame,
    hold,
    stick,
    screenshot,
    dump,
    speaker,
    save_state,
    load_state,
    end
};

struct Command {
    CommandKind kind = CommandKind::end;
    int line = 0;                     // where it stands in the script
    std::vector<pc::Keystroke> keys;  // key, hold (one key)
    uint64_t number = 0;              // wait: milliseconds; frame: frame_count; hold: frames
    uint16_t stick_x = 0;
    uint16_t stick_y = 0;
    uint8_t stick_buttons = 3;  // as the game port reads stick A: bit set = released
    std::string path;  // screenshot, dump, speaker ("-": standard output), save-state, load-state
};

// The longest `wait` (a day of game time) and `hold` (as many frames as a frame count has).
inline constexpr uint64_t max_wait_ms = uint64_t{24} * 3600 * 1000;
inline constexpr uint64_t max_hold_frames = 65535;

// Whether a command only looks at the run (and so may run beside a replay).
constexpr bool observes(CommandKind kind) {
    return kind != CommandKind::key && kind != CommandKind::hold && kind != CommandKind::stick &&
           kind != CommandKind::load_state;
}

// A malformed line: where and what.
struct ScriptError {
    int line = 0;
    std::string problem;
};

// A word as an error message quotes it: its first 32 bytes only, a byte that is not printable
// ASCII written as \xNN, so that a message stays one short readable line.
std::string quoted(const std::string& word);

// The keystroke a key name stands for (`n`, `+`, `space`, `f1`, `up`, `kp7`, `alt-s`, ...).
std::optional<pc::Keystroke> key_from_name(const std::string& name);

// Parses one line; nothing for a blank or comment line.
std::optional<Command> parse_line(const std::string& text, int line, ScriptError& error, bool& ok);

// The commands of a whole script, or the first error; a read error is one, at the line it cut.
bool parse_script(std::istream& in, std::vector<Command>& commands, ScriptError& error);

// What to say when reading the script failed with this errno.
std::string read_error_problem(int error_number);

}  // namespace headless
