// The PC speaker's cone as sound: the timeline of its drive rendered into band-limited samples.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "pc/host.hpp"
#include "pc/machine.hpp"

namespace pc {

// Turns the speaker's changes (port 61h and timer channel 2) into PCM samples. The cone rests
// while the data bit is clear; with the data bit set it is pushed out, and with the timer gate
// set as well it follows channel 2's square wave. Every move of the cone is placed at its exact
// time as a band-limited step (a windowed sinc, integrated), so the square wave does not alias
// into a whistle; then two gentle poles of low-pass, as a small speaker has, and a DC blocker
// take out what no speaker can give (a cone held out is silent). Deterministic: the same changes
// give the same samples.
class SpeakerRenderer {
  public:
    static constexpr size_t max_block = 4096;      // samples a call to render may ask for
    static constexpr float default_volume = 0.4f;  // a full swing of the cone, against full scale

    // The speaker at rest at `start_clocks` (timer clocks), rendered at `sample_rate_hz`.
    SpeakerRenderer(uint32_t sample_rate_hz, uint64_t start_clocks);

    // Renders `count` samples (at most max_block) that cover the speaker's time from the end of
    // the previous block up to `end_clocks`: a block stretched or squeezed a little plays a
    // little higher or lower, which lets a frontend follow a sound card's own clock.
    // `next_event(end_clocks, event)` gives the changes before `end_clocks` in time order, one a
    // call, and returns false when there is none left; a change older than the block counts at
    // the block's start.
    template <typename NextEvent>
    void render(float* out, size_t count, uint64_t end_clocks, NextEvent&& next_event) {
        begin_block(count, end_clocks);
        SpeakerEvent event;
        while (next_event(end_clocks, event)) {
            change(event);
        }
        finish_block(out);
    }

    // The speaker's time up to which samples have been rendered.
    uint64_t rendered_clocks() const { return block_start_; }
    // Moves the timeline on to `clocks` without sound for the time skipped (a frontend that
    // fell behind its sound card); the cone's drive stays as it was.
    void skip_to(uint64_t clocks);
    uint32_t sample_rate_hz() const { return sample_rate_hz_; }
    void set_volume(float volume) { volume_ = volume; }

    // Samples between the start of a change and its full effect: the band-limited step is
    // centred this many samples after the change.
    static constexpr int delay_samples = 15;

  private:
    static constexpr int taps = 32;     // width of the band-limited step, in samples
    static constexpr int phases = 256;  // fractions of a sample the steps are placed at

    void begin_block(size_t count, uint64_t end_clocks);
    void change(const SpeakerEvent& event);
    void finish_block(float* out);
    void advance_to(uint64_t clocks);  // the square wave's own edges before `clocks`
    void step_at(uint64_t clocks, double delta);
    void set_level(uint64_t clocks, double level);
    double driven_level() const;

    uint32_t sample_rate_hz_;
    float volume_ = default_volume;

    // The drive as the last change left it.
    uint8_t port61_ = 0;
    uint8_t mode_ = 3;
    uint32_t count_ = 65536;
    bool timer_high_ = true;      // channel 2's output
    bool timer_running_ = false;  // the square wave's edges are followed one by one
    uint64_t next_edge_ = 0;      // clocks of the timer output's next change
    double level_ = 0.0;          // the cone: 0 at rest, 1 pushed out
    bool level_pending_ = false;  // after a skip: the cone moves at the next block's start

    // The block being rendered.
    uint64_t block_start_;
    uint64_t block_end_;
    size_t block_count_ = 0;
    uint64_t cursor_;  // the time up to which the square wave's edges are placed

    // The steps' sinc impulses waiting to be summed into samples (a block and a step's width).
    std::array<double, max_block + taps + 1> impulses_{};
    double integral_ = 0.0;  // the band-limited cone position
    double low_pass_1_ = 0.0;
    double low_pass_2_ = 0.0;
    double dc_ = 0.0;
    double low_pass_coefficient_;
    double dc_coefficient_;
    std::array<std::array<float, taps>, phases + 1> kernel_{};
};

}  // namespace pc

namespace pc {

inline constexpr size_t timeline_block_samples = 1024;

// How many samples render_timeline makes from `start_clocks` to `end_clocks`.
constexpr uint64_t timeline_samples(uint64_t start_clocks, uint64_t end_clocks,
                                    uint32_t sample_rate_hz) {
    const uint64_t span = end_clocks > start_clocks ? end_clocks - start_clocks : 0;
    return span / timer_hz * sample_rate_hz + span % timer_hz * sample_rate_hz / timer_hz;
}

// Renders a whole recorded timeline (`count` changes in time order) from `start_clocks` to
// `end_clocks` at `sample_rate_hz`, block by block: `sink(samples, n)` takes each block of at
// most timeline_block_samples.
template <typename Sink>
void render_timeline(const SpeakerEvent* events, size_t count, uint64_t start_clocks,
                     uint64_t end_clocks, uint32_t sample_rate_hz, Sink&& sink) {
    constexpr uint64_t block = timeline_block_samples;
    auto renderer = std::make_unique<SpeakerRenderer>(sample_rate_hz, start_clocks);
    auto samples = std::make_unique<float[]>(block);
    const uint64_t total = timeline_samples(start_clocks, end_clocks, sample_rate_hz);
    size_t next = 0;
    for (uint64_t done = 0; done < total;) {
        const uint64_t n = std::min(block, total - done);
        done += n;
        const uint64_t block_end = start_clocks + done * timer_hz / sample_rate_hz;
        renderer->render(samples.get(), n, block_end, [&](uint64_t end, SpeakerEvent& event) {
            if (next == count || events[next].clocks >= end) {
                return false;
            }
            event = events[next++];
            return true;
        });
        sink(static_cast<const float*>(samples.get()), static_cast<size_t>(n));
    }
}

}  // namespace pc
