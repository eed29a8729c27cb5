// The five bases: the home base at the world's centre and four others around it.
#pragma once

#include <array>
#include <cstdint>

struct BasePosition {
    uint16_t x;
    uint16_t z;
};

inline constexpr std::array<BasePosition, 5> base_table = {{
    {16384, 16384},  // home
    {11264, 21504},
    {21504, 21504},
    {11264, 11264},
    {21504, 11264},
}};
