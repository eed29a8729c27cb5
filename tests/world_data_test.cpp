// The world data block: the six missions' lists, their storage order and chains, and the checked
// views that read and write them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <vector>

#include "data/model_ids.hpp"
#include "data/title_list.hpp"
#include "data/world_layout.hpp"
#include "shell/game.hpp"
#include "world/ground_list.hpp"
#include "world/models.hpp"
#include "world/object_list.hpp"
#include "world/shooter_list.hpp"
#include "world/world_block.hpp"

namespace {

using world::BlockWords;
using world::ConstWords;
using world::end_marker;

ConstWords loaded() {
    return ConstWords(std::span(world_data_at_load));
}

struct Base {
    int16_t x;
    int16_t z;
};
constexpr std::array<Base, 5> bases{
    {{0x4000, 0x4000}, {0x2C00, 0x5400}, {0x5400, 0x5400}, {0x2C00, 0x2C00}, {0x5400, 0x2C00}}};

// The records a chain visits and the word it stopped on.
struct Walk {
    std::vector<uint16_t> records;
    uint16_t stopped_at = 0;
};

template <class List>
Walk walk(const List& list, uint16_t first) {
    Walk w;
    auto it = world::Chain<List>(list, first).begin();
    for (; !(it == world::ListEnd{}); ++it) {
        w.records.push_back((*it).at());
    }
    w.stopped_at = it.at();
    return w;
}

Walk walk(const world::ObjectList<const uint16_t>& list) {
    return walk(list, list.first_object());
}

TEST(WorldData, ListsFollowOneAnotherAndFitTheBlock) {
    uint16_t at = 0;
    for (const MissionLists& m : mission_lists) {
        EXPECT_EQ(m.object_list, at);
        EXPECT_EQ(m.ground_list, m.object_end_marker() + 1);
        EXPECT_EQ(m.shooter_list, m.ground_end_marker() + 1);
        at = m.end();
    }
    EXPECT_EQ(at, 988);
    EXPECT_LE(at, world_data_words);
    EXPECT_EQ(sizeof(WorldData), 2000u);
}

// Every object chain runs through its records in storage order, live records first, and ends on
// its own end marker inside the block.
TEST(WorldData, ObjectChainsEndInStorageOrder) {
    const int chain_lengths[6] = {31, 20, 23, 10, 9, 13};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k + 1);
        const MissionLists& m = mission_lists[k];
        const world::ObjectList<const uint16_t> list(loaded(), m.object_list);
        EXPECT_EQ(list.first_object(), m.object_record(0));
        EXPECT_EQ(list.status_end(), m.status_end());
        EXPECT_EQ(list.solid_end(), m.solid_end());
        EXPECT_LE(list.status_end(), list.solid_end());
        EXPECT_EQ(loaded().read(m.object_end_marker()), end_marker);

        const Walk w = walk(list);
        EXPECT_EQ(static_cast<int>(w.records.size()), chain_lengths[k]);
        EXPECT_EQ(w.stopped_at, m.object_end_marker());
        EXPECT_TRUE(std::is_sorted(w.records.begin(), w.records.end()));
        EXPECT_EQ(std::set<uint16_t>(w.records.begin(), w.records.end()).size(), w.records.size());
        for (uint16_t at : w.records) {
            const auto r = list.record(at);
            EXPECT_TRUE(loaded().holds(at, r.words()));
            EXPECT_LT(r.shape(), shape_model_count);
            EXPECT_GT(r.range(), 0);
            if (r.has_status()) {
                EXPECT_GT(r.strength(), 0);
                EXPECT_EQ(r.facing(), 0);
                EXPECT_TRUE(list.stored_solid(at));  // every live record of the missions is solid
            }
        }
    }
}

TEST(WorldData, GroundChainsEnd) {
    const int lengths[6] = {13, 12, 5, 6, 2, 1};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k + 1);
        const MissionLists& m = mission_lists[k];
        const world::GroundList<const uint16_t> list(loaded(), m.ground_list);
        const Walk w = walk(list, list.first());
        EXPECT_EQ(static_cast<int>(w.records.size()), lengths[k]);
        EXPECT_EQ(w.stopped_at, m.ground_end_marker());
        for (uint16_t at : w.records) {
            EXPECT_LT(list.record(at).shape(), flat_model_count);
            EXPECT_GT(list.record(at).range(), 0);
        }
    }
    // The pad of base k is record k of missions 1, 2 and 4: the renegade hides them by index.
    for (int k : {0, 1, 3}) {
        for (uint16_t b = 0; b < 5; ++b) {
            const auto pad =
                world::GroundObject<const uint16_t>(loaded(), mission_lists[k].ground_record(b));
            EXPECT_EQ(pad.x(), bases[b].x);
            EXPECT_EQ(pad.z(), bases[b].z);
            EXPECT_EQ(pad.range(), 1750);
            EXPECT_EQ(pad.shape(), world::flat_index(FlatModelId::landing_pad));
        }
    }
}

