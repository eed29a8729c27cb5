// The five-byte add-with-carry generator.
#include "shell/random.hpp"

#include "shell/game.hpp"

namespace shell {

uint16_t rng_next(Game& g) {
    auto& s = g.random.rng_state;
    const unsigned t = s[0] + s[3] + 1u;  // the carry-in is always set
    const unsigned v = (t & 0xFF) + s[4] + (t >= 256 ? 1u : 0u);
    const uint8_t n = static_cast<uint8_t>(v);  // the carry out of this sum is dropped
    const uint8_t old_s0 = s[0];
    s[4] = s[3];
    s[3] = s[2];
    s[2] = s[1];
    s[1] = s[0];
    s[0] = n;
    return static_cast<uint16_t>(old_s0 << 8 | n);
}

void seed_random(Game& g, const pc::DosTime& time) {
    auto& s = g.random.rng_state;
    s[0] = time.hundredths;
    s[1] = time.seconds;
    s[2] = time.minutes;
    s[3] = time.hours;
}

}  // namespace shell
