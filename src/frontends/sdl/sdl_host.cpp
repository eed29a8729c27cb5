// The window host: the machine's clock, waits, keys and screen from SDL2.
#include "frontends/sdl/sdl_host.hpp"

#include <algorithm>

#include "frontends/sdl/host_clock.hpp"

namespace sdl_frontend {

SdlHost::SdlHost(pc::Machine& machine, Window& window)
    : machine_(machine),
      window_(window),
      start_clocks_(clocks_at_time_of_day(local_ms_since_midnight())),
      start_counter_(SDL_GetPerformanceCounter()),
      counter_hz_(std::max<uint64_t>(SDL_GetPerformanceFrequency(), 1)),
      last_clocks_(start_clocks_) {}

uint64_t SdlHost::now_clocks() {
    const uint64_t elapsed = SDL_GetPerformanceCounter() - start_counter_;
    const uint64_t now = start_clocks_ + clocks_from_counts(elapsed, counter_hz_);
    last_clocks_ = std::max(last_clocks_, now);
    return last_clocks_;
}

void SdlHost::idle_until(uint64_t clocks) {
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
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) {
        handle(event);
    }
    // TODO(#8): the joystick: stick A's counts and buttons into machine_.game_port().
}

void SdlHost::display_changed(pc::Machine& machine) {
    machine.video().render(*image_);
    window_.show(*image_);
}

void SdlHost::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            machine_.power_off(0);  // throws: the game ends as leaving to DOS does
        case SDL_KEYDOWN:
        case SDL_TEXTINPUT:
            keys_.translate(event, machine_.keyboard());
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                    window_.repaint();
                    break;
                default:
                    break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            window_.forget_textures();
            display_changed(machine_);
            break;
        default:
            break;
    }
}

}  // namespace sdl_frontend
