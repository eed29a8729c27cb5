// The speaker rendered as sound: the buzz and the beep at their pitch, silence, no alias, no clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "pc/machine.hpp"
#include "pc/speaker_renderer.hpp"
#include "sound_analysis.hpp"

namespace {

using sound_analysis::peak;
using sound_analysis::rising_crossing_hz;
using sound_analysis::tone_level;

constexpr uint32_t rate = 48000;
constexpr uint64_t start = pc::VirtualHost::noon_clocks;

pc::SpeakerEvent drive(double at_s, uint8_t port61, uint32_t count = 65536) {
    pc::SpeakerEvent e;
    e.clocks = start + static_cast<uint64_t>(at_s * pc::timer_hz);
    e.port61 = port61;
    e.channel2_mode = 3;
    e.channel2_count = count;
    return e;
}

std::vector<float> render(const std::vector<pc::SpeakerEvent>& events, double seconds,
                          uint32_t sample_rate = rate) {
    std::vector<float> samples;
    pc::render_timeline(events.data(), events.size(), start,
                        start + static_cast<uint64_t>(seconds * pc::timer_hz), sample_rate,
                        [&](const float* s, size_t n) { samples.insert(samples.end(), s, s + n); });
    return samples;
}

TEST(SpeakerRenderer, BuzzAndBeepAtTheirPitch) {
    const struct {
        uint32_t count;
        double hz;
    } tones[] = {{65536, 18.2065}, {1331, 896.454}, {0x2000, 145.652}};
    for (const auto& t : tones) {
        for (const uint32_t sample_rate : {48000u, 44100u, 22050u}) {
            const auto s = render({drive(0.0, 3, t.count)}, 3.0, sample_rate);
            ASSERT_EQ(s.size(), size_t{3 * sample_rate});
            EXPECT_NEAR(rising_crossing_hz(s, sample_rate, sample_rate / 2, s.size()), t.hz,
                        t.hz * 1e-4)
                << t.count << " at " << sample_rate;
        }
    }
}

TEST(SpeakerRenderer, SilentWhenTheConeDoesNotMove) {
    // Data clear with the timer running, and the whole speaker off: exactly nothing.
    for (const uint8_t port61 : {0, 1}) {
        const auto s = render({drive(0.1, port61, 1331)}, 1.0);
        EXPECT_EQ(peak(s, 0, s.size()), 0.0f) << int(port61);
    }
    // The cone pushed out and held (gate closed, data set): a click, then silence.
    const auto held = render({drive(0.1, 2)}, 1.5);
    EXPECT_GT(peak(held, 0, rate / 5), 0.1f);
    EXPECT_LT(peak(held, rate, held.size()), 1e-3f);
    // Switched off in the middle of a beep: quiet within a fraction of a second.
    const auto cut = render({drive(0.0, 3, 1331), drive(0.5, 0, 1331)}, 1.5);
    EXPECT_GT(peak(cut, rate / 4, rate / 2), 0.1f);
    EXPECT_LT(peak(cut, rate, cut.size()), 1e-3f);
}

// A square wave's harmonics reach far above half the sample rate; sampled as they are, they
// fold back in between the true harmonics as a whistle. Here nothing but the harmonics stands
// out of the background.
TEST(SpeakerRenderer, BeepHasNoAliases) {
    const double f0 = double{pc::timer_hz} / 1331;
    const auto s = render({drive(0.0, 3, 1331)}, 1.5);
    const size_t from = rate / 4;
    const size_t n = rate;
    const double fundamental = tone_level(s, rate, from, n, f0);
    double worst = 0.0;
    double worst_hz = 0.0;
    for (double hz = 100.0; hz < 12000.0; hz += 47.0) {
        const double nearest = std::round(hz / f0) * f0;
        if (std::abs(hz - nearest) < 40.0) {
            continue;  // a harmonic of the beep itself
        }
        const double level = tone_level(s, rate, from, n, hz);
        if (level > worst) {
            worst = level;
            worst_hz = hz;
        }
    }
    EXPECT_LT(20.0 * std::log10(worst / fundamental), -70.0) << "at " << worst_hz << " Hz";
}

TEST(SpeakerRenderer, NeverBeyondFullScale) {
    // The harshest drive there is: the cone flipped at random, from a few clocks apart to a
    // tick apart, between stretches of buzz, beep and an ultrasonic count.
    std::vector<pc::SpeakerEvent> events;
    uint32_t r = 12345;
    uint64_t t = start;
    for (int i = 0; i < 4000; ++i) {
        r = r * 1103515245u + 12345u;
        t += 1 + (r >> 8) % (i % 3 == 0 ? 40 : 30000);
        pc::SpeakerEvent e;
        e.clocks = t;
        e.port61 = static_cast<uint8_t>((r >> 20) & 3);
        e.channel2_mode = 3;
        const uint32_t counts[] = {65536, 1331, 2, 40, 600};
        e.channel2_count = counts[(r >> 24) % 5];
        events.push_back(e);
    }
    const double seconds = double(t - start) / pc::timer_hz + 0.5;
    const auto s = render(events, seconds);
    const float p = peak(s, 0, s.size());
    EXPECT_LT(p, 0.6f);  // headroom: the limit of full scale is never reached
    EXPECT_GT(p, 0.2f);  // and loud enough to be heard
}

TEST(SpeakerRenderer, SameTimelineSameSamples) {
    const std::vector<pc::SpeakerEvent> events = {drive(0.0, 3), drive(0.05, 0), drive(0.3, 2),
                                                  drive(0.31, 0, 1331), drive(0.4, 3, 1331)};
    EXPECT_EQ(render(events, 1.0), render(events, 1.0));
}

}  // namespace
