// The icon of the window: the red H of the title's HOVER against its sky.
#pragma once

#include "frontends/sdl/window.hpp"

namespace sdl_frontend {

// Gives the window the game's icon (the desktop's _NET_WM_ICON on X11).
void set_window_icon(Window& window);

}  // namespace sdl_frontend
