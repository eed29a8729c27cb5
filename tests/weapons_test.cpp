// The weapon stores: loading at a base, firing with its refusals, the shots launched, the spray
// against the fire, homing, and the weapons strip and target panel on the screen.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "cockpit/lamps.hpp"
#include "data/world_layout.hpp"
#include "frontends/headless/state_dump.hpp"
#include "missions/distance_to_fire.hpp"
#include "missions/weapons.hpp"
#include "screen_compare.hpp"
#include "shell/game.hpp"
#include "video/adapter.hpp"
#include "video/lines.hpp"
#include "video/spans.hpp"
#include "video/text.hpp"
#include "world/object_list.hpp"

namespace {

using missions::fire_weapon;
using missions::load_weapon;

// Selection is written straight into the slot as 0xFF, bypassing select_store, so nothing is drawn
// and no other slot is touched. The helicopter's place is left at its starting value, which the
// load tests rely on to count as being at a base.
std::unique_ptr<Game> with(Store store, uint16_t count) {
    auto g = std::make_unique<Game>();
    g->weapons.slot(store).selected = 0xFF;
    g->weapons.slot(store).count = count;
    return g;
}

// The tests for refused triggers compare two of these dumps, one taken before the press and one
// after, so any side effect that reaches the dump fails them, not just a changed count.
nlohmann::json state_of(Game& g) {
    nlohmann::json j = headless::dump_state(g);
    j.erase("machine");
    return j;
}

// The newest shot in flight.
const PlayerShot& last_shot(const Game& g) {
    // New shots are appended, so the newest is at count - 1. There must be at least one: with a
    // count of zero the unsigned subtraction wraps to a huge index. Callers therefore first assert
    // the count or a non-null result from launch_shot.
    return g.shots.player_shots[g.shots.player_shot_count - 1u];
}

// The record is looked up again at every call, so each expectation reads the world data as it
// stands after the latest spray.
world::WorldObject<uint16_t> mission4_fire(Game& g) {
    const world::ObjectList<uint16_t> list(world::BlockWords(g.world_data),
                                           mission4_lists.object_list);
    return list.record(mission4_lists.object_record(5));
}

}  // namespace

// A load adds a fixed step and stops at the store's maximum. Rockets go 0, 19, 38 and stay at 38
// on the third load; the 9MM gains 500 a load, reaching 4000 on the eighth, and the ninth adds
// nothing.
TEST(Weapons, LoadsStepUpToTheMaximum) {
    const struct {
        Store store;
        int loads;
        uint16_t count;
    } cases[] = {
        {Store::rkt, 1, 19},       {Store::rkt, 2, 38},       {Store::rkt, 3, 38},
        {Store::nine_mm, 7, 3500}, {Store::nine_mm, 8, 4000}, {Store::nine_mm, 9, 4000},
        {Store::ata, 5, 4},        {Store::tow, 9, 8},        {Store::m75, 7, 300},
        {Store::co2, 6, 1000},
    };
    for (const auto& c : cases) {
        auto g = with(c.store, 0);
        for (int i = 0; i < c.loads; ++i) {
            load_weapon(*g);
        }
        EXPECT_EQ(g->weapons.slot(c.store).count, c.count)
            << kind_of(c.store).label << " after " << c.loads << " loads";
    }
}

TEST(Weapons, LoadingNeedsABaseAndASelection) {
    auto away = with(Store::rkt, 19);
    // A starting Game is at a base, so this flag has to be cleared by hand. The slot stays
    // selected and below its maximum of 38, leaving the base as the only reason for the refusal.
    away->state.at_base = 0;
    load_weapon(*away);
    EXPECT_EQ(away->weapons.slot(Store::rkt).count, 19);

    auto none = std::make_unique<Game>();
    load_weapon(*none);
    for (const WeaponSlot& slot : none->weapons.stores) {
        EXPECT_EQ(slot.count, 0);
    }
}

