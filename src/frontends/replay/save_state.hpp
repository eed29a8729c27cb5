// Save states: the whole program's memory and the machine's visible state as a small versioned
// binary with a checksum, and its loader, which checks every field before the game sees any.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct Game;

namespace replay {

inline constexpr uint32_t save_state_version = 1;

// Whether the game stands where a state may be saved or loaded: at a flight frame's key step,
// where the program's whole course lives in its records (the call stack is the frame loop's).
// The frontends save and load there only.

// The state of `game` now, as the file's bytes.
std::string save_state(const Game& game);

// Checks `bytes` whole (size, header, version, checksum, and every field that indexes anything)
// and only then loads the state into `game`; otherwise returns false with one line saying why,
// and the game goes on unchanged.
bool load_state(Game& game, std::string_view bytes, std::string& problem);

// `bytes` with the header's payload size and checksum made to fit whatever payload follows (the
// bytes as they are when shorter than a header). A damaged state so resealed gets past the
// checksum to the field checks: the fuzzer's changes reach what a player's damaged file cannot.
std::string resealed_state(std::string_view bytes);

// Reading a state file: at most this many bytes (the whole program's state is far less).
inline constexpr size_t max_state_file_bytes = size_t{8} << 20;
enum class StateFile { read, missing, refused, stopped };
// The bytes of the state file `path`; `missing` when there is none; `refused` with `problem`
// saying what it is instead (a folder, a device, too large) or why it cannot be read; `stopped`
// when a stop signal ended the read.
StateFile read_state_file(const std::string& path, std::string& bytes, std::string& problem);

// load_state in the form a replay's playback calls (the context is unused).
bool load_state_into(void* context, Game& game, const std::string& bytes, std::string& problem);

}  // namespace replay
