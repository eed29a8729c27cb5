// The PC speaker's cone as sound: the timeline of its drive rendered into band-limited samples.
#include "pc/speaker_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pc/machine.hpp"

namespace pc {

namespace {

constexpr double pi = 3.14159265358979323846;

// The band-limited step's sinc reaches up to this fraction of the sample rate; its Kaiser window
// puts the stop band just under half the rate, so a square wave's high harmonics fold back
// into the audible band only some 80 dB down.
constexpr double step_cutoff = 0.4;
constexpr double kaiser_beta = 8.0;

// A small speaker's cone cannot follow much above a few kHz, nor hold itself out.
constexpr double speaker_top_hz = 7000.0;
constexpr double dc_blocker_hz = 10.0;

// The modified Bessel function I0, by its power series (it converges fast for the window's
// arguments).
double bessel_i0(double x) {
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k < 50; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
        if (term < sum * 1e-17) {
            break;
        }
    }
    return sum;
}

double one_pole(double hz, uint32_t sample_rate_hz) {
    return 1.0 - std::exp(-2.0 * pi * hz / sample_rate_hz);
}

}  // namespace

SpeakerRenderer::SpeakerRenderer(uint32_t sample_rate_hz, uint64_t start_clocks)
    : sample_rate_hz_(std::max<uint32_t>(sample_rate_hz, 1)),
      block_start_(start_clocks),
      block_end_(start_clocks),
      cursor_(start_clocks),
      low_pass_coefficient_(
          one_pole(std::min(speaker_top_hz, 0.35 * sample_rate_hz_), sample_rate_hz_)),
      dc_coefficient_(one_pole(dc_blocker_hz, sample_rate_hz_)) {
    // Row p holds the impulse for a step p / phases of a sample after a sample's time, centred
    // delay_samples later; each row sums to 1, so the summed impulses rise by the step exactly.
    const double half_width = taps / 2.0;
    const double i0_beta = bessel_i0(kaiser_beta);
    for (int p = 0; p <= phases; ++p) {
        double row[taps];
        double sum = 0.0;
        for (int k = 0; k < taps; ++k) {
            const double x = k - static_cast<double>(p) / phases - delay_samples;
            const double u = 2.0 * step_cutoff * x;
            const double sinc = u == 0.0 ? 1.0 : std::sin(pi * u) / (pi * u);
            const double r = x / half_width;
            const double window =
                r * r < 1.0 ? bessel_i0(kaiser_beta * std::sqrt(1.0 - r * r)) / i0_beta : 0.0;
            row[k] = sinc * window;
            sum += row[k];
        }
        for (int k = 0; k < taps; ++k) {
            kernel_[p][k] = static_cast<float>(row[k] / sum);
        }
    }
}

void SpeakerRenderer::skip_to(uint64_t clocks) {
    if (clocks <= block_start_) {
        return;
    }
    if (timer_running_ && next_edge_ < clocks) {
        // The square wave runs on unheard: whole periods at once, then its last edges.
        const uint64_t periods = (clocks - next_edge_) / count_;
        next_edge_ += periods * count_;
        while (next_edge_ < clocks) {
            timer_high_ = !timer_high_;
            next_edge_ += timer_high_ ? (count_ + 1) / 2 : count_ / 2;
        }
    }
    block_start_ = clocks;
    block_end_ = clocks;
    cursor_ = clocks;
    level_pending_ = true;
}

void SpeakerRenderer::begin_block(size_t count, uint64_t end_clocks) {
    block_count_ = std::clamp<size_t>(count, 1, max_block);
    block_end_ = std::max(end_clocks, block_start_ + 1);
    if (level_pending_) {
        level_pending_ = false;
        set_level(block_start_, driven_level());
    }
}

double SpeakerRenderer::driven_level() const {
    if ((port61_ & 2) == 0) {
        return 0.0;  // data clear: the cone rests
    }
    if ((port61_ & 1) == 0 || mode_ != 3) {
        // Gate closed: channel 2's output stays high and the cone stays out. The game and the
        // BIOS use only the square wave (mode 3); another mode is heard as a steady high.
        return 1.0;
    }
    if (!timer_running_) {
        // A square wave above half the sample rate: no cone follows it, it sits at its mean.
        return static_cast<double>((count_ + 1) / 2) / count_;
    }
    return timer_high_ ? 1.0 : 0.0;
}

