// The files a headless run reads and writes, looked at before it starts.
#include "frontends/headless/run_files.hpp"

#include <iostream>

#include "frontends/common/output_file.hpp"

namespace headless {

namespace {

// Gathers the files a run will write, each with the prefix its error message needs, then tests
// them one by one against the inputs and for whether they can be made. The first problem is
// printed and ends the check.
struct Output {
    std::string path;
    std::string where;  // "SCRIPT:LINE: " for the script's own, "--wav: " for an option's
};

}  // namespace

bool check_run_files(const Options& options, const std::vector<Command>& commands) {
    std::vector<Output> outputs;
    if (!options.wav.empty()) {
        outputs.push_back({options.wav, "--wav: "});
    }
    if (!options.record.empty()) {
        outputs.push_back({options.record, "--record: "});
    }
    for (const Command& c : commands) {
        const bool writes = c.kind == CommandKind::screenshot || c.kind == CommandKind::dump ||
                            c.kind == CommandKind::speaker || c.kind == CommandKind::save_state;
        // For commands, "-" means standard output, which has no file to test.
        if (writes && c.path != "-") {
            // The prefix points at the command, as in "demo.txt:12: ".
            outputs.push_back({c.path, options.script + ":" + std::to_string(c.line) + ": "});
        }
    }
    struct Input {
        const std::string& path;
        const char* what;
    };
    const Input inputs[] = {{options.script, "the script"}, {options.replay, "the replay"}};
    for (const Output& out : outputs) {
        for (const Input& in : inputs) {
            // An empty path is an option not given and "-" is standard input; neither names a file
            // that could be overwritten.
            if (!in.path.empty() && in.path != "-" &&
                frontend_common::same_file(out.path, in.path)) {
                std::cerr << out.where << out.path << " is " << in.what
                          << " this run reads: it would be written over\n";
                return false;
            }
        }
        std::string problem;
        // Comes after the comparison, so an output that is also an input is reported as such.
        if (!frontend_common::can_make(out.path, problem)) {
            std::cerr << out.where << "cannot write " << out.path << ": " << problem << "\n";
            return false;
        }
    }
    return true;
}

}  // namespace headless
