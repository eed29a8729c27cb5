// The window host: the machine's clock, waits, keys, stick, screen and sound from SDL2.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "frontends/common/host_clock.hpp"
#include "frontends/common/screen_conversion.hpp"
#include "frontends/sdl/host_stick.hpp"
#include "frontends/sdl/key_translator.hpp"
#include "frontends/sdl/speaker_audio.hpp"
#include "frontends/sdl/window.hpp"
#include "pc/machine.hpp"

namespace sdl_frontend {

class SdlHost : public pc::Host {
  public:
    // The clock starts at the local time of day. `keys` is which host key types which PC key;
    // screenshots go to `screenshot_dir` ("" for the pictures folder).
    SdlHost(pc::Machine& machine, Window& window, const frontend_common::DosKeyMap& keys,
            std::string screenshot_dir);

    uint64_t now_clocks() override;
    void idle_until(uint64_t clocks) override;
    void pump(pc::Machine& machine) override;
    void display_changed(pc::Machine& machine) override;
    void speaker_changed(const pc::SpeakerEvent& event) override;

    // The speaker is heard through `audio` and stick A is the host's `stick`; either may be
    // nullptr (no sound; nothing plugged into the game port).
    void connect(SpeakerAudio* audio, HostStick* stick) {
        audio_ = audio;
        stick_ = stick;
    }
    const frontend_common::CounterClock& clock() const { return clock_; }

  private:
    // Closing the window switches the machine off: pc::Terminated leaves through the caller.
    void handle(const SDL_Event& event);
    // The window's own keys, taken before the game sees them; true when `key` was one.
    bool hotkey(const SDL_KeyboardEvent& key);
    void toggle_fullscreen();
    void screenshot();

    pc::Machine& machine_;
    Window& window_;
    KeyTranslator keys_;
    // The screen as it was last presented.
    std::unique_ptr<screen::ScreenSnapshot> shown_ = std::make_unique<screen::ScreenSnapshot>();
    frontend_common::CounterClock clock_;
    uint64_t last_clocks_ = 0;
    SpeakerAudio* audio_ = nullptr;
    HostStick* stick_ = nullptr;
    std::string screenshot_dir_;
};

}  // namespace sdl_frontend
