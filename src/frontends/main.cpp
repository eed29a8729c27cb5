// hoverlance: starts the game in a window, or headless from a script.
#include <CLI/CLI.hpp>
#include <iostream>
#include <list>
#include <string>

#include "frontends/headless/headless_frontend.hpp"
#include "frontends/headless/script.hpp"
#include "pc/virtual_host.hpp"
#if HOVERLANCE_HAVE_SDL
#include "frontends/sdl/sdl_frontend.hpp"
#include "frontends/sdl/startup_report.hpp"
#endif

namespace {

#if HOVERLANCE_HAVE_SDL
// The window's settings as options, from the same table the settings file is read with.
struct SettingOption {
    // Points at the table's entry and does not copy it, so the table has to outlive the options.
    const sdl_frontend::Setting* setting = nullptr;
    // Owned by the CLI::App; kept to ask after parsing whether the option was given.
    CLI::Option* option = nullptr;
    // The parser writes into one of these three, chosen by the setting's kind; the other two keep
    // their defaults.
    bool flag = false;
    int64_t number = 0;
    std::string text;
};

// `window_width` becomes `--window-width`.
std::string option_name(const char* setting) {
    std::string name = std::string("--") + setting;
    for (char& c : name) {
        c = c == '_' ? '-' : c;
    }
    return name;
}

// The parser keeps references to each element's flag, number or text and writes through them
// later. A std::list never moves its elements as it grows; a vector could, and would leave those
// references dangling. The list must also live until parsing is done.
void add_setting_options(CLI::App& app, std::list<SettingOption>& options) {
    using Kind = sdl_frontend::Setting::Kind;
    for (const sdl_frontend::Setting& s : sdl_frontend::settings_table()) {
        if (!s.on_command_line) {
            continue;
        }
        SettingOption& o = options.emplace_back();
        o.setting = &s;
        const std::string name = option_name(s.name);
        const std::string help = std::string("Window: ") + s.help;
        switch (s.kind) {
            case Kind::flag:
                o.option = app.add_flag(name, o.flag, help);
                break;
            case Kind::number:
                // Both ends of the range are allowed; a number outside it fails the parse.
                o.option = app.add_option(name, o.number, help)->check(CLI::Range(s.min, s.max));
                break;
            case Kind::choice:
                o.option = app.add_option(name, o.text, help)
                               ->check(CLI::IsMember(
                                   std::vector<std::string>(s.choices.begin(), s.choices.end())));
                break;
            case Kind::text:
                o.option = app.add_option(name, o.text, help);
                break;
        }
    }
}

// Call after parsing. Only options that were given become overrides; otherwise the false, 0 or
// empty text of an unused one would replace a setting nobody touched.
sdl_frontend::SettingOverrides overrides_of(const std::list<SettingOption>& options) {
    using Kind = sdl_frontend::Setting::Kind;
    sdl_frontend::SettingOverrides overrides;
    for (const SettingOption& o : options) {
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
            // A choice was already checked against its list by the parser, so it passes on as
            // plain text.
            case Kind::choice:
            case Kind::text:
                overrides.emplace_back(o.setting, o.text);
                break;
        }
    }
    return overrides;
}

// Compares the characters, not the pointers. Gives nullptr for a name that is not in the table.
const sdl_frontend::Setting* setting_named(const char* name) {
    for (const sdl_frontend::Setting& s : sdl_frontend::settings_table()) {
        if (std::string(s.name) == name) {
            return &s;
        }
    }
    return nullptr;
}
#endif

}  // namespace

// Parses the options, refuses combinations that make no sense, then hands over to the headless or
// the window front end, whose result becomes the exit code. Bad usage exits with 2.
int main(int argc, char** argv) {
#if HOVERLANCE_HAVE_SDL
    sdl_frontend::startup_milestone("main entered");
#endif
    CLI::App app{"hoverlance: helicopter flight and combat"};
    bool headless_mode = false;
    std::string script;
    std::string clock = "12:00:00";
    std::string wav;
    std::string record;
    std::string replay_file;
    bool timedemo = false;
    // Takes effect only when --scale is given; otherwise the window size is not overridden.
    int scale = 3;
    app.set_version_flag("--version", "hoverlance " HOVERLANCE_VERSION);
    app.add_flag("--headless", headless_mode, "Run without a window, from a script");
    app.add_option("--script", script, "The headless script (- for standard input)");
    app.add_option("--clock", clock, "Headless: the time of day at start, H[H]:MM:SS[.h[h]]");
    app.add_option("--wav", wav, "Headless: write the run's speaker sound to this WAV file");
    app.add_option("--record", record, "Write the session's replay to this file as it runs");
    app.add_option("--replay", replay_file, "Play this replay back (headless: as fast as it can)");
    app.add_flag("--timedemo", timedemo,
                 "Headless, with --replay: print the frames, the wall time and the frame rate");
    CLI::Option* scale_option =
        app.add_option("--scale", scale, "Window: size at start, times 320 x 240")
            ->check(CLI::Range(1, 8));
#if HOVERLANCE_HAVE_SDL
    std::list<SettingOption> setting_options;
    add_setting_options(app, setting_options);
#endif
    try {
        // The checks after the parse throw the parser's own error type, so they are reported the
        // same way as a malformed option.
        app.parse(argc, argv);
        if (headless_mode && script.empty() && replay_file.empty()) {
            throw CLI::ValidationError("--headless needs --script FILE or --replay FILE");
        }
        if (!record.empty() && !replay_file.empty()) {
            throw CLI::ValidationError("--record and --replay cannot be given together");
        }
        if (timedemo && (!headless_mode || replay_file.empty())) {
            throw CLI::ValidationError("--timedemo needs --headless and --replay FILE");
        }
        // Asks whether the option was given, since `clock` is never empty by default: even an
        // explicit 12:00:00 is refused with a replay.
        if (!replay_file.empty() && app.count("--clock") > 0) {
            throw CLI::ValidationError("--clock: a replay starts at the clock it was recorded at");
        }
        if (!headless_mode && !script.empty()) {
            throw CLI::ValidationError("--script needs --headless");
        }
        if (!headless_mode && !wav.empty()) {
            throw CLI::ValidationError("--wav needs --headless");
        }
    } catch (const CLI::Success& e) {  // --help, --version
        // CLI::Success derives from CLI::ParseError, so it has to be caught first, or --help would
        // exit with 2.
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Called for the message it prints; its own exit code is not used.
        app.exit(e);
        return 2;
    }

    if (headless_mode) {
        headless::Options options;
        options.script = script;
        options.wav = wav;
        options.record = record;
        options.replay = replay_file;
        options.timedemo = timedemo;
        // The text is checked only here, so a malformed --clock goes unnoticed without --headless.
        if (!headless::clocks_from_time_of_day(clock, options.start_clocks)) {
            std::cerr << "--clock: " << headless::quoted(clock)
                      << " is not a time of day H[H]:MM:SS[.h[h]]\n";
            return 2;
        }
        return headless::run(options);
    }
#if HOVERLANCE_HAVE_SDL
    sdl_frontend::SettingOverrides overrides = overrides_of(setting_options);
    if (scale_option->count() != 0) {
        // `--scale 2` gives 640 x 480. Both names must stay in the settings table, or a null
        // setting would go into the overrides.
        overrides.emplace_back(setting_named("window_width"), int64_t{320} * scale);
        overrides.emplace_back(setting_named("window_height"), int64_t{240} * scale);
    }
    return sdl_frontend::run(overrides, record, replay_file);
#else
    (void)scale_option;
    std::cerr << "hoverlance: built without a window; use --headless --script FILE\n";
    return 2;
#endif
}
