// The window host: the machine's clock, waits, keys and screen from SDL2.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "frontends/sdl/key_translator.hpp"
#include "frontends/sdl/window.hpp"
#include "pc/machine.hpp"

namespace sdl_frontend {

class SdlHost : public pc::Host {
  public:
    // The clock starts at the local time of day.
    SdlHost(pc::Machine& machine, Window& window);

    uint64_t now_clocks() override;
    void idle_until(uint64_t clocks) override;
    void pump(pc::Machine& machine) override;
    void display_changed(pc::Machine& machine) override;
    // TODO(#8): speaker_changed: play the speaker's square wave through an SDL audio device.

  private:
    // Closing the window switches the machine off: pc::Terminated leaves through the caller.
    void handle(const SDL_Event& event);

    pc::Machine& machine_;
    Window& window_;
    KeyTranslator keys_;
    std::unique_ptr<pc::IndexedImage> image_ = std::make_unique<pc::IndexedImage>();
    uint64_t start_clocks_ = 0;
    uint64_t start_counter_ = 0;
    uint64_t counter_hz_ = 1;
    uint64_t last_clocks_ = 0;
};

}  // namespace sdl_frontend
