// The keys of a watched replay, as the window and the page both take them: where Enter goes
// with the number typed, and what Esc does with and without one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/replay/replay_steering.hpp"
#include "frontends/replay/saved_points.hpp"

namespace {

using replay::Steered;
using replay::SteerKey;

// Types `digits` and Enter with the flight at frame 500 (`flying` or not).
Steered go_to(replay::ReplaySteering& s, const std::string& digits, bool flying) {
    std::string said;
    for (const char c : digits) {
        replay::steer(s, SteerKey::digit, c - '0', flying, 500, said);
    }
    return replay::steer(s, SteerKey::enter, -1, flying, 500, said);
}

TEST(ReplaySteering, EnterGoesOnOrBackToTheFrameTyped) {
    struct Case {
        std::string digits;
        bool flying;
        bool points;
        Steered steered;
        int64_t seek;
    };
    const std::vector<Case> cases = {
        {"700", true, true, Steered::yes, 700},          // ahead: on as fast as it goes
        {"500", false, true, Steered::yes, 500},         // not in flight: nothing has passed
        {"70000", true, true, Steered::no_frame, -1},    // past any frame
        {"", true, true, Steered::yes, -1},              // Enter alone does nothing
        {"0", true, true, Steered::from_start, 0},       // before the first point: from the start
        {"120", true, false, Steered::from_start, 120},  // no points kept
    };
    for (const Case& c : cases) {
        replay::SavedPoints points;  // none kept yet: reach() finds no point
        replay::ReplaySteering s;
        s.points = c.points ? &points : nullptr;
        s.paused = true;
        EXPECT_EQ(go_to(s, c.digits, c.flying), c.steered) << c.digits;
        EXPECT_EQ(s.seek_frame, c.seek) << c.digits;
        EXPECT_TRUE(s.typed.empty()) << c.digits;
        EXPECT_EQ(s.paused, c.steered == Steered::no_frame || c.digits.empty()) << c.digits;
    }
}

TEST(ReplaySteering, EscTakesTheNumberBackOrIsTheFrontendsToStop) {
    replay::ReplaySteering s;
    std::string said;
    EXPECT_EQ(replay::steer(s, SteerKey::escape, -1, true, 1, said), Steered::no);
    replay::steer(s, SteerKey::digit, 4, true, 1, said);
    replay::steer(s, SteerKey::digit, 2, true, 1, said);
    EXPECT_EQ(replay::status_line(s, 1), "go to frame 42_");
    EXPECT_EQ(replay::steer(s, SteerKey::escape, -1, true, 1, said), Steered::yes);
    EXPECT_TRUE(s.typed.empty());
    EXPECT_EQ(replay::status_line(s, 7), "frame 7  0:00  x1");
    for (int i = 0; i < 9; ++i) {
        replay::steer(s, SteerKey::faster, -1, true, 1, said);
    }
    EXPECT_EQ(s.speed_name(), "as fast as it goes");
    for (int i = 0; i < 9; ++i) {
        replay::steer(s, SteerKey::slower, -1, true, 1, said);
    }
    EXPECT_EQ(s.speed_name(), "x1/2");
}

}  // namespace
