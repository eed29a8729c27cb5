// Screenshots of the window: where they go, what they are called, and the PNG itself.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "frontends/sdl/window.hpp"

namespace sdl_frontend {

// The pictures folder that `user_dirs` (the text of user-dirs.dirs) names for a user whose home
// is `home`, or "" when it names none: XDG_PICTURES_DIR="$HOME/..." or an absolute path.
std::string pictures_dir_from(std::string_view user_dirs, const std::string& home);

// The player's pictures folder ($XDG_CONFIG_HOME/user-dirs.dirs), if it exists; else "".
std::string pictures_dir();

// hoverlance-YYYYMMDD-HHMMSS.png, with -2, -3 ... before the .png for the second, third ...
// screenshot of the same second.
std::string screenshot_name(const std::tm& local, int nth);

// Writes `picture` as an RGB PNG under a new name in `dir` ("" for the current folder); the
// path it took in `path`, or why not in `error`.
bool save_screenshot(const std::string& dir, const RgbPicture& picture, std::string& path,
                     std::string& error);

}  // namespace sdl_frontend
