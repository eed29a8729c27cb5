// The window frontend: the game in an SDL2 window with keyboard, joystick and sound.
#include "frontends/sdl/sdl_frontend.hpp"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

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
#include "frontends/sdl/steered_pace.hpp"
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
    if (!replay_path.empty()) {
        std::vector<std::string> lines;
        bool stopped = false;
        const bool read = replay::open_replay_file(replay_path, *recorded, lines, stopped);
        if (stopped) {
            return 0;  // a stop signal ends the window as leaving to DOS does, at any moment
        }
        replay::tell_lines(lines);
        if (!read) {
            return 2;
        }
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
    ReplaySteering steering;
    SteeredPace pacing(host, steering, &SdlHost::steer_call, &host);
    const auto stopped_here = [&host, &steering] {
        return host.stopped_watching() || steering.from_start ||
               frontend_common::stop_signal() != 0;
    };
    std::unique_ptr<replay::SavedPoints> points;
    if (!replay_path.empty()) {
        points = std::make_unique<replay::SavedPoints>();
        steering.points = points.get();
        host.watch_only();
        host.steer_replays(&steering);
        session->play(*recorded, replay_path, pacing, stopped_here, allow_partial, points.get());
        host.smooth().foresee_from(session->playback());
    } else {
        host.keep_states(&keeper);
    }
    replay::Verdict verdict = session->run();
    while (steering.from_start && frontend_common::stop_signal() == 0) {
        // A frame that has passed was sought: the same replay, read again from its first
        // line, on the game made anew where it stood (the window's host keeps it), as fast
        // as it goes to that frame.
        steering.from_start = false;
        session.reset();
        recorded = std::make_unique<replay::Replay>();
        std::vector<std::string> lines;
        bool stopped = false;
        const bool read = replay::open_replay_file(replay_path, *recorded, lines, stopped);
        replay::tell_lines(lines);
        if (!read) {
            verdict.status = stopped ? 0 : 2;
            break;
        }
        std::destroy_at(g.get());
        std::construct_at(g.get());
        host.start_again();
        session = std::make_unique<replay::Session>(*g, host);
        points->clear();
        session->play(*recorded, replay_path, pacing, stopped_here, allow_partial, points.get());
        host.smooth().foresee_from(session->playback());
        verdict = session->run();
    }
    replay::tell_lines(verdict.problems);
    if (verdict.ending == replay::Verdict::Ending::replay_ended ||
        verdict.ending == replay::Verdict::Ending::replay_left) {
        host.linger(verdict.ending == replay::Verdict::Ending::replay_ended
                        ? "the replay has ended"
                        : "the replay left its recording");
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
