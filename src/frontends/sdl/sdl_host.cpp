// The window host: the machine's clock, waits, keys, stick, screen and sound from SDL2.
#include "frontends/sdl/sdl_host.hpp"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "frontends/common/host_clock.hpp"
#include "frontends/common/stop_signals.hpp"
#include "frontends/sdl/key_card.hpp"
#include "frontends/sdl/screenshot_file.hpp"
#include "frontends/sdl/startup_report.hpp"
#include "frontends/sdl/window_keys.hpp"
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
      screenshot_dir_(std::move(screenshot_dir)) {
    smooth_.view_chosen(game);
}

uint64_t SdlHost::now_clocks() {
    last_clocks_ = std::max(last_clocks_, clock_.at(SDL_GetPerformanceCounter()) + skipped_clocks_);
    return last_clocks_;
}

// A key typed during the title's fly-over, where the settings let one cut it short.
void SdlHost::skip_title_on_key() {
    if (skip_title_ && flying_over_title() && machine_.keyboard().keys_waiting() != 0) {
        skipping_title_ = true;
    }
}

// The title's fly-over: a mission not chosen yet, the helicopter at the fly-over's height (the
// title sets it, and sets it back before the menu).
bool SdlHost::flying_over_title() const {
    const Game& g = game();
    return g.state.mission_number == 0 && g.heli.altitude == 425;
}

