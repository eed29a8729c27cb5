// Comparing two games' back buffers pixel by pixel, for pictures drawn another way on a scratch
// game.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "shell/game.hpp"
#include "video/lines.hpp"

namespace test_screen {

// Every pixel of (x1, y1)..(x2, y2) the same in both; reports the first few that differ.
inline void expect_same_pixels(Game& got, Game& want, const std::string& what, uint16_t x1 = 0,
                               uint16_t y1 = 0, uint16_t x2 = 319, uint16_t y2 = 199) {
    int differing = 0;
    for (uint16_t y = y1; y <= y2; ++y) {
        for (uint16_t x = x1; x <= x2; ++x) {
            const int a = video::read_pixel(got, x, y);
            const int b = video::read_pixel(want, x, y);
            if (a != b && ++differing <= 4) {
                ADD_FAILURE() << what << ": pixel (" << x << "," << y << ") is " << a
                              << ", expected " << b;
            }
        }
    }
    EXPECT_EQ(differing, 0) << what;
}

}  // namespace test_screen
