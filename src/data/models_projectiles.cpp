// The projectile models: missiles, rockets, tracers and the bursts of shots that hit.
#include "data/model_builder.hpp"
#include "data/model_words.hpp"

namespace models {

namespace {

using model_builder::build;
using model_builder::ProjectileBuilder;

// Arguments of every polygon: CGA colour, EGA colour, vertices. +z points along the shot's
// heading, +x to its right.

constexpr auto enemy_missile_words = build([] {
    ProjectileBuilder b;
    // An upright triangle in the plane x = 0: the nose 18 ahead of the origin, the tail edge from
    // 2 above to 2 below. The first vertex is repeated at the end to close the outline.
    b.polygon(0, 0, {{0, 0, 18}, {0, 2, 0}, {0, -2, 0}, {0, 0, 18}});
    // The trail starts at the tail edge and runs backwards, so its z is negative.
    b.polygon(3, 14, {{0, 0, 0}, {0, 0, -40}});
    return b;
});

// Two dashes in line ahead of the origin, z 0 to 15 and z 25 to 40, with a gap of 10 between them.
constexpr auto enemy_tracer_words = build([] {
    ProjectileBuilder b;
    b.polygon(3, 14, {{0, 0, 0}, {0, 0, 15}});
    b.polygon(3, 14, {{0, 0, 25}, {0, 0, 40}});
    return b;
});

// The player's stores fly from the right or the left pylon, 20 to the side.
constexpr ProjectileBuilder missile(int16_t x, int16_t half_height, int16_t nose, int16_t trail) {
    ProjectileBuilder b;
    // Every vertex keeps the same x, so the body is a flat upright triangle beside the heading
    // line. Negating an int16_t gives an int, which the braces would refuse to narrow, hence the
    // cast.
    b.polygon(0, 0,
              {{x, 0, nose},
               {x, half_height, 0},
               {x, static_cast<int16_t>(-half_height), 0},
               {x, 0, nose}});
    // trail is a signed z, not a length: it must be negative for the line to lie behind the body.
    b.polygon(3, 14, {{x, 0, 0}, {x, 0, trail}});
    return b;
}

// Right and left differ only in the sign of x. Here the body has corners (20, 0, 18), (20, 2, 0)
// and (20, -2, 0), and the trail ends at z = -40.
constexpr auto heavy_missile_r_words = build([] { return missile(20, 2, 18, -40); });
constexpr auto heavy_missile_l_words = build([] { return missile(-20, 2, 18, -40); });
// Half the length and half the height of the heavy missile, with the same trail of 40.
constexpr auto rocket_r_words = build([] { return missile(20, 1, 9, -40); });
constexpr auto rocket_l_words = build([] { return missile(-20, 1, 9, -40); });

constexpr ProjectileBuilder light_rocket(int16_t x) {
    ProjectileBuilder b;
    b.polygon(0, 0, {{x, 0, 7}, {x, 0, 0}});
    b.polygon(3, 14, {{x, 0, 0}, {x, 0, -35}});
    return b;
}

constexpr auto light_rocket_r_words = build([] { return light_rocket(20); });
constexpr auto light_rocket_l_words = build([] { return light_rocket(-20); });

// Both sides are in one model, 10 either side of the heading line, so it needs no right and left
// versions.
constexpr auto gun_tracers_words = build([] {
    ProjectileBuilder b;
    b.polygon(3, 14, {{10, 0, 0}, {10, 0, 25}});
    b.polygon(3, 14, {{-10, 0, 0}, {-10, 0, 25}});
    return b;
});

// Five small diamonds one behind the other.
constexpr auto bullet_burst_words = build([] {
    ProjectileBuilder b;
    for (int16_t k = 0; k < 5; ++k) {
        // Each step moves back 5 and each outline is 1 deep: k = 0 spans z 0 to -1, k = 4 spans z
        // -20 to -21, which leaves gaps of 4.
        const int16_t z = static_cast<int16_t>(-5 * k);
        const int16_t tip = static_cast<int16_t>(-1 - 5 * k);
        b.polygon(0, 0, {{8, 0, tip}, {8, 1, z}, {8, -1, z}, {8, 0, tip}});
    }
    return b;
});

// Spikes given as three vertices, foot, tip, foot, without returning to the first, so the outlines
// stay open at the base. No vertex has a negative y, so nothing reaches below the origin.
constexpr auto ground_blast_words = build([] {
    ProjectileBuilder b;
    b.polygon(0, 0, {{2, 0, 0}, {0, 60, 0}, {-2, 0, 0}});
    b.polygon(3, 14, {{2, 0, 20}, {0, 30, 30}, {-2, 0, 20}});
    b.polygon(3, 14, {{2, 0, -20}, {0, 30, -30}, {-2, 0, -20}});
    b.polygon(7, 4, {{22, 0, -6}, {22, 30, -30}, {-2, 0, 6}});
    b.polygon(0, 14, {{22, 0, -7}, {42, 20, -30}, {22, 0, 7}});
    b.polygon(3, 4, {{-22, 0, -7}, {-42, 20, -30}, {-22, 0, 7}});
    b.polygon(3, 14, {{2, 0, 20}, {0, 30, 60}, {-2, 0, 20}});
    b.polygon(3, 14, {{2, 0, -25}, {0, 30, -60}, {-2, 0, -25}});
    b.polygon(4, 4, {{22, 0, -4}, {22, 30, 0}, {-2, 0, 4}});
    b.polygon(0, 15, {{-22, 0, -4}, {-42, 20, 30}, {-22, 0, 4}});
    return b;
});

// The first seven spikes repeat ones from ground_blast, number for number, so a change to one of
// those has to be made in both to keep them alike. The tall centre spike is left out.
constexpr auto air_blast_words = build([] {
    ProjectileBuilder b;
    b.polygon(3, 14, {{2, 0, 20}, {0, 30, 30}, {-2, 0, 20}});
    b.polygon(3, 14, {{2, 0, -20}, {0, 30, -30}, {-2, 0, -20}});
    b.polygon(0, 14, {{22, 0, -7}, {42, 20, -30}, {22, 0, 7}});
    b.polygon(3, 4, {{-22, 0, -7}, {-42, 20, -30}, {-22, 0, 7}});
    b.polygon(3, 14, {{2, 0, 20}, {0, 30, 60}, {-2, 0, 20}});
    b.polygon(4, 4, {{22, 0, -4}, {22, 30, 0}, {-2, 0, 4}});
    b.polygon(0, 15, {{-22, 0, -4}, {-42, 20, 30}, {-22, 0, 4}});
    // From here the tips point down: each spike is one from ground_blast with the y of its tip
    // negated, such as (0, 30, -30) becoming (0, -30, -30), so the burst spreads below the origin
    // too.
    b.polygon(3, 14, {{2, 0, -20}, {0, -30, -30}, {-2, 0, -20}});
    b.polygon(7, 4, {{22, 0, -6}, {22, -30, -30}, {-2, 0, 6}});
    b.polygon(3, 4, {{-22, 0, -7}, {-42, -20, -30}, {-22, 0, 7}});
    b.polygon(3, 14, {{2, 0, 20}, {0, -30, 60}, {-2, 0, 20}});
    b.polygon(4, 4, {{22, 0, -4}, {22, -30, 0}, {-2, 0, 4}});
    b.polygon(0, 15, {{-22, 0, -4}, {-42, -20, 30}, {-22, 0, 4}});
    return b;
});

// Ten short lines flung out.
constexpr auto debris_words = build([] {
    // Each line starts at least 20 to the side and moves 2 further out in x, leaving the middle
    // empty. All the heights are positive, between 11 and 27.
    ProjectileBuilder b;
    b.polygon(0, 0, {{40, 20, 20}, {42, 22, 23}});
    b.polygon(3, 14, {{-30, 13, -21}, {-32, 13, -22}});
    b.polygon(0, 15, {{40, 26, 13}, {42, 26, 14}});
    b.polygon(3, 4, {{-20, 17, 14}, {-22, 18, 15}});
    b.polygon(0, 15, {{40, 24, -24}, {42, 25, -22}});
    b.polygon(3, 14, {{-40, 19, 16}, {-42, 17, 16}});
    b.polygon(0, 15, {{20, 23, 12}, {22, 22, 12}});
    b.polygon(3, 4, {{-40, 11, 18}, {-42, 11, 18}});
    b.polygon(0, 15, {{30, 24, -13}, {32, 27, -12}});
    b.polygon(3, 14, {{-30, 14, 28}, {-32, 16, 28}});
    return b;
});

// Four lines that start within 2 of the origin on each axis and climb to 16 or 17, one straight up
// and the others leaning outwards.
constexpr auto spark_burst_words = build([] {
    ProjectileBuilder b;
    b.polygon(0, 0, {{2, 0, 0}, {14, 16, 14}});
    b.polygon(3, 14, {{0, 0, 0}, {0, 17, 0}});
    b.polygon(3, 4, {{-2, 0, -2}, {-15, 17, -15}});
    b.polygon(3, 15, {{0, 0, 2}, {15, 17, 17}});
    return b;
});

}  // namespace

// The arrays above are local to this file, and these constants give them names outside it.
// constinit makes the build fail if one would need initialising at run time, so they are ready
// before any start-up code reads them.
constinit const Words enemy_missile{enemy_missile_words};
constinit const Words enemy_tracer{enemy_tracer_words};
constinit const Words heavy_missile_r{heavy_missile_r_words};
constinit const Words heavy_missile_l{heavy_missile_l_words};
constinit const Words rocket_r{rocket_r_words};
constinit const Words rocket_l{rocket_l_words};
constinit const Words light_rocket_r{light_rocket_r_words};
constinit const Words light_rocket_l{light_rocket_l_words};
constinit const Words gun_tracers{gun_tracers_words};
constinit const Words bullet_burst{bullet_burst_words};
constinit const Words ground_blast{ground_blast_words};
constinit const Words air_blast{air_blast_words};
constinit const Words debris{debris_words};
constinit const Words spark_burst{spark_burst_words};

}  // namespace models
