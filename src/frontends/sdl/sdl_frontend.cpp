// The window frontend: the game in an SDL2 window with keyboard, joystick and sound.
#include "frontends/sdl/sdl_frontend.hpp"

#include <cstdio>
#include <memory>
#include <string>

#include "frontends/common/stop_signals.hpp"
#include "frontends/replay/saved_points.hpp"
#include "frontends/replay/session.hpp"
#include "frontends/sdl/display_loss.hpp"
#include "frontends/sdl/host_stick.hpp"
#include "frontends/sdl/quiet_libraries.hpp"
#include "frontends/sdl/sdl_host.hpp"
#include "frontends/sdl/setting_options.hpp"
#include "frontends/sdl/speaker_audio.hpp"
#include "frontends/sdl/start_answers.hpp"
#include "frontends/sdl/startup_report.hpp"
#include "frontends/sdl/state_keeper.hpp"
#include "frontends/sdl/watched_replay.hpp"
#include "frontends/sdl/window.hpp"
#include "frontends/sdl/window_icon.hpp"
#include "shell/game.hpp"

namespace sdl_frontend {

int run(const SettingOverrides& overrides, const std::string& record,
        const std::string& replay_path, bool allow_partial) {
    SettingsFile file(default_settings_path());
    auto settings = std::make_unique<Settings>();
    read_settings(file, overrides, *settings);
    Settings started = *settings;
    startup_milestone("settings read");

    quiet_libraries();
    // Interrupt, terminate and hang-up all end the game as leaving to DOS does, at the host's
    // next look (SDL's own handlers would only turn the first two into a closed window).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    frontend_common::catch_stop_signals();
    std::string error;
    auto recorded = std::make_unique<replay::Replay>();
    int refused = 0;
    if (!replay_path.empty() && !read_watched_replay(replay_path, *recorded, refused)) {
        return refused;
    }
    const std::unique_ptr<Window> window = Window::open(settings->window, error);
    if (window == nullptr) {
        std::fprintf(stderr, "hoverlance: cannot open a window (%s); try --headless\n",
                     error.c_str());
        return 1;
    }
    watch_for_display_loss();
    // The size it opened at (the desktop may be smaller) is not one the player chose.
    started.window.width = window->windowed_width();
    started.window.height = window->windowed_height();
    set_window_icon(*window);
    startup_milestone("icon set");
    auto g = std::make_unique<Game>();
    SdlHost host(*g, *window, settings->keys, settings->screenshot_dir);
    host.set_loudness(Loudness{settings->volume, settings->mute});
    StartAnswers answers(settings->joystick, settings->adapter);
    host.answer_with(&answers);
    host.let_keys_skip_title(settings->skip_title);
    host.screenshots_with_messages(settings->screenshot_messages);
    // The sound card (a sound server may take a tenth of a second to answer, or to fail to)
    // and the sticks are opened once the first picture is up, before the game can sound or
    // read the stick.
    std::unique_ptr<SpeakerAudio> audio;
    std::unique_ptr<HostStick> stick;
    host.finish_start_up_with([&] {
        std::string why;
        const Loudness loud = host.loudness();
        const float volume = loud.mute ? 0.0f : static_cast<float>(loud.volume) / 100.0f;
        audio = SpeakerAudio::open(host.clock(), why, volume);
        if (audio == nullptr) {
            std::fprintf(stderr, "hoverlance: no sound (%s); the game plays silently\n",
                         why.c_str());
        }
        startup_milestone("sound opened");
        stick = std::make_unique<HostStick>();
        if (!stick->available()) {
            std::fprintf(stderr, "hoverlance: no joystick support (%s)\n", SDL_GetError());
        }
        stick->set_map(settings->gamepad);
        host.connect(audio.get(), stick.get());
        startup_milestone("stick opened");
    });
    auto session = std::make_unique<replay::Session>(*g, host);
    if (!record.empty()) {
        if (!session->record(record, error)) {
            std::fprintf(stderr, "%s: %s\n", record.c_str(), error.c_str());
            return 2;
        }
        // Said at once, in the title and on standard error: the game goes on without it.
        session->recorder()->on_write_failed(
            [](void* window_host, const std::string& line) {
                std::fprintf(stderr, "%s\n", line.c_str());
                static_cast<SdlHost*>(window_host)->tell("the replay is no longer written");
            },
            &host);
    }
    window->overlay().set_recording(session->recorder() != nullptr);
    StateKeeper keeper(*g, session->recorder(), state_file_path());
    replay::Verdict verdict;
    if (!replay_path.empty()) {
        verdict = watch_replay(*g, host, session, recorded, replay_path, allow_partial);
    } else {
        host.keep_states(&keeper);
        verdict = session->run();
        replay::tell_lines(verdict.problems);
    }
    host.connect(nullptr, nullptr);
    if (audio != nullptr) {
        audio->report_at_exit();
    }

    settings->volume = host.loudness().volume;
    settings->mute = host.loudness().mute;
    settings->window.fullscreen = window->fullscreen();
    settings->window.view = window->view();
    settings->window.width = window->windowed_width();
    settings->window.height = window->windowed_height();
    if (!file.store(started, *settings, error)) {
        std::fprintf(stderr, "hoverlance: settings not saved: %s\n", error.c_str());
    }
    return verdict.status;
}

}  // namespace sdl_frontend
