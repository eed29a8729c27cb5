// The built-in models: the catalogue's counts, extents and colours, the formats and their limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "data/model_ids.hpp"
#include "data/models.hpp"
#include "world/models.hpp"

namespace {

using world::ConstWords;
using world::Polygon;
using world::Vertex;

struct Extent {
    int x_min, x_max, y_min, y_max, z_min, z_max;
    friend bool operator==(const Extent&, const Extent&) = default;
};

std::ostream& operator<<(std::ostream& os, const Extent& e) {
    return os << e.x_min << ".." << e.x_max << "; " << e.y_min << ".." << e.y_max << "; " << e.z_min
              << ".." << e.z_max;
}

using ColourPairs = std::set<std::pair<int, int>>;  // EGA / CGA

struct CatalogueEntry {
    ModelId id;
    int parts;
    int vertices;
    Extent extent;
    ColourPairs colours;
};

ColourPairs colours_0_to_7() {
    ColourPairs c;
    for (int k = 0; k < 8; ++k) {
        c.insert({k, k});
    }
    return c;
}

// The catalogue of the missions' shape models: parts, vertices (closing repeats counted), the
// extent of all vertices in model axes and the EGA/CGA colour pairs used.
const std::vector<CatalogueEntry>& catalogue() {
    static const std::vector<CatalogueEntry> entries = {
        {ModelId::hangar, 3, 15, {-40, 40, 0, 40, -40, 40}, {{15, 0}, {7, 7}, {8, 4}}},
        {ModelId::patrol_boat,
         7,
         29,
         {-64, 20, 0, 9, -16, 16},
         {{0, 0}, {7, 2}, {8, 2}, {8, 3}, {15, 3}}},
        {ModelId::small_boat, 5, 18, {-10, 30, 0, 21, -10, 10}, {{0, 0}, {8, 0}, {15, 3}}},
        {ModelId::freighter,
         18,
         81,
         {-70, 160, 0, 50, -30, 30},
         {{0, 0}, {6, 2}, {7, 4}, {8, 4}, {15, 3}}},
        {ModelId::carrier_island,
         7,
         29,
         {-10, 10, 0, 60, -25, 25},
         {{0, 0}, {0, 3}, {15, 3}, {15, 4}}},
        {ModelId::jet_fighter, 3, 14, {-20, 26, 0, 12, -15, 15}, {{15, 3}, {0, 0}, {7, 4}}},
        {ModelId::enemy_helicopter,
         17,
         66,
         {-36, 50, -8, 14, -36, 36},
         {{8, 0}, {0, 0}, {6, 0}, {8, 4}, {0, 4}, {15, 5}, {7, 3}}},
        {ModelId::flag_canton, 4, 17, {0, 16, 0, 70, 0, 0}, {{0, 0}, {1, 5}, {12, 6}}},
        {ModelId::flag_plain, 2, 7, {0, 16, 0, 70, 0, 0}, {{0, 0}, {4, 6}}},
        {ModelId::tank,
         10,
         53,
         {-24, 40, 0, 16, -12, 12},
         {{8, 0}, {7, 0}, {0, 4}, {0, 0}, {8, 7}, {7, 3}}},
        {ModelId::aa_gun, 5, 19, {-10, 8, 0, 12, -8, 8}, {{7, 1}, {8, 3}, {0, 0}}},
        {ModelId::oil_fire, 11, 33, {-19, 29, 0, 170, -21, 21}, {{4, 2}, {14, 3}}},
        {ModelId::oil_derrick, 20, 40, {-20, 20, 0, 120, -20, 20}, {{0, 0}}},
        {ModelId::signal_flare, 4, 11, {-5, 5, -5, 45, 0, 0}, {{4, 2}, {14, 2}}},
        {ModelId::tent, 2, 10, {-6, 6, 0, 6, -8, 8}, {{4, 2}}},
        {ModelId::hut, 6, 32, {-8, 8, 0, 16, -8, 8}, {{15, 3}, {7, 4}, {0, 0}}},
        {ModelId::fence_x, 5, 10, {-80, 80, 0, 20, 0, 0}, {{0, 0}}},
        {ModelId::fence_z, 5, 10, {0, 0, 0, 20, -80, 80}, {{0, 0}}},
        {ModelId::radio_mast, 1, 2, {0, 0, 0, 300, 0, 0}, {{0, 0}}},
        {ModelId::watchtower, 9, 33, {-15, 15, -66, 6, -15, 15}, {{7, 0}, {8, 3}, {0, 0}}},
        {ModelId::cloud, 1, 11, {-650, 450, 0, 0, -500, 450}, {{15, 3}}},
        {ModelId::cumulus, 2, 40, {-550, 370, -120, 110, -650, 370}, {{15, 3}}},
        {ModelId::ice_mountain, 4, 18, {-200, 200, 0, 500, -150, 150}, {{8, 4}}},
        {ModelId::hill, 4, 18, {-400, 400, 0, 190, -300, 300}, {{6, 6}, {4, 8}}},
        {ModelId::far_peak, 1, 4, {-900, 800, 0, 600, 0, 0}, {{4, 8}}},
        {ModelId::far_range, 1, 4, {-1990, 1900, 0, 900, 0, 0}, {{6, 6}}},
        {ModelId::probe, 8, 32, {-16, 16, -16, 16, -16, 16}, colours_0_to_7()},
        {ModelId::saucer, 8, 32, {-160, 160, -36, 36, -160, 160}, colours_0_to_7()},
        {ModelId::waterspout, 3, 111, {-280, 200, 0, 660, -280, 200}, {{8, 0}, {15, 3}}},
        {ModelId::lightning_bolt, 2, 27, {-30, 50, 0, 660, 0, 0}, {{14, 3}}},
    };
    return entries;
}

world::ShapeModel model(ModelId id) {
    return world::shape_model(world::shape_index(id));
}

std::vector<Vertex> vertices(const Polygon& p) {
    std::vector<Vertex> v;
    for (Vertex x : p) {
        v.push_back(x);
    }
    return v;
}

TEST(ShapeModels, MatchTheCatalogue) {
    for (const CatalogueEntry& c : catalogue()) {
        SCOPED_TRACE(static_cast<int>(c.id));
        int parts = 0;
        int count = 0;
        Extent e{32767, -32768, 32767, -32768, 32767, -32768};
        ColourPairs colours;
        for (world::ShapePart part : model(c.id)) {
            ++parts;
            colours.insert({part.ega_colour(), part.cga_colour()});
            for (Vertex v : part.polygon()) {
                ++count;
                e = {std::min<int>(e.x_min, v.x), std::max<int>(e.x_max, v.x),
                     std::min<int>(e.y_min, v.y), std::max<int>(e.y_max, v.y),
                     std::min<int>(e.z_min, v.z), std::max<int>(e.z_max, v.z)};
            }
        }
        EXPECT_EQ(parts, c.parts);
        EXPECT_EQ(count, c.vertices);
        EXPECT_EQ(e, c.extent);
        EXPECT_EQ(colours, c.colours);
    }
}

// The word layout, on the base building: seven words a part, the model end word after the last
// part, then the polygons with their end words.
TEST(ShapeModels, HangarWordLayout) {
    const ConstWords w = model(ModelId::hangar).words();
    const uint16_t first_part[6] = {0, 40, 0, 0, 15, world::always_drawn};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(w.read(i), first_part[i]) << i;
    }
    EXPECT_EQ(w.read(21), world::model_end);
    EXPECT_EQ(w.read(6), 22);  // the first polygon follows the end word
    const std::vector<Vertex> roof = vertices(Polygon(w, 22));
    const std::vector<Vertex> expected = {
        {20, 40, 40}, {20, 40, -40}, {-20, 40, -40}, {-20, 40, 40}, {20, 40, 40}};
    EXPECT_EQ(roof, expected);
    EXPECT_EQ(w.read(22 + 15), world::polygon_end);
    EXPECT_EQ(w.read(13), 22 + 16);  // the second polygon follows the first one's end word

