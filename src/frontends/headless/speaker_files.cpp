// The recorded speaker as files: its timeline of changes as text, and its sound as a WAV file.
#include "frontends/headless/speaker_files.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "frontends/common/output_file.hpp"
#include "pc/machine.hpp"
#include "pc/speaker_renderer.hpp"

namespace headless {

namespace {

// A time since the start as "TICKS MS": whole ticks and ten-thousandths, milliseconds and
// thousandths, all in integers so that every run writes the same digits.
void write_time(std::ostream& out, uint64_t since_clocks) {
    const uint64_t ticks = since_clocks / pc::clocks_per_tick;
    const uint64_t tick_part = since_clocks % pc::clocks_per_tick * 10000 / pc::clocks_per_tick;
    const uint64_t us = since_clocks * 1000000 / pc::timer_hz;
    char text[64];
    std::snprintf(
        text, sizeof text, "%llu.%04llu %llu.%03llu", static_cast<unsigned long long>(ticks),
        static_cast<unsigned long long>(tick_part), static_cast<unsigned long long>(us / 1000),
        static_cast<unsigned long long>(us % 1000));
    out << text;
}

void put_le(unsigned char* at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        at[i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

}  // namespace

void write_speaker_timeline(std::ostream& out, const SpeakerRecorder& record, uint64_t start_clocks,
                            uint64_t now_clocks) {
    auto since = [start_clocks](uint64_t clocks) {
        return clocks > start_clocks ? clocks - start_clocks : 0;
    };
    out << "# now ";
    write_time(out, since(now_clocks));
    out << "\n# ticks ms gate data count\n";
    for (const pc::SpeakerEvent& e : record.events()) {
        write_time(out, since(e.clocks));
        out << ' ' << (e.port61 & 1) << ' ' << ((e.port61 >> 1) & 1) << ' ' << e.channel2_count
            << '\n';
    }
    if (record.dropped() != 0) {
        out << "# the record is full: " << record.dropped() << " later changes are not in it\n";
    }
}

bool write_speaker_wav(const std::string& path, const SpeakerRecorder& record,
                       uint64_t start_clocks, uint64_t end_clocks, std::string& problem) {
    // A WAV file counts its bytes in 32 bits: a run too long for one is refused before a byte
    // of it is rendered or written.
    const uint64_t samples_wanted =
        pc::timeline_samples(start_clocks, end_clocks, wav_sample_rate_hz);
    if (samples_wanted > max_wav_samples) {
        problem = "the run's " + std::to_string(samples_wanted / wav_sample_rate_hz) +
                  " s of sound are more than a WAV file holds (" +
                  std::to_string(max_wav_samples / wav_sample_rate_hz) + " s)";
        return false;
    }
    frontend_common::OutputFile out;
    if (!out.open(path, problem)) {
        return false;
    }
    std::FILE* file = out.stream();
    // The header's two sizes are filled in once the samples are counted.
    unsigned char header[44] = {'R', 'I', 'F', 'F', 0,  0, 0, 0, 'W', 'A', 'V', 'E',
                                'f', 'm', 't', ' ', 16, 0, 0, 0, 1,   0,   1,   0};
    put_le(header + 24, wav_sample_rate_hz, 4);
    put_le(header + 28, wav_sample_rate_hz * 2, 4);  // bytes a second
    put_le(header + 32, 2, 2);                       // bytes a sample
    put_le(header + 34, 16, 2);                      // bits a sample
    std::memcpy(header + 36, "data", 4);
    bool ok = std::fwrite(header, sizeof header, 1, file) == 1;

    uint64_t samples = 0;
    const auto& events = record.events();
    pc::render_timeline(events.data(), events.size(), start_clocks, end_clocks, wav_sample_rate_hz,
                        [&](const float* s, size_t n) {
                            unsigned char bytes[2 * pc::timeline_block_samples];
                            for (size_t i = 0; i < n; ++i) {
                                const long v = std::lround(s[i] * 32767.0f);
                                put_le(bytes + 2 * i,
                                       static_cast<uint16_t>(static_cast<int16_t>(
                                           v > 32767 ? 32767 : (v < -32767 ? -32767 : v))),
                                       2);
                            }
                            ok = ok && std::fwrite(bytes, 2, n, file) == n;
                            samples += n;
                        });
    const uint64_t data_bytes = samples * 2;
    put_le(header + 4, static_cast<uint32_t>(36 + data_bytes), 4);
    put_le(header + 40, static_cast<uint32_t>(data_bytes), 4);
    ok = ok && std::fseek(file, 0, SEEK_SET) == 0 &&
         std::fwrite(header, sizeof header, 1, file) == 1;
    if (!ok) {
        problem = std::strerror(errno);
        return false;
    }
    return out.commit(problem);
}

}  // namespace headless
