// The window's display gone while the game runs (the X server stopped or its connection cut).
#pragma once

namespace sdl_frontend {

// From now on, losing the display ends the program with one line on standard error and
// status 1, instead of the display library's own report. Call once the window is open.
void watch_for_display_loss();

}  // namespace sdl_frontend
