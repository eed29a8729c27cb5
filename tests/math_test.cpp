// The fixed-point math: the sine and tangent tables, the arctangent, table products and lengths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

#include "data/trig_tables.hpp"
#include "math/tangent_lookup.hpp"
#include "math/trig.hpp"
#include "math/vector_angle.hpp"
#include "math/vector_length.hpp"
#include "shell/game.hpp"

namespace {

using math::cosine_of;
using math::hypot_pair;
using math::quotient_fits;
using math::sine_of;
using math::trig_mul;
using math::vector_angle;

constexpr double turn = 2.0 * std::numbers::pi;

int16_t length_of(Game& g, int16_t x, int16_t y, int16_t z) {
    g.vector.vec_x = x;
    g.vector.vec_y = y;
    g.vector.vec_z = z;
    return math::vector_length(g);
}

TEST(SineTable, EveryEntryIsTheNearestIntegerSaveEightOneNearerZero) {
    const int nearer_zero[] = {7, 48, 80, 121, 135, 176, 208, 249};
    for (int i = 0; i < 256; ++i) {
        const int nearest = static_cast<int>(std::lround(255.0 * std::sin(turn * i / 256)));
        const bool exception =
            std::find(std::begin(nearer_zero), std::end(nearer_zero), i) != std::end(nearer_zero);
        const int expected = exception ? nearest - (nearest > 0 ? 1 : -1) : nearest;
        EXPECT_EQ(sine_table[i], expected) << "entry " << i;
    }
    // The rows the game's figures are quoted from.
    const int rows[][2] = {{0, 0},      {1, 6},      {7, 43},    {16, 98},    {32, 180},
                           {48, 235},   {62, 255},   {66, 255},  {80, 235},   {96, 180},
                           {121, 43},   {128, 0},    {135, -43}, {160, -180}, {176, -235},
                           {192, -255}, {208, -235}, {249, -43}, {255, -6}};
    for (const auto& [i, value] : rows) {
        EXPECT_EQ(sine_table[i], value) << "entry " << i;
    }
}

TEST(TangentTable, EveryEntryIsTheNearestIntegerTo32767TimesTheTangent) {
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(tangent_table[i], std::lround(32767.0 * std::tan(turn * i / 256)))
            << "entry " << i;
    }
}

TEST(SineAndCosine, ReadTheLowByteOfTheAngle) {
    struct Case {
        uint16_t angle;
        int16_t sine;
        int16_t cosine;
    };
    const Case cases[] = {
        {0, 0, 255},       {7, 43, 251},       {32, 180, 180},    {48, 235, 98},
        {64, 255, 0},      {0x0140, 255, 0},   {192, -255, 0},    {200, -250, 50},
        {0xFFFF, -6, 255}, {0x8020, 180, 180}, {0xFFC0, -255, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sine_of(c.angle), c.sine) << c.angle;
        EXPECT_EQ(cosine_of(c.angle), c.cosine) << c.angle;
    }
}

TEST(TrigMul, ShiftsTheFullProductRightRoundingDown) {
    struct Case {
        int16_t value;
        int16_t t;
        int16_t product;
    };
    const Case cases[] = {
        {-255, 1, -1},         {1000, 255, 996},      {-1000, 255, -997},  {1000, -255, -997},
        {-1000, -255, 996},    {255, 1, 0},           {32767, 255, 32639}, {-32767, 255, -32640},
        {-32767, -255, 32639}, {-32768, 255, -32640}, {256, -180, -180},   {0, -255, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trig_mul(c.value, c.t), c.product) << c.value << " x " << c.t;
    }
    // A full-scale cosine shortens: v × 255 / 256, rounded down.
    for (int v = -3000; v <= 3000; v += 7) {
        const int16_t value = static_cast<int16_t>(v);
        EXPECT_EQ(trig_mul(value, cosine_of(0)),
                  static_cast<int16_t>(std::floor(v * 255.0 / 256.0)))
            << v;
    }
}