void SdlHost::idle_until(uint64_t clocks) {
    finish_start_up();
    if (frontend_common::stop_signal() != 0) {
        machine_.stop_from_outside(0);  // as leaving to DOS does
    }
    if (skipping_title_) {
        // The key waits to be read by the title's last look at the keyboard: until then the
        // fly-over's waits pass at once, the clock jumping over them as the game sees it.
        if (machine_.keyboard().keys_waiting() == 0 || !flying_over_title()) {
            skipping_title_ = false;
        } else {
            const uint64_t now = now_clocks();
            if (clocks > now) {
                skipped_clocks_ += clocks - now;
            }
            pump(machine_);
            return;
        }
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
    // The smooth view presents in the game's waits, at the display's refresh; the wait itself
    // ends when it did.
    int wait_for_ms = wait_ms;
    if (smooth_.present_if_due(now, clocks, wait_for_ms)) {
        pump(machine_);
        return;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, wait_for_ms) == 1) {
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
    if (answers_ != nullptr && !watch_only_) {
        answers_->type(machine_);
    }
    if (!watch_only_) {
        machine_.game_port().set_stick(0, stick_ != nullptr ? stick_->state() : pc::StickState{});
    }
    if (window_.overlay().expire(SDL_GetTicks())) {
        window_.repaint();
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
    say(message);
}

void SdlHost::say(const std::string& message, uint32_t ms) {
    window_.overlay().tell(message, SDL_GetTicks(), ms);
    window_.repaint();
}

void SdlHost::key_step(pc::Machine& machine, uint16_t frame_count) {
    (void)machine;
    finish_start_up();
    if (steering_ != nullptr) {
        // A watched replay stops at a flight frame's key step: the frame sought, the frame a
        // step asked for, or any while paused. Its picture is the one the headless `frame N`
        // shows.
        if (steering_->seek_frame == frame_count) {
            steering_->seek_frame = -1;
            steering_->paused = true;
            steering_->step = false;
        }
        if (steering_->paused) {
            steering_->step = false;
            hold_replay();
        }
    }
    smooth_.key_step();
    last_key_step_ms_ = SDL_GetTicks();
    in_flight_ = true;
    const StateRequest request = state_request_;
    state_request_ = StateRequest::none;
    shown_since_key_step_ = false;
    if (request != StateRequest::none && state_keys_ != nullptr) {
        tell(request == StateRequest::save ? state_keys_->save(slot_) : state_keys_->load(slot_));
    }
}

void SdlHost::speaker_changed(const pc::SpeakerEvent& event) {
    finish_start_up();
    if (audio_ != nullptr) {
        // Heard on the sound card's clock, which never jumped over a skipped title.
        pc::SpeakerEvent heard = event;
        heard.clocks -= std::min(heard.clocks, skipped_clocks_);
        audio_->push(heard);
    }
}

void SdlHost::present(const frontend_common::Picture& picture) {
    // The pre-flight loop and the dialogs present the same picture over and over: only a
    // picture that differs from the one on the screen is presented, and only its rows that
    // differ are converted.
    shown_since_key_step_ = true;
    if (!pad_hint_given_ && !watch_only_ && picture.game.state.mission_number != 0) {
        // The pad's first visit in a run (a mission is chosen only at the menu): how to leave
        // it, and where the other keys are.
        pad_hint_given_ = true;
        window_.overlay().tell(
            std::string("\\ to take off, ") + key_label(WindowAction::key_card) + ": the keys",
            SDL_GetTicks(), pad_hint_ms);
    }
    if (steering_ != nullptr) {
        if (steering_->paused && steering_->step) {
            steering_->step = false;  // a step outside a flight: on to the next picture
        }
        // As fast as it goes, the pictures come faster than a screen shows them: some 25 a
        // second are put up, and the one it stops at.
        if (steering_->as_fast_as_it_goes() &&
            !SDL_TICKS_PASSED(SDL_GetTicks(), last_shown_ms_ + 40)) {
            return;
        }
        show_replay_status(false);
    }
    show_now(picture);
}

// How fast the game's clock goes beside the window's, in eighths, for the smooth view: a
// watched replay at the speed the player chose; 0 where the view holds the game's picture.
int SdlHost::smooth_pace() const {
    if (steering_ == nullptr) {
        return 8;
    }
    if (steering_->paused || steering_->as_fast_as_it_goes()) {
        return 0;
    }
    return ReplaySteering::speeds[static_cast<size_t>(steering_->speed)];
}

void SdlHost::show_now(const frontend_common::Picture& picture) {
    last_shown_ms_ = SDL_GetTicks();
    smooth_.picture(picture.game, now_clocks(), keys_.held(), smooth_pace());
    if (shown_->take(picture.video)) {
        window_.show(picture, shown_->changed_rows());
        if (rest_of_start_up_) {
            startup_milestone("picture presented");
        }
    }
}

bool SdlHost::flying() const {
    return in_flight_ && !SDL_TICKS_PASSED(SDL_GetTicks(), last_key_step_ms_ + 1000);
}

void SdlHost::start_again() {
    in_flight_ = false;
    held_in_flight_ = false;
    shown_since_key_step_ = false;
    last_key_step_ms_ = 0;
}

void SdlHost::steer_replay() {
    // The keys are looked at once a millisecond: as fast as it goes, the recording's calls come
    // far more often.
    const uint32_t now = SDL_GetTicks();
    if (now != last_steer_ms_) {
        last_steer_ms_ = now;
        pump(machine_);
        show_replay_status(false);
    }
    if (steering_->paused && !steering_->step) {
        hold_replay();
    }
}

void SdlHost::hold_replay() {
    // Held in a flight, it stays in flight however long the player looks at it.
    held_in_flight_ = flying();
    show_now(frontend_common::picture_of(game()));  // the picture it stops at, whatever the speed
    set_audio_volume();
    show_replay_status(true);
    while (steering_->paused && !steering_->step) {
        if (frontend_common::stop_signal() != 0) {
            machine_.stop_from_outside(0);
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 100) == 1) {
            handle(event);
            show_replay_status(true);
        }
        if (window_.overlay().expire(SDL_GetTicks())) {
            window_.repaint();
        }
    }
    held_in_flight_ = false;
    steering_->reanchor = true;
    set_audio_volume();
}

void SdlHost::show_replay_status(bool now) {
    const ReplaySteering& s = *steering_;
    // At the recorded pace, unsteered, the replay shows as it was recorded; the line stands
    // while the player steers, and a couple of seconds after.
    const bool steered = s.steered() || !SDL_TICKS_PASSED(SDL_GetTicks(), steered_until_ms_);
    const std::string line = steered ? replay::status_line(s, game().state.frame_count) : "";
    const bool changed = window_.overlay().set_status(line);
    if (changed &&
        (now || !s.as_fast_as_it_goes() || SDL_TICKS_PASSED(SDL_GetTicks(), last_shown_ms_ + 40))) {
        last_shown_ms_ = SDL_GetTicks();
        window_.repaint();
    }
}

// The keys of a replay being watched; true when `key` was one.
bool SdlHost::steer_key(const SDL_Keysym& key) {
    ReplaySteering& s = *steering_;
    const SDL_Keycode k = key.sym;
    const int digit = k >= SDLK_0 && k <= SDLK_9         ? static_cast<int>(k - SDLK_0)
                      : k >= SDLK_KP_1 && k <= SDLK_KP_9 ? static_cast<int>(k - SDLK_KP_1) + 1
                      : k == SDLK_KP_0                   ? 0
                                                         : -1;
    replay::SteerKey what = replay::SteerKey::digit;
    if (digit >= 0) {
        what = replay::SteerKey::digit;
    } else if (k == SDLK_BACKSPACE) {
        what = replay::SteerKey::backspace;
    } else if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
        what = replay::SteerKey::enter;
    } else if (k == SDLK_ESCAPE) {
        what = replay::SteerKey::escape;
    } else if (k == SDLK_SPACE) {
        what = replay::SteerKey::pause;
    } else if (k == SDLK_RIGHT || k == SDLK_PERIOD) {
        what = replay::SteerKey::step;
    } else if (k == SDLK_MINUS || k == SDLK_KP_MINUS) {
        what = replay::SteerKey::slower;
    } else if (k == SDLK_PLUS || k == SDLK_EQUALS || k == SDLK_KP_PLUS) {
        what = replay::SteerKey::faster;
    } else {
        return false;
    }
    std::string said;
    switch (replay::steer(s, what, digit, held_in_flight_ || flying(), game().state.frame_count,
                          said)) {
        case replay::Steered::no:
            return false;
        case replay::Steered::no_frame:
            say(said);
            break;
        case replay::Steered::from_start:
            // The speaker falls silent as the program stops; the window plays the replay again.
            show_replay_status(true);
            machine_.stop_from_outside(0);  // throws: this session of the replay ends
        case replay::Steered::yes:
        case replay::Steered::back:
            break;
    }
    steered_until_ms_ = SDL_GetTicks() + Overlay::message_ms;
    set_audio_volume();
    show_replay_status(true);
    return true;
}

