// The shell: the generator, the frame clock and its pacing, the reset and the world-data copy.
#include <gtest/gtest.h>

#include <memory>

#include "pc/virtual_host.hpp"
#include "shell/frame_clock.hpp"
#include "shell/game.hpp"
#include "shell/random.hpp"
#include "shell/reset.hpp"

namespace {

// A new game's five generator bytes start at zero. Each call puts the new byte in front, moves the
// others one place back and drops the fifth; the result holds the old first byte above the new
// one. So the low byte of one number is the high byte of the next: 0x0304, then 0x0406.
TEST(Random, FirstTwelveFromZero) {
    auto g = std::make_unique<Game>();
    const uint16_t expected[] = {0x0001, 0x0102, 0x0203, 0x0304, 0x0406, 0x060A,
                                 0x0A10, 0x1018, 0x1823, 0x2334, 0x344F, 0x4F78};
    for (const uint16_t e : expected) {
        EXPECT_EQ(shell::rng_next(*g), e);
    }
    // The state holds the last five bytes made, newest first: 120 is 0x78, the low byte of the
    // twelfth number 0x4F78, and 79 is 0x4F, its high byte.
    const std::array<uint8_t, 5> state = {120, 79, 52, 35, 24};
    EXPECT_EQ(g->random.rng_state, state);
}

// The zero start never carries in twelve steps, so this one does: 200 + 100 + 1 is 301, low byte
// 45 with carry 1, and 45 + 50 + 1 gives 96. The result is 200 and 96, 0xC860.
TEST(Random, CarryBetweenTheTwoSums) {
    auto g = std::make_unique<Game>();
    g->random.rng_state = {200, 11, 22, 100, 50};
    EXPECT_EQ(shell::rng_next(*g), 0xC860);
    const std::array<uint8_t, 5> state = {96, 200, 11, 22, 100};
    EXPECT_EQ(g->random.rng_state, state);
}

// The step the snow runs in registers, for every s0, s3 and s4 against the two sums as the
// generator adds them: s0 + s3 + 1, then its low byte + s4 + its carry, that carry dropped.
TEST(Random, StepOnHeldBytesMatchesTheTwoSums) {
    // Mismatches are counted and checked once at the end, since the loops run through 256 cubed,
    // about 16.8 million, cases.
    int wrong = 0;
    for (unsigned s0 = 0; s0 < 256; ++s0) {
        for (unsigned s3 = 0; s3 < 256; ++s3) {
            const unsigned t = s0 + s3 + 1;
            for (unsigned s4 = 0; s4 < 256; ++s4) {
                const auto n = static_cast<uint8_t>((t & 0xFF) + s4 + (t >> 8));
                wrong += shell::rng_step(static_cast<uint8_t>(s0), static_cast<uint8_t>(s3),
                                         static_cast<uint8_t>(s4)) != n;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The seed takes hundredths, seconds, minutes and hours, in that order, into the first four bytes.
// The fifth keeps what it held, so the same time of day can still start different sequences.
TEST(Random, SeedKeepsTheFifthByte) {
    auto g = std::make_unique<Game>();
    g->random.rng_state = {1, 2, 3, 4, 99};
    shell::seed_random(*g, pc::DosTime{13, 45, 7, 42});
    const std::array<uint8_t, 5> state = {42, 7, 45, 13, 99};
    EXPECT_EQ(g->random.rng_state, state);
}

// Only the seconds' being different matters, not by how much: 10.95 to 11.09 is 9 + 100 - 95, or
// 14. The cases sit on both sides of 15, the least a frame's wait may come to.
TEST(FrameClock, ElapsedHundredths) {
    struct Case {
        uint8_t mark_s, mark_h;
        pc::DosTime now;
        uint8_t elapsed;
    };
    const Case cases[] = {
        {10, 20, {0, 0, 10, 34}, 14}, {10, 20, {0, 0, 10, 35}, 15},
        {10, 95, {0, 0, 11, 9}, 14},  // a change of second adds 100
        {59, 95, {0, 0, 0, 10}, 15},  // and so does midnight's
        {10, 99, {0, 0, 12, 0}, 1},   // two seconds later still counts 100: the loop waits on
        {10, 99, {0, 0, 12, 14}, 15},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shell::hundredths_elapsed(c.mark_s, c.mark_h, c.now), c.elapsed)
            << int(c.mark_s) << "." << int(c.mark_h) << " -> " << int(c.now.seconds) << "."
            << int(c.now.hundredths);
    }
}

// The frame loop waits for the clock, not for real time: three ticks of 5 or 6 hundredths.
TEST(FrameClock, WaitForFrameAcrossMidnight) {
    auto g = std::make_unique<Game>();
    // Two ticks before the day's end, so that the three ticks of the wait pass through the count's
    // return to zero.
    pc::VirtualHost host(uint64_t{pc::ticks_per_day - 2} * pc::clocks_per_tick);
    g->pc.attach(&host);
    const pc::DosTime start = shell::mark_frame_time(*g);
    EXPECT_EQ(start.hours, 23);
    EXPECT_EQ(start.seconds, 59);
    shell::wait_for_frame(*g);
    const pc::DosTime after = shell::mark_frame_time(*g);
    EXPECT_EQ(after.hours, 0);
    EXPECT_EQ(g->pc.bios_tick_count(), 1u);  // 1573038 -> 1573039 -> 0 -> 1
    EXPECT_GE(shell::hundredths_elapsed(start.seconds, start.hundredths, after), 15);
    // The host is declared after the game and so destroyed before it; detaching leaves the game no
    // pointer to a host that is gone.
    g->pc.attach(nullptr);
}

TEST(FrameClock, ReadsWithinATickAgree) {
    auto g = std::make_unique<Game>();
    const uint16_t first = shell::read_hundredths(*g);
    EXPECT_EQ(shell::read_hundredths(*g), first);
    // One tick moves the clock by 5 or 6 hundredths, so the reading must differ even when it wraps
    // past 99.
    g->pc.wait_for_tick();
    EXPECT_NE(shell::read_hundredths(*g), first);
}

// Each field is first given a value other than its reset value, so that a field the reset misses
// shows up, and so does one it should have left alone.
TEST(Reset, SetsTheResetColumnAndLeavesTheRest) {
    auto g = std::make_unique<Game>();
    GameState& s = g->state;
    HeliState& h = g->heli;
    s.frame_count = 77;
    s.mission_over = s.mission_finished = s.mission_success = s.heli_destroyed = 1;
    s.quit_requested = 1;
    s.at_base = 0;
    s.wind_speed = 9;
    s.wind_direction = 200;
    s.video_mode = 0x0D;
    s.mission_number = 4;
    g->mission.compass_error = 5;
    g->mission.base_destroyed = {1, 1, 1, 1, 1};
    g->sound.rotor_sound_active = 1;
    g->sound.sound_enabled = 0;
    h.heli_x_fixed = 0x12345678;
    h.heli_z_fixed = 0x9ABCDEF0;
    h.heli_x = 1;
    h.heli_z = 2;
    h.altitude = 300;
    h.airspeed = -20;
    h.climb_rate = 4;
    h.bank = 32;
    h.view_roll = 0xFFF8;
    h.engine_rpm = 3000;
    h.rotor_rpm = 2900;
    h.cyclic_pitch = 20;
    h.horizon_y = 80;
    h.fuel = 100;
    h.collective = 12;
    h.heading = 3;
    h.pedal = 1;
    h.collective_limit = 3;
    h.engine_rpm_max = 100;
    h.rotor_spinup_step = 9;
    h.target_airspeed = 33;
    g->view.item_shift = 6;
    g->failures.hull_points = 10;
    g->failures.gauge_levels = {255, 0, 0, 0, 0};
    // All lamps are lit first, to tell those the reset clears, 6 to 27, from those it leaves at 1.
    g->failures.lamp_flags.fill(1);
    g->failures.repair_index = 7;

    shell::reset_game_state(*g);

    EXPECT_EQ(s.frame_count, 0);
    EXPECT_EQ(s.mission_over + s.mission_finished + s.mission_success + s.heli_destroyed +
                  s.quit_requested,
              0);
    EXPECT_EQ(s.at_base, 1);
    EXPECT_EQ(g->mission.compass_error, 0);
    EXPECT_EQ(g->mission.base_destroyed, (std::array<uint8_t, 5>{}));
    EXPECT_EQ(g->sound.rotor_sound_active, 0);
    // The fixed-point position keeps its whole part in the upper 16 bits, so it must agree with
    // the 16384 in heli_x and heli_z.
    EXPECT_EQ(h.heli_x_fixed, 16384u << 16);
    EXPECT_EQ(h.heli_z_fixed, 16384u << 16);
    EXPECT_EQ(h.heli_x, 16384);
    EXPECT_EQ(h.heli_z, 16384);
    // Joined by OR, the values give zero only if each one is zero; in a sum, a negative could
    // cancel a positive.
    EXPECT_EQ(h.altitude | h.airspeed | h.climb_rate | h.bank | h.view_roll | h.engine_rpm |
                  h.rotor_rpm | h.cyclic_pitch | g->view.item_shift,
              0);
    // The horizon row and the pitch go together as 100 less the pitch: 80 with 20 before the
    // reset, 100 with 0 after it.
    EXPECT_EQ(h.horizon_y, 100);
    EXPECT_EQ(h.fuel, 32767);
    EXPECT_EQ(h.collective, 7);
    EXPECT_EQ(h.heading, 64);
    EXPECT_EQ(h.pedal, 8);
    EXPECT_EQ(h.collective_limit, 14);
    EXPECT_EQ(h.engine_rpm_max, 6500);
    EXPECT_EQ(g->failures.hull_points, 255);
    EXPECT_EQ(g->failures.gauge_levels, (std::array<uint8_t, 5>{127, 190, 127, 64, 64}));
    for (int n = 0; n < lamp_count; ++n) {
        EXPECT_EQ(g->failures.lamp_flags[n], (n >= 6 && n <= 27) ? 0 : 1) << "lamp " << n;
    }
    // What carries over from one mission to the next.
    EXPECT_EQ(s.wind_speed, 9);
    EXPECT_EQ(s.wind_direction, 200);
    EXPECT_EQ(s.video_mode, 0x0D);
    EXPECT_EQ(s.mission_number, 4);
    EXPECT_EQ(g->sound.sound_enabled, 0);
    EXPECT_EQ(h.rotor_spinup_step, 9);
    EXPECT_EQ(h.target_airspeed, 33);
    EXPECT_EQ(g->failures.repair_index, 7);
}

TEST(WorldData, SavedOnceAndLaidBackBeforeEachMenu) {
    auto g = std::make_unique<Game>();
    g->world_data[0] = 0x1234;
    shell::save_world_data(*g);
    g->world_data[0] = 0;
    g->world_data[999] = 7;  // a mission changed its lists
    shell::restore_world_data(*g);
    EXPECT_EQ(g->world_data[0], 0x1234);
    // The test gave this word no value before the save, so the backup itself is what it is
    // compared with.
    EXPECT_EQ(g->world_data[999], g->world_data_backup[999]);
    EXPECT_EQ(g->world_data, g->world_data_backup);
}

}  // namespace
