// The window's settings: one table of them with their defaults, read from the command line and
// from the player's settings file alike, and what the player changed written back.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "frontends/common/dos_key_map.hpp"
#include "frontends/sdl/gamepad_map.hpp"
#include "frontends/sdl/window.hpp"

namespace sdl_frontend {

struct Settings {
    WindowOptions window;
    int volume = 40;  // percent of full scale
    bool mute = false;
    std::string screenshot_dir;  // empty: the pictures folder, else the current one
    frontend_common::DosKeyMap keys;
    GamepadMap gamepad;
};

using SettingValue = std::variant<bool, int64_t, std::string>;

// One setting: its name in the settings file, and on the command line as --name with '-' for
// '_'; what it takes; how it is read and set.
struct Setting {
    enum class Kind { choice, flag, number, text };
    const char* name;
    const char* help;
    Kind kind;
    std::span<const char* const> choices;  // a choice's values
    int min = 0;                           // a number's range
    int max = 0;
    bool on_command_line = true;
    SettingValue (*get)(const Settings&);
    void (*set)(Settings&, const SettingValue&);  // the value is of the setting's kind, in range
};

std::span<const Setting> settings_table();

// Whether `value` suits `setting`; if not, why, in `error`.
bool valid_value(const Setting& setting, const SettingValue& value, std::string& error);

// The settings file: $XDG_CONFIG_HOME/hoverlance/hoverlance.toml, ~/.config/... without it;
// empty when neither is set.
std::string default_settings_path();

// The player's settings file: read at start, and the changes the player made with the window's
// hotkeys written back at the end.
class SettingsFile {
  public:
    explicit SettingsFile(std::string path) : path_(std::move(path)) {}

    // Reads the file (a missing one is no problem) into `settings`. Each entry that cannot be
    // read is left at its default and gives one line in `problems`: "FILE:LINE: what".
    void load(Settings& settings, std::vector<std::string>& problems);

    // Writes the fullscreen setting and the window's size where they differ between `before`
    // and `after`, keeping the rest of the file; nothing when nothing changed, or when the file
    // had an entry that could not be read. False, with why, when the file could not be written.
    bool store(const Settings& before, const Settings& after, std::string& error);

    const std::string& path() const { return path_; }

  private:
    std::string path_;
    bool unreadable_entry_ = false;
};

}  // namespace sdl_frontend
