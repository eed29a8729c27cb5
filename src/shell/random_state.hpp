// The five bytes of the add-with-carry generator.
#pragma once

#include <array>
#include <cstdint>

struct RandomState {
    std::array<uint8_t, 5> rng_state{};  // s0..s4
};
