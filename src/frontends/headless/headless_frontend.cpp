// The headless frontend: runs the game from a script with a virtual clock, as fast as it can.
#include "frontends/headless/headless_frontend.hpp"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "frontends/headless/headless_host.hpp"
#include "frontends/headless/speaker_files.hpp"
#include "pc/machine.hpp"
#include "shell/game.hpp"
#include "shell/program.hpp"

namespace headless {

bool clocks_from_time_of_day(const std::string& text, uint64_t& clocks) {
    unsigned h = 0, m = 0, s = 0, cs = 0;
    char tail = 0;
    const int n = std::sscanf(text.c_str(), "%2u:%2u:%2u.%2u%c", &h, &m, &s, &cs, &tail);
    if (!(n == 3 || n == 4) || h > 23 || m > 59 || s > 59 || cs > 99) {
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
    auto game = std::make_unique<Game>();
    std::unique_ptr<HeadlessHost> host;
    std::ifstream file;
    if (options.script == "-") {
        host = std::make_unique<HeadlessHost>(*game, "-", std::cin, options.start_clocks);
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
        host = std::make_unique<HeadlessHost>(*game, options.script, std::move(commands),
                                              options.start_clocks);
    }
    game->pc.attach(host.get());
    int status = 0;
    try {
        shell::run_program(*game);
    } catch (const pc::Terminated& t) {
        status = t.status;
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
