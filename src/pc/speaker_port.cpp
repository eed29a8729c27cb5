// Port 61h and channel 2 of the 8253 timer: the speaker's drive, kept as state.
#include "pc/speaker_port.hpp"

namespace pc {

bool SpeakerPort::write_port61(uint8_t value) {
    const bool changed = ((port61_ ^ value) & 3) != 0;
    port61_ = value;
    return changed;
}

bool SpeakerPort::write_control(uint8_t value) {
    if ((value >> 6) != 2) {
        return false;  // another channel; the speaker hears only channel 2
    }
    const uint8_t access = (value >> 4) & 3;
    if (access == 0) {
        return false;  // a counter latch command: nothing changes
    }
    access_ = access;
    expect_high_ = false;
    uint8_t mode = (value >> 1) & 7;
    if (mode > 5) {
        mode -= 4;  // modes 6 and 7 are modes 2 and 3
    }
    const bool changed = mode != mode_;
    mode_ = mode;
    return changed;
}

bool SpeakerPort::write_counter(uint8_t value) {
    uint16_t count = count_;
    switch (access_) {
        case 1:
            count = value;
            break;
        case 2:
            count = static_cast<uint16_t>(value << 8);
            break;
        default:
            if (!expect_high_) {
                low_byte_ = value;
                expect_high_ = true;
                return false;  // the count loads once both bytes are in
            }
            expect_high_ = false;
            count = static_cast<uint16_t>(low_byte_ | (value << 8));
            break;
    }
    count_ = count;
    return true;
}

}  // namespace pc