// The side is picked by whether the count before the shot is odd or even: ATA at 3 leaves from the
// right, at 2 from the left. RKT is only tried with an odd count, and the two guns have one model
// each.
TEST(Weapons, EachStoreLaunchesItsShot) {
    const struct {
        Store store;
        uint16_t count;
        uint16_t life;
        uint16_t speed;
        ProjectileModelId model;
        // One press costs one missile or rocket, but 50 rounds of 9MM and 10 of M75.
        uint16_t left;
    } cases[] = {
        {Store::ata, 3, 60, 80, ProjectileModelId::heavy_missile_r, 2},
        {Store::ata, 2, 60, 80, ProjectileModelId::heavy_missile_l, 1},
        {Store::tow, 8, 60, 65, ProjectileModelId::rocket_l, 7},
        {Store::tow, 1, 60, 65, ProjectileModelId::rocket_r, 0},
        {Store::rkt, 19, 60, 70, ProjectileModelId::light_rocket_r, 18},
        {Store::nine_mm, 100, 16, 150, ProjectileModelId::gun_tracers, 50},
        {Store::m75, 300, 40, 50, ProjectileModelId::bullet_burst, 290},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kind_of(c.store).label);
        auto g = with(c.store, c.count);
        HeliState& h = g->heli;
        // Unlike values for each axis make a swapped or dropped coordinate show up. Position and
        // heading are copied to the shot unchanged, while its height is the altitude plus 9, so
        // 300 gives 309.
        h.heli_x = 12345;
        h.heli_z = 54321;
        h.altitude = 300;
        h.heading = 200;
        h.cyclic_pitch = 10;
        fire_weapon(*g);
        ASSERT_EQ(g->shots.player_shot_count, 1);
        const PlayerShot& s = last_shot(*g);
        EXPECT_EQ(s.life, c.life);
        EXPECT_EQ(s.speed, c.speed);
        EXPECT_EQ(s.model, c.model);
        EXPECT_EQ(s.pitch, -2);
        EXPECT_EQ(s.heading, 200);
        EXPECT_EQ(s.x, 12345);
        EXPECT_EQ(s.y, 309);
        EXPECT_EQ(s.z, 54321);
        // No target candidates were set up, so even the ATA and TOW leave without a target.
        EXPECT_EQ(s.target, no_target);
        EXPECT_EQ(g->weapons.slot(c.store).count, c.left);
        EXPECT_EQ(g->weapons.gun_fired, c.store == Store::nine_mm ? 1 : 0);
    }
}

// Each launch lowers the count by one and so flips its parity: 4 goes left, 3 right, 2 left, 1
// right. No separate side flag is needed for this order.
TEST(Weapons, SuccessiveLaunchesAlternateSides) {
    auto g = with(Store::ata, 4);
    for (int i = 0; i < 4; ++i) {
        fire_weapon(*g);
    }
    ASSERT_EQ(g->shots.player_shot_count, 4);
    const auto& shots = g->shots.player_shots;
    EXPECT_EQ(shots[0].model, ProjectileModelId::heavy_missile_l);
    EXPECT_EQ(shots[1].model, ProjectileModelId::heavy_missile_r);
    EXPECT_EQ(shots[2].model, ProjectileModelId::heavy_missile_l);
    EXPECT_EQ(shots[3].model, ProjectileModelId::heavy_missile_r);
    fire_weapon(*g);
    EXPECT_EQ(g->shots.player_shot_count, 4) << "the empty store refuses";
}

TEST(Weapons, PitchFollowsTheCyclic) {
    // Negated first, then shifted with its sign.
    const struct {
        // The shift is by three bits and rounds downwards, so the signs are not symmetrical: 10
        // becomes -10 and then -2, while -10 becomes 10 and then 1. Shifting before negating would
        // give -1 and 2 instead.
        int16_t cyclic;
        int16_t pitch;
    } cases[] = {{0, 0}, {10, -2}, {-10, 1}, {60, -8}, {-40, 5}};
    for (const auto& c : cases) {
        auto g = std::make_unique<Game>();
        g->heli.cyclic_pitch = c.cyclic;
        // launch_shot is called directly, without a selected store or ammunition; those checks
        // belong to fire_weapon.
        ASSERT_NE(missions::launch_shot(*g, 60, 80), nullptr);
        EXPECT_EQ(last_shot(*g).pitch, c.pitch) << c.cyclic;
    }
}

