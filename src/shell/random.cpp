// The five-byte add-with-carry generator.
#include "shell/random.hpp"

#include "shell/game.hpp"

namespace shell {

uint16_t rng_next(Game& g) {
    auto& s = g.random.rng_state;
    const uint8_t n = rng_step(s[0], s[3], s[4]);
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