    const world::ShapePart side = *++model(ModelId::hangar).begin();
    EXPECT_EQ(side.cx(), -30);
    EXPECT_EQ(side.cy(), 20);
    EXPECT_EQ(side.cga_colour(), 7);
    EXPECT_EQ(side.ega_colour(), 7);
}

// Every polygon of every model ends with the word AAAAh within its model, and no vertex x
// could be taken for that end word.
TEST(ShapeModels, PolygonsAreTerminated) {
    for (uint16_t s = 0; s < shape_model_count; ++s) {
        SCOPED_TRACE(s);
        const world::ShapeModel m = world::shape_model(s);
        EXPECT_GT(m.part_count(), 0);
        EXPECT_EQ(m.words().read(uint32_t{m.part_count()} * 7), world::model_end);
        for (world::ShapePart part : m) {
            const Polygon p = part.polygon();
            EXPECT_TRUE(m.words().holds(p.at(), 1));
            // An x whose low byte is AAh would have ended the polygon on that word instead.
            EXPECT_EQ(m.words().read(p.after() - 1), world::polygon_end);
        }
    }
}

// What the span fill draws of an outline: the filled polygon if it is convex in its plane,
// a line or a point, or (for lightning) a stroke that only ever runs downward, which every row
// crosses once.
enum class Outline { point_or_line, convex, downward_stroke, bad };

