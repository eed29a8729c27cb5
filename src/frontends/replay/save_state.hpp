// Save states: the whole program's memory and the machine's visible state as a small versioned
// binary with a checksum, and its loader, which checks every field before the game sees any.
#pragma once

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

// load_state in the form a replay's playback calls (the context is unused).
bool load_state_into(void* context, Game& game, const std::string& bytes, std::string& problem);

}  // namespace replay