// The index must be below the count. With index 1 and count 1 the table still holds 200 at that
// place, but it lies past the valid entries and must not be picked up.
TEST(Weapons, OnlyACandidateOfThisFrameIsATarget) {
    const struct {
        uint16_t index;
        uint16_t count;
        uint16_t target;
    } cases[] = {{0, 1, 100}, {3, 4, 400}, {1, 1, no_target}, {0, 0, no_target}, {5, 4, no_target}};
    for (const auto& c : cases) {
        auto g = std::make_unique<Game>();
        g->targets.target_table = {100, 200, 300, 400};
        g->targets.target_index = c.index;
        g->targets.target_count = c.count;
        ASSERT_NE(missions::launch_shot(*g, 60, 80), nullptr);
        EXPECT_EQ(last_shot(*g).target, c.target) << c.index << " of " << c.count;
    }
}

TEST(Weapons, NineteenShotsFly) {
    // Nineteen presses use 950 rounds and leave 3050, so when the next press is refused it can
    // only be the full shot table, not a lack of ammunition.
    auto g = with(Store::nine_mm, 4000);
    for (int i = 0; i < 19; ++i) {
        fire_weapon(*g);
    }
    EXPECT_EQ(g->shots.player_shot_count, 19) << "the 19th is still launched";
    EXPECT_EQ(g->weapons.slot(Store::nine_mm).count, 4000 - 19 * 50);
    // Taken with the table already full. An equal dump afterwards shows that the refused press
    // costs no rounds, so the room for a shot has to be settled before the count is lowered.
    const nlohmann::json before = state_of(*g);
    fire_weapon(*g);
    EXPECT_EQ(state_of(*g), before) << "the 20th press is refused";
    // The limit is held by launch_shot itself, which returns null when the table is full, so
    // callers must check its result before using the shot.
    EXPECT_EQ(missions::launch_shot(*g, 16, 150), nullptr) << "and launch_shot keeps the table";
}

TEST(Weapons, RefusedTriggersChangeNothing) {
    const struct {
        const char* what;
        // The setups capture nothing, which is what lets the lambdas convert to plain function
        // pointers.
        void (*setup)(Game&);
    } cases[] = {
        {"nothing selected", [](Game& g) { g.weapons.slot(Store::rkt).count = 38; }},
        {"selected but empty", [](Game& g) { g.weapons.slot(Store::rkt).selected = 0xFF; }},
        {"the rockets damaged",
         [](Game& g) {
             g.weapons.slot(Store::rkt).selected = 0xFF;
             g.weapons.slot(Store::rkt).count = 38;
             // The damage flags used here start at index 6: the rockets' is at 8 and the spray's
             // at 11. The store is selected and full, so the flag alone causes the refusal.
             g.failures.lamp_flags[6 + 2] = 1;
         }},
        {"the spray damaged",
         [](Game& g) {
             g.weapons.slot(Store::co2).selected = 0xFF;
             g.weapons.slot(Store::co2).count = 1000;
             g.mission.fire_intensity = 255;
             g.failures.lamp_flags[6 + 5] = 1;
         }},
        {"a count short of one press",
         [](Game& g) {
             g.weapons.slot(Store::nine_mm).selected = 0xFF;
             // A 9MM press needs 50 rounds. With 30 left it is refused outright; the remainder is
             // neither fired nor cleared, and the unsigned count cannot wrap below zero.
             g.weapons.slot(Store::nine_mm).count = 30;
         }},
    };
    for (const auto& c : cases) {
        auto g = std::make_unique<Game>();
        c.setup(*g);
        const nlohmann::json before = state_of(*g);
        fire_weapon(*g);
        EXPECT_EQ(state_of(*g), before) << c.what;
    }
}

// Within 256 units a spray takes (256 - distance) / 8 off the intensity, rounded down. At 248 that
// is 1, at 0 it is 32, giving 223. At 255 it is 1 / 8, which rounds to nothing, and from 256 on
// there is no effect.
TEST(Weapons, TheSprayDampsTheFireOnlyCloseBy) {
    const struct {
        uint16_t distance;  // east of the fire
        int16_t intensity;
    } cases[] = {{256, 255}, {300, 255}, {255, 255}, {248, 254}, {0, 223}};
    for (const auto& c : cases) {
        auto g = with(Store::co2, 200);
        g->mission.fire_x = 0x4000;
        g->mission.fire_z = 0x4000;
        g->mission.fire_intensity = 255;
        // Only the x position is set; z keeps its starting value. The assertion below makes sure
        // that this really yields the wanted distance before the spray is judged by it.
        g->heli.heli_x = static_cast<uint16_t>(0x4000 + c.distance);
        ASSERT_EQ(missions::distance_to_fire(*g), c.distance);
        fire_weapon(*g);
        EXPECT_EQ(g->mission.fire_intensity, c.intensity) << c.distance;
        // The spray costs 20 a press whether or not it reaches the fire.
        EXPECT_EQ(g->weapons.slot(Store::co2).count, 180);
        EXPECT_EQ(g->shots.player_shot_count, 0) << "the spray launches nothing";
    }
}

