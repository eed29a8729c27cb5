// The shape models at sea: the patrol boat, the small boat, the freighter, the carrier island.
#include "data/model_builder.hpp"
#include "data/model_words.hpp"

namespace models {

namespace {

using model_builder::always;
using model_builder::build;
using model_builder::ShapeBuilder;

// Arguments of every part: centre (when given), CGA colour, EGA colour, face, vertices. Ships
// never turn, so walls square to the axes are faced; where a part sits on a larger one, its
// centre is set above the other's so that it sorts in front from every side.

// A patrol boat: a pointed hull with a deck, a cabin amidships and two wake lines astern. The
// hull's parts share the cabin's place in the sort, stacked by height: sides, deck, cabin.
constexpr auto patrol_boat_words = build([] {
    ShapeBuilder b;
    b.part({8, 0, 0}, 2, 7, always, {{-64, 4, 0}, {4, 4, -8}, {4, 4, 8}, {-64, 4, 0}});
    b.part({8, -4, 4}, 2, 8, always,
           {{-64, 4, 0}, {4, 4, -8}, {4, 0, -8}, {-64, 0, 0}, {-64, 4, 0}});
    b.part({8, -4, -4}, 3, 8, always,
           {{-64, 4, 0}, {4, 4, 8}, {4, 0, 8}, {-64, 0, 0}, {-64, 4, 0}});
    b.part({8, 6, 0}, 0, 0, always,
           {{-24, 4, 0}, {-16, 9, 0}, {0, 9, 0}, {2, 6, 0}, {2, 4, 0}, {-24, 4, 0}});
    b.part({8, 9, 0}, 3, 15, always,
           {{-16, 9, -5}, {0, 9, -5}, {0, 9, 5}, {-16, 9, 5}, {-16, 9, -5}});
    b.part(3, 15, always, {{4, 0, -8}, {20, 0, -16}});
    b.part(3, 15, always, {{4, 0, 8}, {20, 0, 16}});
    return b;
});

// A small boat seen as a side outline: hull, cabin, a pennant on the cabin roof and two wake
// lines astern.
constexpr auto small_boat_words = build([] {
    ShapeBuilder b;
    b.part(0, 8, always, {{-10, 6, 0}, {20, 6, 0}, {18, 0, 0}, {-4, 0, 0}, {-10, 6, 0}});
    b.part(3, 15, always, {{0, 6, 0}, {2, 12, 0}, {14, 12, 0}, {14, 6, 0}, {0, 6, 0}});
    b.part(0, 0, always, {{10, 12, 0}, {10, 21, 0}, {15, 20, 0}, {10, 12, 0}});
    b.part(3, 15, always, {{20, 0, -2}, {30, 0, -10}});
    b.part(3, 15, always, {{20, 0, 2}, {30, 0, 10}});
    return b;
});

// A freighter: a raked bow, a deck of two hatches with a mast forward of each, a white after
// castle with its funnel, and the wake astern.
constexpr auto freighter_words = build([] {
    ShapeBuilder b;
    // The deck, in strips from the bow to the castle.
    b.part(
        2, 6, always,
        {{-70, 14, 0}, {-45, 14, -20}, {-30, 14, -20}, {-30, 14, 20}, {-45, 14, 20}, {-70, 14, 0}});
    b.part(4, 7, always,
           {{-30, 14, -20}, {0, 14, -20}, {0, 14, 20}, {-30, 14, 20}, {-30, 14, -20}});
    b.part(2, 6, always, {{0, 14, -20}, {24, 14, -20}, {24, 14, 20}, {0, 14, 20}, {0, 14, -20}});
    b.part(4, 7, always, {{24, 14, -20}, {60, 14, -20}, {60, 14, 20}, {24, 14, 20}, {24, 14, -20}});
    // The hull's sides and the two flanks of the bow.
    b.part(4, 8, 192,
           {{-45, 14, -20}, {110, 14, -20}, {110, 0, -20}, {-40, 0, -20}, {-45, 14, -20}});
    b.part(4, 8, 64, {{-45, 14, 20}, {110, 14, 20}, {110, 0, 20}, {-40, 0, 20}, {-45, 14, 20}});
    b.part(4, 8, always, {{-70, 14, 0}, {-45, 14, -20}, {-40, 0, -20}, {-65, 0, 0}, {-70, 14, 0}});
    b.part(4, 8, always, {{-70, 14, 0}, {-45, 14, 20}, {-40, 0, 20}, {-65, 0, 0}, {-70, 14, 0}});
    // The stern, from the water to the castle's roof.
    b.part(3, 15, 0, {{110, 0, -20}, {110, 34, -20}, {110, 34, 20}, {110, 0, 20}, {110, 0, -20}});
    // The castle: front, sides and roof, and the funnel on it.
    b.part(3, 15, 128, {{60, 14, -20}, {60, 34, -20}, {60, 34, 20}, {60, 14, 20}, {60, 14, -20}});
    b.part(3, 15, 192,
           {{60, 14, -20}, {110, 14, -20}, {110, 34, -20}, {60, 34, -20}, {60, 14, -20}});
    b.part(3, 15, 64, {{60, 14, 20}, {110, 14, 20}, {110, 34, 20}, {60, 34, 20}, {60, 14, 20}});
    b.part(4, 7, always,
           {{60, 34, -20}, {110, 34, -20}, {110, 34, 20}, {60, 34, 20}, {60, 34, -20}});
    b.part(0, 0, always,
           {{78, 34, 0},
            {76, 46, 0},
            {80, 50, 0},
            {92, 50, 0},
            {96, 46, 0},
            {94, 34, 0},
            {78, 34, 0}});
    // The masts, each standing in the middle of its strip of deck.
    b.part(0, 0, always, {{-50, 14, 0}, {-50, 44, 0}});
    b.part(0, 0, always, {{12, 14, 0}, {12, 44, 0}});
    // The wake.
    b.part(3, 15, always, {{110, 0, -14}, {160, 0, -30}});
    b.part(3, 15, always, {{110, 0, 14}, {160, 0, 30}});
    return b;
});

// A carrier's island at the edge of its deck: a block 20 across, 50 long and 20 high, faced on
// its four walls, with two mast lines above it.
constexpr auto carrier_island_words = build([] {
    ShapeBuilder b;
    b.part(3, 15, 0, {{10, 0, -25}, {10, 20, -25}, {10, 20, 25}, {10, 0, 25}, {10, 0, -25}});
    b.part(3, 15, 128, {{-10, 0, -25}, {-10, 20, -25}, {-10, 20, 25}, {-10, 0, 25}, {-10, 0, -25}});
    b.part(4, 15, 64, {{-10, 0, 25}, {10, 0, 25}, {10, 20, 25}, {-10, 20, 25}, {-10, 0, 25}});
    b.part(4, 15, 192, {{-10, 0, -25}, {10, 0, -25}, {10, 20, -25}, {-10, 20, -25}, {-10, 0, -25}});
    b.part(0, 0, always,
           {{-10, 20, -25}, {10, 20, -25}, {10, 20, 25}, {-10, 20, 25}, {-10, 20, -25}});
    b.part(3, 0, always, {{0, 20, -8}, {0, 60, -8}});
    b.part(3, 0, always, {{0, 20, 10}, {0, 48, 10}});
    return b;
});

}  // namespace

constinit const Words patrol_boat{patrol_boat_words};
constinit const Words small_boat{small_boat_words};
constinit const Words freighter{freighter_words};
constinit const Words carrier_island{carrier_island_words};

}  // namespace models
