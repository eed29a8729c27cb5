// hoverlance: starts the game in a window, or headless from a script.
#include <CLI/CLI.hpp>
#include <iostream>
#include <list>
#include <string>

#include "frontends/headless/headless_frontend.hpp"
#include "frontends/headless/script.hpp"
#include "frontends/headless/time_of_day.hpp"
#include "pc/virtual_host.hpp"
#if HOVERLANCE_HAVE_SDL
#include "frontends/sdl/sdl_frontend.hpp"
#include "frontends/sdl/setting_options.hpp"
#include "frontends/sdl/startup_report.hpp"
#endif

namespace {

// Reads the command line, refuses options that do not go together, and hands over to one of two
// run functions. CLI11 fills main's local variables during the parse; until then they hold the
// defaults. Headless mode copies them into an Options and returns the status of headless::run.
// Otherwise, in a build with SDL, the settings given as options become overrides for
// sdl_frontend::run. A refused command line ends with status 2 before either starts.
constexpr const char* window_group = "In the window";
constexpr const char* replay_group = "Recording and replays";
constexpr const char* headless_group = "Headless (no window, for tests and benchmarks)";

}  // namespace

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
    bool allow_partial = false;
    int scale = 3;
    app.set_version_flag("--version", "hoverlance " HOVERLANCE_VERSION);
    // The option itself is kept because scale cannot tell a given 3 from the default 3; its count
    // can.
    CLI::Option* scale_option =
        app.add_option("--scale", scale,
                       "The window's size at start: N times 320 x 240 (1 to 8, default 3)")
            ->type_name("N")
            ->check(CLI::Range(1, 8).description(""))
            ->group(window_group);
#if HOVERLANCE_HAVE_SDL
    // A list leaves its elements in place as it grows. It has to outlive the parse, as
    // overrides_of reads it afterwards.
    std::list<sdl_frontend::SettingOption> setting_options;
    sdl_frontend::add_setting_options(app, setting_options, window_group);
#endif
    app.add_flag("--headless", headless_mode, "Run without a window, from a script")
        ->group(headless_group);
    app.add_option("--script", script, "The headless script (- for standard input)")
        ->type_name("FILE")
        ->group(headless_group);
    app.add_option("--clock", clock, "The time of day at start (default 12:00:00)")
        ->type_name("H:MM:SS[.hh]")
        ->group(headless_group);
    app.add_option("--wav", wav, "Write the run's speaker sound to this WAV file")
        ->type_name("FILE")
        ->group(headless_group);
    app.add_flag("--timedemo", timedemo,
                 "With --replay: print the frames, the wall time and the frame rate")
        ->group(headless_group);
    app.add_option("--record", record, "Write the session's replay to this file as it runs")
        ->type_name("FILE")
        ->group(replay_group);
    app.add_option("--replay", replay_file,
                   "Play this replay back: in the window at its own pace, headless as fast as "
                   "it goes")
        ->type_name("FILE")
        ->group(replay_group);
    app.add_flag("--allow-partial", allow_partial,
                 "With --replay: a replay cut short (no end line) ends with status 0, not 3")
        ->group(replay_group);
    app.footer(
        "In the window Ctrl+F1 shows the game's keys and the window's own. The window's\n"
        "options are also settings of the same names (with _ for -), kept in the settings "
        "file.\n"
        "More: man 6 hoverlance; settings: $XDG_CONFIG_HOME/hoverlance/hoverlance.toml "
        "(~/.config/...)");
    // The cross-checks below throw inside the same try, so a bad combination is reported and ends
    // just like an option that CLI11 itself refuses.
    try {
        app.parse(argc, argv);
        // One of the two is enough, and both may be given: commands that only observe can run
        // beside a replay.
        if (headless_mode && script.empty() && replay_file.empty()) {
            throw CLI::ValidationError("--headless needs --script FILE or --replay FILE");
        }
        if (!record.empty() && !replay_file.empty()) {
            throw CLI::ValidationError("--record and --replay cannot be given together");
        }
        if (timedemo && (!headless_mode || replay_file.empty())) {
            throw CLI::ValidationError("--timedemo needs --headless and --replay FILE");
        }
        if (allow_partial && replay_file.empty()) {
            throw CLI::ValidationError("--allow-partial needs --replay FILE");
        }
        // Tested by count, because clock holds a default and is not empty when the option is
        // absent: even --clock 12:00:00 is refused with a replay.
        if (!replay_file.empty() && app.count("--clock") > 0) {
            throw CLI::ValidationError("--clock: a replay starts at the clock it was recorded at");
        }
        if (!headless_mode && !script.empty()) {
            throw CLI::ValidationError("--script needs --headless");
        }
        if (!headless_mode && !wav.empty()) {
            throw CLI::ValidationError("--wav needs --headless");
        }
        if (headless_mode) {
            // Without a window its options would do nothing: named, not silently dropped.
            for (const CLI::Option* o : app.get_options()) {
                // Going by group covers an option added to window_group later without a change
                // here. The count lets untouched defaults pass: --headless --scale 3 is refused,
                // --headless without it is not.
                if (o->get_group() == window_group && o->count() != 0) {
                    throw CLI::ValidationError(o->get_name() +
                                               " is for the window; --headless has none");
                }
            }
        }
    } catch (const CLI::Success& e) {  // --help, --version
        // Success derives from ParseError, so this handler must come first; otherwise --help would
        // end with status 2.
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // exit prints the message; the code it returns is dropped in favour of 2.
        app.exit(e);
        return 2;
    }

    if (headless_mode) {
        // After the checks above there is a script or a replay here, record and replay are not
        // both set, and timedemo comes only with a replay.
        headless::Options options;
        options.script = script;
        options.wav = wav;
        options.record = record;
        options.replay = replay_file;
        options.timedemo = timedemo;
        options.allow_partial = allow_partial;
        // The default goes through the same conversion as a given time. 9:05:00.5 is accepted;
        // 24:00:00 is not, as hours stop at 23.
        if (!headless::clocks_from_time_of_day(clock, options.start_clocks)) {
            std::cerr << "--clock: " << headless::quoted(clock)
                      << " is not a time of day H[H]:MM:SS[.h[h]]\n";
            return 2;
        }
        return headless::run(options);
    }
#if HOVERLANCE_HAVE_SDL
    sdl_frontend::SettingOverrides overrides = sdl_frontend::overrides_of(setting_options);
    // A scale of 3 gives 960 x 720. Without --scale no window size is added here.
    if (scale_option->count() != 0) {
        overrides.emplace_back(sdl_frontend::find_setting("window_width"), int64_t{320} * scale);
        overrides.emplace_back(sdl_frontend::find_setting("window_height"), int64_t{240} * scale);
    }
    return sdl_frontend::run(overrides, record, replay_file, allow_partial);
#else
    (void)scale_option;
    std::cerr << "hoverlance: built without a window; use --headless --script FILE\n";
    return 2;
#endif
}
