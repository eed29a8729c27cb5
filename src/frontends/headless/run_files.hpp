// The files a headless run reads and writes, looked at before it starts: an output that could
// only fail at the run's end, or that would write over what the run reads, refuses the run.
#pragma once

#include <string>
#include <vector>

#include "frontends/headless/headless_frontend.hpp"
#include "frontends/headless/script.hpp"

namespace headless {

// The run's outputs (the WAV, the recording, each screenshot, dump and speaker file of the
// script but standard output) against its inputs (the script but standard input, the replay).
// False, with one line on standard error naming the output and the problem, when one of them
// cannot be made because its folder is not there or is a folder itself, or is one of the inputs
// (the same file, whatever the name it is given by).
bool check_run_files(const Options& options, const std::vector<Command>& commands);

}  // namespace headless
