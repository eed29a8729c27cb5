// A time of day given on the command line, as the clock of the first tick that reads it.
#include "frontends/headless/time_of_day.hpp"

#include "pc/machine.hpp"

namespace headless {

namespace {

// Reads `at_least` to `at_most` decimal digits at `at`; false if there are fewer.
bool read_digits(const std::string& text, size_t& at, size_t at_least, size_t at_most,
                 unsigned& value, size_t& count) {
    value = 0;
    count = 0;
    while (at < text.size() && count < at_most && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + static_cast<unsigned>(text[at] - '0');
        ++at;
        ++count;
    }
    return count >= at_least;
}

bool read_char(const std::string& text, size_t& at, char c) {
    if (at < text.size() && text[at] == c) {
        ++at;
        return true;
    }
    return false;
}

}  // namespace

bool clocks_from_time_of_day(const std::string& text, uint64_t& clocks) {
    // Exactly H[H]:MM:SS or H[H]:MM:SS.h[h], a fraction of a second read as a decimal one.
    unsigned h = 0, m = 0, s = 0, cs = 0;
    size_t at = 0, n = 0;
    if (!read_digits(text, at, 1, 2, h, n) || !read_char(text, at, ':') ||
        !read_digits(text, at, 2, 2, m, n) || !read_char(text, at, ':') ||
        !read_digits(text, at, 2, 2, s, n)) {
        return false;
    }
    if (read_char(text, at, '.')) {
        if (!read_digits(text, at, 1, 2, cs, n)) {
            return false;
        }
        if (n == 1) {
            cs *= 10;  // .5 is half a second
        }
    }
    if (at != text.size() || h > 23 || m > 59 || s > 59) {
        return false;
    }
    const uint32_t target = ((h * 60 + m) * 60 + s) * 100 + cs;
    uint32_t tick = static_cast<uint32_t>(uint64_t{target} * 59659 / 327680);
    auto centiseconds = [](uint32_t t) {
        const pc::DosTime d = pc::time_of_day_from_ticks(t);
        return ((d.hours * 60u + d.minutes) * 60u + d.seconds) * 100u + d.hundredths;
    };
    while (tick + 1 < pc::ticks_per_day && centiseconds(tick) < target) {
        ++tick;
    }
    while (tick > 0 && centiseconds(tick - 1) >= target) {
        --tick;
    }
    clocks = uint64_t{tick} * pc::clocks_per_tick;
    return true;
}

}  // namespace headless
