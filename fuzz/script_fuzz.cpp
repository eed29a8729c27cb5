// Fuzz target: the headless script parser and the clock option's reader on any bytes.
#include "fuzz/fuzz_inputs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::parse_input(data, size);
    return 0;
}
