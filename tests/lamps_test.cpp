// The warning lamps and the failure model: lamps lit by their flags, failures under fire, their
// harm frame by frame, and the repairs at a base.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "cockpit/failures.hpp"
#include "cockpit/lamps.hpp"
#include "data/lamp_table.hpp"
#include "pc/virtual_host.hpp"
#include "shell/frame_clock.hpp"
#include "shell/game.hpp"
#include "test_support.hpp"
#include "video/adapter.hpp"
#include "video/lines.hpp"
#include "video/spans.hpp"

namespace {

// The tests draw the warning lamps on a fresh Game and read pixels back, then drive the failure
// model one call at a time and check its numbers. Both halves share lamp_flags: a lamp is lit by
// its flag, and the failures are a run of those flags starting at 6. An adapter has to be selected
// before anything is drawn. The failure tests also pin the clock first, because the hundredths it
// shows decide what fails, drifts or counts.
constexpr uint8_t adapters[] = {'1', '2'};

// The table is flat, an x and then a y for each lamp, so lamp 20 has its corner in entries 40 and
// 41.
uint16_t lamp_x(int n) {
    return lamp_table[2 * n];
}
uint16_t lamp_y(int n) {
    return lamp_table[2 * n + 1];
}

// Every pixel of lamp n's box in the lamp_on colour.
bool lamp_lit(Game& g, int n) {
    // Both bounds are inclusive: corner plus 4 and plus 3 make a box of 5 by 4 pixels.
    for (uint16_t y = lamp_y(n); y <= lamp_y(n) + 3; ++y) {
        for (uint16_t x = lamp_x(n); x <= lamp_x(n) + 4; ++x) {
            if (video::read_pixel(g, x, y) != g.roles.lamp_on) {
                return false;
            }
        }
    }
    return true;
}

// Lamp n's frame in lamp_frame around a black inside.
bool lamp_dark(Game& g, int n) {
    const uint16_t x0 = lamp_x(n);
    const uint16_t y0 = lamp_y(n);
    for (uint16_t y = y0; y <= y0 + 3; ++y) {
        for (uint16_t x = x0; x <= x0 + 4; ++x) {
            // The edge is one pixel thick, which leaves an inside of 3 by 2 pixels to be black.
            const bool edge = x == x0 || x == x0 + 4 || y == y0 || y == y0 + 3;
            const uint16_t want = edge ? g.roles.lamp_frame : g.roles.instrument_black;
            if (video::read_pixel(g, x, y) != want) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

// The flag is compared with one, not with zero, so 2 and 255 leave the lamp dark. The final 1 in
// the list follows dark drawings on the same screen, so lighting must also paint over the whole
// framed box.
TEST(Lamps, OnlyAFlagOfOneLightsALamp) {
    for (const uint8_t adapter : adapters) {
        SCOPED_TRACE(adapter);
        auto g = std::make_unique<Game>();
        video::select_adapter(*g, adapter);
        for (const uint8_t flag : {1, 0, 2, 255, 1}) {
            SCOPED_TRACE(int{flag});
            cockpit::draw_lamp(*g, 20, flag);
            EXPECT_EQ(lamp_lit(*g, 20), flag == 1);
            EXPECT_EQ(lamp_dark(*g, 20), flag != 1);
        }
        // The box is exactly 5 x 4: its neighbours' pixels are untouched.
        EXPECT_EQ(video::read_pixel(*g, lamp_x(20) + 5, lamp_y(20)), 0);
        EXPECT_EQ(video::read_pixel(*g, lamp_x(20), lamp_y(20) + 4), 0);
        EXPECT_EQ(video::read_pixel(*g, lamp_x(20) - 1, lamp_y(20)), 0);
    }
}

TEST(Lamps, AllLampsShowTheirOwnFlags) {
    for (const uint8_t adapter : adapters) {
        SCOPED_TRACE(adapter);
        auto g = std::make_unique<Game>();
        video::select_adapter(*g, adapter);
        auto& flags = g->failures.lamp_flags;
        for (int n = 0; n < lamp_count; ++n) {
            // The pattern 1, 0, 2 repeats along the lamps, so neighbours differ and a lamp that
            // read the wrong neighbour's flag would show it.
            flags[n] = static_cast<uint8_t>(n % 3 == 0 ? 1 : n % 3 == 1 ? 0 : 2);
        }
        // The last four lamps are the beacon, missile, lock and marked flags themselves.
        flags[lamp_beacon] = 1;
        flags[lamp_missile_alert] = 0;
        flags[lamp_target_lock] = 1;
        flags[lamp_target_marked] = 0;
        cockpit::draw_all_lamps(*g);
        for (int n = 0; n < lamp_count; ++n) {
            EXPECT_EQ(lamp_lit(*g, n), flags[n] == 1) << "lamp " << n;
            EXPECT_EQ(lamp_dark(*g, n), flags[n] != 1) << "lamp " << n;
        }
    }
}

TEST(Lamps, EachLampIsItsFillOrItsFramedBox) {
    // Over memory and a context that are anything but blank, and colours whose planes differ,
    // every lamp lit and dark leaves what the fill or the framed box of its corners leaves.
    const auto scramble = [](Game& g) {
        // Both games are scrambled with the same arguments: the comparison below relies on them
        // starting out alike.
        test_support::scramble(g, 77, true);
        // In binary the three colours are 1010, 0101 and 0110, so any two of them differ in at
        // least two planes and a plane left unwritten cannot go unnoticed.
        g.roles.lamp_on = 10;
        g.roles.lamp_frame = 5;
        g.roles.instrument_black = 6;
    };
    for (const uint8_t adapter : adapters) {
        for (int n = 0; n < lamp_count; ++n) {
            for (const uint8_t flag : {1, 0, 2}) {
                SCOPED_TRACE(testing::Message()
                             << adapter << " lamp " << n << " flag " << int{flag});
                auto drawn = std::make_unique<Game>();
                auto reference = std::make_unique<Game>();
                for (Game* g : {drawn.get(), reference.get()}) {
                    // The adapter comes first, so that the colours set by the scramble are the
                    // ones in force when the lamp is drawn.
                    video::select_adapter(*g, adapter);
                    scramble(*g);
                }
                cockpit::draw_lamp(*drawn, static_cast<uint8_t>(n), flag);
                const auto x = lamp_x(n);
                const auto y = lamp_y(n);
                const auto x2 = static_cast<uint16_t>(x + 4);
                const auto y2 = static_cast<uint16_t>(y + 3);
                const ColourRoles& roles = reference->roles;
                if (flag == 1) {
                    video::fill_rect(*reference, x, y, x2, y2, roles.lamp_on);
                } else {
                    // The fill covers the whole box, so the outline has to follow it; the other
                    // way round the black would wipe out the frame.
                    video::fill_rect(*reference, x, y, x2, y2, roles.instrument_black);
                    video::outline_rect(*reference, x, y, x2, y2, roles.lamp_frame);
                }
                ASSERT_TRUE(drawn->pc.video().ega() == reference->pc.video().ega());
                ASSERT_TRUE(drawn->cga_back_buffer == reference->cga_back_buffer);
                // The drawing context is compared byte by byte, so a lamp must leave behind the
                // same working state as the plain rectangle calls, not just the same picture.
                ASSERT_EQ(std::memcmp(&drawn->draw, &reference->draw, sizeof drawn->draw), 0);
            }
        }
    }
}

TEST(Lamps, TableHoldsFortySevenLampsThenItsEnd) {
    // The end mark stands where the x of a lamp numbered lamp_count would be.
    EXPECT_EQ(lamp_table[2 * lamp_count], 0xFFFF);
    // No two boxes touch, so each lamp is drawn whole whatever order they are drawn in.
    for (int a = 0; a < lamp_count; ++a) {
        for (int b = a + 1; b < lamp_count; ++b) {
            // The right and bottom edges are inclusive, hence the strict comparison: a box at x 10
            // covers 10 to 14, and one starting at 15 is already apart from it.
            const bool apart = lamp_x(a) + 4 < lamp_x(b) || lamp_x(b) + 4 < lamp_x(a) ||
                               lamp_y(a) + 3 < lamp_y(b) || lamp_y(b) + 3 < lamp_y(a);
            EXPECT_TRUE(apart) << "lamps " << a << " and " << b;
        }
    }
}

namespace {

// A game on the EGA whose clock stands at a tick with chosen hundredths: the failure model's
// only source of chance. The clock does not move while the routines run.
class Failures : public ::testing::Test {
  protected:
    // Tests that replace g call this again by hand, since the new game has no adapter selected
    // yet.
    void SetUp() override { video::select_adapter(*g, '2'); }
    // Members are destroyed in reverse order, host before g, so the game lets go of the host while
    // both still exist.
    void TearDown() override { g->pc.attach(nullptr); }

    // Puts the clock at the first tick from noon on whose time shows h hundredths. A PC tick lasts
    // about 55 ms, so the hundredths jump by 5 or 6 at a time and the search may run through
    // several seconds before it meets h. The old host is detached first because the assignment
    // below destroys it.
    void hundredths(uint8_t h) {
        g->pc.attach(nullptr);
        uint32_t tick = pc::VirtualHost::noon_clocks / pc::clocks_per_tick;
        while (pc::time_of_day_from_ticks(tick).hundredths != h) {
            ++tick;
        }
        // The tick is widened before the multiplication, as the clocks counted by noon do not fit
        // in 32 bits.
        host = std::make_unique<pc::VirtualHost>(uint64_t{tick} * pc::clocks_per_tick);
        g->pc.attach(host.get());
        ASSERT_EQ(shell::read_hundredths(*g), h);
    }

    // Failure r is flag 6 + r, and also lamp 6 + r. It is returned by reference, so tests both set
    // and read it.
    uint8_t& failure(int r) { return g->failures.lamp_flags[6 + r]; }

    std::unique_ptr<Game> g = std::make_unique<Game>();
    std::unique_ptr<pc::VirtualHost> host;
};

}  // namespace

// A hull of 220 or less lets a hit do harm, and then hundredths of 0 to 25 are themselves the
// number of the failure: 220 with 25 sets flag 31, while 26 sets nothing.
TEST_F(Failures, AHitFailsASystemOnlyOnAWeakenedHull) {
    struct Case {
        int16_t hull;
        uint8_t hundredths;
        int failed;  // the failure that occurs, or -1
    };
    const Case cases[] = {
        {221, 0, -1},  {255, 10, -1}, {220, 0, 0}, {220, 25, 25}, {220, 26, -1}, {220, 99, -1},
        {100, 13, 13}, {1, 7, 7},     {0, 3, 3},   {-5, 0, -1},  // a negative hull compares as a
                                                                 // large unsigned value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "hull " << c.hull << " hundredths " << int{c.hundredths});
        g = std::make_unique<Game>();
        SetUp();
        hundredths(c.hundredths);
        g->failures.hull_points = c.hull;
        // This is a copy of all the flags, so the comparison below also catches a flag changed
        // besides the expected one.
        const auto before = g->failures.lamp_flags;
        cockpit::fail_on_hit(*g);
        auto want = before;
        if (c.failed >= 0) {
            want[6 + c.failed] = 1;
            EXPECT_TRUE(lamp_lit(*g, 6 + c.failed));
        }
        EXPECT_EQ(g->failures.lamp_flags, want);
        EXPECT_EQ(g->failures.hull_points, c.hull);
    }
}

// The limit starts at 14 and loses one a frame: 13 after frame 1, 3 after frame 11. Frames 12 to
// 14 show that it stays there.
TEST_F(Failures, CollectiveLimitFallsToThreeInElevenFrames) {
    hundredths(60);
    failure(8) = 1;
    for (int frame = 1; frame <= 14; ++frame) {
        cockpit::failure_step(*g);
        EXPECT_EQ(g->heli.collective_limit, frame <= 11 ? 14 - frame : 3) << "frame " << frame;
    }
}

TEST_F(Failures, GaugeOneClimbsToItsStopWithItsFaults) {
    // Hundredths above 30: the two failures themselves never count as faults.
    hundredths(50);
    failure(7) = 1;
    failure(15) = 1;
    for (int frame = 1; frame <= 70; ++frame) {
        SCOPED_TRACE(frame);
        cockpit::failure_step(*g);
        // Two failures push the level up two a frame from 127: frame 49 gives 225, where the
        // faults begin, and frame 64 gives exactly 255.
        EXPECT_EQ(g->failures.gauge_levels[0], frame <= 64 ? 127 + 2 * frame : 255);
        // A fault from 225 on, while the step still runs; none once it is pinned at 255.
        EXPECT_EQ(g->failures.fault_count, frame >= 49 && frame <= 64 ? -1 : 0);
    }
    // One failure alone climbs one a frame.
    failure(15) = 0;
    g->failures.gauge_levels[0] = 200;
    cockpit::failure_step(*g);
    EXPECT_EQ(g->failures.gauge_levels[0], 201);
}

// Each set failure from 6 to 17 takes one from the fault count, and the count is then added to the
// engine limit, so 10 with -3 becomes 7. The last case sets the failures outside that range and
// expects no fault.
TEST_F(Failures, FaultsTakeTheirTollOfTheEngineLimit) {
    struct Case {
        std::vector<int> failures;
        uint16_t rpm;  // with failures 6 and 9, 6500 loads the engine past 13 and lights lamp 42
        uint8_t hundredths;
        uint16_t limit;
        int16_t faults;
        uint16_t limit_after;
    };
    const std::vector<int> all = {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    const Case cases[] = {
        {{6, 7, 8}, 0, 20, 10, -3, 7},
        {all, 0, 20, 10, -12, 0},  // never below 0
        {all, 0, 25, 12, -12, 0},
        {all, 0, 28, 10, -12, 10},  // faults counted, the toll not taken
        {{6, 7, 8}, 0, 31, 10, 0, 10},
        {{6, 9}, 6500, 0, 6500, -3, 6497},
        {{0, 1, 2, 3, 4, 5, 18, 19, 20, 21, 22, 23, 24, 25}, 0, 0, 6500, 0, 6500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hundredths " << int{c.hundredths} << " limit "
                                        << c.limit << " failures " << c.failures.size());
        g = std::make_unique<Game>();
        SetUp();
        hundredths(c.hundredths);
        for (const int r : c.failures) {
            failure(r) = 1;
        }
        g->heli.engine_rpm = c.rpm;
        // With the rotor as fast as the engine, the check for a racing engine does not apply.
        g->heli.rotor_rpm = static_cast<int16_t>(c.rpm);
        g->heli.engine_rpm_max = c.limit;
        cockpit::failure_step(*g);
        EXPECT_EQ(g->failures.fault_count, c.faults);
        EXPECT_EQ(g->heli.engine_rpm_max, c.limit_after);
    }
}

// The load is 6 plus one for each full 1024 of engine speed: 6500 holds six of them, which gives
// 12. Failures 6, 9 and 10 together add three more, and 7, 8 and 11 add nothing.
TEST_F(Failures, EngineLoadFollowsSpeedAndThreeFailures) {
    struct Case {
        uint16_t rpm;
        std::vector<int> failures;
        uint8_t load;
    };
    const Case cases[] = {
        {0, {}, 6},     {1023, {}, 6},          {1024, {}, 7},
        {6500, {}, 12}, {6500, {6, 9, 10}, 15}, {0, {7, 8, 11}, 6},
    };
    hundredths(99);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rpm);
        // One game serves all the cases, so the previous case's failures are cleared first.
        g->failures.lamp_flags = {};
        for (const int r : c.failures) {
            failure(r) = 1;
        }
        g->heli.engine_rpm = c.rpm;
        g->heli.rotor_rpm = 6500;
        cockpit::failure_step(*g);
        EXPECT_EQ(g->failures.engine_load, c.load);
    }
}

// The engine fails at 1500 or more when the rotor is at or below an eighth of it, rounded down,
// and the hundredths are at most 40: 1500 / 8 gives 187, so 187 fails and 188 does not. As
// unsigned, -1 is 65535, far above 812.
TEST_F(Failures, EngineRacingAheadOfTheRotorFails) {
    struct Case {
        uint16_t engine;
        int16_t rotor;
        uint8_t hundredths;
        bool fails;
    };
    const Case cases[] =
        {
            {1500, 187, 40, true},  {1500, 188, 40, false}, {1499, 0, 0, false},
            {1500, 187, 41, false}, {6500, 812, 0, true},   {6500, 813, 0, false},
            {6500, -1, 0, false},  // a rotor count compared unsigned
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.engine << " against " << c.rotor);
        g = std::make_unique<Game>();
        SetUp();
        hundredths(c.hundredths);
        g->heli.engine_rpm = c.engine;
        g->heli.rotor_rpm = c.rotor;
        cockpit::failure_step(*g);
        EXPECT_EQ(failure(6), c.fails ? 1 : 0);
        // Only failure_step has run, so the step itself lights the lamp when it sets the flag.
        EXPECT_EQ(lamp_lit(*g, 12), c.fails);
        EXPECT_EQ(g->failures.fault_count, 0);  // found after the count of this frame
    }
}

// Hundredths above 50 move a failed pedal up by two and the others down by two: 8 becomes 10 at 51
// but 6 at 50. The pedal moves from 4 and from 13, while 3 and 14 stay put, and so does 16 even
// when the clock calls for a step down.
TEST_F(Failures, FailedPedalDrifts) {
    struct Case {
        uint8_t pedal;
        uint8_t hundredths;
        uint8_t after;
    };
    const Case cases[] = {
        {8, 51, 10}, {13, 99, 15}, {14, 99, 14}, {16, 0, 16},
        {8, 50, 6},  {4, 0, 2},    {3, 0, 3},    {1, 20, 1},
    };
    failure(12) = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.pedal} << " at " << int{c.hundredths});
        hundredths(c.hundredths);
        g->heli.pedal = c.pedal;
        cockpit::failure_step(*g);
        EXPECT_EQ(g->heli.pedal, c.after);
    }
    // A sound pedal stays put.
    failure(12) = 0;
    // The clock still stands at the last case's 20, which would take a failed pedal from 8 to 6.
    g->heli.pedal = 8;
    cockpit::failure_step(*g);
    EXPECT_EQ(g->heli.pedal, 8);
}

