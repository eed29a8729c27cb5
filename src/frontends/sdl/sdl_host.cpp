// The window host: the machine's clock, waits, keys, stick, screen and sound from SDL2.
#include "frontends/sdl/sdl_host.hpp"

#include <algorithm>

#include "frontends/common/host_clock.hpp"
#include "frontends/common/stop_signals.hpp"

namespace sdl_frontend {

SdlHost::SdlHost(pc::Machine& machine, Window& window)
    : machine_(machine),
      window_(window),
      clock_{frontend_common::clocks_at_time_of_day(frontend_common::local_ms_since_midnight()),
             SDL_GetPerformanceCounter(), std::max<uint64_t>(SDL_GetPerformanceFrequency(), 1)},
      last_clocks_(clock_.start_clocks) {}

uint64_t SdlHost::now_clocks() {
    last_clocks_ = std::max(last_clocks_, clock_.at(SDL_GetPerformanceCounter()));
    return last_clocks_;
}

void SdlHost::idle_until(uint64_t clocks) {
    if (frontend_common::stop_signal() != 0) {
        machine_.stop_from_outside(0);  // as leaving to DOS does
    }
    const uint64_t now = now_clocks();
    if (clocks <= now) {
        pump(machine_);
        return;
    }
    // Whole milliseconds, rounded up so that the wait does not end just short of the time; a
    // long wait is cut to a second, the caller looks again.
    const uint64_t wait_clocks = std::min<uint64_t>(clocks - now, pc::timer_hz);
    const int wait_ms = static_cast<int>((wait_clocks * 1000 + pc::timer_hz - 1) / pc::timer_hz);
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, wait_ms) == 1) {
        handle(event);
        pump(machine_);
    }
}

void SdlHost::pump(pc::Machine& machine) {
    (void)machine;  // the machine this host was made for
    if (frontend_common::stop_signal() != 0) {
        machine_.stop_from_outside(0);  // as leaving to DOS does
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) {
        handle(event);
    }
    machine_.game_port().set_stick(0, stick_ != nullptr ? stick_->state() : pc::StickState{});
}

void SdlHost::speaker_changed(const pc::SpeakerEvent& event) {
    if (audio_ != nullptr) {
        audio_->push(event);
    }
}

void SdlHost::display_changed(pc::Machine& machine) {
    // The pre-flight loop and the dialogs present the same picture over and over: only a
    // picture that differs from the one on the screen is converted and presented.
    if (shown_->take(machine.video())) {
        window_.show(machine.video());
    }
}

void SdlHost::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            machine_.stop_from_outside(0);  // throws: the game ends as leaving to DOS does
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            keys_.translate(event, machine_.keyboard());
            break;
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            if (stick_ != nullptr) {
                stick_->handle(event);
            }
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                    window_.repaint();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    keys_.release_all();  // the keys let go elsewhere are not reported here
                    break;
                default:
                    break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            window_.forget_textures();
            shown_->forget();
            display_changed(machine_);
            break;
        default:
            break;
    }
}

}  // namespace sdl_frontend
