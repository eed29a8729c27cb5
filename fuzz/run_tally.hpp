// What a fuzz target says when the fuzzer ends: how many of its inputs ran the game, and the
// frames they ran, as one line "TARGET: N INPUTS, M FRAMES" that tools/fuzz reports.
#pragma once

#include <cstdint>
#include <cstdio>

namespace fuzz {

class RunTally {
  public:
    // `inputs` names what an input that ran is ("flights"), `frames` what its frames did ("frames
    // flown").
    RunTally(const char* target, const char* inputs, const char* frames)
        : target_(target), inputs_(inputs), frames_(frames) {}
    RunTally(const RunTally&) = delete;
    RunTally& operator=(const RunTally&) = delete;
    ~RunTally() {
        std::fprintf(stderr, "%s: %llu %s, %llu %s\n", target_,
                     static_cast<unsigned long long>(input_count_), inputs_,
                     static_cast<unsigned long long>(frame_count_), frames_);
    }

    // One input done: it ran if `ran`, for `frames` frames.
    void add(bool ran, uint64_t frames) {
        input_count_ += ran;
        frame_count_ += frames;
    }

  private:
    const char* target_;
    const char* inputs_;
    const char* frames_;
    uint64_t input_count_ = 0;
    uint64_t frame_count_ = 0;
};

}  // namespace fuzz
