// The window frontend: the game in an SDL2 window with keyboard, joystick and sound.
#include "frontends/sdl/sdl_frontend.hpp"

#include <cstdio>
#include <memory>
#include <string>

#include "frontends/sdl/sdl_host.hpp"
#include "frontends/sdl/window.hpp"
#include "shell/game.hpp"
#include "shell/program.hpp"

namespace sdl_frontend {

int run(const Options& options) {
    std::string error;
    const std::unique_ptr<Window> window = Window::open(options.scale, error);
    if (window == nullptr) {
        std::fprintf(stderr, "hoverlance: cannot open a window (%s); try --headless\n",
                     error.c_str());
        return 1;
    }
    auto g = std::make_unique<Game>();
    SdlHost host(g->pc, *window);
    // TODO(#8): open the audio device for the speaker and the first joystick for stick A.
    g->pc.attach(&host);
    int status = 0;
    try {
        shell::run_program(*g);
    } catch (const pc::Terminated& end) {
        status = end.status;
    }
    g->pc.attach(nullptr);
    return status;
}

}  // namespace sdl_frontend
