// Port 61h and channel 2 of the 8253 timer: the speaker's drive, kept as state.
#pragma once

#include <cstdint>

namespace pc {

class SpeakerPort {
  public:
    uint8_t read_port61() const { return port61_; }
    // Each returns true when the speaker's drive (gate, data, mode or count) changed.
    bool write_port61(uint8_t value);
    bool write_control(uint8_t value);  // port 43h; only words for channel 2 concern the speaker
    bool write_counter(uint8_t value);  // port 42h

    bool gate() const { return (port61_ & 1) != 0; }
    bool data() const { return (port61_ & 2) != 0; }
    uint8_t mode() const { return mode_; }
    uint32_t count() const { return count_ == 0 ? 65536u : count_; }

  private:
    uint8_t port61_ = 0;
    uint8_t mode_ = 3;
    uint16_t count_ = 0;
    uint8_t access_ = 3;        // 1 low byte only, 2 high byte only, 3 low then high
    bool expect_high_ = false;  // in low-then-high access, the low byte has been written
    uint8_t low_byte_ = 0;
};

}  // namespace pc