Outline classify(std::vector<Vertex> v) {
    if (v.size() > 1 && v.front() == v.back()) {
        v.pop_back();
    }
    std::vector<Vertex> distinct;
    for (const Vertex& x : v) {
        if (std::find(distinct.begin(), distinct.end(), x) == distinct.end()) {
            distinct.push_back(x);
        }
    }
    if (distinct.size() <= 2) {
        return distinct.size() == v.size() ? Outline::point_or_line : Outline::bad;
    }
    if (distinct.size() != v.size()) {
        return Outline::bad;  // a vertex visited twice
    }
    bool downward = true;
    for (std::size_t i = 1; i < v.size(); ++i) {
        downward = downward && v[i].y < v[i - 1].y;
    }
    // The plane's normal (Newell), and every vertex in that plane.
    long long nx = 0, ny = 0, nz = 0;
    const std::size_t n = v.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vertex& a = v[i];
        const Vertex& b = v[(i + 1) % n];
        nx += (long long)(a.y - b.y) * (a.z + b.z);
        ny += (long long)(a.z - b.z) * (a.x + b.x);
        nz += (long long)(a.x - b.x) * (a.y + b.y);
    }
    bool planar = true;
    for (const Vertex& p : v) {
        planar = planar && nx * (p.x - v[0].x) + ny * (p.y - v[0].y) + nz * (p.z - v[0].z) == 0;
    }
    bool convex = planar && (nx != 0 || ny != 0 || nz != 0);
    double turning = 0;
    for (std::size_t i = 0; convex && i < n; ++i) {
        const Vertex& a = v[i];
        const Vertex& b = v[(i + 1) % n];
        const Vertex& c = v[(i + 2) % n];
        const long long e1[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
        const long long e2[3] = {c.x - b.x, c.y - b.y, c.z - b.z};
        const long long cross[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                    e1[0] * e2[1] - e1[1] * e2[0]};
        const long long side = cross[0] * nx + cross[1] * ny + cross[2] * nz;
        convex = side >= 0;  // every turn to the same side of the normal
        const double len = std::sqrt(double(cross[0]) * cross[0] + double(cross[1]) * cross[1] +
                                     double(cross[2]) * cross[2]);
        const double dot = double(e1[0]) * e2[0] + double(e1[1]) * e2[1] + double(e1[2]) * e2[2];
        turning += std::atan2(len, dot);
    }
    // Turning the same way all round, and only once round.
    if (convex && std::abs(turning - 2 * M_PI) < 1e-6) {
        return Outline::convex;
    }
    return downward && planar ? Outline::downward_stroke : Outline::bad;
}

// Three outlines are neither convex nor plane and are drawn as they are: the flat cloud's outline
// has a notch at (0, 0, 360), which the row fill spans over, and the ice mountain's two long
// slopes bend at the shoulder (100, 380, 0).
bool kept_as_given(uint16_t shape, int part) {
    return (shape == world::shape_index(ModelId::cloud) && part == 0) ||
           (shape == world::shape_index(ModelId::ice_mountain) && (part == 2 || part == 3));
}

