// Whether a window manager puts windows on the whole screen here: without one (a bare X server)
// a window asked to fill the screen stays as it was, and the window must fill it by itself.
#pragma once

#include <SDL.h>

namespace sdl_frontend {

// False only on an X display with no window manager that takes windows to the whole screen.
bool window_manager_fills_screen(SDL_Window* window);

}  // namespace sdl_frontend