// The shooters up to the first end word are live records of their own mission's list.
TEST(WorldData, ShootersAreLiveRecordsOfTheirMission) {
    const std::vector<std::vector<uint16_t>> shooters = {
        {0}, {0, 1, 12, 13, 15}, {}, {0, 1, 2, 3}, {1}, {0}};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k + 1);
        const MissionLists& m = mission_lists[k];
        const world::ShooterList<const uint16_t> list(loaded(), m.shooter_list);
        ASSERT_EQ(list.count(), shooters[k].size());
        for (std::size_t i = 0; i < shooters[k].size(); ++i) {
            EXPECT_EQ(list.entry(static_cast<uint16_t>(i)), m.object_record(shooters[k][i]));
            EXPECT_LT(shooters[k][i], m.live_records);
        }
    }
}

// R1..R5 stand among the live records after the last hut, but the chain passes them by until
// the reinforcement frame links them in and overwrites the shooter list's first end word.
TEST(Mission2, ReinforcementsWaitOutsideTheChain) {
    auto g = std::make_unique<Game>();
    const BlockWords block = world::world_block(*g);
    const MissionLists& m = mission2_lists;
    const world::ObjectList<uint16_t> list(block, m.object_list);
    const uint16_t hut = m.object_record(mission2_last_hut_record);
    const uint16_t r1 = m.object_record(mission2_first_reinforcement_record);
    const uint16_t hill = m.object_record(mission2_hill_record);

    EXPECT_EQ(list.record(hut).next(), hill);
    for (uint16_t i = 0; i < mission2_reinforcement_count; ++i) {
        const auto r = list.record(m.object_record(mission2_first_reinforcement_record + i));
        EXPECT_TRUE(r.has_status());
        EXPECT_TRUE(list.stored_solid(r.at()));
        EXPECT_EQ(r.next(), m.object_record(mission2_first_reinforcement_record + i + 1));
    }
    EXPECT_EQ(m.object_record(mission2_first_reinforcement_record + 5), hill);
    const auto first_tank = list.record(r1);
    EXPECT_EQ(first_tank.shape(), world::shape_index(ModelId::tank));
    EXPECT_EQ(first_tank.x(), 0x3C00);
    EXPECT_EQ(first_tank.z(), 0x4700);
    EXPECT_EQ(list.record(hill).range(), 4000);
    EXPECT_FALSE(list.record(hill).has_status());

    const world::ShooterList<uint16_t> shooters(block, m.shooter_list);
    EXPECT_EQ(shooters.entry_at(5), mission2_first_shooter_end);
    EXPECT_EQ(shooters.entry(5), end_marker);
    EXPECT_EQ(shooters.entry(11), end_marker);

    list.record(hut).set_next(r1);
    block.write(mission2_first_shooter_end, hut);
    const world::ObjectList<const uint16_t> linked(block, m.object_list);
    EXPECT_EQ(walk(linked).records.size(), 25u);
    ASSERT_EQ(shooters.count(), 11);
    EXPECT_EQ(shooters.entry(5), hut);
    for (uint16_t i = 0; i < 5; ++i) {
        EXPECT_EQ(shooters.entry(6 + i), m.object_record(mission2_first_reinforcement_record + i));
    }
}

TEST(Mission3, CarriersShipsAndTheHostileEntries) {
    const MissionLists& m = mission3_lists;
    const world::ObjectList<const uint16_t> list(loaded(), m.object_list);
    for (uint16_t b = 0; b < 5; ++b) {
        const auto island = list.record(m.object_record(b));
        EXPECT_EQ(island.shape(), world::shape_index(ModelId::carrier_island));
        EXPECT_EQ(island.strength(), 98);
        EXPECT_EQ(island.x(), bases[b].x + 0x1E);
        EXPECT_EQ(island.z(), bases[b].z + 0x60);
        const world::GroundObject<const uint16_t> deck(loaded(), m.ground_record(b));
        EXPECT_EQ(deck.shape(), world::flat_index(FlatModelId::carrier_deck));
        EXPECT_EQ(deck.x(), bases[b].x);
        EXPECT_EQ(deck.z(), bases[b].z + 0x40);
    }
    const std::set<uint16_t> ships{world::shape_index(ModelId::freighter),
                                   world::shape_index(ModelId::small_boat),
                                   world::shape_index(ModelId::patrol_boat)};
    for (uint16_t n = 0; n < mission3_ship_count; ++n) {
        const auto ship = list.record(m.object_record(mission3_first_ship_record + n));
        EXPECT_TRUE(ship.has_status());
        EXPECT_TRUE(ships.count(ship.shape())) << n;
    }
    EXPECT_FALSE(
        list.stored_live(m.object_record(mission3_first_ship_record + mission3_ship_count)));
    // Until the set-up chooses the hostile ships, the list is empty; its last word stays the end.
    const world::ShooterList<const uint16_t> shooters(loaded(), m.shooter_list);
    EXPECT_EQ(shooters.count(), 0);
    EXPECT_EQ(m.shooter_words, mission3_hostile_ship_count + 1);
    EXPECT_EQ(shooters.entry(mission3_hostile_ship_count), end_marker);
}

