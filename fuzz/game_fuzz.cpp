// Fuzz target: a fresh game run headless on the flight the fuzzer's bytes stand for.
#include "fuzz/fuzz_inputs.hpp"
#include "fuzz/run_tally.hpp"

namespace {

fuzz::RunTally tally("game_fuzz", "flights", "frames flown");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tally.add(true, fuzz::fly_input(data, size));
    return 0;
}
