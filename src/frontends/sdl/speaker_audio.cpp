// The PC speaker heard through the host's sound card: SDL2 audio fed from the game's thread.
#include "frontends/sdl/speaker_audio.hpp"

#include <cstdio>

#include <algorithm>
#include <cmath>

#if defined(__linux__)
#include <sched.h>
#endif

#include "pc/machine.hpp"

namespace sdl_frontend {

namespace {

constexpr int wanted_rate_hz = 48000;
constexpr Uint16 wanted_buffer_samples = 512;  // about 11 ms

uint64_t latency_clocks() {
    return uint64_t{SpeakerAudio::latency_ms} * pc::timer_hz / 1000;
}

// On the audio thread. SDL asks for its thread's top priority, on Linux nice -20 unless rtkit
// grants more; but a time-shared thread, however nice, woken while another program runs on its
// processor waits milliseconds for that one's slice to end, and with every processor busy
// (a build beside the game) a block now and then comes so late that the sound card runs dry.
// The lowest fixed priority runs it the moment its sleep ends. It works for microseconds and
// sleeps every block, so it takes nothing from anyone. Where the system does not allow it,
// SDL's priority stays.
void run_before_time_shared_threads() {
#if defined(__linux__)
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_FIFO);
    (void)sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &param);
#endif
}

}  // namespace

SpeakerAudio::SpeakerAudio(const frontend_common::CounterClock& clock)
    : clock_(clock), pacer_(wanted_rate_hz, latency_clocks()) {}

std::unique_ptr<SpeakerAudio> SpeakerAudio::open(const frontend_common::CounterClock& clock,
                                                 std::string& error, float volume) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SpeakerAudio> audio(new SpeakerAudio(clock));
    SDL_AudioSpec want{};
    want.freq = wanted_rate_hz;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = wanted_buffer_samples;
    want.callback = callback;
    want.userdata = audio.get();
    SDL_AudioSpec have{};
    audio->device_ =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (audio->device_ == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The device opens paused: the renderer is made for the rate it gives before it starts.
    const auto rate = static_cast<uint32_t>(have.freq);
    audio->renderer_ = std::make_unique<pc::SpeakerRenderer>(
        rate, clock.at(SDL_GetPerformanceCounter()) - latency_clocks());
    audio->renderer_->set_volume(volume);
    audio->pacer_ = AudioPacer(rate, latency_clocks());
    audio->device_buffer_samples_ = have.samples;
    SDL_PauseAudioDevice(audio->device_, 0);
    return audio;
}

void SpeakerAudio::set_volume(float volume) {
    SDL_LockAudioDevice(device_);  // the audio thread renders with it
    renderer_->set_volume(volume);
    SDL_UnlockAudioDevice(device_);
}

SpeakerAudio::~SpeakerAudio() {
    release();
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for the callback to return
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SDLCALL SpeakerAudio::callback(void* self, Uint8* stream, int bytes) {
    auto* out = reinterpret_cast<float*>(stream);
    const size_t count = static_cast<size_t>(bytes) / sizeof(float);
    auto* audio = static_cast<SpeakerAudio*>(self);
    if (!audio->priority_raised_) {
        run_before_time_shared_threads();
        audio->priority_raised_ = true;
    }
    const uint64_t asked = audio->clock_.at(SDL_GetPerformanceCounter());
    audio->fill(out, count);
    if (audio->released_.exchange(false)) {
        audio->released_samples_.store(audio->delivered_samples_.load() + count);
        audio->released_clocks_.store(asked);
    }
    audio->delivery_sequence_.fetch_add(1);
    audio->delivered_samples_.fetch_add(count);
    audio->delivery_clocks_.store(asked);
    audio->delivery_sequence_.fetch_add(1);
}

void SpeakerAudio::report_at_exit() const {
    if (queue_.dropped() != 0) {
        std::fprintf(stderr, "hoverlance: the sound fell behind and missed %llu speaker changes\n",
                     static_cast<unsigned long long>(queue_.dropped()));
    }
    if (SDL_getenv("HOVERLANCE_SOUND_REPORT") != nullptr) {
        const Feed f = feed();
        std::fprintf(stderr, "hoverlance: sound: %llu blocks, %llu underruns\n",
                     static_cast<unsigned long long>(f.blocks),
                     static_cast<unsigned long long>(f.underruns));
    }
}

SpeakerAudio::Delivery SpeakerAudio::last_delivery() const {
    for (;;) {
        const uint64_t sequence = delivery_sequence_.load();
        Delivery d{delivered_samples_.load(), delivery_clocks_.load()};
        if ((sequence & 1) == 0 && delivery_sequence_.load() == sequence) {
            return d;
        }
    }
}

void SpeakerAudio::hold_while_silent() {
    const uint64_t wait_samples = uint64_t{hold_after_ms} * renderer_->sample_rate_hz() / 1000;
    if (held_ || rested_samples_.load() < wait_samples || queue_.waiting() != 0) {
        return;
    }
    SDL_LockAudioDevice(device_);
    held_ = true;
    if (rested_samples_.load() == 0) {
        release();  // a block of sound was made just before
    }
}

void SpeakerAudio::release() {
    if (held_) {
        held_ = false;
        released_.store(true);
        SDL_UnlockAudioDevice(device_);
    }
}

void SpeakerAudio::fill(float* out, size_t count) {
    const uint64_t asked = clock_.at(SDL_GetPerformanceCounter());
    const uint64_t block_clocks = count * pc::timer_hz / renderer_->sample_rate_hz();
    meter_.delivered(asked, block_clocks, rested_samples_.load() == 0);
    underruns_.store(meter_.underruns());
    blocks_.store(meter_.blocks());
    while (count > 0) {
        const size_t n = std::min(count, pc::SpeakerRenderer::max_block);
        const uint64_t now = clock_.at(SDL_GetPerformanceCounter());
        const bool silent = rested_samples_.load() != 0;
        if (silent) {
            pacer_.restart();  // silence keeps to the clock exactly
        }
        const AudioPacer::Block block = pacer_.next(renderer_->rendered_clocks(), now, n);
        if (block.skip) {
            renderer_->skip_to(block.skip_to_clocks);
        }
        pc::SpeakerEvent due;
        if (silent && (!queue_.peek(due) || due.clocks >= block.end_clocks)) {
            // The cone has come to rest and nothing moves it in this block: its samples are the
            // rest's one value, and the speaker's time moves on without working through them.
            renderer_->skip_to(block.end_clocks);
            std::fill_n(out, n, rest_sample_);
            rested_samples_.store(rested_samples_.load() + n);
        } else {
            bool changed = false;
            renderer_->render(out, n, block.end_clocks,
                              [this, &changed](uint64_t end, pc::SpeakerEvent& e) {
                                  if (!queue_.peek(e) || e.clocks >= end) {
                                      return false;
                                  }
                                  queue_.pop();
                                  changed = true;
                                  return true;
                              });
            // At rest the filters stand still, the last bits of the speaker's hold (a cone
            // held out, the DC blocker's remainder) a constant far below hearing.
            const float first = out[0];
            rest_sample_ = first;
            const bool rests = !changed && std::fabs(first) < 1e-6f &&
                               std::all_of(out, out + n, [first](float s) { return s == first; });
            rested_samples_.store(rests ? n : 0);
        }
        out += n;
        count -= n;
    }
}

}  // namespace sdl_frontend
