// The approximate length of a vector, built from two-dimensional steps, on which every distance
// in the game rests.
#include "math/vector_length.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "math/tangent_lookup.hpp"
#include "math/trig.hpp"
#include "math/vector_angle.hpp"
#include "shell/game.hpp"

namespace math {

namespace {

// |v| as a signed word; -32768 has no positive counterpart and is taken as -32767.
int16_t magnitude(int16_t v) {
    if (v == INT16_MIN) {
        return INT16_MAX;
    }
    return static_cast<int16_t>(v < 0 ? -v : v);
}

// 2^32 / cosine rounded up, for the angles 0..32 of a pair; the cosines there are 180..255.
constexpr std::array<uint64_t, 33> inverse_cosines = [] {
    std::array<uint64_t, 33> inverses{};
    for (uint8_t angle = 0; angle < inverses.size(); ++angle) {
        const uint64_t k = static_cast<uint64_t>(cosine_of(angle));
        inverses[angle] = ((uint64_t{1} << 32) + k - 1) / k;
    }
    return inverses;
}();

}  // namespace

int32_t over_cosine(int16_t m, uint8_t angle) {
    // The rounding up of the inverse adds less than 1 / (2 × cosine) to the true quotient, whose
    // fraction is at most 1 - 1 / cosine: the truncation is the division's.
    return static_cast<int32_t>(
        (uint64_t{static_cast<uint16_t>(m)} * 256 * inverse_cosines[angle]) >> 32);
}

bool quotient_fits(int16_t m, int16_t k) {
    return std::abs(int32_t{k}) >= std::abs((int32_t{m} >> 7) + 1) + 1;
}

namespace {

constexpr int32_t no_step = -1;

using length_detail::always_fits;

// For each band of tangent ratios, the inverses of the cosines of the band's two possible
// angles, so that the inverse follows from the ratio by one look-up, not by way of the angle.
struct BandInverses {
    uint32_t next_tangent;
    uint64_t at_foot;
    uint64_t at_next;
};

constexpr std::array<BandInverses, tangent_detail::band_count> band_inverses = [] {
    std::array<BandInverses, tangent_detail::band_count> result{};
    for (std::size_t b = 0; b < result.size(); ++b) {
        const tangent_detail::Band& band = tangent_detail::bands[b];
        const std::size_t next = std::min<std::size_t>(band.index + 1, inverse_cosines.size() - 1);
        result[b] = {band.next_tangent, inverse_cosines[band.index], inverse_cosines[next]};
    }
    return result;
}();

// The first angle whose cosine is not that of the angle 0.
constexpr std::size_t first_tilted = [] {
    std::size_t angle = 1;
    while (cosine_of(static_cast<uint16_t>(angle)) == cosine_of(0)) {
        ++angle;
    }
    return angle;
}();
static_assert(first_tilted < tangent_table.size());

// over_cosine(m, octant_angle(n, m)) for 0 <= n <= m.
int32_t over_pair_cosine(int16_t n, int16_t m) {
    uint64_t inverse = inverse_cosines[32];
    if (n != m) {
        const auto ratio = static_cast<uint16_t>(
            ((uint32_t{static_cast<uint16_t>(n)} << 16) / static_cast<uint16_t>(m)) >> 1);
        const BandInverses& band = band_inverses[ratio >> tangent_detail::band_shift];
        // Chosen by a mask, not a branch: which of the two a ratio takes is anyone's guess.
        const uint64_t beyond = uint64_t{0} - uint64_t{ratio >= band.next_tangent};
        inverse = band.at_foot ^ ((band.at_foot ^ band.at_next) & beyond);
    }
    return static_cast<int32_t>((uint64_t{static_cast<uint16_t>(m)} * 256 * inverse) >> 32);
}

// The step of hypot_pair for the magnitudes p and q, or no_step where that has nothing: the
// pair's angle lies in the first octant.
int32_t magnitude_step(int16_t p, int16_t q) {
    const int16_t m = std::max(p, q);
    const int16_t n = std::min(p, q);
    if (m < always_fits) {
        return over_pair_cosine(n, m);
    }
    const uint8_t angle = octant_angle(static_cast<uint16_t>(n), static_cast<uint16_t>(m));
    return quotient_fits(m, cosine_of(angle)) ? over_cosine(m, angle) : no_step;
}

int16_t step_or(int16_t p, int16_t q, int16_t fallback) {
    const int32_t step = magnitude_step(p, q);
    return step == no_step ? fallback : static_cast<int16_t>(step);
}

// step_or for the height beside the distance across the ground. In a low view nearly every such
// pair lies far flatter than the diagonal and has the cosine of a level pair, which one
// comparison of the height against a tangent of the distance tells, without the division.
int16_t height_step_or(int16_t ground, int16_t height, int16_t fallback) {
    const uint32_t scaled = uint32_t{static_cast<uint16_t>(height)} << 15;
    const uint32_t across = static_cast<uint16_t>(ground);
    if (ground < always_fits && scaled < tangent_table[first_tilted] * across) {
        return static_cast<int16_t>(over_cosine(ground, 0));
    }
    return step_or(ground, height, fallback);
}

}  // namespace

std::optional<int16_t> hypot_pair(int16_t p, int16_t q) {
    if (p >= 0 && q >= 0) {
        const int32_t step = magnitude_step(p, q);
        return step == no_step ? std::nullopt : std::optional<int16_t>(step);
    }
    const int16_t m = std::max(p, q);
    const int16_t n = std::min(p, q);
    const int16_t k = cosine_of(vector_angle(m, n));
    // The guard also keeps k away from 0.
    if (!quotient_fits(m, k)) {
        return std::nullopt;
    }
    return static_cast<int16_t>(int32_t{m} * 256 / k);
}

int16_t vector_length(Game& g) {
    VectorWork& v = g.vector;
    const int16_t a = magnitude(v.vec_x);
    const int16_t b = magnitude(v.vec_y);
    const int16_t c = magnitude(v.vec_z);

    int16_t length = 0;
    if (a == 0) {
        length = c == 0 ? b : step_or(c, b, b);
    } else if (b == 0) {
        length = c == 0 ? a : step_or(c, a, a);
    } else if (c == 0) {
        length = step_or(a, b, b);
    } else if (const int32_t ground = magnitude_step(a, c); ground != no_step) {
        // The ground distance first, then the height.
        const auto h = static_cast<int16_t>(ground);
        length = height_step_or(h, b, h);
    } else {
        length = step_or(a, b, b);
    }

    // Every path gives 0..32767 from magnitudes of at most 32767, so the length needs no sign
    // correction before it is stored.
    v.vec_length = length;
    return length;
}

}  // namespace math
