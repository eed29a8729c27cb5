// The speaker's changes over a headless run, kept in a record of fixed capacity.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pc/host.hpp"

namespace headless {

// Room for every change is taken before the run starts, so recording never allocates while the
// game runs. When the record is full, later changes are counted and dropped: the `speaker`
// file says so on its last line, and the WAV file holds the speaker as the last recorded
// change left it.
class SpeakerRecorder {
  public:
    // About seven hours of the busiest rotor sound (some 40 changes a second).
    static constexpr size_t default_capacity = size_t{1} << 20;

    explicit SpeakerRecorder(size_t capacity = default_capacity) : capacity_(capacity) {
        events_.reserve(capacity);
    }

    void record(const pc::SpeakerEvent& event) {
        if (events_.size() < capacity_) {
            events_.push_back(event);
        } else {
            ++dropped_;
        }
    }

    const std::vector<pc::SpeakerEvent>& events() const { return events_; }
    uint64_t dropped() const { return dropped_; }
    size_t capacity() const { return capacity_; }

  private:
    size_t capacity_;
    std::vector<pc::SpeakerEvent> events_;
    uint64_t dropped_ = 0;
};

}  // namespace headless
