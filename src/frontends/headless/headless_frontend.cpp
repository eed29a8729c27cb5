// The headless frontend: runs the game from a script with a virtual clock, as fast as it can.
#include "frontends/headless/headless_frontend.hpp"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "frontends/common/stop_signals.hpp"
#include "frontends/headless/descriptor_input.hpp"
#include "frontends/headless/followed_clock.hpp"
#include "frontends/headless/headless_host.hpp"
#include "frontends/headless/run_files.hpp"
#include "frontends/headless/script.hpp"
#include "frontends/headless/speaker_files.hpp"
#include "frontends/replay/session.hpp"
#include "shell/game.hpp"

namespace headless {

namespace {

// The host that runs the script `options.script` (none: a host with no commands, "-": standard
// input read as the run reaches it); nullptr, having said why, when the script is refused.
std::unique_ptr<HeadlessHost> script_host(Game& game, const Options& options, uint64_t start_clocks,
                                          std::istream& live) {
    if ((options.script == "-" || options.script.empty()) && !check_run_files(options, {})) {
        return nullptr;
    }
    if (options.script == "-") {
        return std::make_unique<HeadlessHost>(game, "-", live, start_clocks);
    }
    if (options.script.empty()) {
        return std::make_unique<HeadlessHost>(game, "", std::vector<Command>{}, start_clocks);
    }
    std::ifstream file(options.script);
    if (!file) {
        std::cerr << options.script << ": cannot read the script\n";
        return nullptr;
    }
    std::vector<Command> commands;
    ScriptError error;
    if (!parse_script(file, commands, error)) {
        std::cerr << options.script << ":" << error.line << ": " << error.problem << "\n";
        return nullptr;
    }
    for (const Command& command : commands) {
        if (!options.replay.empty() && !observes(command.kind)) {
            std::cerr << options.script << ":" << command.line
                      << ": a replay gives the game its input: only frame, wait, screenshot, "
                         "dump, save-state, speaker and end run beside it\n";
            return nullptr;
        }
    }
    if (!check_run_files(options, commands)) {
        return nullptr;
    }
    return std::make_unique<HeadlessHost>(game, options.script, std::move(commands), start_clocks);
}

}  // namespace

int run(const Options& options) {
    // Standard output on its own buffer: a write error sets its badbit, which `dump -` and
    // `speaker -` look at.
    std::ios::sync_with_stdio(false);
    frontend_common::catch_stop_signals();
    auto game = std::make_unique<Game>();
    const bool replaying = !options.replay.empty();
    auto recorded = std::make_unique<replay::Replay>();
    if (replaying) {
        std::vector<std::string> lines;
        bool stopped = false;
        const bool read = replay::open_replay_file(options.replay, *recorded, lines, stopped);
        if (stopped) {
            return 128 + frontend_common::stop_signal();  // as a stop at any later moment
        }
        replay::tell_lines(lines);
        if (!read) {
            return 2;
        }
    }
    DescriptorInput standard_input(STDIN_FILENO);
    std::istream live(&standard_input);
    const std::unique_ptr<HeadlessHost> host = script_host(
        *game, options, replaying ? recorded->start_clocks() : options.start_clocks, live);
    if (host == nullptr) {
        return 2;
    }

    FollowedClock pacing(*host);
    replay::Session session(*game, *host);
    if (replaying) {
        host->observe_replay();
        session.play(
            *recorded, options.replay, pacing,
            [&host] { return host->stopped_run() || frontend_common::stop_signal() != 0; },
            options.allow_partial);
    } else if (!options.record.empty()) {
        std::string error;
        if (!session.record(options.record, error)) {
            std::cerr << options.record << ": " << error << "\n";
            return 2;
        }
        host->keep_loads(session.recorder());
        // Said at once: the run goes on, and its status will say the recording is incomplete.
        session.recorder()->on_write_failed(
            [](void*, const std::string& line) { std::cerr << line << std::endl; }, nullptr);
    }
    const auto wall_start = std::chrono::steady_clock::now();
    const replay::Verdict verdict = session.run();
    const double wall_seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    replay::tell_lines(verdict.problems);
    if (replaying && options.timedemo) {
        const double fps = wall_seconds > 0 ? verdict.frames / wall_seconds : 0.0;
        std::printf("%llu frames in %.3f s: %.1f frames per second\n",
                    static_cast<unsigned long long>(verdict.frames), wall_seconds, fps);
    }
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
    return verdict.status;
}

}  // namespace headless
