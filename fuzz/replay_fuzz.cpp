// Fuzz target: the replay reader on any bytes, and what it reads played back headless.
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_inputs.hpp"

namespace {

uint64_t replays = 0;
uint64_t frames = 0;

void say_frames() {
    std::fprintf(stderr, "replay_fuzz: %llu replays read, %llu frames played\n",
                 static_cast<unsigned long long>(replays), static_cast<unsigned long long>(frames));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::atexit(say_frames);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint64_t played = fuzz::replay_input(data, size);
    frames += played;
    replays += played > 0;
    return 0;
}
