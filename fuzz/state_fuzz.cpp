// Fuzz target: the save-state loader on any bytes, and what it accepts flown (see
// fuzz_inputs.hpp for how the first byte chooses between the bytes as they are and resealed).
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_inputs.hpp"

namespace {

uint64_t states = 0;
uint64_t frames = 0;

void say_frames() {
    std::fprintf(stderr, "state_fuzz: %llu states loaded, %llu frames flown\n",
                 static_cast<unsigned long long>(states), static_cast<unsigned long long>(frames));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::atexit(say_frames);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint64_t flown = fuzz::state_input(data, size);
    frames += flown;
    states += flown > 0;
    return 0;
}
