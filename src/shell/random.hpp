// The five-byte add-with-carry generator.
#pragma once

#include <cstdint>

#include "pc/machine.hpp"

struct Game;

namespace shell {

// One step: returns (previous s0) x 256 + the new byte.
uint16_t rng_next(Game& g);
// s0..s3 from the time just read (hundredths, seconds, minutes, hours); s4 keeps its value.
void seed_random(Game& g, const pc::DosTime& time);

}  // namespace shell