TEST(VectorAngle, KnownDirections) {
    struct Case {
        int16_t x;
        int16_t y;
        BinaryAngle angle;
    };
    const Case cases[] = {
        // The axes and the zero vector.
        {0, 0, 32},
        {5, 0, 0},
        {0, 5, 64},
        {-5, 0, 128},
        {0, -5, 192},
        {-32768, 0, 128},
        {0, -32768, 192},
        {1, -32768, 192},
        // The diagonals, whatever the size.
        {100, 100, 32},
        {-100, 100, 96},
        {-100, -100, 160},
        {100, -100, 224},
        {1, -1, 224},
        {-32768, -32768, 160},
        // Either side of the diagonal and near the axis.
        {100, 99, 31},
        {99, 100, 33},
        {1000, 25, 1},
        {32767, -32768, 223},
        {-32768, 32767, 97},
        // A 3-4-5 triangle in every quadrant.
        {4, 3, 26},
        {3, 4, 38},
        {-4, 3, 102},
        {-4, -3, 154},
        {4, -3, 230},
        // An exact tangent ratio lands on its own index: 804 / 32767 is entry 1.
        {32767, 804, 1},
        {32767, 803, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vector_angle(c.x, c.y), c.angle) << "(" << c.x << ", " << c.y << ")";
    }
}

// The arctangent never rounds up: the result lies between the true direction and the nearer
// axis, less than one unit from the true direction, in every octant and at every size.
TEST(VectorAngle, LiesBetweenTheTrueDirectionAndTheNearerAxis) {
    for (const double radius : {40.0, 1000.0, 32767.0}) {
        for (int step = 0; step < 4096; ++step) {
            const double direction = turn * (step + 0.37) / 4096;
            const auto x = static_cast<int16_t>(std::lround(radius * std::cos(direction)));
            const auto y = static_cast<int16_t>(std::lround(radius * std::sin(direction)));
            double truth = std::atan2(y, x) * 256 / turn;
            if (truth < 0) {
                truth += 256;
            }
            const double axis = 64 * std::round(truth / 64);
            const int result = vector_angle(x, y);
            // truth - result, taken the short way round the circle
            const double behind = std::remainder(truth - result, 256.0);
            const double toward_axis = truth >= axis ? behind : -behind;
            // The table's own rounding may put a direction within a hair of an entry either side.
            const bool on_an_entry = std::abs(truth - std::round(truth)) < 1e-3;
            EXPECT_TRUE((toward_axis >= 0 && toward_axis < 1) ||
                        (on_an_entry && std::abs(behind) <= 1.001))
                << "(" << x << ", " << y << ") gives " << result << " for " << truth;
        }
    }
}

// The look-up stands for the search of the table, for every ratio below one eighth of a turn.
TEST(TangentIndex, EveryRatioGivesTheLastEntryNotAboveIt) {
    for (uint32_t ratio = 0; ratio < 32768; ++ratio) {
        const auto above = std::upper_bound(tangent_table.begin(), tangent_table.end(), ratio);
        ASSERT_EQ(math::tangent_index_of(static_cast<uint16_t>(ratio)),
                  above - tangent_table.begin() - 1)
            << ratio;
    }
}

// The multiplication stands for the division, for every length and every angle of a pair.
TEST(OverCosine, EveryLengthAndAngleGivesTheTruncatedQuotient) {
    for (uint8_t angle = 0; angle <= 32; ++angle) {
        for (int32_t m = 0; m <= INT16_MAX; ++m) {
            ASSERT_EQ(math::over_cosine(static_cast<int16_t>(m), angle), m * 256 / cosine_of(angle))
                << m << " at " << int{angle};
        }
    }
}

TEST(QuotientFits, FailsOnlyForLargeLengths) {
    struct Case {
        int16_t m;
        int16_t k;
        bool fits;
    };
    const Case cases[] = {
        {0, 1, false},
        {0, 2, true},
        {22911, 180, true},
        {22912, 180, false},
        {32511, 255, true},
        {32512, 255, false},
        {32767, 255, false},
        {32767, 257, true},
        // The shift is arithmetic and the comparison is of magnitudes.
        {-1, 1, true},
        {-129, 1, false},
        {-129, 2, true},
        {-256, -3, true},
        {22911, -180, true},
        {22912, -180, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quotient_fits(c.m, c.k), c.fits) << c.m << " / " << c.k;
    }
}

TEST(HypotPair, DividesTheLargerByTheCosineOfThePairsAngle) {
    struct Case {
        int16_t p;
        int16_t q;
        std::optional<int16_t> step;
    };
    const Case cases[] = {
        {3, 4, 4},
        {300, 400, 499},
        {100, 100, 142},
        {1, 30000, 30117},
        {0, 0, 0},
        {0, 9, 9},
        {22911, 22911, 32584},
        {22912, 22912, std::nullopt},
        {32511, 0, 32638},
        {32512, 0, std::nullopt},
        {25000, 24000, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hypot_pair(c.p, c.q), c.step) << c.p << ", " << c.q;
        EXPECT_EQ(hypot_pair(c.q, c.p), c.step) << c.q << ", " << c.p;
    }
}

