// The shape models of bases and camps: hangar, flags, fences, mast, huts, tower, tent, flare.
#include "data/model_builder.hpp"
#include "data/model_words.hpp"

namespace models {

namespace {

using model_builder::always;
using model_builder::build;
using model_builder::ShapeBuilder;

// Arguments of every part: centre (when given), CGA colour, EGA colour, face, vertices.

// The base building: a flat roof between two sloping sides, open at both ends.
constexpr auto hangar_words = build([] {
    ShapeBuilder b;
    b.part({0, 40, 0}, 0, 15, always,
           {{20, 40, 40}, {20, 40, -40}, {-20, 40, -40}, {-20, 40, 40}, {20, 40, 40}});
    b.part({-30, 20, 0}, 7, 7, always,
           {{20, 40, 40}, {40, 0, 40}, {40, 0, -40}, {20, 40, -40}, {20, 40, 40}});
    b.part({30, 20, 0}, 4, 8, always,
           {{-20, 40, 40}, {-40, 0, 40}, {-40, 0, -40}, {-20, 40, -40}, {-20, 40, 40}});
    return b;
});

// A pole 70 high with a flag of three blocks: the canton and two stripes.
constexpr auto flag_canton_words = build([] {
    ShapeBuilder b;
    b.part({0, 0, 0}, 0, 0, always, {{0, 0, 0}, {0, 70, 0}});
    b.part({4, 67, 0}, 5, 1, always, {{0, 70, 0}, {8, 70, 0}, {8, 64, 0}, {0, 64, 0}, {0, 70, 0}});
    b.part({12, 67, 0}, 6, 12, always,
           {{8, 70, 0}, {16, 70, 0}, {16, 64, 0}, {8, 64, 0}, {8, 70, 0}});
    b.part({8, 61, 0}, 6, 12, always,
           {{0, 64, 0}, {16, 64, 0}, {16, 61, 0}, {0, 61, 0}, {0, 64, 0}});
    return b;
});

// A pole 70 high with a plain flag.
constexpr auto flag_plain_words = build([] {
    ShapeBuilder b;
    b.part({0, 0, 0}, 0, 0, always, {{0, 0, 0}, {0, 70, 0}});
    b.part({8, 65, 0}, 6, 4, always,
           {{0, 70, 0}, {16, 70, 0}, {16, 61, 0}, {0, 61, 0}, {0, 70, 0}});
    return b;
});

// A section of the camp fence along x: two rails and three posts.
constexpr auto fence_x_words = build([] {
    ShapeBuilder b;
    b.part({0, 20, 0}, 0, 0, always, {{-80, 20, 0}, {80, 20, 0}});
    b.part({0, 10, 0}, 0, 0, always, {{-80, 10, 0}, {80, 10, 0}});
    b.part({0, 10, 0}, 0, 0, always, {{0, 0, 0}, {0, 20, 0}});
    b.part({80, 10, 0}, 0, 0, always, {{-80, 0, 0}, {-80, 20, 0}});
    b.part({-80, 10, 0}, 0, 0, always, {{80, 0, 0}, {80, 20, 0}});
    return b;
});

// The same section along z.
constexpr auto fence_z_words = build([] {
    ShapeBuilder b;
    b.part({0, 20, 0}, 0, 0, always, {{0, 20, -80}, {0, 20, 80}});
    b.part({0, 10, 0}, 0, 0, always, {{0, 10, -80}, {0, 10, 80}});
    b.part({0, 10, 0}, 0, 0, always, {{0, 0, 0}, {0, 20, 0}});
    b.part({0, 10, 80}, 0, 0, always, {{0, 0, -80}, {0, 20, -80}});
    b.part({0, 10, -80}, 0, 0, always, {{0, 0, 80}, {0, 20, 80}});
    return b;
});

// The camp's radio mast. Its centre, half-way up, only orders the sort.
constexpr auto radio_mast_words = build([] {
    ShapeBuilder b;
    b.part({0, 0, 150}, 0, 0, always, {{0, 0, 0}, {0, 300, 0}});
    return b;
});

// A hut with its ridge along x: two gable ends, two side walls and two roof slopes, each seen
// only from its own side.
constexpr auto hut_words = build([] {
    ShapeBuilder b;
    // Gable ends: the one at +x faces west when the hut stands unturned, the other east.
    b.part(4, 7, 0, {{8, 0, -8}, {8, 10, -8}, {8, 16, 0}, {8, 10, 8}, {8, 0, 8}, {8, 0, -8}});
    b.part(4, 7, 128,
           {{-8, 0, -8}, {-8, 10, -8}, {-8, 16, 0}, {-8, 10, 8}, {-8, 0, 8}, {-8, 0, -8}});
    // Side walls: the one at +z faces south, the other north.
    b.part(3, 15, 64, {{-8, 0, 8}, {8, 0, 8}, {8, 10, 8}, {-8, 10, 8}, {-8, 0, 8}});
    b.part(3, 15, 192, {{-8, 0, -8}, {8, 0, -8}, {8, 10, -8}, {-8, 10, -8}, {-8, 0, -8}});
    // Roof slopes, above the side walls they face with.
    b.part(0, 0, 64, {{-8, 10, 8}, {8, 10, 8}, {8, 16, 0}, {-8, 16, 0}, {-8, 10, 8}});
    b.part(0, 0, 192, {{-8, 10, -8}, {8, 10, -8}, {8, 16, 0}, {-8, 16, 0}, {-8, 10, -8}});
    return b;
});

// A watch tower: a cabin with an overhanging roof on four splayed legs. The record stands 66
// high, so the legs reach down to the ground from 66 below the origin.
constexpr auto watchtower_words = build([] {
    ShapeBuilder b;
    b.part(0, 0, always, {{15, -66, 15}, {9, -14, 9}});
    b.part(0, 0, always, {{15, -66, -15}, {9, -14, -9}});
    b.part(0, 0, always, {{-15, -66, 15}, {-9, -14, 9}});
    b.part(0, 0, always, {{-15, -66, -15}, {-9, -14, -9}});
    b.part(0, 7, always, {{-9, -14, -9}, {-9, -14, 9}, {-9, 6, 9}, {-9, 6, -9}, {-9, -14, -9}});
    b.part(0, 7, always, {{9, -14, -9}, {9, -14, 9}, {9, 6, 9}, {9, 6, -9}, {9, -14, -9}});
    b.part(3, 8, always, {{-9, -14, -9}, {9, -14, -9}, {9, 6, -9}, {-9, 6, -9}, {-9, -14, -9}});
    b.part(3, 8, always, {{-9, -14, 9}, {9, -14, 9}, {9, 6, 9}, {-9, 6, 9}, {-9, -14, 9}});
    b.part(3, 8, always, {{-12, 6, -12}, {12, 6, -12}, {12, 6, 12}, {-12, 6, 12}, {-12, 6, -12}});
    return b;
});

// The tent at the rescue site: two sloping panels.
constexpr auto tent_words = build([] {
    ShapeBuilder b;
    b.part({0, 0, 0}, 2, 4, always, {{-6, 0, 8}, {-6, 6, 0}, {6, 6, 0}, {6, 0, 8}, {-6, 0, 8}});
    b.part({0, 0, 0}, 2, 4, always, {{-6, 0, -8}, {-6, 6, 0}, {6, 6, 0}, {6, 0, -8}, {-6, 0, -8}});
    return b;
});

// The flare above the rescue site: a diamond with three rising dashes.
constexpr auto signal_flare_words = build([] {
    ShapeBuilder b;
    b.part({0, 0, 0}, 2, 4, always, {{5, 0, 0}, {0, 5, 0}, {-5, 0, 0}, {0, -5, 0}, {5, 0, 0}});
    b.part({0, 0, 0}, 2, 14, always, {{0, 10, 0}, {0, 20, 0}});
    b.part({0, 0, 0}, 2, 4, always, {{0, 25, 0}, {0, 32, 0}});
    b.part({0, 0, 0}, 2, 14, always, {{0, 40, 0}, {0, 45, 0}});
    return b;
});

}  // namespace

constinit const Words hangar{hangar_words};
constinit const Words flag_canton{flag_canton_words};
constinit const Words flag_plain{flag_plain_words};
constinit const Words fence_x{fence_x_words};
constinit const Words fence_z{fence_z_words};
constinit const Words radio_mast{radio_mast_words};
constinit const Words hut{hut_words};
constinit const Words watchtower{watchtower_words};
constinit const Words tent{tent_words};
constinit const Words signal_flare{signal_flare_words};

}  // namespace models
