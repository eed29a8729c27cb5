// The headless frontend: runs the game from a script with a virtual clock, as fast as it can.
#pragma once

#include <cstdint>
#include <string>

namespace headless {

struct Options {
    std::string script;  // a file, or "-" for standard input read as the run reaches it
    uint64_t start_clocks = 0;
    std::string wav;        // when not empty: the run's speaker as a WAV file, written at its end
    std::string record;     // when not empty: the run's replay file, written as it runs
    std::string replay;     // when not empty: the replay to play back (the script only observes)
    bool timedemo = false;  // with replay: print the frames, the wall time and the frame rate
    bool allow_partial = false;  // with replay: one cut short ends with status 0, not 3
};

// Runs the game; returns its exit status (2 for a malformed script or replay, 1 for a failed
// command, a replay that left its recording, or a file that cannot be written; 3 for a
// recording that is incomplete, played or written).
int run(const Options& options);

}  // namespace headless
