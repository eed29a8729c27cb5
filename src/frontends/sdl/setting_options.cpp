// The window's settings as command-line options, from the same table the settings file is read
// with.
#include "frontends/sdl/setting_options.hpp"

#include <cstdio>
#include <vector>

namespace sdl_frontend {

namespace {

// The underscores of the table's names become dashes, so "screenshot_dir" is given as
// --screenshot-dir.
std::string option_name(const char* setting) {
    std::string name = std::string("--") + setting;
    for (char& c : name) {
        c = c == '_' ? '-' : c;
    }
    return name;
}

}  // namespace

// CLI11 writes what it parses into the fields bound here, so `options` must outlive the parse. A
// std::list leaves its elements where they are as it grows; in a container that moved them the
// bound references would dangle. overrides_of reads the same list once the parse is done.
void add_setting_options(CLI::App& app, std::list<SettingOption>& options, const char* group) {
    using Kind = Setting::Kind;
    for (const Setting& s : settings_table()) {
        // The window's width and height stop here: the settings file takes them, but they have no
        // option.
        if (!s.on_command_line) {
            continue;
        }
        SettingOption& o = options.emplace_back();
        o.setting = &s;
        const std::string name = option_name(s.name);
        switch (s.kind) {
            case Kind::flag:
                o.option = app.add_flag(name, o.flag, s.help);
                break;
            case Kind::number: {
                // The range in words in the help, rather than CLI11's "INT in [0 - 100]".
                const int64_t standard = std::get<int64_t>(s.get(Settings{}));
                const std::string help = std::string(s.help) + " (" + std::to_string(s.min) +
                                         " to " + std::to_string(s.max) + ", default " +
                                         std::to_string(standard) + ")";
                o.option = app.add_option(name, o.number, help)
                               ->type_name("N")
                               ->check(CLI::Range(s.min, s.max).description(""));
                break;
            }
            case Kind::choice: {
                // Becomes the option's type in the help, such as sharp|integer|nearest.
                std::string choices;
                for (const char* c : s.choices) {
                    choices += choices.empty() ? "" : "|";
                    choices += c;
                }
                o.option = app.add_option(name, o.text, s.help)
                               ->type_name(choices)
                               ->check(CLI::IsMember(std::vector<std::string>(s.choices.begin(),
                                                                              s.choices.end()))
                                           .description(""));
                break;
            }
            case Kind::text:
                o.option = app.add_option(name, o.text, s.help)->type_name("DIR");
                break;
        }
        o.option->group(group);
    }
}

SettingOverrides overrides_of(const std::list<SettingOption>& options) {
    using Kind = Setting::Kind;
    SettingOverrides overrides;
    for (const SettingOption& o : options) {
        // An option that was not given still has its field at false, 0 or "". Taken as an
        // override, that would wipe out the value from the settings file.
        if (o.option->count() == 0) {
            continue;
        }
        switch (o.setting->kind) {
            case Kind::flag:
                overrides.emplace_back(o.setting, o.flag);
                break;
            case Kind::number:
                overrides.emplace_back(o.setting, o.number);
                break;
            case Kind::choice:
            case Kind::text:
                overrides.emplace_back(o.setting, o.text);
                break;
        }
    }
    return overrides;
}

// The file is loaded first so that the command line can overwrite it setting by setting. With an
// empty path there is no file to read, and the overrides go over what `settings` already holds.
// Their values are not checked again here; the options' own checks ran at the parse.
void read_settings(SettingsFile& file, const SettingOverrides& overrides, Settings& settings) {
    std::vector<std::string> problems;
    if (!file.path().empty()) {
        file.load(settings, problems);
    }
    for (const std::string& p : problems) {
        std::fprintf(stderr, "hoverlance: %s\n", p.c_str());
    }
    for (const auto& [setting, value] : overrides) {
        setting->set(settings, value);
    }
}

}  // namespace sdl_frontend
