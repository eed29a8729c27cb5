// Touch-down, landing at a base, the end of a mission and the crash.
#include <gtest/gtest.h>

#include <memory>

#include "pc/virtual_host.hpp"
#include "shell/game.hpp"
#include "shell/landing.hpp"
#include "video/adapter.hpp"
#include "video/lines.hpp"

namespace {

// The tests set up a helicopter's state, call one landing or crash routine and check what it
// leaves behind. The first ones separate a landing from a crash and check which values a landing
// resets; the next ones cover being at a base, which ends a mission once it is decided. The crash
// test needs a host attached to the game, since it counts screen changes and speaker changes and
// measures the time the noise takes.
TEST(TouchDown, CrashOrLanding) {
    // A crash takes a climb rate below -5 or an airspeed of 50 or more. The airspeed is signed, so
    // -200 still lands.
    const struct {
        int16_t climb, airspeed;
        bool crash;
    } cases[] = {{-5, 49, false}, {-6, 0, true}, {0, 50, true}, {-1, -200, false}, {-5, -1, false}};
    for (const auto& c : cases) {
        auto g = std::make_unique<Game>();
        g->heli.climb_rate = c.climb;
        g->heli.airspeed = c.airspeed;
        EXPECT_EQ(shell::touch_down_is_crash(*g), c.crash) << c.climb << "/" << c.airspeed;
    }
}

TEST(TouchDown, LandingLevelsAndStopsButKeepsTheControls) {
    auto g = std::make_unique<Game>();
    HeliState& h = g->heli;
    h.altitude = -3;
    h.airspeed = 20;
    h.climb_rate = -4;
    h.bank = 32;
    // As a signed 16-bit value this is -8, a roll to the other side.
    h.view_roll = 0xFFF8;
    h.cyclic_pitch = 20;
    h.horizon_y = 80;
    h.engine_rpm = 3000;
    h.collective = 5;
    h.heading = 99;
    g->view.item_shift = 3;
    shell::land(*g);
    // The OR is zero only if every one of the values is zero.
    EXPECT_EQ(h.altitude | h.airspeed | h.climb_rate | h.bank | h.view_roll | h.cyclic_pitch |
                  g->view.item_shift,
              0);
    EXPECT_EQ(h.horizon_y, 100);
    EXPECT_EQ(h.engine_rpm, 3000);
    EXPECT_EQ(h.collective, 5);
    EXPECT_EQ(h.heading, 99);
}

// The distance must stay below 256: 255 to either side of 16384 is at the base, 256 is not.
TEST(BaseLanding, WithinTwoHundredFiftySixOfAnyBase) {
    const struct {
        uint16_t x, z;
        uint8_t at_base;
    } cases[] = {
        {16384 + 255, 16384, 1}, {16384 + 256, 16384, 0}, {16384 - 255, 16384, 1},
        {11264, 21504 - 100, 1}, {21504, 11264 + 300, 0}, {1000, 1000, 0},
    };
    for (const auto& c : cases) {
        auto g = std::make_unique<Game>();
        g->heli.heli_x = c.x;
        g->heli.heli_z = c.z;
        // The flag starts out opposite to the expected value, so the check has to clear it as well
        // as set it.
        g->state.at_base = 1 - c.at_base;
        shell::check_base_landing(*g);
        EXPECT_EQ(g->state.at_base, c.at_base) << c.x << "," << c.z;
        EXPECT_EQ(g->state.mission_over, 0);
    }
}

TEST(BaseLanding, ADecidedMissionEndsAtABase) {
    for (const uint8_t success : {0, 1}) {
        auto g = std::make_unique<Game>();
        video::select_adapter(*g, '2');
        // The position is left as a new game has it, and the test relies on that being at a base.
        g->state.mission_finished = 1;
        g->state.mission_success = success;
        g->sound.rotor_sound_active = 1;
        shell::check_base_landing(*g);
        EXPECT_EQ(g->state.mission_over, 1);
        EXPECT_EQ(g->sound.rotor_sound_active, 0);
        // The box: black inside, its outline in the panel colour.
        EXPECT_EQ(video::read_pixel(*g, 52, 40), g->roles.panel);
        EXPECT_EQ(video::read_pixel(*g, 60, 45), 0);
    }
}

class CountingHost : public pc::VirtualHost {
  public:
    void display_changed(pc::Machine&) override { ++frames; }
    void speaker_changed(const pc::SpeakerEvent&) override { ++speaker_changes; }
    int frames = 0;
    int speaker_changes = 0;
};

TEST(Crash, FlashesNoiseAndReset) {
    for (const uint8_t sound : {0xFF, 0x00}) {
        auto g = std::make_unique<Game>();
        CountingHost host;
        g->pc.attach(&host);
        video::select_adapter(*g, '2');
        // Selecting the adapter may already have reported a display change, so the count starts
        // after it.
        host.frames = 0;
        g->sound.sound_enabled = sound;
        g->state.heli_destroyed = 1;
        g->heli.altitude = 500;
        g->shots.hit_kind = 2;
        // A copy, because the flashes change the roles and the sequence must put them back.
        const ColourRoles before = g->roles;
        const uint64_t start = host.now_clocks();
        shell::crash_sequence(*g);
        // The bright flash, four times three flashes, the "MISSION FAILED" screen.
        EXPECT_EQ(host.frames, 14);
        if (sound != 0) {
            EXPECT_GT(host.speaker_changes, 20);  // 96 random clicks, about half of them flips
            // 96 steps of 12288 empty loop passes: about 44 ms each on the PC.
            EXPECT_NEAR(double(host.now_clocks() - start) / pc::timer_hz, 96 * 0.0438, 0.05);
        } else {
            EXPECT_EQ(host.speaker_changes, 0);
            // Without sound no time passes at all: the noise alone makes the sequence last.
            EXPECT_EQ(host.now_clocks(), start);
        }
        EXPECT_EQ(g->roles.frame_black, before.frame_black);
        EXPECT_EQ(g->roles.sky, before.sky);
        EXPECT_EQ(g->roles.ground, before.ground);
        EXPECT_EQ(g->state.heli_destroyed, 0);  // the reset ran
        EXPECT_EQ(g->heli.altitude, 0);
        EXPECT_EQ(g->shots.hit_kind, 0);
        EXPECT_EQ(video::read_pixel(*g, 0, 0), g->roles.panel);
        // The host was declared after the game and is destroyed before it, so it is detached
        // first.
        g->pc.attach(nullptr);
    }
}

}  // namespace
