// Fuzz target: the save-state loader on any bytes, and what it accepts flown (see
// fuzz_inputs.hpp for how the first byte chooses between the bytes as they are and resealed).
#include "fuzz/fuzz_inputs.hpp"
#include "fuzz/run_tally.hpp"

namespace {

fuzz::RunTally tally("state_fuzz", "states loaded", "frames flown");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint64_t flown = fuzz::state_input(data, size);
    tally.add(flown > 0, flown);
    return 0;
}
