// The recorded speaker as files: its timeline of changes as text, and its sound as a WAV file.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "frontends/headless/speaker_recorder.hpp"

namespace headless {

inline constexpr uint32_t wav_sample_rate_hz = 48000;
// The most 16-bit samples a WAV file's 32-bit sizes can count: 12 h 25 min at 48 kHz.
inline constexpr uint64_t max_wav_samples = (0xFFFFFFFFull - 36) / 2;

// The changes so far, times counted from `start_clocks`: a line "# now TICKS MS" with the time
// of writing, a line naming the columns, then one line a change: "TICKS MS GATE DATA COUNT"
// (ticks to four places, milliseconds to three, port 61h's bits 0 and 1, channel 2's count).
// A full record ends with a line saying how many changes were not kept.
void write_speaker_timeline(std::ostream& out, const SpeakerRecorder& record, uint64_t start_clocks,
                            uint64_t now_clocks);

// The speaker from `start_clocks` to `end_clocks` as a 16-bit mono WAV file at
// wav_sample_rate_hz; on failure false with the reason, and a run longer than
// max_wav_samples is refused before the file is opened.
bool write_speaker_wav(const std::string& path, const SpeakerRecorder& record,
                       uint64_t start_clocks, uint64_t end_clocks, std::string& problem);

}  // namespace headless