// Each call repairs the failure at repair_index and moves on, going from 22 back to 0, so 23 calls
// from any start clear flags 6 to 28 and return to that start. Flags 29 to 31, which a hit can
// also set, keep their 1.
TEST_F(Failures, TwentyThreeRepairsClearFailuresZeroToTwentyTwo) {
    for (uint16_t start = 0; start <= 22; ++start) {
        SCOPED_TRACE(start);
        g->failures.lamp_flags.fill(1);
        g->failures.repair_index = start;
        cockpit::repair_step(*g);
        EXPECT_TRUE(lamp_dark(*g, 6 + start));
        // The count starts at 1 because the call above was the first of the 23.
        for (int step = 1; step < 23; ++step) {
            cockpit::repair_step(*g);
        }
        for (int n = 0; n < lamp_count; ++n) {
            EXPECT_EQ(g->failures.lamp_flags[n], n >= 6 && n <= 28 ? 0 : 1) << "lamp " << n;
        }
        EXPECT_EQ(g->failures.repair_index, start);
    }
}

// A single repair puts the gauges, the pedal and the collective limit back at once, while the hull
// gains only one point a call.
TEST_F(Failures, RepairsRestoreTheControlsAndTheHullButNotTheEngineLimit) {
    g->failures.hull_points = 200;
    g->failures.gauge_levels = {255, 3, 4, 5, 6};
    g->heli.pedal = 15;
    g->heli.collective_limit = 3;
    g->heli.engine_rpm_max = 1200;
    cockpit::repair_step(*g);
    EXPECT_EQ(g->failures.gauge_levels, (std::array<uint8_t, 5>{127, 190, 127, 64, 64}));
    EXPECT_EQ(g->heli.pedal, 8);
    EXPECT_EQ(g->heli.collective_limit, 14);
    EXPECT_EQ(g->heli.engine_rpm_max, 1200);
    // With the call above these make 55 repairs, and 200 + 55 is 255. One more must not carry the
    // hull past that.
    for (int step = 2; step <= 55; ++step) {
        cockpit::repair_step(*g);
    }
    EXPECT_EQ(g->failures.hull_points, 255);
    cockpit::repair_step(*g);
    EXPECT_EQ(g->failures.hull_points, 255);
}

// An index of 1000 counts as 0: failure 0 is repaired and the index moves on to 1.
TEST_F(Failures, RepairIndexOutsideTheCycleStartsItAgain) {
    g->failures.lamp_flags.fill(1);
    g->failures.repair_index = 1000;
    cockpit::repair_step(*g);
    EXPECT_EQ(failure(0), 0);
    EXPECT_EQ(g->failures.repair_index, 1);
    auto want = std::array<uint8_t, lamp_count>{};
    want.fill(1);
    want[6] = 0;
    EXPECT_EQ(g->failures.lamp_flags, want);
}
