// The hosts' clock: the wall clock and a counter of the host's in PC timer clocks.
#pragma once

#include <cstdint>

namespace frontend_common {

// Milliseconds since local midnight as timer clocks since midnight, scaled so that the BIOS day
// (1,573,040 ticks, a little short of 24 hours) spans the real day: DOS then shows the local time.
uint64_t clocks_at_time_of_day(uint32_t ms_since_midnight);

// `counts` of a counter running at `counts_per_second`, in whole timer clocks (rounded down).
// Exact for any count the counter can reach: the whole seconds and the rest are scaled apart.
uint64_t clocks_from_counts(uint64_t counts, uint64_t counts_per_second);

// The local time of day now, in milliseconds since midnight.
uint32_t local_ms_since_midnight();

// The machine's clock read from the performance counter: the time of day at a reading of the
// counter, and the counter's rate. Its own copy may be read from any thread.
struct CounterClock {
    uint64_t start_clocks = 0;
    uint64_t start_counter = 0;
    uint64_t counter_hz = 1;

    uint64_t at(uint64_t counter) const {
        return start_clocks + clocks_from_counts(counter - start_counter, counter_hz);
    }
};

}  // namespace frontend_common
