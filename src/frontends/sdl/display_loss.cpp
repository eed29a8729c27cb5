// The window's display gone while the game runs (the X server stopped or its connection cut).
#include "frontends/sdl/display_loss.hpp"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#if HOVERLANCE_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace sdl_frontend {

namespace {

#if HOVERLANCE_HAVE_X11
// Xlib calls this once the connection is gone and ends the program if it returns; nothing
// can be drawn or heard any more, so the program ends here, in one line.
int display_lost(Display* display) {
    const char* name = display != nullptr ? DisplayString(display) : nullptr;
    std::fprintf(stderr, "hoverlance: the display %s went away; the game ends\n",
                 name != nullptr ? name : "");
    std::fflush(stderr);
    std::_Exit(1);
}
#endif

}  // namespace

void watch_for_display_loss() {
#if HOVERLANCE_HAVE_X11
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
        XSetIOErrorHandler(display_lost);
    }
#endif
}

}  // namespace sdl_frontend