// The step as first defined: the pair's angle from a search of the tangent table, the larger
// magnitude divided by its cosine where the quotient fits.
std::optional<int16_t> divided_step(int32_t m, int32_t n) {
    uint8_t angle = 32;
    if (n != m) {
        const uint32_t ratio = ((static_cast<uint32_t>(n) << 16) / static_cast<uint32_t>(m)) >> 1;
        angle = static_cast<uint8_t>(
            std::upper_bound(tangent_table.begin(), tangent_table.end(), ratio) -
            tangent_table.begin() - 1);
    }
    const int16_t k = cosine_of(angle);
    if (!quotient_fits(static_cast<int16_t>(m), k)) {
        return std::nullopt;
    }
    return static_cast<int16_t>(m * 256 / k);
}

// Every larger magnitude, with the smaller ones on both sides of each angle's boundary, at the
// ends and in between.
TEST(HypotPair, EveryLengthAtEveryAngleBoundaryGivesTheDividedStep) {
    for (int32_t m = 0; m <= INT16_MAX; ++m) {
        std::vector<int32_t> smaller = {0, 1, m / 2, m - 1, m};
        for (const uint16_t tangent : tangent_table) {
            const int32_t first = static_cast<int32_t>((int64_t{tangent} * m + 32767) / 32768);
            smaller.insert(smaller.end(), {first - 1, first});
        }
        for (const int32_t n : smaller) {
            if (n < 0 || n > m) {
                continue;
            }
            ASSERT_EQ(hypot_pair(static_cast<int16_t>(m), static_cast<int16_t>(n)),
                      divided_step(m, n))
                << m << ", " << n;
        }
    }
}

TEST(VectorLength, KnownLengths) {
    struct Case {
        int16_t x;
        int16_t y;
        int16_t z;
        int16_t length;
    };
    const Case cases[] = {
        {0, 0, 0, 0},
        {0, 7, 0, 7},
        {5, 0, 0, 5},
        {0, 0, 5, 5},
        {3, 4, 0, 4},  // small vectors lose their fractions
        {0, 3, 4, 4},
        {4, 0, 3, 4},
        {3, 4, 5, 6},
        {300, 400, 0, 499},
        {3000, 4000, 0, 4995},
        {100, 100, 100, 171},
        {1000, 0, 1000, 1422},
        {10000, 10000, 10000, 17173},
        {20000, 0, 20000, 28444},
        // The ground distance is taken first: x with z, then the height.
        {16000, 100, 16000, 22844},
        {30000, 0, 1, 30117},  // about 0.4 per cent long along an axis
        // Steps that do not fit fall back to one component, by the path taken.
        {25000, 25000, 0, 25000},      // x and height: the height
        {25000, 24000, 0, 24000},      // x and height: the height, though x is longer
        {0, 25000, 24000, 25000},      // height and z: the height
        {0, 24000, 25000, 24000},      // height and z: the height, though z is longer
        {25000, 0, 24000, 25000},      // x and z: x
        {24000, 0, 25000, 24000},      // x and z: x, though z is longer
        {32600, 1, 0, 1},              // x and height: the height, however short
        {25000, 100, 25000, 25098},    // no ground distance: x with the height instead
        {25000, 24000, 25000, 24000},  // neither: the height
        {20000, 20000, 20000, 28444},  // the ground distance, when the height step fails
    };
    auto g = std::make_unique<Game>();
    for (const Case& c : cases) {
        // Signs never matter.
        for (const int signs : {0, 1, 2, 3, 4, 5, 6, 7}) {
            const auto x = static_cast<int16_t>(signs & 1 ? -c.x : c.x);
            const auto y = static_cast<int16_t>(signs & 2 ? -c.y : c.y);
            const auto z = static_cast<int16_t>(signs & 4 ? -c.z : c.z);
            EXPECT_EQ(length_of(*g, x, y, z), c.length)
                << "(" << x << ", " << y << ", " << z << ")";
            EXPECT_EQ(g->vector.vec_length, c.length);
            // The renderer keeps using the components after the call.
            EXPECT_EQ(g->vector.vec_x, x);
            EXPECT_EQ(g->vector.vec_y, y);
            EXPECT_EQ(g->vector.vec_z, z);
        }
    }
}

