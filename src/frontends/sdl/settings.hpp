// The window's settings: one table of them with their defaults, read from the command line and
// from the player's settings file alike, and what the player changed written back.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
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
    // The answers to the questions at start: "ask" (the player answers), else typed for them.
    std::string joystick = "ask";      // yes, no
    std::string adapter = "ask";       // cga, ega, mono
    bool skip_title = false;           // a key during the title's fly-over goes on to the menu
    bool screenshot_messages = false;  // F12 keeps what the window says over the picture
    frontend_common::DosKeyMap keys;
    GamepadMap gamepad;
};

using SettingValue = std::variant<bool, int64_t, std::string>;

// The largest settings file read (one is a few hundred bytes), and the deepest a key in it may
// stand (a table's name, a dotted key, arrays and inline tables: a few levels are all a settings
// file needs; the TOML library reads them by recursion).
inline constexpr size_t max_settings_bytes = 1024 * 1024;
inline constexpr int max_settings_depth = 32;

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
// The setting called `name`; nullptr when there is none.
const Setting* find_setting(std::string_view name);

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
    // read is left at its default and gives one line in `problems`, "FILE:LINE: what": each
    // problem once, the first ten only. A file that is not read at all (not a regular file,
    // unreadable, larger than max_settings_bytes, nested deeper than max_settings_depth) gives
    // one line, "FILE: what" or "FILE:LINE: what", and leaves every setting at its default.
    void load(Settings& settings, std::vector<std::string>& problems);

    // Writes the settings that differ between `before` and `after` (what the player changed
    // with the window's keys), and over each entry `load` refused the value that was in force
    // instead, as edits of the file: each value set where its entry stands (a line that is not
    // TOML at all overwritten only when it sets a setting written), a new entry added after
    // the others before the first table, every other line kept as it is; through a symbolic
    // link, the file it points to. Nothing when there is nothing to write. False, with why,
    // when the file could not be written or was not read.
    bool store(const Settings& before, const Settings& after, std::string& error);

    const std::string& path() const { return path_; }

  private:
    void read_into(Settings& settings, std::vector<std::pair<int64_t, std::string>>& problems,
                   std::string& whole_file);

    std::string path_;
    bool not_read_ = false;  // not read at all: never written over
    // The entries of known settings refused at load, and the value each fell back to.
    std::vector<std::pair<const Setting*, SettingValue>> refused_;
};

}  // namespace sdl_frontend
