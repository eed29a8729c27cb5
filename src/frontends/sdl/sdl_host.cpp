// The window host: the machine's clock, waits, keys, stick, screen and sound from SDL2.
#include "frontends/sdl/sdl_host.hpp"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "frontends/common/host_clock.hpp"
#include "frontends/common/stop_signals.hpp"
#include "frontends/sdl/screenshot_file.hpp"
#include "frontends/sdl/startup_report.hpp"
#include "shell/game.hpp"

namespace sdl_frontend {

SdlHost::SdlHost(Game& game, Window& window, const frontend_common::DosKeyMap& keys,
                 std::string screenshot_dir)
    : PresentingHost(game),
      machine_(game.pc),
      window_(window),
      keys_(keys),
      clock_{frontend_common::clocks_at_time_of_day(frontend_common::local_ms_since_midnight()),
             SDL_GetPerformanceCounter(), std::max<uint64_t>(SDL_GetPerformanceFrequency(), 1)},
      last_clocks_(clock_.start_clocks),
      screenshot_dir_(std::move(screenshot_dir)) {}

uint64_t SdlHost::now_clocks() {
    last_clocks_ = std::max(last_clocks_, clock_.at(SDL_GetPerformanceCounter()));
    return last_clocks_;
}

void SdlHost::idle_until(uint64_t clocks) {
    finish_start_up();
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
    if (audio_ != nullptr) {
        audio_->hold_while_silent();  // a menu or a pause waiting for its key, silent
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, wait_ms) == 1) {
        handle(event);
        pump(machine_);
    }
}

void SdlHost::pump(pc::Machine& machine) {
    (void)machine;  // the machine this host was made for
    finish_start_up();
    if (frontend_common::stop_signal() != 0) {
        machine_.stop_from_outside(0);  // as leaving to DOS does
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) {
        handle(event);
    }
    if (stick_ != nullptr && !watch_only_) {
        stick_->type_keys(machine_.keyboard(), SDL_GetTicks());
    }
    if (!watch_only_) {
        machine_.game_port().set_stick(0, stick_ != nullptr ? stick_->state() : pc::StickState{});
    }
    if (title_until_ms_ != 0 && SDL_TICKS_PASSED(SDL_GetTicks(), title_until_ms_)) {
        title_until_ms_ = 0;
        window_.set_title("hoverlance");
    }
}

void SdlHost::tell(const std::string& message) {
    window_.set_title(("hoverlance: " + message).c_str());
    title_until_ms_ = SDL_GetTicks() + 3000;
    if (title_until_ms_ == 0) {
        title_until_ms_ = 1;
    }
}

void SdlHost::key_step(pc::Machine& machine, uint16_t frame_count) {
    (void)machine;
    (void)frame_count;
    finish_start_up();
    last_key_step_ms_ = SDL_GetTicks();
    in_flight_ = true;
    const StateRequest request = state_request_;
    state_request_ = StateRequest::none;
    if (request != StateRequest::none && state_keys_ != nullptr) {
        tell(request == StateRequest::save ? state_keys_->save() : state_keys_->load());
    }
}

void SdlHost::speaker_changed(const pc::SpeakerEvent& event) {
    finish_start_up();
    if (audio_ != nullptr) {
        audio_->push(event);
    }
}

void SdlHost::present(const frontend_common::Picture& picture) {
    // The pre-flight loop and the dialogs present the same picture over and over: only a
    // picture that differs from the one on the screen is presented, and only its rows that
    // differ are converted.
    if (shown_->take(picture.video)) {
        window_.show(picture, shown_->changed_rows());
        if (rest_of_start_up_) {
            startup_milestone("picture presented");
        }
    }
}

void SdlHost::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            machine_.stop_from_outside(0);  // throws: the game ends as leaving to DOS does
        case SDL_KEYDOWN:
            if (hotkey(event.key)) {
                break;
            }
            if (watch_only_) {
                if (event.key.keysym.sym == SDLK_ESCAPE) {
                    stopped_watching_ = true;
                    machine_.power_off(0);  // throws: the replay stops
                }
                break;
            }
            keys_.translate(event, machine_.keyboard());
            break;
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            if (!watch_only_) {
                keys_.translate(event, machine_.keyboard());
            }
            break;
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            if (stick_ != nullptr) {
                stick_->handle(event);
            }
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    window_.resized();
                    window_.repaint();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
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

bool SdlHost::hotkey(const SDL_KeyboardEvent& key) {
    // One line a key. These are not keys of the game's (it reads Alt with P, N and S only, and
    // F1..F10), so it never misses one.
    struct Hotkey {
        SDL_Scancode key;
        uint16_t with;  // a modifier that must be held (either side), or 0
        void (SdlHost::*action)();
    };
    static constexpr Hotkey hotkeys[] = {
        {SDL_SCANCODE_RETURN, KMOD_ALT, &SdlHost::toggle_fullscreen},
        {SDL_SCANCODE_F11, 0, &SdlHost::toggle_fullscreen},
        {SDL_SCANCODE_F12, 0, &SdlHost::screenshot},
        {SDL_SCANCODE_PRINTSCREEN, 0, &SdlHost::screenshot},
        {SDL_SCANCODE_F5, KMOD_CTRL, &SdlHost::save_state_key},
        {SDL_SCANCODE_F9, KMOD_CTRL, &SdlHost::load_state_key},
    };
    for (const Hotkey& h : hotkeys) {
        if (h.key == key.keysym.scancode && (h.with == 0 || (key.keysym.mod & h.with) != 0)) {
            if (key.repeat == 0) {  // held down, it acts once
                (this->*h.action)();
            }
            return true;
        }
    }
    return false;
}

void SdlHost::save_state_key() {
    state_key(StateRequest::save);
}

void SdlHost::load_state_key() {
    state_key(StateRequest::load);
}

// A state is taken and given back at a flight frame's key step; elsewhere the window says so.
void SdlHost::state_key(StateRequest request) {
    const bool flying = in_flight_ && !SDL_TICKS_PASSED(SDL_GetTicks(), last_key_step_ms_ + 1000);
    if (state_keys_ == nullptr) {
        tell("no saved states while a replay plays");
    } else if (!flying) {
        tell("states are saved and loaded in flight");
    } else {
        state_request_ = request;
    }
}

void SdlHost::toggle_fullscreen() {
    window_.toggle_fullscreen();
}

void SdlHost::screenshot() {
    RgbPicture picture;
    std::string error;
    std::string path;
    const std::string dir = screenshot_dir_.empty() ? pictures_dir() : screenshot_dir_;
    if (window_.capture(picture, error) && save_screenshot(dir, picture, path, error)) {
        std::printf("%s\n", path.c_str());
        std::fflush(stdout);
    } else {
        std::fprintf(stderr, "hoverlance: no screenshot: %s\n", error.c_str());
    }
}

}  // namespace sdl_frontend
