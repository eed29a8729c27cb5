// The shape models of the landscape and the sky: hills, mountains, far ranges and clouds.
#include "data/model_builder.hpp"
#include "data/model_words.hpp"

namespace models {

namespace {

using model_builder::always;
using model_builder::build;
using model_builder::ShapeBuilder;

// Arguments of every part: centre (when given), CGA colour, EGA colour, face, vertices.

// A flat cloud, an irregular outline seen from below.
constexpr auto cloud_words = build([] {
    ShapeBuilder b;
    b.part({0, 0, 0}, 3, 15, always,
           {{-650, 0, 0},
            {-420, 0, -180},
            {-250, 0, -350},
            {0, 0, -500},
            {450, 0, -380},
            {370, 0, -60},
            {240, 0, 280},
            {80, 0, 450},
            {0, 0, 360},
            {-300, 0, 200},
            {-650, 0, 0}});
    return b;
});

// A heaped cloud: two upright outlines crossed at the middle, rounded above and flatter below,
// so that it shows its bulk from every side.
constexpr auto cumulus_words = build([] {
    ShapeBuilder b;
    b.part(3, 15, always,
           {{370, -5, 0},   {352, 34, 0},   {297, 66, 0},   {212, 88, 0},    {106, 103, 0},
            {-90, 110, 0},  {-271, 104, 0}, {-392, 88, 0},  {-481, 64, 0},   {-532, 34, 0},
            {-550, -5, 0},  {-540, -67, 0}, {-509, -91, 0}, {-451, -107, 0}, {-359, -116, 0},
            {-90, -120, 0}, {192, -116, 0}, {300, -101, 0}, {353, -75, 0},   {370, -5, 0}});
    b.part(3, 15, always,
           {{0, -5, 370},    {0, 40, 343},   {0, 70, 275},   {0, 92, 175},    {0, 105, 44},
            {0, 110, -140},  {0, 106, -306}, {0, 93, -448},  {0, 72, -550},   {0, 40, -623},
            {0, -5, -650},   {0, -71, -636}, {0, -95, -593}, {0, -111, -511}, {0, -118, -391},
            {0, -120, -140}, {0, -117, 144}, {0, -106, 269}, {0, -81, 344},   {0, -5, 370}});
    return b;
});

// A hill: a ridge along z between two steep ends, each slope seen from its own side.
constexpr auto hill_words = build([] {
    ShapeBuilder b;
    b.part({200, 95, 0}, 6, 6, 128,
           {{-400, 0, -300}, {-200, 190, 0}, {-400, 0, 300}, {-400, 0, -300}});
    b.part({-300, 95, 0}, 6, 6, 0, {{400, 0, -300}, {200, 190, 0}, {400, 0, 300}, {400, 0, -300}});
    b.part({0, 95, -200}, 8, 4, 64,
           {{-400, 0, 300}, {-200, 190, 0}, {200, 190, 0}, {400, 0, 300}, {-400, 0, 300}});
    b.part({0, 95, 200}, 8, 4, 192,
           {{-400, 0, -300}, {-200, 190, 0}, {200, 190, 0}, {400, 0, -300}, {-400, 0, -300}});
    return b;
});

// A mountain of ice rising to a peak at one end, each slope seen from its own side.
constexpr auto ice_mountain_words = build([] {
    ShapeBuilder b;
    b.part({150, 250, 0}, 4, 8, 128,
           {{-200, 0, -150}, {-100, 500, 0}, {-200, 0, 150}, {-200, 0, -150}});
    b.part({-150, 180, 0}, 4, 8, 0, {{200, 0, -150}, {100, 380, 0}, {200, 0, 150}, {200, 0, -150}});
    b.part({0, 180, -100}, 4, 8, 64,
           {{-200, 0, 150}, {-100, 500, 0}, {100, 380, 0}, {200, 0, 150}, {-200, 0, 150}});
    b.part({0, 180, 100}, 4, 8, 192,
           {{-200, 0, -150}, {-100, 500, 0}, {100, 380, 0}, {200, 0, -150}, {-200, 0, -150}});
    return b;
});

// A distant peak on the horizon, one triangle seen from everywhere.
constexpr auto far_peak_words = build([] {
    ShapeBuilder b;
    b.part({0, 0, 0}, 8, 4, always, {{-900, 0, 0}, {0, 600, 0}, {800, 0, 0}, {-900, 0, 0}});
    return b;
});

// A distant range on the horizon, one triangle seen from everywhere.
constexpr auto far_range_words = build([] {
    ShapeBuilder b;
    b.part({0, 0, 0}, 6, 6, always, {{-1990, 0, 0}, {0, 900, 0}, {1900, 0, 0}, {-1990, 0, 0}});
    return b;
});

}  // namespace

constinit const Words cloud{cloud_words};
constinit const Words cumulus{cumulus_words};
constinit const Words hill{hill_words};
constinit const Words ice_mountain{ice_mountain_words};
constinit const Words far_peak{far_peak_words};
constinit const Words far_range{far_range_words};

}  // namespace models