TEST(ShapeModels, PolygonsFillAsDrawn) {
    for (uint16_t s = 0; s < shape_model_count; ++s) {
        SCOPED_TRACE(s);
        int index = 0;
        for (world::ShapePart part : world::shape_model(s)) {
            const Outline o = classify(vertices(part.polygon()));
            if (kept_as_given(s, index)) {
                EXPECT_EQ(o, Outline::bad) << "part " << index;
            } else if (s == world::shape_index(ModelId::lightning_bolt)) {
                EXPECT_EQ(o, Outline::downward_stroke) << "part " << index;
            } else {
                EXPECT_TRUE(o == Outline::convex || o == Outline::point_or_line)
                    << "part " << index;
            }
            ++index;
        }
    }
    for (uint16_t s = 0; s < flat_model_count; ++s) {
        for (world::FlatPart part : world::flat_model(s)) {
            const Outline o = classify(vertices(part.polygon()));
            EXPECT_TRUE(o == Outline::convex || o == Outline::point_or_line) << s;
        }
    }
    for (uint16_t s = 0; s < projectile_model_count; ++s) {
        for (world::ProjectilePolygon p : world::projectile_model(s)) {
            const Outline o = classify(vertices(p.polygon));
            EXPECT_TRUE(o == Outline::convex || o == Outline::point_or_line) << s;
        }
    }
}

