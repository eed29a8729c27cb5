// The shape models of the oil well: the derrick and the fire that burns on it.
#include <array>

#include "data/model_builder.hpp"
#include "data/model_words.hpp"

namespace models {

namespace {

using model_builder::always;
using model_builder::build;
using model_builder::ShapeBuilder;
using model_builder::V;

// Arguments of every part: centre (when given), CGA colour, EGA colour, face, vertices.

// Half the width of the derrick at a height: 40 wide at the foot, 8 at the top, 120 up.
constexpr int16_t derrick_half_width(int16_t y) {
    return static_cast<int16_t>(20 - 16 * y / 120);
}

// A lattice tower of 20 lines: four legs, three square frames up the tower and one diagonal
// brace in the lowest bay of each side.
constexpr auto oil_derrick_words = build([] {
    ShapeBuilder b;
    constexpr std::array<int16_t, 2> sides{-1, 1};
    for (int16_t sx : sides) {
        for (int16_t sz : sides) {
            b.part(0, 0, always,
                   std::array<V, 2>{
                       {{static_cast<int16_t>(20 * sx), 0, static_cast<int16_t>(20 * sz)},
                        {static_cast<int16_t>(4 * sx), 120, static_cast<int16_t>(4 * sz)}}});
        }
    }
    constexpr std::array<int16_t, 3> frames{30, 75, 120};
    for (int16_t y : frames) {
        const int16_t w = derrick_half_width(y);
        const int16_t n = static_cast<int16_t>(-w);
        const std::array<V, 4> corners{{{n, y, n}, {w, y, n}, {w, y, w}, {n, y, w}}};
        for (std::size_t k = 0; k < 4; ++k) {
            b.part(0, 0, always, std::array<V, 2>{corners[k], corners[(k + 1) % 4]});
        }
    }
    // Each brace runs from a foot up to the far corner of the lowest frame on the same side.
    const int16_t w = derrick_half_width(30);
    const int16_t n = static_cast<int16_t>(-w);
    b.part(0, 0, always, {{-20, 0, -20}, {w, 30, n}});
    b.part(0, 0, always, {{20, 0, -20}, {w, 30, w}});
    b.part(0, 0, always, {{20, 0, 20}, {n, 30, w}});
    b.part(0, 0, always, {{-20, 0, 20}, {n, 30, n}});
    return b;
});

// The fire: eleven tall thin flames, red and yellow, standing in both upright planes so that
// they show from every side. Each is open at its foot, which lies on the ground.
constexpr auto oil_fire_words = build([] {
    ShapeBuilder b;
    b.part(3, 14, always, {{-10, 0, 0}, {-2, 170, 0}, {6, 0, 0}});
    b.part(2, 4, always, {{0, 0, -12}, {0, 150, -4}, {0, 0, 6}});
    b.part(3, 14, always, {{4, 0, -21}, {4, 110, -14}, {4, 0, -7}});
    b.part(2, 4, always, {{-6, 0, 8}, {-6, 120, 15}, {-6, 0, 21}});
    b.part(2, 4, always, {{-19, 0, 10}, {-14, 100, 10}, {-5, 0, 10}});
    b.part(3, 14, always, {{15, 0, -10}, {24, 95, -10}, {29, 0, -10}});
    b.part(2, 4, always, {{8, 0, 5}, {16, 130, 5}, {22, 0, 5}});
    b.part(3, 14, always, {{12, 0, -4}, {12, 140, 2}, {12, 0, 12}});
    b.part(2, 4, always, {{-16, 0, -6}, {-10, 125, -6}, {-2, 0, -6}});
    b.part(3, 14, always, {{-12, 0, -16}, {-12, 90, -10}, {-12, 0, -2}});
    b.part(2, 4, always, {{0, 0, 16}, {8, 80, 16}, {14, 0, 16}});
    return b;
});

}  // namespace

constinit const Words oil_derrick{oil_derrick_words};
constinit const Words oil_fire{oil_fire_words};

}  // namespace models
