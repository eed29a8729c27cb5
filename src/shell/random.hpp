// The five-byte add-with-carry generator.
#pragma once

#include <cstdint>

#include "pc/machine.hpp"
#include "shell/random_state.hpp"

struct Game;

namespace shell {

// One step on the bytes held apart, as the snow's loop holds them: the new s0 from s0, s3 and s4
// (s1..s4 then take the old s0..s3). The carry of s0 + s3 + 1 goes into the sum with s4, whose
// own carry is dropped: s0 + s3 + s4 + 1 + carry. The carry is s0 >= ~s3, and the sum is written
// as s0 less ~(s3 + s4 + 1) less the carry's absence, so that the step's one chain through s0 is
// a comparison and a subtraction with borrow.
[[gnu::always_inline]] inline uint8_t rng_step(uint8_t s0, uint8_t s3, uint8_t s4) {
    const auto no_carry = static_cast<uint8_t>(s0 < static_cast<uint8_t>(~s3));
    return static_cast<uint8_t>(s0 - static_cast<uint8_t>(~(s3 + s4 + 1)) - no_carry);
}

// One step of the generator's own bytes: returns (previous s0) x 256 + the new byte.
inline uint16_t rng_next(RandomState& r) {
    auto& s = r.rng_state;
    const uint8_t n = rng_step(s[0], s[3], s[4]);
    const uint8_t old_s0 = s[0];
    s[4] = s[3];
    s[3] = s[2];
    s[2] = s[1];
    s[1] = s[0];
    s[0] = n;
    return static_cast<uint16_t>(old_s0 << 8 | n);
}

// One step: returns (previous s0) x 256 + the new byte.
uint16_t rng_next(Game& g);
// s0..s3 from the time just read (hundredths, seconds, minutes, hours); s4 keeps its value.
void seed_random(Game& g, const pc::DosTime& time);

}  // namespace shell