// Displacements are stored as signed words, added to a chosen point at set-up.
TEST(WorldData, DisplacementsAreSignedWords) {
    struct Case {
        const MissionLists& m;
        uint16_t record;
        int16_t x, y, z;
    };
    const Case cases[] = {
        {mission4_lists, 0, 400, 0, 400},     {mission4_lists, 1, -400, 0, -400},
        {mission4_lists, 2, -400, 0, 400},    {mission4_lists, 3, 400, 0, -400},
        {mission4_lists, 5, 0, 0, 0},         {mission5_lists, 5, -1056, 0, 265},
        {mission6_lists, 1, 0, 250, 0},       {mission6_lists, 3, 0, 0, 0},
        {mission6_lists, 4, -380, 610, -100}, {mission6_lists, 12, 210, 320, 600},
    };
    for (const Case& c : cases) {
        const world::ObjectList<const uint16_t> list(loaded(), c.m.object_list);
        const auto r = list.record(c.m.object_record(c.record));
        EXPECT_EQ(r.x(), c.x) << c.record;
        EXPECT_EQ(r.y(), c.y) << c.record;
        EXPECT_EQ(r.z(), c.z) << c.record;
    }
    EXPECT_EQ(mission6_first_drifting_record + mission6_drifting_records,
              mission6_lists.object_records);
}

TEST(TitleList, RowsThenClouds) {
    const world::ObjectList<const uint16_t> list(world::title_block(), 0);
    EXPECT_EQ(list.first_object(), 3);
    EXPECT_EQ(list.status_end(), 3 + 3 * 7);
    EXPECT_EQ(list.solid_end(), 3 + 3 * 7 + 6);
    const Walk w = walk(list);
    ASSERT_EQ(w.records.size(), 14u);
    EXPECT_EQ(w.stopped_at, title_list_words - 1);
    const ModelId rows[3] = {ModelId::title_word_1, ModelId::title_word_2, ModelId::title_word_3};
    for (int i = 0; i < 3; ++i) {
        const auto r = list.record(w.records[i]);
        EXPECT_EQ(r.shape(), world::shape_index(rows[i]));
        EXPECT_EQ(r.strength(), 200);
        EXPECT_EQ(r.z(), 20480 + 2048 * i);
    }
    EXPECT_EQ(list.record(w.records[0]).range(), 3000);
    const auto last_cloud = list.record(w.records[13]);
    EXPECT_FALSE(last_cloud.has_status());
    EXPECT_EQ(last_cloud.shape(), world::shape_index(ModelId::cloud));
    EXPECT_EQ(last_cloud.x(), 16640);
    EXPECT_EQ(last_cloud.y(), 570);
    EXPECT_EQ(last_cloud.z(), 24320);
}

// The fields of a record: a live record's strength and facing share its status word; a record
// without status has its range in its second word.
TEST(WorldViews, ReadAndWriteTheirWords) {
    auto g = std::make_unique<Game>();
    const BlockWords block(std::span(g->world_data));
    const world::ObjectList<uint16_t> list(block, mission1_lists.object_list);
    const auto renegade = list.record(mission1_lists.object_record(0));
    EXPECT_EQ(renegade.strength(), 210);
    renegade.set_facing(200);
    renegade.set_strength(7);
    EXPECT_EQ(renegade.facing(), 200);
    EXPECT_EQ(renegade.strength(), 7);
    EXPECT_EQ(g->world_data[renegade.at() + 1], (200 << 8) | 7);
    EXPECT_EQ(renegade.position_at(), renegade.at() + 3);
    renegade.set_x(-5);
    EXPECT_EQ(g->world_data[renegade.position_at()], 0xFFFB);

    const auto hill = list.record(mission1_lists.object_record(3));
    EXPECT_FALSE(hill.has_status());
    EXPECT_EQ(hill.range(), 4500);
    EXPECT_EQ(hill.x(), 0x54C4);
    EXPECT_EQ(hill.strength(), 0);
    const WorldData before = g->world_data;
    hill.set_strength(9);  // no status word to write
    EXPECT_EQ(g->world_data, before);
    hill.set_range(0);
    EXPECT_EQ(g->world_data[hill.at() + 1], 0);
}

