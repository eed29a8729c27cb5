// Drawing the world's lists: range and view tests, collisions, target candidates, faced parts,
// the depth sort, the draw list's bound, objects_seen, the target marker and the active lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "data/model_ids.hpp"
#include "data/world_layout.hpp"
#include "math/vector_angle.hpp"
#include "math/vector_length.hpp"
#include "missions/mission_setup.hpp"
#include "shell/game.hpp"
#include "video/adapter.hpp"
#include "video/lines.hpp"
#include "video/spans.hpp"
#include "world/models.hpp"
#include "world/object_drawing.hpp"
#include "world/projection.hpp"
#include "world/view_cone.hpp"

namespace {

using enum ModelId;
using world::Vertex;

constexpr uint16_t centre = 16384;  // the helicopter stands here, looking north (heading 64)
constexpr int16_t eye = 6;          // the eye's height above the helicopter's reference point

struct Record {
    uint16_t range;
    int32_t x;  // offsets from the helicopter's position, x east, z north, y from the ground
    int32_t y;
    int32_t z;
    ModelId shape;
    uint8_t strength = 1;  // live records only
    uint8_t facing = 0;
};

// An ObjectList laid out at offset 0 of the world data, chained in storage order, and made the
// active list.
class ListFixture {
  public:
    ListFixture(Game& g, std::vector<Record> live, std::vector<Record> solid,
                std::vector<Record> passive)
        : g_(g), live_(static_cast<uint16_t>(live.size())) {
        const uint16_t status_end = static_cast<uint16_t>(3 + 7 * live.size());
        const uint16_t solid_end = static_cast<uint16_t>(status_end + 6 * solid.size());
        put(3);
        put(status_end);
        put(solid_end);
        for (const Record& r : live) {
            put(static_cast<uint16_t>(at_ + 7));
            put(static_cast<uint16_t>(r.strength | (r.facing << 8)));
            put_rest(r);
        }
        for (const auto* records : {&solid, &passive}) {
            for (const Record& r : *records) {
                put(static_cast<uint16_t>(at_ + 6));
                put_rest(r);
            }
        }
        put(0xFFFF);
        g.mission.object_list = 0;
    }

    // Where the x word of stored record `n` lies: what a target entry refers to.
    uint16_t position_of(uint16_t n) const { return record_at(n) + (n < live_ ? 3 : 2); }

  private:
    uint16_t record_at(uint16_t n) const {
        return static_cast<uint16_t>(n < live_ ? 3 + 7 * n : 3 + 7 * live_ + 6 * (n - live_));
    }
    void put(uint16_t w) { g_.world_data[at_++] = w; }
    void put_rest(const Record& r) {
        put(r.range);
        put(static_cast<uint16_t>(centre + r.x));
        put(static_cast<uint16_t>(r.y));
        put(static_cast<uint16_t>(centre + r.z));
        put(static_cast<uint16_t>(r.shape));
    }

