// The window's settings as command-line options, from the same table the settings file is read
// with.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <list>
#include <string>

#include "frontends/sdl/sdl_frontend.hpp"
#include "frontends/sdl/settings.hpp"

namespace sdl_frontend {

// One setting's option and what the command line gave it.
struct SettingOption {
    const Setting* setting = nullptr;
    CLI::Option* option = nullptr;
    bool flag = false;
    int64_t number = 0;
    std::string text;
};

// Adds an option to `app` for each setting the command line may give, named --setting-name, in
// the help's `group`.
void add_setting_options(CLI::App& app, std::list<SettingOption>& options, const char* group);

// The settings the command line gave, which win over the settings file.
SettingOverrides overrides_of(const std::list<SettingOption>& options);

// The settings at start: `file`'s (each entry it refuses named on standard error), then the
// command line's `overrides` over them.
void read_settings(SettingsFile& file, const SettingOverrides& overrides, Settings& settings);

}  // namespace sdl_frontend
