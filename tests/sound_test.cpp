// The speaker: the rotor sound's pulses at each engine speed, Alt-S, and the bell.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/speaker.hpp"
#include "pc/virtual_host.hpp"
#include "shell/game.hpp"

namespace {

// A flight's sound alone: the frame loop's gating, then the three ticks of a frame.
class SpeakerFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        g = std::make_unique<Game>();
        g->pc.attach(&host);
        controls::install_tick_hook(*g);
        g->sound.rotor_sound_active = 1;
        g->sound.rotor_pulse_start = 1;
    }
    void TearDown() override { g->pc.attach(nullptr); }

    bool speaker_on() { return (g->pc.in(0x61) & 3) == 3; }

    // One frame at this engine speed: '#' for each tick the speaker is on after, '.' off.
    std::string frame(uint16_t rpm) {
        g->heli.engine_rpm = rpm;
        controls::gate_rotor_sound(*g);
        std::string ticks;
        for (int t = 0; t < 3; ++t) {
            host.advance(pc::clocks_per_tick);
            ticks += speaker_on() ? '#' : '.';
        }
        return ticks;
    }

    std::string frames(uint16_t rpm, int n) {
        std::string all;
        for (int i = 0; i < n; ++i) {
            all += frame(rpm);
        }
        return all;
    }

    pc::VirtualHost host;
    std::unique_ptr<Game> g;
};

TEST_F(SpeakerFixture, RotorPatternFollowsTheEngine) {
    EXPECT_EQ(frames(0, 3), ".........");
    SetUp();
    EXPECT_EQ(frames(300, 3), "#.##.##.#");  // each frame restarts with the speaker off
    SetUp();
    EXPECT_EQ(frames(800, 3), "#.#.#.#.#");
    SetUp();
    EXPECT_EQ(frames(1200, 3), "#########");
}

TEST_F(SpeakerFixture, BuzzOutlastsASlowDownUntilFiveHundred) {
    EXPECT_EQ(frames(800, 2), "#.#.#.");
    EXPECT_EQ(frames(1200, 2), "######");
    EXPECT_EQ(frames(800, 2), "######");  // the pulse never ended: still continuous
    EXPECT_EQ(frames(400, 2), "#.##.#");  // chopped again
}

TEST_F(SpeakerFixture, AltSSilencesAtOnceAndRestartsWithAFreshPulse) {
    EXPECT_EQ(frames(1200, 1), "###");
    controls::toggle_sound(*g);
    EXPECT_EQ(g->sound.sound_enabled, 0);
    EXPECT_FALSE(speaker_on());
    EXPECT_EQ(frames(1200, 2), "......");
    controls::toggle_sound(*g);
    EXPECT_EQ(g->sound.sound_enabled, 0xFF);
    EXPECT_EQ(g->sound.rotor_pulse_start, 1);
    EXPECT_EQ(frames(1200, 1), "###");
}

TEST_F(SpeakerFixture, BellBeepsThenThePulseStartsAfresh) {
    frames(1200, 1);
    const uint64_t before = host.now_clocks();
    controls::sound_bell(*g);
    // The system beep: count 1331 for 31/64 of a second, then the speaker is off.
    EXPECT_EQ(g->pc.speaker().count(), 1331u);
    EXPECT_GE(host.now_clocks() - before, uint64_t{pc::timer_hz} * 31 / 64);
    EXPECT_FALSE(speaker_on());
    EXPECT_EQ(g->sound.rotor_pulse_start, 1);
    EXPECT_EQ(frame(1200), "###");
    EXPECT_EQ(g->pc.speaker().count(), 65536u);  // the rotor's count again
}

TEST_F(SpeakerFixture, NoBellWithSoundOff) {
    controls::toggle_sound(*g);
    const uint64_t before = host.now_clocks();
    controls::sound_bell(*g);
    EXPECT_EQ(host.now_clocks(), before);
    EXPECT_FALSE(speaker_on());
}

}  // namespace
