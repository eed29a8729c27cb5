// The window frontend: the game in an SDL2 window with keyboard, joystick and sound.
#pragma once

#include <string>

namespace sdl_frontend {

struct Options {
    int scale = 3;  // the window's size at start: 320 x 200 shown as 4:3, times this over 320 x 240
    std::string record;  // when not empty: the session's replay file, written as it runs
};

// Opens the window and runs the game until it exits; returns the exit status.
int run(const Options& options);

}  // namespace sdl_frontend
