// The window frontend: the game in an SDL2 window with keyboard, joystick and sound.
#include "frontends/sdl/sdl_frontend.hpp"

namespace sdl_frontend {

// TODO(#2): the window.
int run(const Options& options) {
    (void)options;
    return 1;
}

}  // namespace sdl_frontend
