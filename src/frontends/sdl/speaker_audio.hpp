// The PC speaker heard through the host's sound card: SDL2 audio fed from the game's thread.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "frontends/common/host_clock.hpp"
#include "frontends/common/speaker_queue.hpp"
#include "frontends/sdl/audio_pacer.hpp"
#include "frontends/sdl/underrun_meter.hpp"
#include "pc/speaker_renderer.hpp"

namespace sdl_frontend {

// The game's thread hands each change of the speaker to the queue; SDL's audio thread takes
// them and renders the speaker a fixed latency behind the machine's clock (`clock`, read on
// the audio thread from the performance counter).
class SpeakerAudio {
  public:
    // Every change reaches the queue the moment the game makes it, so the sound need only
    // stay behind the clock by the audio thread's unevenness; with the device's own buffer the
    // speaker is heard well within 30 ms of its picture.
    static constexpr uint32_t latency_ms = 15;

    // Opens the default audio device (48 kHz mono asked for, small buffers) and starts it; on
    // failure nullptr and the reason in `error`. `volume` is a full swing of the cone against
    // full scale; at 0 the speaker is still rendered, only silently.
    static std::unique_ptr<SpeakerAudio> open(const frontend_common::CounterClock& clock,
                                              std::string& error,
                                              float volume = pc::SpeakerRenderer::default_volume);
    ~SpeakerAudio();
    SpeakerAudio(const SpeakerAudio&) = delete;
    SpeakerAudio& operator=(const SpeakerAudio&) = delete;

    // Game thread: a change of the speaker; never waits (a full queue drops it).
    void push(const pc::SpeakerEvent& event) {
        release();
        queue_.push(event);
    }
    const frontend_common::SpeakerQueue& queue() const { return queue_; }
    // Game thread: the loudness from now on, as `open` takes it.
    void set_volume(float volume);
    uint32_t sample_rate_hz() const { return renderer_->sample_rate_hz(); }
    // The samples the device holds for playing at once, as it was opened.
    uint32_t device_buffer_samples() const { return device_buffer_samples_; }
    // The latest block handed to the device: the samples handed so far, with it, and the
    // machine's clock when the device asked for it. Any thread.
    struct Delivery {
        uint64_t samples = 0;
        uint64_t asked_clocks = 0;
    };
    Delivery last_delivery() const;
    // Game thread, at the end: a line on standard error if the sound missed changes, and the
    // blocks and underruns when HOVERLANCE_SOUND_REPORT is set.
    void report_at_exit() const;
    // The first block handed to the device after a hold was let go (release, or the change
    // that ends it), as last_delivery gave it then; {0, 0} before any. Any thread, once
    // last_delivery shows that block or a later one.
    Delivery first_after_release() const {
        return Delivery{released_samples_.load(), released_clocks_.load()};
    }

    // Game thread, before it waits: once the speaker has been silent for `hold_after_ms` (a wait
    // for the player: a menu, the pause, a question) with no change on its way, the audio
    // thread would only make silence, waking a hundred times a second for it; it is held until
    // the next change (or `release`), and the sound card plays silence meanwhile. The silence
    // follows the clock, so the change after it is heard as soon as any other.
    static constexpr uint32_t hold_after_ms = 2000;
    void hold_while_silent();
    void release();

    // How well the sound card was fed, counted on the audio thread: the blocks it asked for, and
    // the underruns, blocks of sound it asked for so late that it had played all it held (the
    // audio thread woke late; rendering a block takes microseconds).
    struct Feed {
        uint64_t blocks = 0;
        uint64_t underruns = 0;
    };
    Feed feed() const { return Feed{blocks_.load(), underruns_.load()}; }

  private:
    explicit SpeakerAudio(const frontend_common::CounterClock& clock);
    static void SDLCALL callback(void* self, Uint8* stream, int bytes);
    void fill(float* out, size_t count);  // audio thread

    frontend_common::CounterClock clock_;
    frontend_common::SpeakerQueue queue_;
    std::unique_ptr<pc::SpeakerRenderer> renderer_;
    AudioPacer pacer_;
    // The samples since the speaker came to rest, 0 while it sounds: a block rendered silent
    // throughout, one sample over and over, with no change in it, says the cone is at rest (or
    // held out, which is as silent) until the next change, its samples all `rest_sample_`.
    // Written on the audio thread.
    std::atomic<uint64_t> rested_samples_{0};
    float rest_sample_ = 0.0f;
    bool held_ = false;             // the game's thread holds the audio thread
    bool priority_raised_ = false;  // on the audio thread, at its first call
    std::atomic<uint64_t> blocks_{0};
    std::atomic<uint64_t> underruns_{0};
    UnderrunMeter meter_;  // on the audio thread
    SDL_AudioDeviceID device_ = 0;
    uint32_t device_buffer_samples_ = 0;
    // The latest Delivery, written by the audio thread; odd while it is being written.
    std::atomic<uint64_t> delivery_sequence_{0};
    std::atomic<uint64_t> delivered_samples_{0};
    std::atomic<uint64_t> delivery_clocks_{0};
    // The block after the last release: set before that block's Delivery is published.
    std::atomic<bool> released_{false};
    std::atomic<uint64_t> released_samples_{0};
    std::atomic<uint64_t> released_clocks_{0};
};

}  // namespace sdl_frontend
