// The five-byte add-with-carry generator.
#include "shell/random.hpp"

#include "shell/game.hpp"

namespace shell {

uint16_t rng_next(Game& g) {
    // From five zero bytes, the first two calls return 0x0001, then 0x0102.
    return rng_next(g.random);
}

// As s4 carries over, equal times can still start different sequences.
void seed_random(Game& g, const pc::DosTime& time) {
    auto& s = g.random.rng_state;
    s[0] = time.hundredths;
    s[1] = time.seconds;
    s[2] = time.minutes;
    s[3] = time.hours;
}

}  // namespace shell
