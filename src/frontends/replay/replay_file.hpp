// A replay file: what the host gave the game over a session, as readable lines, and its reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/replay/checksum.hpp"
#include "pc/game_port.hpp"
#include "pc/keyboard_buffer.hpp"

namespace replay {

inline constexpr int format_version = 1;
inline constexpr std::string_view format_magic = "hoverlance-replay";
inline constexpr uint64_t frames_per_check = 64;

// The program that writes and reads replays, as its `program` line names it.
std::string program_version();

// What the host did at one of its calls into the game's machine (a wait, a poll for input, a
// frame's key step): the clock moved on, a key entered the type-ahead, stick A changed, or a
// saved state was loaded.
enum class EventKind : uint8_t { clock, key, stick, load };

struct Event {
    uint64_t call = 0;  // the host call, counted from 1 at the start of the session
    EventKind kind = EventKind::clock;
    uint64_t clocks = 0;  // clock: the time it moved to (the file holds the step from the last)
    pc::Keystroke key{};
    pc::StickState stick{};
    uint32_t state = 0;  // load: index into Replay::states
};

// The checksums after the `frame`-th presentation of the screen, which came after `call` calls.
struct Check {
    uint64_t call = 0;
    uint64_t frame = 0;
    Checksum sum;
};

struct Replay {
    std::string program;  // the program that recorded it
    uint64_t start_clocks = 0;
    std::vector<Event> events;
    std::vector<Check> checks;
    std::vector<std::string> states;  // the saved states that were loaded, whole
    bool ended = false;  // the `end` line was there: the session stopped during its call (or
                         // after it, when the game left by itself), with these checksums
    Check end;
    bool cut_short = false;  // the file's last line was cut off (a killed session) and is not read
};

struct ReadError {
    int line = 0;  // 0: the file as a whole
    std::string problem;
};

// Reads and checks a whole replay from memory; nothing of it is trusted before this returns true.
bool read_replay(std::string_view text, Replay& replay, ReadError& error);

// "NAME:LINE: problem", the one line that tells a refused replay.
std::string refusal(const std::string& name, const ReadError& error);

// Reads and checks the replay file before anything runs; on a problem returns false with
// `refused` the line that says so. An accepted replay of another program version, or one whose
// last line was cut off, comes with one line of `warnings` for each; the caller prints them.
bool read_replay_file(const std::string& path, Replay& replay, std::string& refused,
                      std::vector<std::string>& warnings);

// The lines a recorder writes (each with its newline), so the reader and the writer share one
// spelling of the format.
std::string header_lines(uint64_t start_clocks);

}  // namespace replay
