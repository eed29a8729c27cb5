// The frame clock: the time of day the frame loop paces itself by, and the hundredths as chance.
#pragma once

#include <cstdint>

#include "pc/machine.hpp"

struct Game;

namespace shell {

inline constexpr uint8_t frame_period = 15;  // hundredths of a second between frame starts

// Reads the time of day into the four clock fields and gives it to the caller.
pc::DosTime mark_frame_time(Game& g);
// Returns once a frame period has passed since the last mark_frame_time.
void wait_for_frame(Game& g);
// The hundredths of the time of day now, 0..99.
uint16_t read_hundredths(Game& g);
// The pacing rule: hundredths since the mark, 100 more for any change of second, as a byte.
uint8_t hundredths_elapsed(uint8_t mark_seconds, uint8_t mark_hundredths, const pc::DosTime& now);

}  // namespace shell
