// The machine: the DOS clock, the type-ahead buffer, the speaker and the game port.
#include <gtest/gtest.h>

#include "pc/machine.hpp"

namespace {

TEST(DosClock, TimeOfDayFromTicks) {
    struct Case {
        uint32_t ticks;
        pc::DosTime time;
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0}},  {1, {0, 0, 0, 5}},           {18, {0, 0, 0, 98}},
        {19, {0, 0, 1, 4}}, {1573039, {23, 59, 59, 94}},
    };
    for (const Case& c : cases) {
        const pc::DosTime t = pc::time_of_day_from_ticks(c.ticks);
        EXPECT_EQ(t.hours, c.time.hours) << c.ticks;
        EXPECT_EQ(t.minutes, c.time.minutes) << c.ticks;
        EXPECT_EQ(t.seconds, c.time.seconds) << c.ticks;
        EXPECT_EQ(t.hundredths, c.time.hundredths) << c.ticks;
    }
}

}  // namespace