void SdlHost::linger(const std::string& message) {
    window_.overlay().set_status("");
    window_.overlay().tell(message, SDL_GetTicks(), 24 * 3600 * 1000);
    window_.set_title(("hoverlance: " + message).c_str());
    window_.repaint();
    for (;;) {
        if (frontend_common::stop_signal() != 0) {
            return;
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 100) != 1) {
            continue;
        }
        if (event.type == SDL_QUIT) {
            return;
        }
        if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && !window_key(event.key.keysym)) {
            return;
        }
        if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
            hotkey(event.key);  // the whole screen and screenshots still work
        } else if (event.type == SDL_WINDOWEVENT) {
            window_.resized();
            window_.repaint();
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
            swallow_text_ = false;
            if (watch_only_) {
                if (steering_ != nullptr && steer_key(event.key.keysym)) {
                    break;
                }
                if (event.key.keysym.sym == SDLK_ESCAPE) {
                    stopped_watching_ = true;
                    machine_.power_off(0);  // throws: the replay stops
                }
                break;
            }
            keys_.translate(event, machine_.keyboard());
            skip_title_on_key();
            break;
        case SDL_TEXTINPUT:
            if (swallow_text_) {
                swallow_text_ = false;
                break;
            }
            [[fallthrough]];
        case SDL_KEYUP:
            if (!watch_only_) {
                keys_.translate(event, machine_.keyboard());
                skip_title_on_key();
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
    const WindowKey* k = window_key(key.keysym);
    if (k == nullptr) {
        return false;
    }
    // Ctrl with a character key still sends that character's text: it is not the game's.
    swallow_text_ = true;
    if (key.repeat != 0) {  // held down, it acts once
        return true;
    }
    switch (k->action) {
        case WindowAction::key_card:
            show_key_card();
            break;
        case WindowAction::fullscreen:
            toggle_fullscreen();
            break;
        case WindowAction::view:
            toggle_view();
            break;
        case WindowAction::screenshot:
            screenshot();
            break;
        case WindowAction::save_state:
            state_key(StateRequest::save);
            break;
        case WindowAction::load_state:
            state_key(StateRequest::load);
            break;
        case WindowAction::slot_down:
            pick_slot(-1);
            break;
        case WindowAction::slot_up:
            pick_slot(1);
            break;
        case WindowAction::volume_down:
            change_volume(-10);
            break;
        case WindowAction::volume_up:
            change_volume(10);
            break;
        case WindowAction::mute:
            toggle_mute();
            break;
    }
    return true;
}

// A state is taken and given back at a flight frame's key step; elsewhere the window says so.
void SdlHost::state_key(StateRequest request) {
    const bool moving = flying();
    // Paused, the flight neither moves nor draws, and takes a key to go on.
    const bool paused = in_flight_ && !moving && !shown_since_key_step_;
    if (state_keys_ == nullptr) {
        tell("no saved states while a replay plays");
    } else if (paused) {
        tell(request == StateRequest::save ? "paused: press a key to fly on, then save"
                                           : "paused: press a key to fly on, then load");
    } else if (!moving) {
        tell("states are saved and loaded in flight");
    } else {
        state_request_ = request;
    }
}

// The card of keys over the picture. The game waits here, at the look at the keyboard it was
// making, as it waits for a key in its own pause: nothing of it moves, it hears no key, and the
// speaker is silent until the card goes.
void SdlHost::show_key_card() {
    window_.overlay().show_card(key_card_lines());
    window_.repaint();
    set_audio_volume();
    for (bool shown = true; shown;) {
        if (frontend_common::stop_signal() != 0) {
            break;  // the next look ends the game, as leaving to DOS does
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 100) != 1) {
            continue;
        }
        switch (event.type) {
            case SDL_KEYDOWN: {
                // The card's own key or Esc take it away, and neither reaches the game.
                const WindowKey* k = window_key(event.key.keysym);
                const bool card_key = k != nullptr && k->action == WindowAction::key_card;
                if (event.key.repeat == 0 &&
                    (card_key || event.key.keysym.scancode == SDL_SCANCODE_ESCAPE)) {
                    shown = false;
                }
                break;
            }
            case SDL_KEYUP:
            case SDL_TEXTINPUT:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
            case SDL_CONTROLLERAXISMOTION:
                break;  // not the game's while it waits
            case SDL_QUIT:
                window_.overlay().hide_card();
                handle(event);  // leaves
                break;
            default:
                handle(event);  // the window's own: resized, uncovered, a stick plugged in
                break;
        }
    }
    window_.overlay().hide_card();
    set_audio_volume();
    window_.repaint();
}

