// The libraries under SDL keep their messages to themselves: a player sees the game's own lines.
#include "frontends/sdl/quiet_libraries.hpp"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace sdl_frontend {

namespace {

void SDLCALL critical_only(void*, int, SDL_LogPriority priority, const char* message) {
    if (priority >= SDL_LOG_PRIORITY_CRITICAL) {
        std::fprintf(stderr, "hoverlance: %s\n", message);
    }
}

extern "C" void silent_alsa(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void quiet_libraries() {
    SDL_LogSetOutputFunction(critical_only, nullptr);

    // SDL loads the ALSA library when it looks for a sound card; loaded here first, with its
    // error handler silenced, it is the same library SDL then uses. It stays loaded.
    if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
            set(silent_alsa);
        }
    }

    // Wayland's library needs XDG_RUNTIME_DIR and says so on standard error when it is not
    // there; without it only X11 can give a window.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if ((runtime == nullptr || runtime[0] == '\0') && std::getenv("SDL_VIDEODRIVER") == nullptr) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
}

}  // namespace sdl_frontend
