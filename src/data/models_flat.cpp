// The flat models of the ground markings: fields, landing pads, the H and the carrier deck.
#include "data/model_builder.hpp"
#include "data/model_words.hpp"

namespace models {

namespace {

using model_builder::build;
using model_builder::FlatBuilder;

// Arguments of every part: cx, cz, CGA colour, EGA colour, vertices.

constexpr auto field_words = build([] {
    FlatBuilder b;
    b.part(0, 0, 6, 10,
           {{-250, 0, -250}, {250, 0, -250}, {250, 0, 250}, {-250, 0, 250}, {-250, 0, -250}});
    return b;
});

constexpr auto landing_pad_words = build([] {
    FlatBuilder b;
    b.part(0, 0, 0, 7, {{-80, 0, -80}, {80, 0, -80}, {80, 0, 80}, {-80, 0, 80}, {-80, 0, -80}});
    return b;
});

// The H on the home pad: three lines.
constexpr auto pad_marking_words = build([] {
    FlatBuilder b;
    b.part(0, 0, 3, 15, {{-40, 0, 0}, {40, 0, 0}});
    b.part(0, 0, 3, 15, {{-40, 0, -40}, {-40, 0, 40}});
    b.part(0, 0, 3, 15, {{40, 0, 40}, {40, 0, -40}});
    return b;
});

// A carrier's deck, 80 by 320, with its own smaller H.
constexpr auto carrier_deck_words = build([] {
    FlatBuilder b;
    b.part(0, 0, 0, 8,
           {{-40, 0, -160}, {40, 0, -160}, {40, 0, 160}, {-40, 0, 160}, {-40, 0, -160}});
    b.part(0, 0, 3, 15, {{-20, 0, 0}, {20, 0, 0}});
    b.part(0, 0, 3, 15, {{-20, 0, -20}, {-20, 0, 20}});
    b.part(0, 0, 3, 15, {{20, 0, 20}, {20, 0, -20}});
    return b;
});

}  // namespace

constinit const Words field{field_words};
constinit const Words landing_pad{landing_pad_words};
constinit const Words pad_marking{pad_marking_words};
constinit const Words carrier_deck{carrier_deck_words};

}  // namespace models
