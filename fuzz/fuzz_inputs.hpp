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

// The script parser and the clock option's reader on the bytes; aborts if what they return
// breaks a promise the host relies on.
void parse_input(const uint8_t* data, size_t size);

}  // namespace fuzz
