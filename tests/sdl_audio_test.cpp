// The speaker's way to the sound card: the lock-free queue, the pacing of blocks, the device.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "frontends/common/speaker_queue.hpp"
#include "frontends/sdl/audio_pacer.hpp"
#include "frontends/sdl/speaker_audio.hpp"
#include "frontends/sdl/underrun_meter.hpp"
#include "pc/machine.hpp"

namespace {

using frontend_common::SpeakerQueue;
using sdl_frontend::AudioPacer;

// The game's clock at noon from this moment on, as the window starts it.
frontend_common::CounterClock game_clock_from_now() {
    return {pc::VirtualHost::noon_clocks, SDL_GetPerformanceCounter(),
            SDL_GetPerformanceFrequency()};
}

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

// A listener's gaps, from the moments a sound card asked for its blocks of 100 clocks: it holds
// at most two and plays them at its rate.
TEST(UnderrunMeter, AGapIsHeardWhenTheCardHasPlayedAllItHeld) {
    struct Case {
        const char* what;
        std::vector<uint64_t> gaps;  // clocks between one call and the next, repeated in turn
        int calls;
        bool sounding;
        uint64_t underruns;
    };
    // Fed 6 % fast, as SDL's disk driver feeds it, and now and then a call late: it holds no
    // more for being fed fast.
    auto fast_then = [](uint64_t late) {
        std::vector<uint64_t> gaps(30, 94);
        gaps.push_back(late);
        return gaps;
    };
    const std::vector<Case> cases = {
        {"asked at its rate", {100}, 1000, true, 0},
        {"fed fast, calls nearly two blocks late", fast_then(199), 1000, true, 0},
        {"fed fast, one call just over two blocks late", fast_then(201), 32, true, 1},
        {"one call just over two blocks after the one before", {100, 100, 100, 201}, 8, true, 1},
        {"calls each 1.4 blocks apart: none two blocks late, the card still runs dry",
         {140},
         10,
         true,
         3},
        {"the same in silence", {140}, 10, false, 0},
        {"asked a little slower than it plays", {101}, 1000, true, 9},
    };
    for (const Case& c : cases) {
        sdl_frontend::UnderrunMeter meter;
        uint64_t now = 5000;
        for (int i = 0; i < c.calls; ++i) {
            meter.delivered(now, 100, c.sounding);
            now += c.gaps[static_cast<size_t>(i) % c.gaps.size()];
        }
        EXPECT_EQ(meter.blocks(), static_cast<uint64_t>(c.calls)) << c.what;
        EXPECT_EQ(meter.underruns(), c.underruns) << c.what;
    }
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
    const frontend_common::CounterClock clock = game_clock_from_now();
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

// The game's thread asks for the hold before every wait, also in flight: while the speaker
// sounds the audio thread must go on, however long the sound lasts.
TEST(SpeakerAudio, NeverHeldWhileTheSpeakerSounds) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    const frontend_common::CounterClock clock = game_clock_from_now();
    std::string error;
    auto audio = sdl_frontend::SpeakerAudio::open(clock, error);
    ASSERT_NE(audio, nullptr) << error;
    const uint64_t rate = audio->sample_rate_hz();
    auto wait_for_samples = [&](uint64_t count) {
        for (int i = 0; i < 1000 && audio->last_delivery().samples < count; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return audio->last_delivery().samples >= count;
    };
    pc::SpeakerEvent e;
    e.clocks = clock.at(SDL_GetPerformanceCounter());
    e.port61 = 3;
    e.channel2_mode = 3;
    e.channel2_count = 1193;  // 1 kHz, on and on
    audio->push(e);
    // Longer than the silence after which the thread is held.
    ASSERT_TRUE(wait_for_samples((sdl_frontend::SpeakerAudio::hold_after_ms + 500) * rate / 1000));
    audio->hold_while_silent();
    const uint64_t before = audio->last_delivery().samples;
    EXPECT_TRUE(wait_for_samples(before + rate / 10)) << "held while the speaker sounds";
    audio->release();
}

#if defined(__linux__)
// The scheduling policy of this process's thread whose name begins with `prefix`, or -1.
int policy_of_thread(const std::string& prefix) {
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (name.rfind(prefix, 0) == 0) {
            const int policy = sched_getscheduler(std::stoi(task.path().filename().string()));
            return policy < 0 ? -1 : policy & ~SCHED_RESET_ON_FORK;
        }
    }
    return -1;
}

// A fixed priority above time-sharing, where this system grants it to a thread of ours.
bool fixed_priority_allowed() {
    bool allowed = false;
    std::thread([&allowed] {
        sched_param param{};
        param.sched_priority = sched_get_priority_min(SCHED_FIFO);
        allowed = sched_setscheduler(0, SCHED_FIFO, &param) == 0;
    }).join();
    return allowed;
}

// Other programs keeping every processor busy must not keep the sound card waiting: the audio
// thread runs at a fixed priority, ahead of every time-shared thread, once it has been called.
TEST(SpeakerAudio, TheAudioThreadRunsAheadOfTimeSharedThreads) {
    if (!fixed_priority_allowed()) {
        GTEST_SKIP() << "this system grants no fixed priority to this process";
    }
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    const frontend_common::CounterClock clock = game_clock_from_now();
    std::string error;
    auto audio = sdl_frontend::SpeakerAudio::open(clock, error);
    ASSERT_NE(audio, nullptr) << error;
    for (int i = 0; i < 2000 && audio->last_delivery().samples == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(audio->last_delivery().samples, 0u) << "the audio thread was never called";
    EXPECT_EQ(policy_of_thread("SDLAudioP"), SCHED_FIFO);
    EXPECT_NE(sched_getscheduler(0) & ~SCHED_RESET_ON_FORK, SCHED_FIFO) << "only the audio thread";
}
#endif

// A speaker change against the samples the device is given (SDL's disk driver writes them to a
// file at the pace of a sound card): the change must be heard within 30 ms, also when it ends a
// silence through which the audio thread was held. A sound card plays the samples after the
// block it holds, so the first sample not yet handed over when the device asked for a block is
// heard one block after that moment; the change's first sound is heard as many samples later
// again as lie between them in the file. The moment counted from is the device's latest block
// when the change is made, or after a hold, its first block once let go (the timeline the file
// shows starts again there). The lag so counted comes from the samples and the clock readings
// the blocks were made with, not from how soon this test looked.
TEST(SpeakerAudio, AChangeIsHeardWithinThirtyMilliseconds) {
    for (const int held_ms : {0, 200}) {
        SCOPED_TRACE(held_ms == 0 ? "straight after a block" : "after a held silence");
        const std::string file = testing::TempDir() + "hoverlance_disk_audio_" +
                                 std::to_string(getpid()) + "_" + std::to_string(held_ms) + ".raw";
        SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
        SDL_setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        const frontend_common::CounterClock clock = game_clock_from_now();
        std::string error;
        auto audio = sdl_frontend::SpeakerAudio::open(clock, error);
        ASSERT_NE(audio, nullptr) << error;
        const uint64_t rate = audio->sample_rate_hz();
        const uint64_t buffer = audio->device_buffer_samples();
        auto wait_for_samples = [&](uint64_t count) {
            for (int i = 0; i < 100000 && audio->last_delivery().samples < count; ++i) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        };
        // The cone at rest from the start: silence, long enough for a hold when one is asked.
        const uint64_t rest_ms = held_ms == 0 ? 0 : sdl_frontend::SpeakerAudio::hold_after_ms;
        wait_for_samples(2 * buffer + rest_ms * rate / 1000);
        pc::SpeakerEvent e;
        e.port61 = 3;  // the gate and the data bit: channel 2's square wave reaches the cone
        e.channel2_mode = 3;
        e.channel2_count = 1193;  // 1 kHz
        sdl_frontend::SpeakerAudio::Delivery asked = audio->last_delivery();
        if (held_ms == 0) {
            e.clocks = clock.at(SDL_GetPerformanceCounter());
            audio->push(e);
        } else {
            audio->hold_while_silent();
            const uint64_t before = audio->last_delivery().samples;
            std::this_thread::sleep_for(std::chrono::milliseconds(held_ms));
            EXPECT_EQ(audio->last_delivery().samples, before) << "the audio thread ran on";
            e.clocks = clock.at(SDL_GetPerformanceCounter());
            audio->push(e);  // lets the audio thread go
            wait_for_samples(before + 1);
            // The block made first once let go, however late this thread looked.
            asked = audio->first_after_release();
            ASSERT_GT(asked.samples, before);
        }
        wait_for_samples(asked.samples + rate / 10);
        const uint64_t delivered = audio->last_delivery().samples;
        audio.reset();
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);

        std::FILE* f = std::fopen(file.c_str(), "rb");
        ASSERT_NE(f, nullptr) << file;
        std::vector<float> samples;
        float s = 0;
        while (std::fread(&s, sizeof s, 1, f) == 1) {
            samples.push_back(s);
        }
        std::fclose(f);
        std::remove(file.c_str());
        // Whatever the driver wrote before the first block (silence while it opened) comes
        // first.
        ASSERT_GE(samples.size(), delivered);
        const uint64_t first_block = samples.size() - delivered;
        uint64_t heard = samples.size();
        for (uint64_t i = first_block; i < samples.size(); ++i) {
            if (std::fabs(samples[i]) > 1e-3f) {
                heard = i;
                break;
            }
        }
        ASSERT_LT(heard, samples.size()) << "the change was never heard";
        ASSERT_GE(heard, first_block + asked.samples) << "heard in samples handed over before it";
        const uint64_t heard_at = asked.asked_clocks * rate +
                                  (buffer + heard - first_block - asked.samples) * pc::timer_hz;
        ASSERT_GE(heard_at, e.clocks * rate) << "heard before it was made";
        const uint64_t lag = (heard_at - e.clocks * rate) / pc::timer_hz;  // in samples
        EXPECT_LE(lag * 1000, 30 * rate) << lag << " samples at " << rate << " Hz";
        RecordProperty(held_ms == 0 ? "lag_samples" : "lag_samples_after_hold",
                       static_cast<int>(lag));
    }
}

}  // namespace