// Offsets outside the block, records that would run past its end and chains bent out of shape
// are refused: reads give the end marker (or 0 for a field), writes do nothing, walks end.
TEST(WorldViews, RefuseWhatLiesOutsideTheBlock) {
    auto g = std::make_unique<Game>();
    const BlockWords block(std::span(g->world_data));
    const WorldData before = g->world_data;

    EXPECT_EQ(block.read(1000), end_marker);
    EXPECT_EQ(block.read(0xFFFF), end_marker);
    block.write(1000, 5);
    block.write(0xFFFF, 5);
    EXPECT_EQ(g->world_data, before);

    // A live record needs seven words: at 993 it ends on the block's last word, at 994 it would
    // run past it. A record without status needs six.
    g->world_data[993] = 0;
    g->world_data[994] = 0;
    EXPECT_FALSE((world::WorldObject<uint16_t>(block, 993, true).is_end()));
    EXPECT_FALSE((world::WorldObject<uint16_t>(block, 994, false).is_end()));
    const world::WorldObject<uint16_t> cut(block, 994, true);
    EXPECT_TRUE(cut.is_end());
    EXPECT_EQ(cut.next(), end_marker);
    EXPECT_EQ(cut.range(), 0);
    EXPECT_EQ(cut.strength(), 0);
    const WorldData edited = g->world_data;
    cut.set_range(100);
    cut.set_x(1);
    cut.set_next(2);
    EXPECT_EQ(g->world_data, edited);
    EXPECT_TRUE((world::GroundObject<uint16_t>(block, 996).is_end()));
    EXPECT_TRUE((world::WorldObject<uint16_t>(block, 60000, false).is_end()));

    // The end marker itself is no record: writing through it cannot reach the next list.
    const world::WorldObject<uint16_t> marker(block, mission1_lists.object_end_marker(), false);
    EXPECT_TRUE(marker.is_end());
    marker.set_range(0);
    EXPECT_EQ(g->world_data, edited);

    // A header that runs past the block is an empty list.
    EXPECT_TRUE(walk(world::ObjectList<const uint16_t>(ConstWords(block), 998)).records.empty());

    // A shooter list near the block's end ends there.
    g->world_data[998] = 7;
    g->world_data[999] = 8;
    const world::ShooterList<uint16_t> tail(block, 998);
    EXPECT_EQ(tail.count(), 2);
    EXPECT_EQ(tail.entry(2), end_marker);
    tail.set_entry(2, 9);

    // A next word leading outside the block ends the chain there; one bent back into a loop ends
    // the walk after as many steps as the block has room for records.
    const world::ObjectList<uint16_t> list(block, mission1_lists.object_list);
    list.record(mission1_lists.object_record(0)).set_next(5000);
    EXPECT_EQ(walk(world::ObjectList<const uint16_t>(ConstWords(block), list.at())).records.size(),
              1u);
    list.record(mission1_lists.object_record(0)).set_next(mission1_lists.object_record(1));
    list.record(mission1_lists.object_record(2)).set_next(mission1_lists.object_record(0));
    const Walk loop = walk(world::ObjectList<const uint16_t>(ConstWords(block), list.at()));
    EXPECT_EQ(loop.records.size(), world_data_words / 5u);
}

// A walk steps by the next word as the record holds it when the step is taken, so a record
// relinked or cut off during its visit leads where its words now say.
TEST(WorldViews, AWalkStepsByTheNextWordAsItStandsAfterTheVisit) {
    auto g = std::make_unique<Game>();
    const BlockWords block(std::span(g->world_data));
    const world::ObjectList<uint16_t> list(block, mission1_lists.object_list);
    std::vector<uint16_t> visited;
    for (const auto record : list.chain()) {
        visited.push_back(record.at());
        if (record.at() == mission1_lists.object_record(1)) {
            record.set_next(mission1_lists.object_record(3));
        } else if (record.at() == mission1_lists.object_record(4)) {
            record.set_next(end_marker);
        }
    }
    EXPECT_EQ(visited, (std::vector<uint16_t>{
                           mission1_lists.object_record(0), mission1_lists.object_record(1),
                           mission1_lists.object_record(3), mission1_lists.object_record(4)}));
}

}  // namespace
