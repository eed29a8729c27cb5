// The speaker's way to the sound card: the lock-free queue, the pacing of blocks, the device.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "frontends/sdl/audio_pacer.hpp"
#include "frontends/sdl/speaker_audio.hpp"
#include "frontends/sdl/speaker_queue.hpp"
#include "pc/machine.hpp"

namespace {

using sdl_frontend::AudioPacer;
using sdl_frontend::SpeakerQueue;

pc::SpeakerEvent at(uint64_t clocks) {
    pc::SpeakerEvent e;
    e.clocks = clocks;
    return e;
}

TEST(SpeakerQueue, InOrderAroundTheRingAndDropsWhenFull) {
    auto q = std::make_unique<SpeakerQueue>();
    pc::SpeakerEvent e;
    EXPECT_FALSE(q->peek(e));
    uint64_t next_in = 0;
    uint64_t next_out = 0;
    for (int round = 0; round < 5; ++round) {  // round the ring more than once
        const size_t room = SpeakerQueue::capacity - q->waiting();
        for (size_t i = 0; i < room; ++i) {
            ASSERT_TRUE(q->push(at(next_in++)));
        }
        EXPECT_FALSE(q->push(at(999999)));  // full: dropped, not waited for
        EXPECT_EQ(q->waiting(), SpeakerQueue::capacity);
        for (size_t i = 0; i < SpeakerQueue::capacity - 7; ++i) {
            ASSERT_TRUE(q->peek(e));
            ASSERT_EQ(e.clocks, next_out++);
            q->pop();
        }
    }
    EXPECT_EQ(q->dropped(), 5u);
}

// The game's thread writes while the audio thread reads: every change arrives once and in
// order, or is counted as dropped.
TEST(SpeakerQueue, OneWriterOneReaderTogether) {
    auto q = std::make_unique<SpeakerQueue>();
    constexpr uint64_t total = 500'000;
    uint64_t pushed = 0;
    std::thread writer([&] {
        for (uint64_t i = 1; i <= total; ++i) {
            pushed += q->push(at(i)) ? 1 : 0;
        }
    });
    uint64_t received = 0;
    uint64_t last = 0;
    bool in_order = true;
    pc::SpeakerEvent e;
    while (last < total) {
        if (q->peek(e)) {
            in_order = in_order && e.clocks > last;
            last = e.clocks;
            ++received;
            q->pop();
        } else if (received + q->dropped() == total) {
            break;
        }
    }
    writer.join();
    while (q->peek(e)) {
        ++received;
        q->pop();
    }
    EXPECT_TRUE(in_order);
    EXPECT_EQ(received, pushed);
    EXPECT_EQ(received + q->dropped(), total);
}

constexpr uint64_t latency = 40 * pc::timer_hz / 1000;

// A sound card 0.01 % fast and one called at uneven moments: the blocks follow the game's
// clock a latency behind, never stretched beyond 0.2 %, never skipping once started.
TEST(AudioPacer, FollowsTheGameClockWithinUnheardStretch) {
    for (const double card_speed : {1.0001, 0.9999, 1.0}) {
        AudioPacer pacer(48000, latency);
        const size_t n = 512;
        const double block_s = n / 48000.0 / card_speed;
        uint64_t rendered = 1000;
        double wall_s = 10.0;
        int skips = 0;
        double worst_stretch = 0.0;
        double lag_s = 0.0;
        for (int i = 0; i < 60000; ++i) {  // about ten minutes of sound
            const double jitter = (i % 3 == 0 ? 0.004 : 0.0) - (i % 7 == 0 ? 0.003 : 0.0);
            const auto now = static_cast<uint64_t>((wall_s + jitter) * pc::timer_hz);
            const AudioPacer::Block b = pacer.next(rendered, now, n);
            if (b.skip) {
                ++skips;
                rendered = b.skip_to_clocks;
            } else {
                const double nominal = n * double(pc::timer_hz) / 48000;
                worst_stretch =
                    std::max(worst_stretch, std::abs((b.end_clocks - rendered) / nominal - 1.0));
            }
            rendered = b.end_clocks;
            lag_s = (double(now) - double(rendered)) / pc::timer_hz;
            wall_s += block_s;
        }
        EXPECT_EQ(skips, 1) << card_speed;  // the first block only
        EXPECT_LE(worst_stretch, AudioPacer::max_stretch + 1e-6) << card_speed;
        EXPECT_NEAR(lag_s, 0.040, 0.012) << card_speed;
    }
}

TEST(AudioPacer, SkipsAStallAndWaitsWhenFarAhead) {
    AudioPacer pacer(48000, latency);
    const uint64_t nominal = 512 * pc::timer_hz / 48000;
    uint64_t now = 100 * pc::timer_hz;
    AudioPacer::Block b = pacer.next(0, now, 512);
    ASSERT_TRUE(b.skip);
    EXPECT_EQ(b.end_clocks, now - latency);
    EXPECT_EQ(b.end_clocks - b.skip_to_clocks, nominal);
    // The game's clock a second further on at the next call (a stall): skipped in silence.
    now += pc::timer_hz;
    b = pacer.next(b.end_clocks, now, 512);
    EXPECT_TRUE(b.skip);
    EXPECT_EQ(b.end_clocks, now - latency);
    // Asked for a second's worth at once: the speaker's time stands while the clock comes up.
    uint64_t rendered = b.end_clocks;
    for (int i = 0; i < 94; ++i) {
        b = pacer.next(rendered, now, 512);
        EXPECT_FALSE(b.skip);
        EXPECT_GT(b.end_clocks, rendered);
        rendered = b.end_clocks;
    }
    EXPECT_LT(rendered - (now - latency), pc::timer_hz / 3);
}

// The device as the window opens it (SDL's dummy driver stands for a sound card): the audio
// thread drains the changes, each once its time has come.
TEST(SpeakerAudio, TheAudioThreadTakesTheChanges) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    const frontend_common::CounterClock clock{
        pc::VirtualHost::noon_clocks, SDL_GetPerformanceCounter(), SDL_GetPerformanceFrequency()};
    std::string error;
    auto audio = sdl_frontend::SpeakerAudio::open(clock, error);
    ASSERT_NE(audio, nullptr) << error;
    EXPECT_GT(audio->sample_rate_hz(), 0u);
    const uint64_t now = clock.at(SDL_GetPerformanceCounter());
    for (uint8_t i = 0; i < 100; ++i) {
        pc::SpeakerEvent e;
        e.clocks = now + i * 100;
        e.port61 = i & 3;
        e.channel2_mode = 3;
        e.channel2_count = 1331;
        audio->push(e);
    }
    for (int i = 0; i < 200 && audio->queue().waiting() != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(audio->queue().waiting(), 0u);
    EXPECT_EQ(audio->queue().dropped(), 0u);
    audio.reset();

    // No device: nothing opens, and the reason is given.
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(sdl_frontend::SpeakerAudio::open(clock, error), nullptr);
    EXPECT_FALSE(error.empty());
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