TEST(Weapons, EightSpraysPutOutAFreshFire) {
    auto g = with(Store::co2, 1000);
    g->mission.fire_x = 0x4000 + 2624;
    g->mission.fire_z = 0x4000 + 2624;
    g->mission.fire_intensity = 255;
    // Directly over the fire each spray takes the full 32, the most one press can do.
    g->heli.heli_x = g->mission.fire_x;
    g->heli.heli_z = g->mission.fire_z;
    EXPECT_EQ(mission4_fire(*g).strength(), 240);
    for (int i = 0; i < 7; ++i) {
        fire_weapon(*g);
    }
    // Seven sprays leave 31, less than the next one takes. The eighth must therefore stop at zero
    // rather than go to -1, and reaching zero is also what clears the strength and range of the
    // fire's object in the world data.
    EXPECT_EQ(g->mission.fire_intensity, 255 - 7 * 32);
    EXPECT_NE(mission4_fire(*g).range(), 0) << "the flames still burn";
    fire_weapon(*g);
    EXPECT_EQ(g->mission.fire_intensity, 0);
    EXPECT_EQ(g->weapons.slot(Store::co2).count, 1000 - 160);
    EXPECT_EQ(mission4_fire(*g).strength(), 0);
    EXPECT_EQ(mission4_fire(*g).range(), 0) << "the flames vanish";
}

// Homing needs all of these at once: an ATA or TOW model, the lock lamp on, lamp 3 off, a target,
// and a life below 58. Each failing row breaks just one of them.
TEST(Weapons, GuidedShotsHomeWhileLocked) {
    const struct {
        const char* what;
        ProjectileModelId model;
        // Both guided stores start with a life of 60, so the first three frames see 60, 59 and 58,
        // and homing starts at 57. There is no lower cut-off: at 1 the shot still homes.
        uint16_t life_before;
        uint8_t lock;
        uint8_t lamp3;
        uint16_t target;
        bool homes;
    } cases[] = {
        {"ATA in its fourth frame", ProjectileModelId::heavy_missile_r, 57, 1, 0, 100, true},
        {"TOW late in its life", ProjectileModelId::rocket_l, 1, 1, 0, 100, true},
        {"ATA in its third frame", ProjectileModelId::heavy_missile_l, 58, 1, 0, 100, false},
        {"lock off", ProjectileModelId::rocket_r, 40, 0, 0, 100, false},
        {"lamp 3 lit", ProjectileModelId::rocket_r, 40, 1, 1, 100, false},
        {"no target", ProjectileModelId::heavy_missile_r, 40, 1, 0, no_target, false},
        {"RKT flies straight", ProjectileModelId::light_rocket_r, 40, 1, 0, 100, false},
        {"9MM flies straight", ProjectileModelId::gun_tracers, 10, 1, 0, 100, false},
        {"M75 flies straight", ProjectileModelId::bullet_burst, 10, 1, 0, 100, false},
    };
    for (const auto& c : cases) {
        auto g = std::make_unique<Game>();
        g->failures.lamp_flags[lamp_target_lock] = c.lock;
        g->weapons.target_lamp3 = c.lamp3;
        // A loose shot is enough, since shot_homes is handed the shot and its life and the shot
        // need not be in the table.
        PlayerShot shot;
        shot.model = c.model;
        shot.target = c.target;
        EXPECT_EQ(missions::shot_homes(*g, shot, c.life_before), c.homes) << c.what;
    }
}

namespace {

// These are character codes, not the numbers 1 and 2; '1' selects CGA and '2' EGA.
constexpr uint8_t adapters[] = {'1', '2'};

}  // namespace

