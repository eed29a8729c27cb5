// Fuzz target: the replay reader on any bytes, and what it reads played back headless.
#include "fuzz/fuzz_inputs.hpp"
#include "fuzz/run_tally.hpp"

namespace {

fuzz::RunTally tally("replay_fuzz", "replays read", "frames played");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint64_t played = fuzz::replay_input(data, size);
    tally.add(played > 0, played);
    return 0;
}
