// The fuzzers' flights: fuzzer bytes read as a compact script of keys, stick moves and waits.
//
// The first byte chooses the start: bit 0 answers the joystick question yes (the stick then
// rests where the next four bytes put it), bits 1-2 the adapter ('1', '2', '3', '2'), bits 3-5
// a mission '1'..'6' reached through the start-up, title and menu and lifted off at once, or
// (6 and 7) no start at all: the bytes then answer the questions themselves. Then one operation
// after another:
//   0..129    a key (see key_names)
//   130..193  a wait of (n + 1)^2 x 10 ms, n = byte - 130 (10 ms to 41 s)
//   194..225  hold the key of the next byte for (byte - 193) x 4 frames
//   226..255  the stick at X and Y (the next four bytes, high byte first), buttons byte & 3 as
//             the game port reads them (bit set: released)
// An operation cut short by the end of the bytes is dropped. The waits stop adding up at
// max_flight_ms, so every input ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "frontends/headless/script.hpp"

namespace fuzz {

inline constexpr uint64_t max_flight_ms = 5 * 60 * 1000;  // 2,000 frames at most
inline constexpr uint64_t max_flight_frames = 2000;

inline constexpr uint8_t first_wait_op = 130;
inline constexpr uint8_t first_hold_op = 194;
inline constexpr uint8_t first_stick_op = 226;
inline constexpr uint8_t header_raw = 7 << 3;  // no start: the bytes answer the questions

// The keys an operation names, by number: every key a script can name.
const std::vector<pc::Keystroke>& key_table();

// The script the bytes stand for.
std::vector<headless::Command> flight_from_bytes(const uint8_t* data, size_t size);

// Bytes that stand for (about) the given script, starting from the questions: frame waits
// become one frame's wait, and what the encoding cannot say (screenshots, dumps) is left out.
std::vector<uint8_t> bytes_from_script(const std::vector<headless::Command>& commands);

}  // namespace fuzz
