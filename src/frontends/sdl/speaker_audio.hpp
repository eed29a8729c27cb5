// The PC speaker heard through the host's sound card: SDL2 audio fed from the game's thread.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "frontends/common/host_clock.hpp"
#include "frontends/sdl/audio_pacer.hpp"
#include "frontends/sdl/speaker_queue.hpp"
#include "pc/speaker_renderer.hpp"

namespace sdl_frontend {

// The game's thread hands each change of the speaker to the queue; SDL's audio thread takes
// them and renders the speaker a fixed latency behind the machine's clock (`clock`, read on
// the audio thread from the performance counter).
class SpeakerAudio {
  public:
    static constexpr uint32_t latency_ms = 40;

    // Opens the default audio device (48 kHz mono asked for, small buffers) and starts it; on
    // failure nullptr and the reason in `error`.
    static std::unique_ptr<SpeakerAudio> open(const frontend_common::CounterClock& clock,
                                              std::string& error);
    ~SpeakerAudio();
    SpeakerAudio(const SpeakerAudio&) = delete;
    SpeakerAudio& operator=(const SpeakerAudio&) = delete;

    // Game thread: a change of the speaker; never waits (a full queue drops it).
    void push(const pc::SpeakerEvent& event) { queue_.push(event); }
    const SpeakerQueue& queue() const { return queue_; }
    uint32_t sample_rate_hz() const { return renderer_->sample_rate_hz(); }

  private:
    explicit SpeakerAudio(const frontend_common::CounterClock& clock);
    static void SDLCALL callback(void* self, Uint8* stream, int bytes);
    void fill(float* out, size_t count);  // audio thread

    frontend_common::CounterClock clock_;
    SpeakerQueue queue_;
    std::unique_ptr<pc::SpeakerRenderer> renderer_;
    AudioPacer pacer_;
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace sdl_frontend
