// The flights the game's fuzz target once failed on (crashed, or hung the fuzzer), kept in
// fuzz/regressions/game_fuzz and flown here as the target flies them, under the sanitizers too.
// (tools/fuzz runs every target's kept inputs before it fuzzes.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/flight_bytes.hpp"
#include "fuzz/fuzz_inputs.hpp"

namespace {

std::vector<std::filesystem::path> kept_inputs(const std::string& target) {
    const std::filesystem::path dir =
        std::filesystem::path(HOVERLANCE_TEST_DIR) / ".." / "fuzz" / "regressions" / target;
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(dir)) {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            files.push_back(entry.path());
        }
    }
    return files;
}

std::vector<uint8_t> bytes_of(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A stick held far over made every axis read count tens of thousands of port reads one by one:
// the flight hung the fuzzer. Each kept flight must fly, within the bound, to its end.
TEST(FuzzRegressions, KeptFlightsFlyToTheirEnd) {
    const auto files = kept_inputs("game_fuzz");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        const std::vector<uint8_t> bytes = bytes_of(file);
        const uint64_t frames = fuzz::fly_input(bytes.data(), bytes.size());
        EXPECT_GT(frames, 0u) << file;
        EXPECT_LE(frames, fuzz::max_flight_frames + 1) << file;
    }
}

}  // namespace