TEST(ShapeModels, ClassifyCatchesBadOutlines) {
    const std::vector<Vertex> square = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
    const std::vector<Vertex> notch = {{0, 0, 0},   {10, 0, 0}, {5, 3, 0},
                                       {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
    const std::vector<Vertex> twisted = {{0, 0, 0}, {10, 0, 0}, {10, 10, 5}, {0, 10, 0}, {0, 0, 0}};
    const std::vector<Vertex> star = {{0, 10, 0}, {6, -8, 0},  {-9, 3, 0},
                                      {9, 3, 0},  {-6, -8, 0}, {0, 10, 0}};
    EXPECT_EQ(classify(square), Outline::convex);
    EXPECT_EQ(classify(notch), Outline::bad);
    EXPECT_EQ(classify(twisted), Outline::bad);
    EXPECT_EQ(classify(star), Outline::bad);
    EXPECT_EQ(classify({{0, 0, 0}, {0, 9, 0}}), Outline::point_or_line);
}

// Faces: 0xC001 or one of the four quarter angles. On the convex faced models, each faced part
// lies on the side it is seen from: face 0 (seen looking toward +x) on the -x side of the
// object, 64 on the -z side, 128 on the +x side, 192 on the +z side.
TEST(ShapeModels, FacedPartsLookOutward) {
    for (uint16_t s = 0; s < shape_model_count; ++s) {
        for (world::ShapePart part : world::shape_model(s)) {
            const uint16_t f = part.face();
            EXPECT_TRUE(f == world::always_drawn || f == 0 || f == 64 || f == 128 || f == 192)
                << s << ": " << f;
        }
    }
    for (ModelId id :
         {ModelId::hut, ModelId::hill, ModelId::ice_mountain, ModelId::carrier_island}) {
        std::set<int> faces;
        for (world::ShapePart part : model(id)) {
            if (part.is_always_drawn()) {
                continue;
            }
            faces.insert(part.face_angle());
            switch (part.face_angle()) {
                case 0:
                    EXPECT_LT(part.cx(), 0);
                    break;
                case 64:
                    EXPECT_LT(part.cz(), 0);
                    break;
                case 128:
                    EXPECT_GT(part.cx(), 0);
                    break;
                case 192:
                    EXPECT_GT(part.cz(), 0);
                    break;
            }
        }
        EXPECT_EQ(faces, (std::set<int>{0, 64, 128, 192})) << static_cast<int>(id);
    }
    for (world::ShapePart part : model(ModelId::hut)) {
        EXPECT_FALSE(part.is_always_drawn());
    }
}

// The title rows: flat block letters 160 high in the x-y plane, each row centred on x = 0,
// its letters side by side (5, 5 and 2), every part centred at the origin, always drawn,
// EGA 4 / CGA 2; the first part belongs to the row's first letter, at the +x end.
TEST(TitleWords, SpellTheTitleInRows) {
    const std::array<std::pair<ModelId, int>, 3> rows{
        {{ModelId::title_word_1, 5}, {ModelId::title_word_2, 5}, {ModelId::title_word_3, 2}}};
    for (auto [id, letters] : rows) {
        SCOPED_TRACE(static_cast<int>(id));
        std::vector<std::pair<int, int>> spans;
        int x_min = 32767, x_max = -32768, first_part_x_max = -32768;
        bool first = true;
        for (world::ShapePart part : model(id)) {
            EXPECT_EQ(part.cx(), 0);
            EXPECT_EQ(part.cy(), 0);
            EXPECT_EQ(part.cz(), 0);
            EXPECT_TRUE(part.is_always_drawn());
            EXPECT_EQ(part.ega_colour(), 4);
            EXPECT_EQ(part.cga_colour(), 2);
            int lo = 32767, hi = -32768;
            for (Vertex v : part.polygon()) {
                EXPECT_EQ(v.z, 0);
                EXPECT_GE(v.y, 0);
                EXPECT_LE(v.y, 160);
                lo = std::min<int>(lo, v.x);
                hi = std::max<int>(hi, v.x);
            }
            if (first) {
                first_part_x_max = hi;
                first = false;
            }
            spans.push_back({lo, hi});
            x_min = std::min(x_min, lo);
            x_max = std::max(x_max, hi);
        }
        EXPECT_EQ(x_min, -x_max);
        EXPECT_EQ(first_part_x_max, x_max);
        // Strokes that overlap along x belong to one letter.
        std::sort(spans.begin(), spans.end());
        int count = 0;
        int reach = -32768;
        for (auto [lo, hi] : spans) {
            if (lo > reach) {
                ++count;
            }
            reach = std::max(reach, hi);
        }
        EXPECT_EQ(count, letters);
    }
}

struct FlatEntry {
    FlatModelId id;
    int parts;
    std::set<std::pair<int, int>> colours;  // EGA / CGA
    int half_x;
    int half_z;
};

TEST(FlatModels, SizesAndColours) {
    const FlatEntry entries[] = {
        {FlatModelId::field, 1, {{10, 6}}, 250, 250},
        {FlatModelId::landing_pad, 1, {{7, 0}}, 80, 80},
        {FlatModelId::pad_marking, 3, {{15, 3}}, 40, 40},
        {FlatModelId::carrier_deck, 4, {{8, 0}, {15, 3}}, 40, 160},
    };
    for (const FlatEntry& e : entries) {
        SCOPED_TRACE(static_cast<int>(e.id));
        int parts = 0;
        std::set<std::pair<int, int>> colours;
        int half_x = 0, half_z = 0;
        for (world::FlatPart part : world::flat_model(world::flat_index(e.id))) {
            ++parts;
            EXPECT_EQ(part.cx(), 0);
            EXPECT_EQ(part.cz(), 0);
            colours.insert({part.ega_colour(), part.cga_colour()});
            for (Vertex v : part.polygon()) {
                EXPECT_EQ(v.y, 0);
                half_x = std::max(half_x, std::abs(v.x));
                half_z = std::max(half_z, std::abs(v.z));
            }
        }
        EXPECT_EQ(parts, e.parts);
        EXPECT_EQ(colours, e.colours);
        EXPECT_EQ(half_x, e.half_x);
        EXPECT_EQ(half_z, e.half_z);
    }
}

std::vector<world::ProjectilePolygon> polygons(ProjectileModelId id) {
    std::vector<world::ProjectilePolygon> p;
    for (world::ProjectilePolygon x : world::projectile_model(world::projectile_index(id))) {
        p.push_back(x);
    }
    return p;
}

TEST(ProjectileModels, PolygonCountsAndEnds) {
    const std::pair<ProjectileModelId, int> counts[] = {
        {ProjectileModelId::enemy_missile, 2},   {ProjectileModelId::enemy_tracer, 2},
        {ProjectileModelId::heavy_missile_r, 2}, {ProjectileModelId::heavy_missile_l, 2},
        {ProjectileModelId::rocket_r, 2},        {ProjectileModelId::rocket_l, 2},
        {ProjectileModelId::light_rocket_r, 2},  {ProjectileModelId::light_rocket_l, 2},
        {ProjectileModelId::gun_tracers, 2},     {ProjectileModelId::bullet_burst, 5},
        {ProjectileModelId::ground_blast, 10},   {ProjectileModelId::air_blast, 13},
        {ProjectileModelId::debris, 10},         {ProjectileModelId::spark_burst, 4},
    };
    for (auto [id, n] : counts) {
        const auto p = polygons(id);
        ASSERT_EQ(p.size(), static_cast<std::size_t>(n)) << static_cast<int>(id);
        const ConstWords w = world::projectile_model(world::projectile_index(id)).words();
        EXPECT_EQ(w.read(p.back().polygon.after()), world::end_marker);
        EXPECT_EQ(p.back().polygon.after() + 1, w.size());
    }
    // The enemy missile: a dark nose, then a bright trail.
    const auto missile = polygons(ProjectileModelId::enemy_missile);
    EXPECT_EQ(missile[0].cga_colour, 0);
    EXPECT_EQ(missile[1].cga_colour, 3);
    EXPECT_EQ(missile[1].ega_colour, 14);
    EXPECT_EQ(vertices(missile[1].polygon), (std::vector<Vertex>{{0, 0, 0}, {0, 0, -40}}));
    // The fifth diamond of the bullet burst.
    EXPECT_EQ(vertices(polygons(ProjectileModelId::bullet_burst)[4].polygon),
              (std::vector<Vertex>{{8, 0, -21}, {8, 1, -20}, {8, -1, -20}, {8, 0, -21}}));
}

// Each left-pylon store is its right-pylon twin moved to x = -20.
TEST(ProjectileModels, LeftStoresMirrorTheRight) {
    const std::pair<ProjectileModelId, ProjectileModelId> pairs[] = {
        {ProjectileModelId::heavy_missile_r, ProjectileModelId::heavy_missile_l},
        {ProjectileModelId::rocket_r, ProjectileModelId::rocket_l},
        {ProjectileModelId::light_rocket_r, ProjectileModelId::light_rocket_l},
    };
    for (auto [r, l] : pairs) {
        const auto right = polygons(r);
        const auto left = polygons(l);
        ASSERT_EQ(right.size(), left.size());
        for (std::size_t i = 0; i < right.size(); ++i) {
            EXPECT_EQ(right[i].cga_colour, left[i].cga_colour);
            EXPECT_EQ(right[i].ega_colour, left[i].ega_colour);
            std::vector<Vertex> mirrored = vertices(right[i].polygon);
            for (Vertex& v : mirrored) {
                EXPECT_EQ(v.x, 20);
                v.x = -20;
            }
            EXPECT_EQ(vertices(left[i].polygon), mirrored);
        }
    }
}

// An index outside a table names an empty model; words that end early, or references that lead
// outside a model, read as ends rather than beyond the model.
TEST(ModelViews, RefuseWhatLiesOutside) {
    EXPECT_EQ(world::shape_model(shape_model_count).part_count(), 0);
    EXPECT_EQ(world::shape_model(0xFFFF).part_count(), 0);
    EXPECT_EQ(world::flat_model(flat_model_count).part_count(), 0);
    EXPECT_EQ(world::projectile_model(projectile_model_count).polygon_count(), 0);

    // A model whose first word is the model end word; a part whose polygon starts with its end
    // word; a part whose polygon lies outside the model; a polygon that runs out of words.
    const std::array<uint16_t, 1> empty{world::model_end};
    EXPECT_EQ(world::ShapeModel(ConstWords(std::span(empty))).part_count(), 0);
    const std::array<uint16_t, 19> parts{0,
                                         0,
                                         0,
                                         1,
                                         1,
                                         world::always_drawn,
                                         15,  //
                                         0,
                                         0,
                                         0,
                                         1,
                                         1,
                                         world::always_drawn,
                                         900,  //
                                         world::model_end,
                                         world::polygon_end,
                                         5,
                                         6,
                                         7};
    const world::ShapeModel m{ConstWords(std::span(parts))};
    ASSERT_EQ(m.part_count(), 2);
    auto it = m.begin();
    EXPECT_EQ((*it).polygon().vertex_count(), 0);
    ++it;
    EXPECT_EQ((*it).polygon().vertex_count(), 0);
    EXPECT_EQ(Polygon(ConstWords(std::span(parts)), 16).vertex_count(), 1);  // 5, 6, 7: no end
    EXPECT_EQ(Polygon(ConstWords(std::span(parts)), 17).vertex_count(), 0);  // two words left

    // A part that would run past the model's words is not a part.
    const std::array<uint16_t, 4> short_part{0, 0, 0, 1};
    EXPECT_EQ(world::ShapeModel(ConstWords(std::span(short_part))).part_count(), 0);

    // A projectile model whose first word is the end marker, and one cut off inside a polygon.
    const std::array<uint16_t, 1> no_shot{world::end_marker};
    EXPECT_EQ(world::ProjectileModel(ConstWords(std::span(no_shot))).polygon_count(), 0);
    const std::array<uint16_t, 5> cut{3, 14, 1, 2, 3};
    EXPECT_EQ(world::ProjectileModel(ConstWords(std::span(cut))).polygon_count(), 1);
}

}  // namespace
