// Measures of rendered sound for the tests: peak, pitch by zero crossings, level of one tone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sound_analysis {

// The largest magnitude among samples [from, to).
float peak(const std::vector<float>& s, size_t from, size_t to);

// The pitch from the rising zero crossings among samples [from, to): their count over the time
// from the first to the last, each placed between its two samples; a crossing counts only
// after the sound went clearly below zero. 0 with fewer than two.
double rising_crossing_hz(const std::vector<float>& s, uint32_t rate, size_t from, size_t to);

// The amplitude of the tone `hz` in samples [from, from + n), through a Blackman-Harris window
// (its side lobes lie 92 dB down, so a tone 40 Hz away in a second of sound does not leak in).
double tone_level(const std::vector<float>& s, uint32_t rate, size_t from, size_t n, double hz);

// The samples of a 16-bit mono WAV file as -1..1; false if it is not one.
bool read_wav(const std::string& path, uint32_t& rate, std::vector<float>& samples);

}  // namespace sound_analysis
