// Fuzz target: a fresh game run headless on the flight the fuzzer's bytes stand for.
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_inputs.hpp"

namespace {

uint64_t flights = 0;
uint64_t frames = 0;

void say_frames() {
    std::fprintf(stderr, "game_fuzz: %llu flights, %llu frames flown\n",
                 static_cast<unsigned long long>(flights), static_cast<unsigned long long>(frames));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::atexit(say_frames);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    frames += fuzz::fly_input(data, size);
    ++flights;
    return 0;
}
