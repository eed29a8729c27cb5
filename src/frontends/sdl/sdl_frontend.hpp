// The window frontend: the game in an SDL2 window with keyboard, joystick and sound.
#pragma once

namespace sdl_frontend {

struct Options {
    int scale = 3;  // the window's size at start: 320 x 200 shown as 4:3, times this over 320 x 240
};

// Opens the window and runs the game until it exits; returns the exit status.
int run(const Options& options);

}  // namespace sdl_frontend
