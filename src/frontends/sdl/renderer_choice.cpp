// Which of SDL's renderers draws the window: the GPU's where there is one, else our own pixels.
#include "frontends/sdl/renderer_choice.hpp"

#include <SDL.h>

#include <filesystem>
#include <string_view>
#include <system_error>

namespace sdl_frontend {

namespace {

// A GPU that OpenGL can draw with shows itself as a DRM render node (Linux, the BSDs).
bool has_gpu_render_node() {
    std::error_code error;
    std::filesystem::directory_iterator it("/dev/dri", error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (std::string_view(it->path().filename().native()).starts_with("renderD")) {
            return true;
        }
    }
    return false;
}

}  // namespace

void choose_renderer() {
#if defined(__linux__) || defined(__FreeBSD__) || defined(__OpenBSD__) || defined(__NetBSD__)
    if (!has_gpu_render_node()) {
        // Hints at normal priority: the environment's variables of the same names win.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
#endif
}

}  // namespace sdl_frontend
