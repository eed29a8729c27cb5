// How long the window takes to start, step by step, for whoever asks
// (HOVERLANCE_STARTUP_REPORT=1).
#pragma once

namespace sdl_frontend {

// One line on standard error when asked: the step's name, the monotonic clock's reading in
// nanoseconds (a launcher reading the same clock can take its own start from it), and the time
// since the process started as the kernel recorded it (to its clock tick, 10 ms on Linux).
// Nothing, not even the clock, is read when nobody asked.
void startup_milestone(const char* name);

}  // namespace sdl_frontend