    Game& g_;
    uint16_t live_;
    uint16_t at_ = 0;
};

ListFixture lay_out(Game& g, std::vector<Record> live, std::vector<Record> solid = {},
                    std::vector<Record> passive = {}) {
    return ListFixture(g, std::move(live), std::move(solid), std::move(passive));
}

std::unique_ptr<Game> game() {
    auto g = std::make_unique<Game>();
    video::select_adapter(*g, '2');
    return g;
}

// The polygons of a model's parts, in part order.
std::vector<uint16_t> part_polygons(ModelId id) {
    std::vector<uint16_t> at;
    for (const world::ShapePart part : world::shape_model(world::shape_index(id))) {
        at.push_back(part.polygon().at());
    }
    return at;
}

std::vector<uint16_t> drawn_polygons(const Game& g) {
    std::vector<uint16_t> at;
    for (uint16_t i = 0; i < g.objects.draw_count; ++i) {
        at.push_back(g.objects.draw_list[i].polygon.at());
    }
    return at;
}

TEST(ObjectPass, CollidesWithinTheRadiusOfSolidRecords) {
    struct Case {
        const char* name;
        bool live;
        bool solid;
        uint16_t range;
        int32_t above;  // straight above the eye (negative: below), so the distance is exact
        uint8_t strength;
        bool collides;
        int32_t x = 0;  // and to the side, or ahead (negative: behind), where it is not above
        int32_t z = 0;
    };
    const Case cases[] = {
        {"live 1500 at 23", true, true, 1500, 23, 5, true},  // 1500 >> 6
        {"live 1500 at 24", true, true, 1500, 24, 5, false},
        {"live 1500 at 23 below", true, true, 1500, -23, 5, true},
        {"solid 4500 at 140", false, true, 4500, 140, 0, true},  // 4500 >> 5
        {"solid 4500 at 141", false, true, 4500, 141, 0, false},
        {"passive at 0", false, false, 4500, 0, 0, false},
        {"destroyed at 0", true, true, 1500, 0, 0, false},
        {"range 0 at 0", true, true, 0, 0, 5, false},
        // Behind and to the side, out of view: only the radius can make the length matter.
        {"solid 4500 behind at 140", false, true, 4500, 0, 0, true, 0, -140},
        {"solid 4500 behind at 141", false, true, 4500, 0, 0, false, 0, -141},
        {"live 1500 to the left at 23", true, true, 1500, 0, 5, true, -23, 0},
        {"live 1500 to the left at 24", true, true, 1500, 0, 5, false, -24, 0},
        {"solid 4500 behind, to the right, at 137", false, true, 4500, 0, 0, true, 30, -137},
        {"passive behind at 1", false, false, 4500, 0, 0, false, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = game();
        const Record r{c.range, c.x, eye + c.above, c.z, radio_mast, c.strength};
        if (c.live) {
            lay_out(*g, {r});
        } else if (c.solid) {
            lay_out(*g, {}, {r});
        } else {
            lay_out(*g, {}, {}, {r});
        }
        world::draw_object_list(*g);
        EXPECT_EQ(g->state.heli_destroyed, c.collides ? 1 : 0);
    }

    // What the eye runs into is not drawn in that frame.
    auto g = game();
    lay_out(*g, {{1500, 0, eye, 20, radio_mast}});
    world::draw_object_list(*g);
    EXPECT_EQ(g->state.heli_destroyed, 1);
    EXPECT_EQ(g->objects.draw_count, 0);
    EXPECT_EQ(g->targets.target_count, 0);
}

TEST(ObjectPass, ListsAtMostFourTargetsEvenWhenTooNearToDraw) {
    auto g = game();
    // Two units ahead with range 63: outside its radius of 0, within its near limit of 1.
    const ListFixture list =
        lay_out(*g,
                {{63, 0, eye, 2, radio_mast},
                 {1800, -100, 0, 500, radio_mast},
                 {1800, 0, 0, 500, radio_mast, 0},  // destroyed: neither drawn nor listed
                 {1800, -50, 0, 500, radio_mast},
                 {1800, 50, 0, 500, radio_mast},
                 {1800, 100, 0, 500, radio_mast}},
                {{1800, 0, 0, 600, radio_mast}});  // no status: drawn, never a target
    world::draw_object_list(*g);
    EXPECT_EQ(g->state.heli_destroyed, 0);
    ASSERT_EQ(g->targets.target_count, 4);
    EXPECT_EQ(g->targets.target_table[0], list.position_of(0));
    EXPECT_EQ(g->targets.target_table[1], list.position_of(1));
    EXPECT_EQ(g->targets.target_table[2], list.position_of(3));
    EXPECT_EQ(g->targets.target_table[3], list.position_of(4));
    // The fifth live object in view and the scenery are drawn all the same; the nearest is not.
    EXPECT_EQ(g->objects.draw_count, 5);
}

TEST(ObjectPass, RangeAndViewTests) {
    struct Case {
        const char* name;
        Record record;
        bool drawn;
    };
    const Case cases[] = {
        {"ahead", {1000, 0, 0, 500, radio_mast}, true},
        {"beyond its range along x", {1000, 1000, 0, 500, radio_mast}, false},
        {"within its range in length", {1100, 0, 700, 800, radio_mast}, true},
        {"beyond its range in length", {1000, 0, 700, 800, radio_mast}, false},
        {"behind", {4000, 0, 0, -500, radio_mast}, false},
        {"far to the side", {4000, 400, 0, 500, radio_mast}, false},  // 34 degrees and more
        {"straight above", {4000, 0, 600, 5, radio_mast}, false},
        {"range 0", {0, 0, 0, 500, radio_mast}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = game();
        lay_out(*g, {}, {}, {c.record});
        world::draw_object_list(*g);
        EXPECT_EQ(g->objects.draw_count, c.drawn ? 1 : 0);
        EXPECT_EQ(g->objects.objects_seen, c.drawn ? 1 : 0);
    }
}

TEST(ObjectPass, ItemsCarryTheirObjectsYawAndPlace) {
    // Facing + 192 - heading for live records, 192 - heading for the others; up is the height
    // of the object's origin above the eye.
    auto g = game();
    g->heli.heading = 80;
    g->heli.altitude = 50;
    lay_out(*g, {{1800, 0, 20, 500, radio_mast, 9, 32}}, {{1800, 60, 0, 500, radio_mast}});
    world::draw_object_list(*g);
    ASSERT_EQ(g->objects.draw_count, 2);
    int live = 0;
    int other = 0;
    for (const DrawItem& item : std::span(g->objects.draw_list).first(2)) {
        EXPECT_EQ(item.near_limit, 2 * (1800 >> 8) + 1);
        EXPECT_EQ(item.colour, 0);  // the mast's EGA colour
        if (item.view_yaw == 32 + 192 - 80) {
            ++live;
            EXPECT_EQ(item.up, 20 - 50 - eye);
        } else if (item.view_yaw == 192 - 80) {
            ++other;
            EXPECT_EQ(item.up, -50 - eye);
        }
    }
    EXPECT_EQ(live, 1);
    EXPECT_EQ(other, 1);
}

TEST(ObjectPass, FacedPartsAreSeenWithin63UnitsOfTheirAngle) {
    // The hill's first part faces 128 (seen looking west), its centre 200 east of the hill's
    // position; the second faces 0, its centre 300 west. Each is placed at a chosen bearing.
    const std::vector<uint16_t> parts = part_polygons(hill);
    struct Case {
        int part;
        int32_t centre_x;  // the part centre's offset from the helicopter, always 1000 north
        uint8_t bearing;
        bool drawn;
    };
    // The offset east that puts a point 1000 north at this bearing.
    const auto east_for = [](uint8_t bearing) {
        for (int x = -600; x <= 600; ++x) {
            if (math::vector_angle(static_cast<int16_t>(x), 1000) == bearing) {
                return x;
            }
        }
        ADD_FAILURE() << "no offset for bearing " << int{bearing};
        return 0;
    };
    const Case cases[] = {
        {0, 200, 64, false},  // 128 - 64 = 64
        {0, 200, 65, true},   // 63
        {1, -300, 64, false},
        {1, -300, 63, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "part " << c.part << " bearing " << int{c.bearing});
        auto g = game();
        lay_out(*g, {}, {{4500, east_for(c.bearing) - c.centre_x, 0, 1000, hill}});
        world::draw_object_list(*g);
        const std::vector<uint16_t> drawn = drawn_polygons(*g);
        const bool found = std::find(drawn.begin(), drawn.end(),
                                     parts[static_cast<std::size_t>(c.part)]) != drawn.end();
        EXPECT_EQ(found, c.drawn);
    }
}

TEST(ObjectPass, EqualDepthsKeepTheListsOrder) {
    // A cloud and a far peak at the same place: both parts centred on it, so equally deep.
    for (const bool cloud_first : {true, false}) {
        auto g = game();
        const Record cloud_record{8000, 0, 300, 2000, cloud};
        const Record peak_record{32700, 0, 300, 2000, far_peak};
        const Record nearer{8000, 0, 300, 1500, cloud};
        if (cloud_first) {
            lay_out(*g, {}, {}, {nearer, cloud_record, peak_record});
        } else {
            lay_out(*g, {}, {}, {nearer, peak_record, cloud_record});
        }
        world::draw_object_list(*g);
        ASSERT_EQ(g->objects.draw_count, 3);
        const uint16_t first = part_polygons(cloud_first ? cloud : far_peak)[0];
        const uint16_t second = part_polygons(cloud_first ? far_peak : cloud)[0];
        EXPECT_EQ(drawn_polygons(*g),
                  (std::vector<uint16_t>{first, second, part_polygons(cloud)[0]}));
        EXPECT_EQ(g->objects.draw_list[0].part_depth, g->objects.draw_list[1].part_depth);
        EXPECT_GT(g->objects.draw_list[1].part_depth, g->objects.draw_list[2].part_depth);
    }
}

// vec_length ends a pass as the length of the last vector the pass placed or took a part depth
// of, whether or not the pass needed it: the panel and the next frame read it.
TEST(ObjectPass, LeavesTheLastPlacedVectorAndItsLength) {
    const Record ahead{1000, 40, 0, 500, radio_mast};
    const Record behind{1000, -30, 20, -500, radio_mast};
    const Record aside{1000, 700, 0, 10, radio_mast};
    const Record beyond{1000, 0, 0, 5000, radio_mast};  // outside its range's box: not placed
    // The last part's centre of a drawn record.
    const auto last_part = [](const Record& r) {
        Vertex v;
        for (const world::ShapePart part : world::shape_model(world::shape_index(r.shape))) {
            v = {static_cast<int16_t>(r.x + part.cx()), static_cast<int16_t>(r.y - eye + part.cy()),
                 static_cast<int16_t>(r.z + part.cz())};
        }
        return v;
    };
    const auto centre_of = [](const Record& r) {
        return Vertex{static_cast<int16_t>(r.x), static_cast<int16_t>(r.y - eye),
                      static_cast<int16_t>(r.z)};
    };
    struct Case {
        const char* name;
        std::vector<Record> records;
        Vertex vector;
    };
    const Case cases[] = {
        {"drawn", {ahead}, last_part(ahead)},
        {"behind", {behind}, centre_of(behind)},
        {"drawn, then behind", {ahead, behind}, centre_of(behind)},
        {"behind, then drawn", {behind, ahead}, last_part(ahead)},
        {"drawn, then to the side", {ahead, aside}, centre_of(aside)},
        {"behind, then not placed", {behind, beyond}, centre_of(behind)},
        {"to the side, then behind", {aside, behind}, centre_of(behind)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = game();
        g->vector = {1, 2, 3, 4};
        lay_out(*g, {}, {}, c.records);
        world::draw_object_list(*g);
        auto fresh = game();
        fresh->vector = {c.vector.x, c.vector.y, c.vector.z, 0};
        const int16_t length = math::vector_length(*fresh);
        EXPECT_EQ(g->vector.vec_length, length);
        // Drawing moves the last item's translation into it; with nothing drawn the vector stays.
        if (g->objects.draw_count == 0) {
            EXPECT_EQ((Vertex{g->vector.vec_x, g->vector.vec_y, g->vector.vec_z}), c.vector);
        }
    }
}

TEST(ViewCone, EachBearingReachesToItsLongestLengthInView) {
    for (int off = 0; off < 256; ++off) {
        int32_t longest = -1;
        for (int32_t length = 0; length <= INT16_MAX; ++length) {
            const auto at = static_cast<BinaryAngle>(off);
            if (world::in_view(world::position_at(static_cast<int16_t>(length), at, 0), 0)) {
                longest = length;
            }
        }
        ASSERT_EQ(world::view_reach[off], longest) << "off the heading by " << off;
    }
    // Beyond 34 degrees to either side only a few units in can be seen, by rounding.
    EXPECT_EQ(world::view_reach[0], INT16_MAX);
    EXPECT_LT(world::view_reach[32], 4);
    EXPECT_EQ(world::view_reach[128], -1);
}

TEST(SortDrawList, StableLargestFirst) {
    struct Case {
        std::vector<uint16_t> depths;
        std::vector<uint16_t> order;  // the items' original places after the sort
    };
    const Case cases[] = {
        {{}, {}},
        {{5}, {0}},
        {{5, 7, 7, 3, 7}, {1, 2, 4, 0, 3}},
        {{1, 2, 3, 4}, {3, 2, 1, 0}},
        {{0xFFFE, 0x8000, 0x7FFF, 2}, {0, 1, 2, 3}},  // compared unsigned
        {{4, 4, 4}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        auto g = game();
        for (uint16_t i = 0; i < c.depths.size(); ++i) {
            g->objects.draw_list[i].part_depth = c.depths[i];
            g->objects.draw_list[i].colour = i;  // the tag
        }
        g->objects.draw_count = static_cast<uint16_t>(c.depths.size());
        world::sort_draw_list(*g);
        std::vector<uint16_t> order;
        for (uint16_t i = 0; i < g->objects.draw_count; ++i) {
            order.push_back(g->objects.draw_list[i].colour);
        }
        EXPECT_EQ(order, c.order);
    }
}

// A full list with few depths, so that long runs of ties are sorted together.
TEST(SortDrawList, AFullListKeepsEveryRunOfTiesInListOrder) {
    auto g = game();
    std::vector<std::pair<uint16_t, uint16_t>> expected;  // depth, place
    for (uint16_t i = 0; i < draw_list_capacity; ++i) {
        const auto depth = static_cast<uint16_t>((i * 37 % 5) * 0x4000 + i % 2);
        g->objects.draw_list[i].part_depth = depth;
        g->objects.draw_list[i].colour = i;
        expected.emplace_back(depth, i);
    }
    g->objects.draw_count = draw_list_capacity;
    // Deepest first, and of equal depths the earlier place first.
    std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    world::sort_draw_list(*g);
    for (uint16_t i = 0; i < draw_list_capacity; ++i) {
        ASSERT_EQ(g->objects.draw_list[i].colour, expected[i].second) << i;
    }
}

// Lists of every length with random depths, many of them equal: every item moves whole to its
// place, and the slot after the last is left alone.
TEST(SortDrawList, EveryLengthMovesWholeItemsToTheirPlaces) {
    uint32_t seed = 99;
    const auto next = [&seed](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % below;
    };
    for (uint16_t count = 0; count <= draw_list_capacity; ++count) {
        for (int round = 0; round < 4; ++round) {
            auto g = game();
            const uint32_t depths = round == 0 ? 3 : round == 1 ? 40 : 0x10000;
            std::vector<DrawItem> expected;
            for (uint16_t i = 0; i < count; ++i) {
                DrawItem& item = g->objects.draw_list[i];
                item.part_depth = static_cast<uint16_t>(next(depths));
                item.view_yaw = i;  // the tag
                item.right = static_cast<int16_t>(next(0x10000));
                item.up = static_cast<int16_t>(next(0x10000));
                item.depth = static_cast<int16_t>(next(0x10000));
                item.near_limit = static_cast<int16_t>(next(0x10000));
                item.colour = static_cast<uint16_t>(next(16));
                item.polygon = world::Polygon(world::ConstWords(std::span<const uint16_t>(
                                                  g->world_data.data(), 1 + next(20))),
                                              static_cast<uint16_t>(next(1000)));
                expected.push_back(item);
            }
            g->objects.draw_list[count].part_depth = draw_list_end;
            g->objects.draw_count = count;
            // Deepest first, and of equal depths the earlier place (the tag) first.
            std::sort(expected.begin(), expected.end(), [](const DrawItem& a, const DrawItem& b) {
                return a.part_depth != b.part_depth ? a.part_depth > b.part_depth
                                                    : a.view_yaw < b.view_yaw;
            });
            world::sort_draw_list(*g);
            for (uint16_t i = 0; i < count; ++i) {
                const DrawItem& got = g->objects.draw_list[i];
                const DrawItem& want = expected[i];
                ASSERT_EQ(got.view_yaw, want.view_yaw) << count << " items, place " << i;
                ASSERT_EQ(std::tie(got.part_depth, got.right, got.up, got.depth, got.near_limit,
                                   got.colour),
                          std::tie(want.part_depth, want.right, want.up, want.depth,
                                   want.near_limit, want.colour));
                ASSERT_EQ(got.polygon.at(), want.polygon.at());
                ASSERT_EQ(got.polygon.words().size(), want.polygon.words().size());
            }
            EXPECT_EQ(g->objects.draw_list[count].part_depth, draw_list_end);
        }
    }
}

TEST(DrawList, NeverHoldsMoreThan99Items) {
    // 120 clouds in view, one polygon each: the first 99 of the list are drawn.
    auto g = game();
    std::vector<Record> clouds;
    for (int i = 0; i < 120; ++i) {
        clouds.push_back({8000, 0, 200, 1000 + 4 * i, cloud});
    }
    lay_out(*g, {}, {}, clouds);
    g->objects.draw_list[draw_list_capacity].part_depth = 0;
    world::draw_object_list(*g);
    EXPECT_EQ(g->objects.draw_count, draw_list_capacity);
    EXPECT_EQ(g->objects.draw_list[draw_list_capacity].part_depth, draw_list_end);
    // Sorted farthest first: the 99th cloud of the list leads.
    auto fresh = game();
    EXPECT_EQ(g->objects.draw_list[0].depth,
              world::place_object(*fresh, 0, 200 - eye, 1000 + 4 * 98).depth);

    // The same for the ground markings: 120 pads ahead of the helicopter.
    for (uint16_t i = 0; i < 120; ++i) {
        const uint16_t at = static_cast<uint16_t>(5 * i);
        g->world_data[at] = static_cast<uint16_t>(at + 5);
        g->world_data[at + 1u] = 3000;
        g->world_data[at + 2u] = centre;
        g->world_data[at + 3u] = static_cast<uint16_t>(centre + 400 + 4 * i);
        g->world_data[at + 4u] = world::flat_index(FlatModelId::landing_pad);
    }
    g->world_data[600] = 0xFFFF;
    g->mission.ground_list = 0;
    world::draw_ground_list(*g);
    EXPECT_EQ(g->objects.draw_count, draw_list_capacity);
    EXPECT_EQ(g->objects.draw_list[draw_list_capacity].part_depth, draw_list_end);
    // Unsorted: the nearest pad, first in the list, comes first.
    EXPECT_LT(g->objects.draw_list[0].depth, g->objects.draw_list[1].depth);
}

TEST(GroundPass, DrawsInListOrderWithinRangeOfTheEye) {
    auto g = game();
    // Near pad, then a far one: drawn as they come, the marking of the nearer on top.
    const uint16_t records[][5] = {
        {5, 1750, centre, centre + 600, world::flat_index(FlatModelId::landing_pad)},
        {10, 1750, centre, centre + 1200, world::flat_index(FlatModelId::landing_pad)},
        {0xFFFF, 0, 0, 0, 0},
    };
    for (int r = 0; r < 3; ++r) {
        for (int w = 0; w < 5; ++w) {
            g->world_data[static_cast<std::size_t>(5 * r + w)] = records[r][w];
        }
    }
    g->mission.ground_list = 0;
    g->heli.altitude = 100;
    world::draw_ground_list(*g);
    ASSERT_EQ(g->objects.draw_count, 2);
    EXPECT_LT(g->objects.draw_list[0].part_depth, g->objects.draw_list[1].part_depth);
    EXPECT_EQ(g->objects.draw_list[0].up, -106);
    EXPECT_EQ(g->objects.draw_list[0].colour, 7);  // the pad's EGA colour

    // Higher than the markings' range they are not drawn at all.
    g->heli.altitude = 1750 - eye;
    world::draw_ground_list(*g);
    EXPECT_EQ(g->objects.draw_count, 0);
}

TEST(GroundPass, LeavesTheLastPlacedVectorWhenNoneIsDrawn) {
    auto g = game();
    // A pad behind the eye: neither drawn nor needing its length, which is left all the same.
    const uint16_t records[][5] = {
        {5, 1750, centre + 20, centre - 600, world::flat_index(FlatModelId::landing_pad)},
        {0xFFFF, 0, 0, 0, 0},
    };
    for (int r = 0; r < 2; ++r) {
        for (int w = 0; w < 5; ++w) {
            g->world_data[static_cast<std::size_t>(5 * r + w)] = records[r][w];
        }
    }
    g->mission.ground_list = 0;
    g->heli.altitude = 100;
    world::draw_ground_list(*g);
    EXPECT_EQ(g->objects.draw_count, 0);
    EXPECT_EQ(g->vector.vec_x, 20);
    EXPECT_EQ(g->vector.vec_y, -106);
    EXPECT_EQ(g->vector.vec_z, -600);
    auto fresh = game();
    fresh->vector = {20, -106, -600, 0};
    EXPECT_EQ(g->vector.vec_length, math::vector_length(*fresh));
}

TEST(ObjectPass, ObjectsSeenTellsWhetherAnythingWasDrawn) {
    auto g = game();
    lay_out(*g, {}, {}, {{1000, 0, 0, 500, radio_mast}});
    world::draw_object_list(*g);
    EXPECT_EQ(g->objects.objects_seen, 1);
    g->heli.heading = 192;  // looking away
    world::draw_object_list(*g);
    EXPECT_EQ(g->objects.objects_seen, 0);
    EXPECT_EQ(g->objects.draw_count, 0);
}

// The marker: a target straight ahead projects to the window's centre (160, 100).
TEST(TargetMarker, MarksTheTargetOrDropsIt) {
    struct Case {
        const char* name;
        int32_t target_z;  // entry `index` refers to a point this far north at eye height
        int32_t target_y;
        uint16_t backdrop;  // what the picture holds under the target
        int16_t near_limit;
        uint16_t count;
        uint16_t index;
        bool marked;
        uint16_t count_after;
        uint16_t index_after;
    };
    const Case cases[] = {
        {"in view", 500, eye, 2, 16, 3, 1, true, 3, 1},
        {"behind the eye", -500, eye, 2, 16, 3, 1, false, 2, 0},
        {"nearer than the limit", 500, eye, 2, 600, 3, 1, false, 2, 0},
        {"above the box", 500, eye + 400, 2, 16, 3, 0, false, 2, 1},
        {"behind a cloud", 500, eye, 15, 16, 3, 2, false, 2, 0},
        {"against the panel colour", 500, eye, 7, 16, 2, 0, false, 1, 0},
        // A designation left beyond the count starts over at the first candidate.
        {"stale index", 500, eye, 2, 16, 1, 3, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = game();
        video::fill_rect(*g, 0, 29, 319, 110, c.backdrop);
        // Entry `index` (or entry 0 for a stale index) is the case's target; every other entry
        // lies behind the eye and would fail.
        const uint16_t used = c.index < c.count ? c.index : 0;
        for (uint16_t e = 0; e < 4; ++e) {
            const uint16_t at = static_cast<uint16_t>(900 + 3 * e);
            g->world_data[at] = centre;
            g->world_data[at + 1u] = static_cast<uint16_t>(e == used ? c.target_y : eye);
            g->world_data[at + 2u] =
                static_cast<uint16_t>(centre + (e == used ? c.target_z : -500));
            g->targets.target_table[e] = at;
        }
        g->targets.target_count = c.count;
        g->targets.target_index = c.index;
        g->view.near_limit = c.near_limit;
        world::draw_target_marker(*g);
        EXPECT_EQ(g->targets.target_count, c.count_after);
        EXPECT_EQ(g->targets.target_index, c.index_after);
        const bool box =
            video::read_pixel(*g, 152, 94) == 0 && video::read_pixel(*g, 168, 106) == 0 &&
            video::read_pixel(*g, 160, 94) == 0 && video::read_pixel(*g, 152, 100) == 0;
        EXPECT_EQ(box, c.marked);
        EXPECT_EQ(video::read_pixel(*g, 160, 100), c.backdrop);
        if (c.marked) {
            EXPECT_EQ(g->vector.vec_length, 500 * 256 / 255);  // the ground distance
        }
    }
}

TEST(TargetState, NoEntryBeyondTheCountIsSelected) {
    TargetState t;
    t.target_table = {10, 20, 30, 40};
    t.target_count = 2;
    t.target_index = 1;
    EXPECT_EQ(t.selected_target(), 20);
    t.target_index = 2;
    EXPECT_EQ(t.selected_target(), std::nullopt);
    t.target_count = 0;
    t.target_index = 0;
    EXPECT_EQ(t.selected_target(), std::nullopt);
}

TEST(ActiveLists, EachMissionDrawsItsOwnWorld) {
    // From the home pad every mission shows its base: the hangar, or in the Gulf the carrier.
    for (uint8_t n = 1; n <= 6; ++n) {
        SCOPED_TRACE(int{n});
        auto g = game();
        g->state.mission_number = n;
        missions::select_mission_lists(*g);
        const MissionLists& lists = mission_lists[n - 1u];
        EXPECT_EQ(g->mission.object_list, lists.object_list);
        EXPECT_EQ(g->mission.ground_list, lists.ground_list);
        EXPECT_EQ(g->mission.shooter_list, lists.shooter_list);
        world::draw_ground_list(*g);
        world::draw_object_list(*g);
        const std::vector<uint16_t> drawn = drawn_polygons(*g);
        const uint16_t base_part = part_polygons(n == 3 ? carrier_island : hangar)[0];
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), base_part), drawn.end());
        EXPECT_EQ(g->state.heli_destroyed, 0);
    }

    // No mission chosen: the lists stay as they were.
    auto g = game();
    g->mission.object_list = 7;
    for (const uint8_t n : {0, 7}) {
        g->state.mission_number = n;
        missions::select_mission_lists(*g);
        EXPECT_EQ(g->mission.object_list, 7);
    }
}

TEST(TitleList, TheFlyOverShowsCloudsAndLettersInsideTheWindow) {
    // The title scene as the fly-over passes it: clouds ahead at the start, then each row of
    // letters in turn, all drawn only between rows 29 and 110.
    struct Case {
        uint16_t frame;
        uint16_t colour;  // white cloud, red letters
    };
    for (const Case& c : {Case{1, 15}, Case{33, 4}, Case{50, 4}, Case{70, 4}}) {
        SCOPED_TRACE(c.frame);
        auto g = game();
        g->heli.altitude = 425;
        g->heli.heli_z = static_cast<uint16_t>(centre + 100 * (c.frame - 1));
        video::fill_rect(*g, 0, 0, 319, 199, 1);
        world::draw_title_list(*g);
        int seen = 0;
        for (uint16_t y = 0; y < 200; ++y) {
            for (uint16_t x = 0; x < 320; ++x) {
                const uint8_t p = video::read_pixel(*g, x, y);
                if (y < 29 || y > 110) {
                    EXPECT_EQ(p, 1) << x << ',' << y;
                } else if (p == c.colour) {
                    ++seen;
                }
            }
        }
        EXPECT_GT(seen, 100);
    }
}

}  // namespace
