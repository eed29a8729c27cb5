// The shape models of the enemy's vehicles: tank, anti-aircraft gun, jet fighter, helicopter.
#include "data/model_builder.hpp"
#include "data/model_words.hpp"

namespace models {

namespace {

using model_builder::always;
using model_builder::build;
using model_builder::ShapeBuilder;

// Arguments of every part: centre (when given), CGA colour, EGA colour, face, vertices.

// A tank: track guards either side, the hull's top and its front and rear plates, a turret and
// its gun pointing ahead.
constexpr auto tank_words = build([] {
    ShapeBuilder b;
    b.part(0, 0, always,
           {{-12, 0, -12},
            {-22, 5, -12},
            {-12, 10, -12},
            {36, 10, -12},
            {40, 5, -12},
            {34, 0, -12},
            {-12, 0, -12}});
    b.part(4, 0, always,
           {{-12, 0, 12},
            {-22, 5, 12},
            {-12, 10, 12},
            {36, 10, 12},
            {40, 5, 12},
            {34, 0, 12},
            {-12, 0, 12}});
    b.part(7, 8, always,
           {{-12, 10, -12}, {36, 10, -12}, {36, 10, 12}, {-12, 10, 12}, {-12, 10, -12}});
    b.part(0, 8, always,
           {{-22, 5, -12}, {-12, 10, -12}, {-12, 10, 12}, {-22, 5, 12}, {-22, 5, -12}});
    b.part(0, 0, always, {{-22, 5, -12}, {-12, 0, -12}, {-12, 0, 12}, {-22, 5, 12}, {-22, 5, -12}});
    b.part(0, 8, always, {{36, 10, -12}, {40, 5, -12}, {40, 5, 12}, {36, 10, 12}, {36, 10, -12}});
    // The turret: a six-sided top on two crossed outlines, its sections along and across the
    // tank, narrowing downward so that the top hides them from above.
    b.part(3, 7, always,
           {{-2, 16, 0},
            {4, 16, -9},
            {16, 16, -9},
            {22, 16, 0},
            {16, 16, 9},
            {4, 16, 9},
            {-2, 16, 0}});
    b.part(0, 7, always, {{3, 10, 0}, {-2, 16, 0}, {22, 16, 0}, {17, 10, 0}, {3, 10, 0}});
    b.part(0, 7, always, {{10, 10, -6}, {10, 16, -9}, {10, 16, 9}, {10, 10, 6}, {10, 10, -6}});
    b.part(0, 0, always, {{0, 13, 0}, {-24, 13, 0}});
    return b;
});

// An anti-aircraft gun: a low pedestal mount, its top on two crossed outlines that narrow
// toward the ground, and two barrels raised forward.
constexpr auto aa_gun_words = build([] {
    ShapeBuilder b;
    b.part(1, 7, always, {{-8, 4, 0}, {0, 4, -8}, {8, 4, 0}, {0, 4, 8}, {-8, 4, 0}});
    b.part(3, 8, always, {{-4, 0, 0}, {-8, 4, 0}, {8, 4, 0}, {4, 0, 0}, {-4, 0, 0}});
    b.part(3, 8, always, {{0, 0, -4}, {0, 4, -8}, {0, 4, 8}, {0, 0, 4}, {0, 0, -4}});
    b.part(0, 0, always, {{-2, 4, -3}, {-10, 12, -3}});
    b.part(0, 0, always, {{-2, 4, 3}, {-10, 12, 3}});
    return b;
});

// A jet fighter: the fuselage's side outline, a fin at the tail and a delta wing under it. The
// wing sorts below the fuselage, the fin above.
constexpr auto jet_fighter_words = build([] {
    ShapeBuilder b;
    b.part({-3, 3, 0}, 4, 7, always,
           {{-20, 3, 0}, {-10, 6, 0}, {26, 6, 0}, {26, 1, 0}, {-10, 0, 0}, {-20, 3, 0}});
    b.part({-3, 0, 0}, 3, 15, always, {{-8, 2, 0}, {22, 2, -15}, {22, 2, 15}, {-8, 2, 0}});
    b.part(0, 0, always, {{12, 6, 0}, {26, 12, 0}, {26, 6, 0}, {12, 6, 0}});
    return b;
});

// The renegade helicopter: a six-sided body with its windscreen ahead, the tail boom and fin,
// skids on two struts, the rotor mast and two crossed rotor lines.
constexpr auto enemy_helicopter_words = build([] {
    ShapeBuilder b;
    // The body: both sides, roof, floor, and the two slanted panels at each end.
    b.part(4, 8, always,
           {{-28, 2, -6},
            {-20, 8, -6},
            {14, 8, -6},
            {18, 2, -6},
            {14, -4, -6},
            {-20, -4, -6},
            {-28, 2, -6}});
    b.part(
        0, 8, always,
        {{-28, 2, 6}, {-20, 8, 6}, {14, 8, 6}, {18, 2, 6}, {14, -4, 6}, {-20, -4, 6}, {-28, 2, 6}});
    b.part(0, 6, always, {{-20, 8, -6}, {14, 8, -6}, {14, 8, 6}, {-20, 8, 6}, {-20, 8, -6}});
    b.part(0, 0, always, {{-20, -4, -6}, {14, -4, -6}, {14, -4, 6}, {-20, -4, 6}, {-20, -4, -6}});
    b.part(5, 15, always, {{-28, 2, -6}, {-20, 8, -6}, {-20, 8, 6}, {-28, 2, 6}, {-28, 2, -6}});
    b.part(4, 0, always, {{-28, 2, -6}, {-20, -4, -6}, {-20, -4, 6}, {-28, 2, 6}, {-28, 2, -6}});
    b.part(0, 6, always, {{14, 8, -6}, {18, 2, -6}, {18, 2, 6}, {14, 8, 6}, {14, 8, -6}});
    b.part(0, 0, always, {{18, 2, -6}, {14, -4, -6}, {14, -4, 6}, {18, 2, 6}, {18, 2, -6}});
    // Tail boom and fin.
    b.part(3, 7, always, {{16, 6, 0}, {50, 5, 0}, {16, 1, 0}, {16, 6, 0}});
    b.part(3, 7, always, {{42, 5, 0}, {50, 13, 0}, {50, 5, 0}, {42, 5, 0}});
    // Skids and struts.
    b.part(0, 0, always, {{-20, -8, -8}, {16, -8, -8}});
    b.part(0, 0, always, {{-20, -8, 8}, {16, -8, 8}});
    b.part(0, 0, always, {{-4, -4, -6}, {-4, -8, -8}});
    b.part(0, 0, always, {{-4, -4, 6}, {-4, -8, 8}});
    // Rotor mast and rotor.
    b.part(0, 0, always, {{0, 8, 0}, {0, 14, 0}});
    b.part(0, 0, always, {{-36, 14, 0}, {36, 14, 0}});
    b.part(0, 0, always, {{0, 14, -36}, {0, 14, 36}});
    return b;
});

}  // namespace

constinit const Words tank{tank_words};
constinit const Words aa_gun{aa_gun_words};
constinit const Words jet_fighter{jet_fighter_words};
constinit const Words enemy_helicopter{enemy_helicopter_words};

}  // namespace models