void SpeakerRenderer::change(const SpeakerEvent& event) {
    const uint64_t t = std::clamp(event.clocks, cursor_, block_end_ - 1);
    advance_to(t);
    const uint8_t bits = event.port61 & 3;
    const bool gate_was_open = (port61_ & 1) != 0;
    const bool gate = (bits & 1) != 0;
    const uint32_t count =
        event.channel2_count == 0 || event.channel2_count > 65536 ? 65536 : event.channel2_count;
    // A change that leaves port 61h as it was loaded a count or a mode: the counter starts a
    // fresh period, output high. So does the gate opening.
    const bool restart = bits == port61_ || (gate && !gate_was_open) || count != count_ ||
                         event.channel2_mode != mode_;
    port61_ = bits;
    mode_ = event.channel2_mode;
    count_ = count;
    timer_running_ = gate && mode_ == 3 && uint64_t{count_} * sample_rate_hz_ >= 2ull * timer_hz;
    if (!gate) {
        timer_high_ = true;
    } else if (restart) {
        timer_high_ = true;
        next_edge_ = t + (count_ + 1) / 2;
    }
    set_level(t, driven_level());
}

void SpeakerRenderer::advance_to(uint64_t clocks) {
    if (timer_running_) {
        if ((port61_ & 2) == 0 && next_edge_ + count_ < clocks) {
            // Nothing to hear with the data bit clear: skip whole periods.
            next_edge_ += (clocks - next_edge_) / count_ * count_;
        }
        while (next_edge_ < clocks) {
            timer_high_ = !timer_high_;
            set_level(next_edge_, driven_level());
            next_edge_ += timer_high_ ? (count_ + 1) / 2 : count_ / 2;
        }
    }
    cursor_ = std::max(cursor_, clocks);
}

void SpeakerRenderer::set_level(uint64_t clocks, double level) {
    if (level != level_) {
        step_at(clocks, level - level_);
        level_ = level;
    }
}

void SpeakerRenderer::step_at(uint64_t clocks, double delta) {
    const double span = static_cast<double>(block_end_ - block_start_);
    const uint64_t since = clocks > block_start_ ? clocks - block_start_ : 0;
    double position = static_cast<double>(since) * block_count_ / span;
    position = std::clamp(position, 0.0, static_cast<double>(block_count_) - 1e-9);
    const auto first = static_cast<size_t>(position);
    const double phase = (position - first) * phases;
    const auto row = std::min(static_cast<int>(phase), phases - 1);
    const double blend = phase - row;
    const auto& a = kernel_[row];
    const auto& b = kernel_[row + 1];
    for (int k = 0; k < taps; ++k) {
        impulses_[first + k] += delta * ((1.0 - blend) * a[k] + blend * b[k]);
    }
}

void SpeakerRenderer::finish_block(float* out) {
    advance_to(block_end_);
    const double a = low_pass_coefficient_;
    const double b = dc_coefficient_;
    for (size_t i = 0; i < block_count_; ++i) {
        integral_ += impulses_[i];
        low_pass_1_ += a * (integral_ - low_pass_1_);
        low_pass_2_ += a * (low_pass_1_ - low_pass_2_);
        dc_ += b * (low_pass_2_ - dc_);
        const double sample = (low_pass_2_ - dc_) * volume_;
        out[i] = static_cast<float>(std::clamp(sample, -1.0, 1.0));
    }
    // The impulses reaching past the block begin the next one.
    std::memmove(impulses_.data(), impulses_.data() + block_count_, (taps + 1) * sizeof(double));
    std::fill(impulses_.begin() + taps + 1, impulses_.end(), 0.0);
    block_start_ = block_end_;
    cursor_ = std::max(cursor_, block_start_);
}

}  // namespace pc
