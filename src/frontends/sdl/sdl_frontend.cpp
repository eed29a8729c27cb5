// The window frontend: the game in an SDL2 window with keyboard, joystick and sound.
#include "frontends/sdl/sdl_frontend.hpp"

#include <cstdio>
#include <memory>
#include <string>

#include "frontends/common/stop_signals.hpp"
#include "frontends/replay/recording_host.hpp"
#include "frontends/sdl/display_loss.hpp"
#include "frontends/sdl/host_stick.hpp"
#include "frontends/sdl/sdl_host.hpp"
#include "frontends/sdl/speaker_audio.hpp"
#include "frontends/sdl/window.hpp"
#include "shell/game.hpp"
#include "shell/program.hpp"

namespace sdl_frontend {

int run(const Options& options) {
    // Interrupt, terminate and hang-up all end the game as leaving to DOS does, at the host's
    // next look (SDL's own handlers would only turn the first two into a closed window).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    frontend_common::catch_stop_signals();
    std::string error;
    const std::unique_ptr<Window> window = Window::open(options.scale, error);
    if (window == nullptr) {
        std::fprintf(stderr, "hoverlance: cannot open a window (%s); try --headless\n",
                     error.c_str());
        return 1;
    }
    watch_for_display_loss();
    auto g = std::make_unique<Game>();
    SdlHost host(g->pc, *window);
    const std::unique_ptr<SpeakerAudio> audio = SpeakerAudio::open(host.clock(), error);
    if (audio == nullptr) {
        std::fprintf(stderr, "hoverlance: no sound (%s); the game plays silently\n", error.c_str());
    }
    HostStick stick;
    if (!stick.available()) {
        std::fprintf(stderr, "hoverlance: no joystick support (%s)\n", SDL_GetError());
    }
    host.connect(audio.get(), &stick);
    std::unique_ptr<replay::RecordingHost> recorder;
    if (!options.record.empty()) {
        recorder = replay::RecordingHost::open(options.record, *g, host, error);
        if (recorder == nullptr) {
            std::fprintf(stderr, "%s: %s\n", options.record.c_str(), error.c_str());
            return 2;
        }
    }
    g->pc.attach(recorder != nullptr ? static_cast<pc::Host*>(recorder.get()) : &host);
    int status = 0;
    try {
        shell::run_program(*g);
    } catch (const pc::Terminated& end) {
        status = end.status;
    }
    if (recorder != nullptr && !recorder->finish(error)) {
        std::fprintf(stderr, "%s: %s\n", options.record.c_str(), error.c_str());
        status = 1;
    }
    g->pc.attach(nullptr);
    host.connect(nullptr, nullptr);
    if (audio != nullptr && audio->queue().dropped() != 0) {
        std::fprintf(stderr, "hoverlance: the sound fell behind and missed %llu speaker changes\n",
                     static_cast<unsigned long long>(audio->queue().dropped()));
    }
    return status;
}

}  // namespace sdl_frontend
