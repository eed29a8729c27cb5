// The host interface: what a frontend gives the machine (time, waiting, input, display, sound).
#pragma once

#include <cstdint>

namespace pc {

class Machine;

// One change of the speaker's drive: port 61h and timer channel 2 as they stand after it.
struct SpeakerEvent {
    uint64_t clocks = 0;        // timer input clocks since midnight of the machine's first day
    uint8_t port61 = 0;         // bit 0 timer gate, bit 1 speaker data
    uint8_t channel2_mode = 0;  // mode of timer channel 2 (0..5)
    uint32_t channel2_count = 65536;  // reload count of timer channel 2 (0 counts as 65536)
};

// Implemented by each frontend. The machine calls it from the game's thread only.
class Host {
  public:
    virtual ~Host() = default;

    // The current time, in timer input clocks (1,193,182 a second) since midnight of the first
    // day; it never goes backwards. The BIOS tick count and the DOS time of day derive from it.
    virtual uint64_t now_clocks() = 0;

    // The game has nothing to do before `clocks`: a window host sleeps until then or until
    // input arrives, a virtual clock jumps. It may return early; the caller looks again.
    virtual void idle_until(uint64_t clocks) = 0;

    // Deliver pending input (keys, stick) into the machine; called at every key poll and wait.
    virtual void pump(Machine& machine) = 0;

    // The visible screen has changed (a frame was presented, text was printed, a mode was set).
    virtual void display_changed(Machine& machine) { (void)machine; }

    // The speaker's drive changed.
    virtual void speaker_changed(const SpeakerEvent& event) { (void)event; }

    // The flight loop is about to read the keyboard in frame `frame_count`.
    virtual void key_step(Machine& machine, uint16_t frame_count) {
        (void)machine;
        (void)frame_count;
    }
};

}  // namespace pc
