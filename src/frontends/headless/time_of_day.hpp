// A time of day given on the command line, as the clock of the first tick that reads it.
#pragma once

#include <cstdint>
#include <string>

namespace headless {

// The clock of a time of day "H[H]:MM:SS" or "H[H]:MM:SS.h[h]" (".5" is half a second): the
// first tick that reads it or later. Nothing else is a time of day.
bool clocks_from_time_of_day(const std::string& text, uint64_t& clocks);

}  // namespace headless
