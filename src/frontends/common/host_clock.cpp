// The hosts' clock: the wall clock and a counter of the host's in PC timer clocks.
#include "frontends/common/host_clock.hpp"

#include <chrono>
#include <ctime>

#include "pc/machine.hpp"

namespace frontend_common {

namespace {

constexpr uint64_t ms_per_day = 86'400'000;

}  // namespace

uint64_t clocks_at_time_of_day(uint32_t ms_since_midnight) {
    // A leap second (or a clock that reads 24:00) still lands inside the BIOS day.
    const uint64_t ms = ms_since_midnight < ms_per_day ? ms_since_midnight : ms_per_day - 1;
    // ms < 2^27 and clocks_per_day < 2^37: the product fits in 64 bits.
    return ms * pc::clocks_per_day / ms_per_day;
}

uint64_t clocks_from_counts(uint64_t counts, uint64_t counts_per_second) {
    if (counts_per_second == 0) {
        return 0;
    }
    const uint64_t seconds = counts / counts_per_second;
    const uint64_t rest = counts % counts_per_second;
    return seconds * pc::timer_hz + rest * pc::timer_hz / counts_per_second;
}

uint32_t local_ms_since_midnight() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto ms_part =
        duration_cast<milliseconds>(now - system_clock::from_time_t(seconds)).count();
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        return 0;
    }
    const uint32_t second_of_day =
        static_cast<uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
    const uint32_t ms = ms_part < 0 ? 0 : static_cast<uint32_t>(ms_part);
    return second_of_day * 1000 + ms;
}

}  // namespace frontend_common
