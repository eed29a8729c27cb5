// The headless frontend: runs the game from a script with a virtual clock, as fast as it can.
#include "frontends/headless/headless_frontend.hpp"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "frontends/common/stop_signals.hpp"
#include "frontends/headless/descriptor_input.hpp"
#include "frontends/headless/headless_host.hpp"
#include "frontends/headless/replay_player.hpp"
#include "frontends/headless/run_files.hpp"
#include "frontends/headless/speaker_files.hpp"
#include "frontends/replay/playback.hpp"
#include "frontends/replay/recording_host.hpp"
#include "frontends/replay/replay_file.hpp"
#include "frontends/replay/save_state.hpp"
#include "pc/machine.hpp"
#include "shell/game.hpp"
#include "shell/program.hpp"

namespace headless {

namespace {

// Reads `at_least` to `at_most` decimal digits at `at`; false if there are fewer.
bool read_digits(const std::string& text, size_t& at, size_t at_least, size_t at_most,
                 unsigned& value, size_t& count) {
    value = 0;
    count = 0;
    while (at < text.size() && count < at_most && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + static_cast<unsigned>(text[at] - '0');
        ++at;
        ++count;
    }
    return count >= at_least;
}

bool read_char(const std::string& text, size_t& at, char c) {
    if (at < text.size() && text[at] == c) {
        ++at;
        return true;
    }
    return false;
}

}  // namespace

bool clocks_from_time_of_day(const std::string& text, uint64_t& clocks) {
    // Exactly H[H]:MM:SS or H[H]:MM:SS.h[h], a fraction of a second read as a decimal one.
    unsigned h = 0, m = 0, s = 0, cs = 0;
    size_t at = 0, n = 0;
    if (!read_digits(text, at, 1, 2, h, n) || !read_char(text, at, ':') ||
        !read_digits(text, at, 2, 2, m, n) || !read_char(text, at, ':') ||
        !read_digits(text, at, 2, 2, s, n)) {
        return false;
    }
    if (read_char(text, at, '.')) {
        if (!read_digits(text, at, 1, 2, cs, n)) {
            return false;
        }
        if (n == 1) {
            cs *= 10;  // .5 is half a second
        }
    }
    if (at != text.size() || h > 23 || m > 59 || s > 59) {
        return false;
    }
    const uint32_t target = ((h * 60 + m) * 60 + s) * 100 + cs;
    uint32_t tick = static_cast<uint32_t>(uint64_t{target} * 59659 / 327680);
    auto centiseconds = [](uint32_t t) {
        const pc::DosTime d = pc::time_of_day_from_ticks(t);
        return ((d.hours * 60u + d.minutes) * 60u + d.seconds) * 100u + d.hundredths;
    };
    while (tick + 1 < pc::ticks_per_day && centiseconds(tick) < target) {
        ++tick;
    }
    while (tick > 0 && centiseconds(tick - 1) >= target) {
        --tick;
    }
    clocks = uint64_t{tick} * pc::clocks_per_tick;
    return true;
}

int run(const Options& options) {
    // Standard output on its own buffer: a write error sets its badbit, which `dump -` and
    // `speaker -` look at.
    std::ios::sync_with_stdio(false);
    frontend_common::catch_stop_signals();
    auto game = std::make_unique<Game>();
    std::unique_ptr<HeadlessHost> host;
    std::ifstream file;
    const bool replaying = !options.replay.empty();
    auto recorded = std::make_unique<replay::Replay>();
    if (replaying) {
        std::string refused;
        std::vector<std::string> warnings;
        const bool read = replay::read_replay_file(options.replay, *recorded, refused, warnings);
        for (const std::string& line : warnings) {
            std::cerr << line << "\n";
        }
        if (!read) {
            std::cerr << refused << "\n";
            return 2;
        }
    }
    const uint64_t start_clocks = replaying ? recorded->start_clocks : options.start_clocks;
    DescriptorInput standard_input(STDIN_FILENO);
    std::istream live(&standard_input);
    if ((options.script == "-" || options.script.empty()) && !check_run_files(options, {})) {
        return 2;
    }
    if (options.script == "-") {
        host = std::make_unique<HeadlessHost>(*game, "-", live, start_clocks);
    } else if (options.script.empty()) {
        host = std::make_unique<HeadlessHost>(*game, "", std::vector<Command>{}, start_clocks);
    } else {
        file.open(options.script);
        if (!file) {
            std::cerr << options.script << ": cannot read the script\n";
            return 2;
        }
        std::vector<Command> commands;
        ScriptError error;
        if (!parse_script(file, commands, error)) {
            std::cerr << options.script << ":" << error.line << ": " << error.problem << "\n";
            return 2;
        }
        for (const Command& command : commands) {
            if (replaying && !observes(command.kind)) {
                std::cerr << options.script << ":" << command.line
                          << ": a replay gives the game its input: only frame, wait, screenshot, "
                             "dump, speaker and end run beside it\n";
                return 2;
            }
        }
        if (!check_run_files(options, commands)) {
            return 2;
        }
        host = std::make_unique<HeadlessHost>(*game, options.script, std::move(commands),
                                              start_clocks);
    }

    std::unique_ptr<replay::RecordingHost> recorder;
    std::unique_ptr<replay::Playback> playback;
    std::unique_ptr<ReplayPlayer> player;
    pc::Host* attached = host.get();
    if (replaying) {
        host->observe_replay();
        playback = std::make_unique<replay::Playback>(*recorded);
        playback->set_loader(&replay::load_state_into, nullptr);
        player = std::make_unique<ReplayPlayer>(*game, *playback, *host);
        attached = player.get();
    } else if (!options.record.empty()) {
        std::string error;
        recorder = replay::RecordingHost::open(options.record, *game, *host, error);
        if (recorder == nullptr) {
            std::cerr << options.record << ": " << error << "\n";
            return 2;
        }
        attached = recorder.get();
    }

    game->pc.attach(attached);
    int status = 0;
    const auto wall_start = std::chrono::steady_clock::now();
    try {
        shell::run_program(*game);
    } catch (const pc::Terminated& t) {
        status = t.status;
    }
    const double wall_seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    if (playback != nullptr) {
        // A replay stopped by a signal ended where it was asked to, not short of its end.
        if (!playback->stopped() && !host->stopped_run() && !playback->game_ended(*game) &&
            frontend_common::stop_signal() == 0) {
            status = 1;
        }
        if (playback->failed()) {
            std::cerr << options.replay << ": " << playback->failure() << "\n";
            status = 1;
        }
        if (options.timedemo) {
            const double fps = wall_seconds > 0 ? playback->frame() / wall_seconds : 0.0;
            std::printf("%llu frames in %.3f s: %.1f frames per second\n",
                        static_cast<unsigned long long>(playback->frame()), wall_seconds, fps);
        }
    }
    if (recorder != nullptr) {
        std::string error;
        if (!recorder->finish(error)) {
            std::cerr << options.record << ": " << error << "\n";
            status = 1;
        }
    }
    game->pc.attach(nullptr);
    if (!options.wav.empty()) {
        // Rendered from the whole recorded timeline now that the run is over: the same script
        // gives the same samples.
        const SpeakerRecorder& record = host->speaker_record();
        std::string problem;
        if (!write_speaker_wav(options.wav, record, host->start_clocks(), host->now_clocks(),
                               problem)) {
            std::cerr << options.wav << ": cannot write the sound: " << problem << "\n";
            return 1;
        }
        if (record.dropped() != 0) {
            std::cerr << options.wav << ": the speaker's record was full; its last "
                      << record.dropped() << " changes are missing\n";
        }
    }
    return status;
}

}  // namespace headless
