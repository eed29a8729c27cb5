// The window frontend: the game in an SDL2 window with keyboard, joystick and sound.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "frontends/sdl/settings.hpp"

namespace sdl_frontend {

// The settings given on the command line, each over the one of the settings file.
using SettingOverrides = std::vector<std::pair<const Setting*, SettingValue>>;

// Reads the player's settings file, applies `overrides`, opens the window and runs the game
// until it exits; writes back what the player changed with the window's keys. With `record`
// not empty, the session's replay is written to that file as it runs; with `replay_path` not empty,
// that replay is played at its own pace instead (one cut short ends with status 3 unless
// `allow_partial`). Returns the exit status.
int run(const SettingOverrides& overrides, const std::string& record,
        const std::string& replay_path, bool allow_partial = false);

}  // namespace sdl_frontend
