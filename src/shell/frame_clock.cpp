// The frame clock: the time of day the frame loop paces itself by, and the hundredths as chance.
#include "shell/frame_clock.hpp"

#include "shell/game.hpp"

namespace shell {

pc::DosTime mark_frame_time(Game& g) {
    const pc::DosTime now = g.pc.dos_time();
    g.state.clock_hours = now.hours;
    g.state.clock_minutes = now.minutes;
    g.state.clock_seconds = now.seconds;
    g.state.clock_hundredths = now.hundredths;
    return now;
}

uint8_t hundredths_elapsed(uint8_t mark_seconds, uint8_t mark_hundredths, const pc::DosTime& now) {
    // A different second always counts 100, however many seconds apart: a frame that took over
    // a second looks short and the loop waits again.
    unsigned elapsed = static_cast<unsigned>(now.hundredths) - mark_hundredths;
    if (now.seconds != mark_seconds) {
        elapsed += 100;
    }
    return static_cast<uint8_t>(elapsed);
}

void wait_for_frame(Game& g) {
    for (;;) {
        const pc::DosTime now = g.pc.dos_time();
        if (hundredths_elapsed(g.state.clock_seconds, g.state.clock_hundredths, now) >= frame_period) {
            return;
        }
        // The time of day moves only with the timer tick: nothing can change before it.
        g.pc.wait_for_tick();
    }
}

uint16_t read_hundredths(Game& g) {
    g.pc.cli();
    const pc::DosTime now = g.pc.dos_time();
    g.pc.sti();
    return now.hundredths;
}

}  // namespace shell
