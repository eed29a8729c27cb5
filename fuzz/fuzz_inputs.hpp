// What each fuzz target does with one input; shared by the fuzzers and by the test that runs the
// inputs they once failed on.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

// A fresh game run headless on the flight the bytes stand for (see flight_bytes.hpp); returns
// the frames flown.
uint64_t fly_input(const uint8_t* data, size_t size);

// The replay reader on the bytes, and what it reads played back headless as --replay plays it
// (whichever program it names), at most max_flight_frames frames; returns the frames played.
uint64_t replay_input(const uint8_t* data, size_t size);

// A loaded state flies at most this many frames.
inline constexpr uint64_t max_state_frames = 300;

// The save-state loader on the bytes after the first, into a fresh game. The first byte chooses:
// even, the bytes go to the loader as they are (a damaged file, refused at its checksum); odd,
// the header's size and checksum are first made to fit (replay::resealed_state), so a change
// reaches the checks of the fields themselves. A state the loader accepts is flown, a busy
// player at the keys, for at most max_state_frames frames or until the flight ends; one it
// refuses must leave the game as fresh as it was, with a one-line reason. Returns the frames
// flown (0: refused).
uint64_t state_input(const uint8_t* data, size_t size);

// The script parser and the clock option's reader on the bytes; aborts if what they return
// breaks a promise the host relies on.
void parse_input(const uint8_t* data, size_t size);

}  // namespace fuzz