TEST(WeaponsStrip, CountsLampsAndTheMark) {
    for (const uint8_t adapter : adapters) {
        auto got = std::make_unique<Game>();
        auto want = std::make_unique<Game>();
        // Both games get the same adapter and counts. One is then drawn by the panel code and the
        // other piece by piece from the table, so the pixels can be compared without stored
        // images.
        for (Game* g : {got.get(), want.get()}) {
            video::select_adapter(*g, adapter);
            g->weapons.slot(Store::ata).count = 3;
            g->weapons.slot(Store::nine_mm).count = 4000;
        }
        // An old mark beside 9MM must go.
        got->weapons.slot(Store::nine_mm).selected = 0xFF;
        // The order matters: the panel is drawn while 9MM is still selected, so its mark is on the
        // screen when select_store moves the selection to ATA and has to wipe it.
        missions::draw_weapons_panel(*got);
        missions::select_store(*got, Store::ata);

        const ColourRoles& r = want->roles;
        // ATA selected, 9MM loaded, the rest empty.
        const struct {
            uint8_t lamp;
            // Passed on as the lamp's state, so a store's lamp is lit when its count is zero and
            // dark while it holds anything.
            uint8_t empty;
            uint16_t x;
            uint16_t y;
            uint16_t colour;
            // Always five characters: four digits with leading zeros, then the mark or a space.
            // The space is what overwrites an old mark.
            const char* text;
        } rows[] = {
            {0, 0, 96, 0, r.panel, "0003\x11"}, {1, 1, 96, 8, r.readout, "0000 "},
            {2, 1, 96, 16, r.readout, "0000 "}, {3, 0, 184, 0, r.readout, "4000 "},
            {4, 1, 184, 8, r.readout, "0000 "}, {5, 1, 184, 16, r.readout, "0000 "},
        };
        for (const auto& row : rows) {
            cockpit::draw_lamp(*want, row.lamp, row.empty);
            video::draw_string(*want, row.x, row.y, row.colour, row.text);
        }
        test_screen::expect_same_pixels(*got, *want, adapter == '1' ? "CGA" : "EGA", 0, 0, 319, 40);
    }
}

// The panel works through the lamps in order and stops at the first condition that fails: lamp 44
// shows the lock, 45 the marked target, 46 lamp 3. The range is written only when the first two
// are lit and the third is dark.
TEST(TargetPanel, LampsInTurnAndTheRange) {
    const struct {
        const char* what;
        uint8_t lock;
        uint8_t marked;
        uint8_t lamp3;
        // What each of lamps 44..46 shows: 1 lit, 0 dark, 2 left as it was.
        uint8_t lamps[3];
        const char* range;  // nullptr: the readout is left as it was
    } cases[] = {
        {"lock off", 0, 0, 0, {0, 2, 2}, nullptr},
        {"lock off keeps the marked lamp's old look", 0, 1, 0, {0, 2, 2}, nullptr},
        {"locked, nothing in view", 1, 0, 0, {1, 0, 2}, nullptr},
        {"locked and marked", 1, 1, 0, {1, 1, 0}, "010"},
        {"lamp 3 lit", 1, 1, 1, {1, 1, 1}, nullptr},
    };
    for (const auto& c : cases) {
        for (const uint8_t adapter : adapters) {
            auto got = std::make_unique<Game>();
            auto want = std::make_unique<Game>();
            for (Game* g : {got.get(), want.get()}) {
                video::select_adapter(*g, adapter);
                // Paint the panel's box so that untouched cells show.
                video::fill_rect(*g, 224, 172, 264, 197, g->roles.caution);
                g->failures.lamp_flags[lamp_target_lock] = c.lock;
                g->failures.lamp_flags[lamp_target_marked] = c.marked;
                g->weapons.target_lamp3 = c.lamp3;
                // The readout shows the whole part of the length divided by 256: 0x0A80 is 2688,
                // or 10.5 times 256, and appears as "010".
                g->vector.vec_length = 0x0A80;
            }
            missions::draw_target_panel(*got);
            for (uint8_t i = 0; i < 3; ++i) {
                // A lamp left alone is not drawn in the expected picture either, so the painted
                // background must survive there in both.
                if (c.lamps[i] != 2) {
                    cockpit::draw_lamp(*want, static_cast<uint8_t>(44 + i), c.lamps[i]);
                }
            }
            if (c.range != nullptr) {
                video::draw_string(*want, 232, 176, want->roles.readout, c.range);
            }
            test_screen::expect_same_pixels(*got, *want, c.what, 224, 172, 264, 197);
        }
    }
}