// -32768 counts as -32767: the length stays a non-negative word.
// The height is stepped beside the ground distance as any pair is: around the first tangents,
// where the cosine leaves that of a level pair, over ground distances short and long.
TEST(VectorLength, AHeightBesideTheGroundDistanceStepsAsAPair) {
    auto g = std::make_unique<Game>();
    for (int32_t x = 1; x <= 24000; x += 7) {
        const int16_t z = static_cast<int16_t>(x / 3 + 1);
        const std::optional<int16_t> ground = hypot_pair(static_cast<int16_t>(x), z);
        ASSERT_TRUE(ground.has_value()) << x;
        for (std::size_t k = 1; k <= 5; ++k) {
            const int32_t first =
                static_cast<int32_t>((int64_t{tangent_table[k]} * *ground + 32767) / 32768);
            for (const int32_t y : {first - 1, first}) {
                if (y < 1) {
                    continue;
                }
                const std::optional<int16_t> step = hypot_pair(*ground, static_cast<int16_t>(y));
                ASSERT_EQ(length_of(*g, static_cast<int16_t>(x), static_cast<int16_t>(-y), z),
                          step.value_or(*ground))
                    << x << ", " << y << ", " << z;
            }
        }
    }
}

TEST(VectorLength, MostNegativeComponentCountsAsOneShorter) {
    auto g = std::make_unique<Game>();
    const int16_t most_negative = INT16_MIN;
    const int16_t cases[][3] = {
        {most_negative, 0, 0},
        {0, most_negative, 0},
        {0, 0, most_negative},
        {most_negative, 1, 0},
        {most_negative, most_negative, most_negative},
        {most_negative, 5, 300},
        {200, -7, most_negative},
    };
    for (const auto& c : cases) {
        const int16_t expected = length_of(*g, static_cast<int16_t>(std::max<int>(c[0], -32767)),
                                           static_cast<int16_t>(std::max<int>(c[1], -32767)),
                                           static_cast<int16_t>(std::max<int>(c[2], -32767)));
        EXPECT_EQ(length_of(*g, c[0], c[1], c[2]), expected)
            << "(" << c[0] << ", " << c[1] << ", " << c[2] << ")";
        EXPECT_GE(g->vector.vec_length, 0);
    }
    EXPECT_EQ(length_of(*g, most_negative, 0, 0), 32767);
}

// The bound a pass rejects by without the length: never above it, over every magnitude and
// around the lengths where steps stop fitting and fall back to a shorter component.
TEST(VectorLength, NeverFallsBelowTheLeastLengthOfItsGroundComponents) {
    auto g = std::make_unique<Game>();
    const int16_t corners[] = {0,     1,     -1,     179,   22911, 22912,  -22911,   -22912,
                               24000, 30000, -31000, 32766, 32767, -32767, INT16_MIN};
    std::vector<int16_t> values(std::begin(corners), std::end(corners));
    uint32_t seed = 12345;
    for (int i = 0; i < 120; ++i) {
        seed = seed * 1103515245u + 12345u;
        values.push_back(static_cast<int16_t>(seed >> 16));
    }
    for (const int16_t x : values) {
        for (const int16_t z : values) {
            const int16_t least = math::length_at_least(x, z);
            for (const int16_t y : values) {
                ASSERT_GE(length_of(*g, x, y, z), least) << x << ", " << y << ", " << z;
            }
        }
    }
    // Below the lengths where a step can fail the bound is the longer component itself.
    EXPECT_EQ(math::length_at_least(-22911, 5), 22911);
}

// Within the game's ranges no step fails, and the length stays close to the true one: at most
// about 3 per cent short (the cosine is taken at the lower index) and 1.5 per cent long (full
// scale 255).
TEST(VectorLength, StaysCloseToTheTrueLength) {
    auto g = std::make_unique<Game>();
    for (int x = -16000; x <= 16000; x += 1231) {
        for (int y = -16000; y <= 16000; y += 1777) {
            for (int z = -16000; z <= 16000; z += 997) {
                const double truth = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
                const int16_t length = length_of(*g, static_cast<int16_t>(x),
                                                 static_cast<int16_t>(y), static_cast<int16_t>(z));
                EXPECT_GE(length, 0.965 * truth - 2) << x << ", " << y << ", " << z;
                EXPECT_LE(length, 1.015 * truth + 1) << x << ", " << y << ", " << z;
            }
        }
    }
}

}  // namespace
