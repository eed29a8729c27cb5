// The window frontend: the game in an SDL2 window with keyboard, joystick and sound.
#include "frontends/sdl/sdl_frontend.hpp"

#include <cstdio>
#include <memory>
#include <string>

#include "frontends/common/stop_signals.hpp"
#include "frontends/replay/playback.hpp"
#include "frontends/replay/recording_host.hpp"
#include "frontends/replay/replay_file.hpp"
#include "frontends/replay/save_state.hpp"
#include "frontends/sdl/display_loss.hpp"
#include "frontends/sdl/host_stick.hpp"
#include "frontends/sdl/quiet_libraries.hpp"
#include "frontends/sdl/sdl_host.hpp"
#include "frontends/sdl/speaker_audio.hpp"
#include "frontends/sdl/start_answers.hpp"
#include "frontends/sdl/startup_report.hpp"
#include "frontends/sdl/state_keeper.hpp"
#include "frontends/sdl/window.hpp"
#include "frontends/sdl/window_icon.hpp"
#include "frontends/sdl/window_player.hpp"
#include "shell/game.hpp"
#include "shell/program.hpp"

namespace sdl_frontend {

int run(const SettingOverrides& overrides, const std::string& record,
        const std::string& replay_path) {
    SettingsFile file(default_settings_path());
    auto settings = std::make_unique<Settings>();
    std::vector<std::string> problems;
    if (!file.path().empty()) {
        file.load(*settings, problems);
    }
    for (const std::string& p : problems) {
        std::fprintf(stderr, "hoverlance: %s\n", p.c_str());
    }
    for (const auto& [setting, value] : overrides) {
        setting->set(*settings, value);
    }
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
        std::string refused;
        std::vector<std::string> warnings;
        const bool read = replay::read_replay_file(replay_path, *recorded, refused, warnings);
        for (const std::string& line : warnings) {
            std::fprintf(stderr, "%s\n", line.c_str());
        }
        if (!read) {
            std::fprintf(stderr, "%s\n", refused.c_str());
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
    std::unique_ptr<replay::RecordingHost> recorder;
    if (!record.empty()) {
        recorder = replay::RecordingHost::open(record, *g, host, error);
        if (recorder == nullptr) {
            std::fprintf(stderr, "%s: %s\n", record.c_str(), error.c_str());
            return 2;
        }
    }
    StateKeeper keeper(*g, recorder.get(), state_file_path());
    std::unique_ptr<replay::Playback> playback;
    std::unique_ptr<WindowPlayer> player;
    pc::Host* attached = &host;
    if (!replay_path.empty()) {
        playback = std::make_unique<replay::Playback>(*recorded);
        playback->set_loader(&replay::load_state_into, nullptr);
        player = std::make_unique<WindowPlayer>(*g, *playback, host);
        attached = player.get();
    } else {
        host.keep_states(&keeper);
        if (recorder != nullptr) {
            attached = recorder.get();
        }
    }
    g->pc.attach(attached);
    int status = 0;
    try {
        shell::run_program(*g);
    } catch (const pc::Terminated& end) {
        status = end.status;
    }
    if (playback != nullptr) {
        const bool stopped_here = host.stopped_watching() || frontend_common::stop_signal() != 0;
        if (!playback->stopped() && !stopped_here && !playback->game_ended(*g)) {
            status = 1;
        }
        if (playback->failed()) {
            std::fprintf(stderr, "%s: %s\n", replay_path.c_str(), playback->failure().c_str());
            status = 1;
        }
    }
    if (recorder != nullptr && !recorder->finish(error)) {
        std::fprintf(stderr, "%s: %s\n", record.c_str(), error.c_str());
        status = 1;
    }
    g->pc.attach(nullptr);
    host.connect(nullptr, nullptr);
    if (audio != nullptr && audio->queue().dropped() != 0) {
        std::fprintf(stderr, "hoverlance: the sound fell behind and missed %llu speaker changes\n",
                     static_cast<unsigned long long>(audio->queue().dropped()));
    }
    if (audio != nullptr && SDL_getenv("HOVERLANCE_SOUND_REPORT") != nullptr) {
        const SpeakerAudio::Feed feed = audio->feed();
        std::fprintf(stderr, "hoverlance: sound: %llu blocks, %llu underruns\n",
                     static_cast<unsigned long long>(feed.blocks),
                     static_cast<unsigned long long>(feed.underruns));
    }

    settings->volume = host.loudness().volume;
    settings->mute = host.loudness().mute;
    settings->window.fullscreen = window->fullscreen();
    settings->window.width = window->windowed_width();
    settings->window.height = window->windowed_height();
    if (!file.store(started, *settings, error)) {
        std::fprintf(stderr, "hoverlance: settings not saved: %s\n", error.c_str());
    }
    return status;
}

}  // namespace sdl_frontend