void SdlHost::set_audio_volume() {
    if (audio_ != nullptr) {
        const bool silent = loudness_.mute || (steering_ != nullptr && !steering_->heard()) ||
                            window_.overlay().card_shown();
        audio_->set_volume(silent ? 0.0f : static_cast<float>(loudness_.volume) / 100.0f);
    }
}

void SdlHost::pick_slot(int step) {
    if (state_keys_ == nullptr) {
        tell("no saved states while a replay plays");
        return;
    }
    slot_ = (slot_ + step + StateKeys::slots) % StateKeys::slots;
    std::string line = "slot " + std::to_string(slot_);
    line += state_keys_->holds(slot_) ? "" : ", empty";
    tell(line);
}

void SdlHost::change_volume(int step) {
    loudness_.volume = std::clamp(loudness_.volume + step, 0, 100);
    loudness_.mute = false;
    set_audio_volume();
    tell("volume " + std::to_string(loudness_.volume) + "%");
}

void SdlHost::toggle_mute() {
    loudness_.mute = !loudness_.mute;
    set_audio_volume();
    tell(loudness_.mute ? "sound off" : "volume " + std::to_string(loudness_.volume) + "%");
}

void SdlHost::toggle_view() {
    // classic, sharp, smooth, and round again
    const WorldView next = window_.view() == WorldView::classic ? WorldView::sharp
                           : window_.view() == WorldView::sharp ? WorldView::smooth
                                                                : WorldView::classic;
    window_.set_view(next);
    smooth_.view_chosen(game());
    window_.repaint();
    tell(next == WorldView::sharp    ? "sharp view"
         : next == WorldView::smooth ? "smooth view"
                                     : "classic view");
}

void SdlHost::toggle_fullscreen() {
    if (!window_.toggle_fullscreen()) {
        tell(std::string("the display refused the whole screen (") + SDL_GetError() + ")");
    }
}

void SdlHost::screenshot() {
    RgbPicture picture;
    std::string error;
    std::string path;
    const std::string dir = screenshot_dir_.empty() ? pictures_dir() : screenshot_dir_;
    if (window_.capture(picture, error, screenshot_messages_) &&
        save_screenshot(dir, picture, path, error)) {
        std::printf("%s\n", path.c_str());
        std::fflush(stdout);
        say("screenshot " + path);
    } else {
        std::fprintf(stderr, "hoverlance: no screenshot: %s\n", error.c_str());
        say("no screenshot: " + error);
    }
}

}  // namespace sdl_frontend
