// A host's stick position as the game port's counts, the same for the window and the page.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "frontends/common/stick_count.hpp"

namespace {

TEST(StickCount, CountsCentredWithTheThresholdAtAQuarter) {
    const struct {
        int16_t axis;
        uint16_t count;
    } cases[] = {{0, 128},    {255, 128},   {8192, 160}, {8191, 159}, {-8192, 96},
                 {-8191, 97}, {32767, 255}, {-32768, 1}, {-32767, 1}, {16384, 192}};
    for (const auto& c : cases) {
        EXPECT_EQ(frontend_common::stick_count(c.axis), c.count) << c.axis;
    }
}

// A gamepad's axis on the page: its ends are the window's ends, a quarter is the threshold.
TEST(StickCount, PageAxesOnTheWindowsScale) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double axis;
        int16_t position;
        uint16_t count;
    } cases[] = {{0.0, 0, 128},      {1.0, 32767, 255}, {-1.0, -32767, 1},  {0.5, 16384, 192},
                 {-0.5, -16384, 64}, {0.25, 8192, 160}, {-0.25, -8192, 96}, {0.2499, 8188, 159},
                 {0.1, 3277, 140},   {1.5, 32767, 255}, {-inf, -32767, 1},  {nan, 0, 128},
                 {-0.0, 0, 128}};
    for (const auto& c : cases) {
        const int16_t position = frontend_common::axis_from_unit(c.axis);
        EXPECT_EQ(position, c.position) << c.axis;
        EXPECT_EQ(frontend_common::stick_count(position), c.count) << c.axis;
    }
}

}  // namespace
