// Measures of rendered sound for the tests: peak, pitch by zero crossings, level of one tone.
#include "sound_analysis.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace sound_analysis {

namespace {

constexpr double pi = 3.14159265358979323846;

// A crossing counts only after the sound has been this far below zero: the ripple of a
// band-limited step, or a quiet stretch wavering about zero by a sample's step, is none.
constexpr float hysteresis = 0.05f;

uint32_t le32(const std::string& b, size_t at) {
    return uint32_t{static_cast<uint8_t>(b[at])} | uint32_t{static_cast<uint8_t>(b[at + 1])} << 8 |
           uint32_t{static_cast<uint8_t>(b[at + 2])} << 16 |
           uint32_t{static_cast<uint8_t>(b[at + 3])} << 24;
}

uint16_t le16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1])
                                                                   << 8);
}

}  // namespace

float peak(const std::vector<float>& s, size_t from, size_t to) {
    float p = 0.0f;
    for (size_t i = from; i < std::min(to, s.size()); ++i) {
        p = std::max(p, std::abs(s[i]));
    }
    return p;
}

double rising_crossing_hz(const std::vector<float>& s, uint32_t rate, size_t from, size_t to) {
    double first = -1.0;
    double last = -1.0;
    int crossings = 0;
    bool below = false;  // the sound has gone clearly negative since the last crossing
    for (size_t i = std::max<size_t>(from, 1); i < std::min(to, s.size()); ++i) {
        if (s[i] < -hysteresis) {
            below = true;
        }
        if (below && s[i - 1] < 0.0f && s[i] >= 0.0f) {
            below = false;
            const double at = double(i - 1) + s[i - 1] / double(s[i - 1] - s[i]);
            if (crossings == 0) {
                first = at;
            }
            last = at;
            ++crossings;
        }
    }
    if (crossings < 2) {
        return 0.0;
    }
    return (crossings - 1) * double(rate) / (last - first);
}

double tone_level(const std::vector<float>& s, uint32_t rate, size_t from, size_t n, double hz) {
    n = std::min(n, s.size() > from ? s.size() - from : 0);
    if (n < 2) {
        return 0.0;
    }
    // The tone's phasor (c, d) is turned one sample at a time, and so is the window's (u, v).
    const double tc = std::cos(2.0 * pi * hz / rate);
    const double td = -std::sin(2.0 * pi * hz / rate);
    const double wc = std::cos(2.0 * pi / double(n - 1));
    const double wd = std::sin(2.0 * pi / double(n - 1));
    double c = 1.0, d = 0.0, u = 1.0, v = 0.0;
    double re = 0.0, im = 0.0, weight = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double cos2 = u * u - v * v;  // cos 2x and cos 3x from cos x and sin x
        const double cos3 = cos2 * u - 2.0 * u * v * v;
        const double w = 0.35875 - 0.48829 * u + 0.14128 * cos2 - 0.01168 * cos3;
        re += s[from + i] * w * c;
        im += s[from + i] * w * d;
        weight += w;
        const double nc = c * tc - d * td;
        d = c * td + d * tc;
        c = nc;
        const double nu = u * wc - v * wd;
        v = u * wd + v * wc;
        u = nu;
    }
    return 2.0 * std::sqrt(re * re + im * im) / weight;
}

bool read_wav(const std::string& path, uint32_t& rate, std::vector<float>& samples) {
    std::ifstream in(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        return false;
    }
    size_t at = 12;
    bool format_ok = false;
    while (at + 8 <= b.size()) {
        const std::string id = b.substr(at, 4);
        const uint32_t size = le32(b, at + 4);
        const size_t body = at + 8;
        if (id == "fmt " && size >= 16 && body + 16 <= b.size()) {
            format_ok = le16(b, body) == 1 && le16(b, body + 2) == 1 && le16(b, body + 14) == 16;
            rate = le32(b, body + 4);
        } else if (id == "data" && format_ok && body + size <= b.size()) {
            samples.resize(size / 2);
            for (size_t i = 0; i < samples.size(); ++i) {
                samples[i] = static_cast<int16_t>(le16(b, body + 2 * i)) / 32768.0f;
            }
            return true;
        }
        at = body + size + (size & 1);
    }
    return false;
}

}  // namespace sound_analysis
