// Shots and hits: the player's shots hitting, bursting and homing, enemy fire and its hits on the
// helicopter, the two tables and their drawing.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "cockpit/failure_state.hpp"
#include "math/vector_angle.hpp"
#include "math/vector_length.hpp"
#include "missions/weapons.hpp"
#include "pc/virtual_host.hpp"
#include "shell/game.hpp"
#include "shell/random.hpp"
#include "shell/reset.hpp"
#include "video/adapter.hpp"
#include "video/lines.hpp"
#include "video/spans.hpp"
#include "world/object_list.hpp"
#include "world/shots.hpp"

namespace {

using enum ProjectileModelId;

// Objects and shots are placed by their offsets from a helicopter at a fixed point, one or more
// steps of the shot code are run, and the tables, the objects and the screen are compared with
// worked numbers. Scene writes the object list that hits, homing and enemy fire read, while add()
// puts shots straight into the tables without a launch. Player shots meet their targets while they
// are moved, but enemy shots strike the helicopter while they are drawn, so those tests call the
// drawing. Before enemy fire, next_numbers_fire settles the chance and Clock settles the kind of
// shot. Drawing tests paint one colour first and look for pixels that differ.
constexpr uint16_t centre = 16384;  // the helicopter stands here, looking north (heading 64)
constexpr int16_t eye = 6;          // the eye's height above the helicopter's reference point

// A live record, placed by its offsets from the helicopter's position (y from the ground).
struct Live {
    uint8_t strength;
    uint16_t range;
    int32_t x;
    int32_t y;
    int32_t z;
    uint8_t facing = 0;
};

// An ObjectList of live records at offset 0 of the world data, chained in storage order, and a
// shooter list of some of them after it; both made the active lists.
class Scene {
  public:
    // Three head words come first, then seven words for each record: link, strength with facing in
    // the high byte, range, x, y, z and model. With two records they start at words 3 and 10, the
    // end mark is at 17 and the shooter list begins at 18. With no records the first head word
    // leads straight to the end mark.
    Scene(Game& g, std::vector<Live> records, std::vector<uint16_t> shooters = {}) : g_(g) {
        const auto n = static_cast<uint16_t>(records.size());
        put(3);
        put(static_cast<uint16_t>(3 + 7 * n));
        put(static_cast<uint16_t>(3 + 7 * n));
        for (const Live& r : records) {
            // At this moment at_ is the index of the link word itself, so adding 7 gives the next
            // record, or the end mark after the last one.
            put(static_cast<uint16_t>(at_ + 7));
            put(static_cast<uint16_t>(r.strength | r.facing << 8));
            put(r.range);
            put(static_cast<uint16_t>(centre + r.x));
            put(static_cast<uint16_t>(r.y));
            put(static_cast<uint16_t>(centre + r.z));
            put(static_cast<uint16_t>(ModelId::tank));
        }
        put(0xFFFF);
        g.mission.object_list = 0;
        g.mission.shooter_list = at_;
        for (const uint16_t s : shooters) {
            // A shooter is named by the offset of its record, not by its number, and the list has
            // an end mark of its own.
            put(record_at(s));
        }
        put(0xFFFF);
    }

    static uint16_t record_at(uint16_t n) { return static_cast<uint16_t>(3 + 7 * n); }
    // The record is looked up in the game's world data at each call, so calling this after a step
    // shows the damage that step did.
    world::WorldObject<uint16_t> record(uint16_t n) const {
        return world::ObjectList<uint16_t>(world::BlockWords(g_.world_data), 0)
            .record(record_at(n));
    }

  private:
    void put(uint16_t w) { g_.world_data[at_++] = w; }

    Game& g_;
    uint16_t at_ = 0;
};

std::unique_ptr<Game> game() {
    auto g = std::make_unique<Game>();
    g->state.mission_number = 1;
    return g;
}

// A player shot at these offsets from the helicopter's position.
PlayerShot player_shot(ProjectileModelId model, uint16_t life, uint16_t speed, int32_t x, int32_t y,
                       int32_t z, uint16_t heading = 64) {
    // Pitch and target are not set here: a test that needs a climbing, diving or homing shot sets
    // them itself, and the others count on level flight.
    PlayerShot s;
    s.life = life;
    s.speed = speed;
    s.heading = heading;
    s.x = static_cast<uint16_t>(centre + x);
    s.y = static_cast<int16_t>(y);
    s.z = static_cast<uint16_t>(centre + z);
    s.model = model;
    return s;
}

void add(Game& g, const PlayerShot& s) {
    // The count is also the index of the next free place, so shots lie in the table in the order
    // in which they were added.
    g.shots.player_shots[g.shots.player_shot_count++] = s;
}

EnemyShot enemy_shot(ProjectileModelId model, uint16_t life, uint16_t speed, int32_t x, int32_t y,
                     int32_t z, uint16_t heading = 64) {
    EnemyShot s;
    s.life = life;
    s.speed = speed;
    s.heading = heading;
    s.x = static_cast<uint16_t>(centre + x);
    s.y = static_cast<int16_t>(y);
    s.z = static_cast<uint16_t>(centre + z);
    s.model = model;
    return s;
}

void add(Game& g, const EnemyShot& s) {
    g.shots.enemy_shots[g.shots.enemy_shot_count++] = s;
}

// Leaves the generator where its next `n` numbers all make a shooter fire (at most 0x1999).
void next_numbers_fire(Game& g, int n) {
    // A trial draws up to n numbers and stops at the first one above 0x1999. If that happens the
    // generator moves on by a single number and the trial starts again, so no run of low numbers
    // is stepped over. About one number in ten is low enough, so a run of two takes about a
    // hundred trials.
    for (;;) {
        const RandomState saved = g.random;
        int low = 0;
        while (low < n && shell::rng_next(g) <= 0x1999) {
            ++low;
        }
        // The state is put back after a successful trial too, because the numbers just tried are
        // the ones the game itself must draw next. Call this last before the step under test: any
        // other draw in between would use them up.
        g.random = saved;
        if (low == n) {
            return;
        }
        shell::rng_next(g);
    }
}

// A clock whose hundredths make an enemy shot a missile (0) or a tracer (4, at noon).
struct Clock {
    // The game is given the address of the member host_, so a Clock must stay where it was made
    // while it is attached. Declared after its Game, it goes first, and its destructor detaches
    // the host while both still exist.
    explicit Clock(Game& g, bool missile)
        : g_(g), host_(missile ? 0 : pc::VirtualHost::noon_clocks) {
        g.pc.attach(&host_);
    }
    ~Clock() { g_.pc.attach(nullptr); }
    Game& g_;
    pc::VirtualHost host_;
};

// The window's ground before a shot is drawn: a colour no shot model uses.
constexpr uint8_t backdrop = 1;

// Whether anything was drawn over the backdrop in the view window.
bool window_drawn(Game& g) {
    // Rows 29 to 110 are the view window, 82 rows of 320 pixels. The search ends at the first
    // pixel that differs.
    for (uint16_t y = 29; y <= 110; ++y) {
        for (uint16_t x = 0; x < 320; ++x) {
            if (video::read_pixel(g, x, y) != backdrop) {
                return true;
            }
        }
    }
    return false;
}

std::unique_ptr<Game> drawing_game() {
    auto g = game();
    // The adapter is chosen before the fill, so that the backdrop goes to the screen that the
    // shots are drawn on and the pixels are read from.
    video::select_adapter(*g, '2');
    video::fill_rect(*g, 0, 0, 319, 199, backdrop);
    return g;
}

TEST(HitObjects, TheCubeAndTheDamage) {
    // An object is hit when the shot is less than range / 32 away along each axis, so with range
    // 320 a distance of 9 hits and 10 misses. The damage is twice the blast: 24 takes 48, which
    // destroys an object of strength 48 and leaves 1 of 49.
    struct Case {
        const char* what;
        uint8_t strength;
        uint16_t blast;
        int32_t dx, dy, dz;  // from the object to the shot
        bool hit;
        uint8_t left;  // 0: destroyed
    };
    // Range 320: the cube's half side is 10.
    const Case cases[] = {
        {"ATA on 48", 48, 24, 0, 0, 0, true, 0},
        {"ATA on 49", 49, 24, 0, 0, 0, true, 1},
        {"9 east", 50, 6, 9, 0, 0, true, 38},
        {"10 east", 50, 6, 10, 0, 0, false, 50},
        {"9 below", 50, 6, 0, -9, 0, true, 38},
        {"10 above", 50, 6, 0, 10, 0, false, 50},
        {"9 south, 9 west", 50, 6, -9, 0, -9, true, 38},
        {"10 south", 50, 6, 0, 0, -10, false, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto g = game();
        const Scene scene(*g, {{c.strength, 320, 0, 500, 1000}});
        EXPECT_EQ(world::hit_objects(*g, static_cast<uint16_t>(centre + c.dx),
                                     static_cast<int16_t>(500 + c.dy),
                                     static_cast<uint16_t>(centre + 1000 + c.dz), c.blast),
                  c.hit);
        EXPECT_EQ(scene.record(0).strength(), c.left);
        EXPECT_EQ(scene.record(0).range(), c.left == 0 ? 0 : 320) << "a destroyed one is hidden";
    }
}

TEST(HitObjects, OneShotDamagesEveryObjectItMeetsButNotTheDestroyed) {
    auto g = game();
    const Scene scene(
        *g,
        {{40, 320, 0, 0, 100}, {0, 320, 0, 0, 100, 7}, {40, 0, 0, 0, 100}, {60, 640, 5, 0, 95}});
    // A blast of 16 takes 32 from each object it meets: 40 becomes 8 and 60 becomes 28. The last
    // object stands 5 off along two axes, well within its half side of 20, so the search must go
    // on after the first hit and past the two destroyed records.
    EXPECT_TRUE(world::hit_objects(*g, centre, 0, centre + 100, 16));
    EXPECT_EQ(scene.record(0).strength(), 8);
    EXPECT_EQ(scene.record(2).strength(), 40) << "range 0: a destroyed record is not hit";
    EXPECT_EQ(scene.record(3).strength(), 28);
}

TEST(BlastSize, ByTheShotsModel) {
    const struct {
        ProjectileModelId model;
        uint16_t size;
    } cases[] = {{heavy_missile_r, 24}, {heavy_missile_l, 24}, {rocket_r, 16},   {rocket_l, 16},
                 {light_rocket_r, 12},  {light_rocket_l, 12},  {gun_tracers, 6}, {bullet_burst, 8},
                 {ground_blast, 8},     {air_blast, 8},        {spark_burst, 8}, {debris, 8}};
    for (const auto& c : cases) {
        EXPECT_EQ(world::blast_size(c.model), c.size) << static_cast<int>(c.model);
    }
}

TEST(PlayerShots, TwoShotsInOneFrameBothTakeTheirShare) {
    auto g = game();
    const Scene scene(*g, {{64, 640, 0, 100, 1000}});
    // TOW: 65 a frame along +z (65 x 255 >> 8 = 64), so both reach the object in this frame.
    add(*g, player_shot(rocket_r, 30, 65, 0, 100, 1000 - 64));
    add(*g, player_shot(rocket_l, 30, 65, 3, 100, 1000 - 64));
    // The first rocket leaves 64 - 32 = 32, so the object still stands when the second one is
    // moved. If the first had destroyed it, the second would have flown on.
    world::move_player_shots(*g);
    EXPECT_EQ(scene.record(0).strength(), 0) << "64 - 32 - 32";
    EXPECT_EQ(scene.record(0).range(), 0);
    for (uint16_t i = 0; i < 2; ++i) {
        const PlayerShot& s = g->shots.player_shots[i];
        EXPECT_EQ(s.z, centre + 1000);
        EXPECT_EQ(s.model, air_blast) << "a rocket at 100 bursts in the air";
        EXPECT_EQ(s.life, 1);
        EXPECT_EQ(s.speed | s.heading | static_cast<uint16_t>(s.pitch), 0) << "it stands";
    }
}

TEST(PlayerShots, BurstsAndDebrisByModelAndHeight) {
    // A shot loses one frame of life before its hit is settled. With more than one left it becomes
    // its blast and its life is cut to 1; otherwise it is debris at once with life 0, which is why
    // a rocket of life 3 gives a blast and one of life 2 gives debris. Height 0 or less is the
    // ground. On a target, a rocket bursts in the air from height 40 up and on the ground below
    // that.
    struct Case {
        const char* what;
        ProjectileModelId model;
        uint16_t life;  // before the frame
        int32_t y;      // where the shot flies, level
        bool target;    // an object stands where the shot arrives
        ProjectileModelId becomes;
        uint16_t life_after;
        bool stops;
    };
    const Case cases[] = {
        {"RKT into the ground, life to spare", light_rocket_r, 3, -20, false, ground_blast, 1,
         true},
        {"RKT into the ground, one frame left", light_rocket_l, 2, -20, false, debris, 0, true},
        {"RKT on a target at 60", light_rocket_r, 30, 60, true, air_blast, 1, true},
        {"RKT on a target at 40", light_rocket_r, 30, 40, true, air_blast, 1, true},
        {"RKT on a target at 39", light_rocket_r, 30, 39, true, ground_blast, 1, true},
        {"RKT hitting in its last frame", light_rocket_r, 1, 60, true, debris, 0, true},
        {"TOW into the ground", rocket_r, 10, 0, false, ground_blast, 1, true},
        {"9MM on a target", gun_tracers, 10, 60, true, spark_burst, 1, true},
        {"M75 into the ground", bullet_burst, 10, -1, false, spark_burst, 1, true},
        {"ATA on a target flies on", heavy_missile_r, 30, 60, true, heavy_missile_r, 1, false},
        {"ATA into the ground flies on", heavy_missile_l, 30, 0, false, heavy_missile_l, 1, false},
        {"RKT in the air flies on", light_rocket_r, 30, 1, false, light_rocket_r, 29, false},
        {"RKT in the air at its end", light_rocket_r, 1, 1, false, light_rocket_r, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto g = game();
        // RKT: 70 a frame along +z, 69 after the table's scale.
        const Scene scene(*g, {{200, static_cast<uint16_t>(c.target ? 640 : 0), 0, c.y, 1000}});
        // The speed is 70 for every model, so that each shot arrives exactly at 1000. In the cases
        // without a target the record there has range 0 and cannot be hit, and a strength of 200
        // outlasts any blast in the table.
        add(*g, player_shot(c.model, c.life, 70, 0, c.y, 1000 - 69));
        world::move_player_shots(*g);
        const PlayerShot& s = g->shots.player_shots[0];
        EXPECT_EQ(s.model, c.becomes);
        EXPECT_EQ(s.life, c.life_after);
        EXPECT_EQ(s.speed, c.stops ? 0 : 70);
        EXPECT_EQ(s.heading, c.stops ? 0 : 64);
        EXPECT_EQ(s.z, centre + 1000) << "it bursts where it arrived";
    }
}

TEST(PlayerShots, AnAtaHitsFliesOnAndHitsAgain) {
    auto g = game();
    // ATA: 80 a frame, 79 after the scale.
    const Scene scene(*g, {{100, 640, 0, 50, 1000}, {30, 640, 0, 50, 1079}});
    add(*g, player_shot(heavy_missile_r, 40, 80, 0, 50, 1000 - 79));

    // The hit takes 2 x 24 from the first object and cuts the missile's life to 1, but leaves it
    // its model and speed, so it has one more frame of flight.
    world::move_player_shots(*g);
    EXPECT_EQ(scene.record(0).strength(), 52);
    EXPECT_EQ(scene.record(1).strength(), 30) << "1079 is 79 away: outside the cube of 20";
    PlayerShot& s = g->shots.player_shots[0];
    EXPECT_EQ(s.model, heavy_missile_r);
    EXPECT_EQ(s.life, 1);

    world::move_player_shots(*g);
    EXPECT_EQ(s.z, centre + 1079) << "its last frame's flight";
    EXPECT_EQ(scene.record(0).strength(), 52);
    // The blast would take 48 from a strength of 30; the strength stops at 0 and does not wrap
    // round.
    EXPECT_EQ(scene.record(1).strength(), 0) << "the second object takes the full blast";
    EXPECT_EQ(s.model, debris);
    EXPECT_EQ(s.life, 0);
    EXPECT_EQ(g->shots.player_shot_count, 1);

    // Spent shots are removed by the move after the one that brought their life to 0, so a shot
    // stays in the table for one pass with no life left.
    world::move_player_shots(*g);
    EXPECT_EQ(g->shots.player_shot_count, 0) << "removed the frame after its life ran out";
}

TEST(PlayerShots, AStandingBlastMayDamageOnceMoreThenBreaksUp) {
    auto g = game();
    const Scene scene(*g, {{100, 640, 0, 80, 1000}});
    add(*g, player_shot(rocket_r, 40, 65, 0, 80, 1000 - 64));
    world::move_player_shots(*g);
    EXPECT_EQ(scene.record(0).strength(), 68);
    EXPECT_EQ(g->shots.player_shots[0].model, air_blast);
    // The blast stands still inside the object's cube and is tested like any other shot, now with
    // its own size of 8 instead of the rocket's 16. That uses up its one frame of life, so it
    // becomes debris.
    world::move_player_shots(*g);
    EXPECT_EQ(scene.record(0).strength(), 52) << "the blast itself: 2 x 8";
    EXPECT_EQ(g->shots.player_shots[0].model, debris);
    world::move_player_shots(*g);
    EXPECT_EQ(g->shots.player_shot_count, 0);
}

TEST(ShotTables, RemovalKeepsTheOrderAndBothTablesOutliveTheMission) {
    auto g = game();
    const Scene scene(*g, {});
    // Two spent shots lie side by side: when the later shots close up over the first, the second
    // must still be looked at. The three that remain each lose one frame.
    const uint16_t lives[] = {5, 0, 7, 0, 0, 9};
    for (uint16_t i = 0; i < 6; ++i) {
        add(*g, player_shot(gun_tracers, lives[i], 10, 100 * i, 500, 0, 0));
    }
    add(*g, enemy_shot(enemy_missile, 9, 50, 0, 500, 0));
    shell::reset_game_state(*g);
    EXPECT_EQ(g->shots.player_shot_count, 6) << "the mission reset empties neither table";
    EXPECT_EQ(g->shots.enemy_shot_count, 1);
    world::move_player_shots(*g);
    ASSERT_EQ(g->shots.player_shot_count, 3);
    const uint16_t left[] = {4, 6, 8};
    for (uint16_t i = 0; i < 3; ++i) {
        EXPECT_EQ(g->shots.player_shots[i].life, left[i]);
    }
}

TEST(PlayerShots, NineteenFlyAndTheNextLaunchWaitsForOneToEnd) {
    auto g = game();
    const Scene scene(*g, {});
    // The height and the empty scene keep the rockets from hitting anything, so a rocket can leave
    // the table only by age.
    g->heli.altitude = 500;
    g->weapons.slot(Store::rkt).selected = 0xFF;
    g->weapons.slot(Store::rkt).count = 38;
    // One launch a frame, each rocket lives 60 frames.
    for (int frame = 0; frame < 19; ++frame) {
        missions::fire_weapon(*g);
        world::move_player_shots(*g);
    }
    EXPECT_EQ(g->shots.player_shot_count, 19);
    int frames = 0;
    while (g->shots.player_shot_count == 19) {
        // The launch is tried before each move and refused as long as 19 are flying, without using
        // up a rocket. The first rocket has flown 19 frames when this loop begins, so 41 more end
        // its life and the 42nd removes it.
        missions::fire_weapon(*g);
        ASSERT_EQ(g->weapons.slot(Store::rkt).count, 38 - 19) << "refused while 19 fly";
        world::move_player_shots(*g);
        ++frames;
    }
    EXPECT_EQ(frames, 60 - 19 + 1) << "the first leaves the frame after its life ran out";
    EXPECT_EQ(g->shots.player_shot_count, 18);
    missions::fire_weapon(*g);
    EXPECT_EQ(g->shots.player_shot_count, 19);
    EXPECT_EQ(g->weapons.slot(Store::rkt).count, 38 - 20);
}

TEST(SteerToTarget, TurnsFourAndPointsItsPitchAtTheTarget) {
    auto g = game();
    const Scene scene(*g, {{10, 640, 300, 0, 1000}});
    // The shot lies 200 above and south-west of the target: the bearing is east of north.
    const auto bearing = static_cast<BinaryAngle>(math::vector_angle(-300, -1000) + 128);
    ASSERT_LT(bearing, 60);
    // Headings run round a circle of 256, so the sum is cut to a byte before it is widened;
    // otherwise a bearing plus 204 could leave the circle.
    const auto at = [&](int turn) {
        return static_cast<uint16_t>(static_cast<uint8_t>(bearing + turn));
    };
    struct Case {
        uint16_t heading;
        uint16_t turned;
    };
    const Case cases[] = {
        {64, 60},            // the short way round is to the right
        {at(0), at(0)},      // on its bearing it stays
        {at(-2), at(2)},     // a step of 4 may overshoot
        {at(100), at(96)},   // right
        {at(200), at(204)},  // left, the short way past 0
    };
    // The ground distance is found first, with the height left out, and the pitch is then the
    // angle of the 200 height difference over that distance. It is negated because the target lies
    // below, which puts it in the upper half of the circle.
    g->vector.vec_x = -300;
    g->vector.vec_y = 0;
    g->vector.vec_z = -1000;
    const int16_t ground = math::vector_length(*g);
    const auto pitch = static_cast<BinaryAngle>(0u - math::vector_angle(ground, 200));
    ASSERT_GT(pitch, 128) << "down";
    for (const Case c : cases) {
        PlayerShot s = player_shot(heavy_missile_r, 40, 80, 0, 200, 0, c.heading);
        // A target is kept as the offset of the x word in its record, three words after the link.
        s.target = static_cast<uint16_t>(Scene::record_at(0) + 3);
        world::steer_to_target(*g, s);
        EXPECT_EQ(s.heading, c.turned) << c.heading;
        EXPECT_EQ(s.pitch, pitch) << "straight at the target, at once";
    }
}

TEST(PlayerShots, GuidedShotsHomeFromTheirFourthFrameWhileLocked) {
    for (const uint8_t lock : {0, 1}) {
        auto g = game();
        const Scene scene(*g, {{10, 640, 3000, 0, 3000}});
        g->failures.lamp_flags[lamp_target_lock] = lock;
        PlayerShot s = player_shot(heavy_missile_r, 60, 80, 0, 500, 0, 64);
        s.target = static_cast<uint16_t>(Scene::record_at(0) + 3);
        add(*g, s);
        // The target lies at 45 degrees, bearing 32, far off to the right of north. Three frames
        // pass straight ahead, then the heading falls by 4 a frame: 64, 60, 56. Without the lock
        // it stays at 64.
        const uint16_t headings[] = {64, 64, 64, 60, 56};
        for (const uint16_t h : headings) {
            world::move_player_shots(*g);
            EXPECT_EQ(g->shots.player_shots[0].heading, lock == 1 ? h : 64) << "lock " << int{lock};
        }
    }
}

TEST(EnemyHits, TheHelicopterWithinTwentyFive) {
    // A tracer or a burst takes 8 from the hull and sets hit kind 1; a missile takes 32 and sets
    // kind 2. A hull brought to 0 destroys the helicopter. The distance is measured from the eye,
    // 6 above the altitude, and 25 itself still counts.
    struct Case {
        const char* what;
        ProjectileModelId model;
        int32_t away;
        int16_t hull;
        int16_t hull_after;
        uint8_t hit_kind;
        uint8_t destroyed;
    };
    const Case cases[] = {
        {"tracer at 25, hull 9", enemy_tracer, 25, 9, 1, 1, 0},
        {"tracer at 25, hull 8", enemy_tracer, 25, 8, 0, 1, 1},
        {"tracer at 26", enemy_tracer, 26, 8, 8, 0, 0},
        {"missile at 25", enemy_missile, 25, 255, 223, 2, 0},
        {"missile at 25, hull 32", enemy_missile, 25, 32, 0, 2, 1},
        {"ground burst at 20", air_blast, 20, 100, 92, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto g = game();
        g->heli.altitude = 300;
        g->failures.hull_points = c.hull;
        // A value left over from before must not survive a pass in which nothing hits, so the case
        // at 26 expects 0 here.
        g->shots.hit_kind = 2;                                      // last pass's
        add(*g, enemy_shot(c.model, 5, 99, c.away, 300 + eye, 0));  // straight east of the eye
        world::draw_enemy_shots(*g);
        EXPECT_EQ(g->failures.hull_points, c.hull_after);
        EXPECT_EQ(g->shots.hit_kind, c.hit_kind);
        EXPECT_EQ(g->state.heli_destroyed, c.destroyed);
        EXPECT_EQ(g->shots.enemy_shots[0].speed, c.hit_kind != 0 ? 0 : 99) << "a hit stops it";
        // Drawing tests for hits but does not age a shot; its life is spent when it is moved.
        EXPECT_EQ(g->shots.enemy_shots[0].life, 5);
    }
}

TEST(EnemyHits, AStoppedShotStrikesAgainAndTheFatalOneIsNotDrawn) {
    for (const int16_t hull : {17, 16}) {
        auto g = drawing_game();
        g->heli.altitude = 300;
        g->failures.hull_points = hull;
        // Straight ahead, lying across the view.
        add(*g, enemy_shot(enemy_tracer, 5, 99, 0, 300 + eye, 25, 0));
        world::draw_enemy_shots(*g);
        EXPECT_TRUE(window_drawn(*g));
        video::fill_rect(*g, 0, 0, 319, 199, backdrop);
        // Nothing moved the shot between the passes, so it is still 25 away and takes another 8. A
        // hull of 17 goes to 9 and then 1, and the shot is drawn; a hull of 16 goes to 8 and then
        // 0, and the pass that destroys the helicopter leaves the window untouched.
        world::draw_enemy_shots(*g);
        EXPECT_EQ(g->failures.hull_points, hull - 16);
        EXPECT_EQ(window_drawn(*g), hull - 16 > 0) << "hull " << hull;
        EXPECT_EQ(g->state.heli_destroyed, hull - 16 > 0 ? 0 : 1);
    }
}

TEST(EnemyFire, GroundShootersAimAtTheHelicopterAircraftAlongTheirFacing) {
    // A shooter aims when its height is 70 or less, compared without sign: 0xFFFF is one below the
    // ground as a signed height, yet it counts as high and the shot leaves along the facing of
    // 200.
    struct Case {
        uint16_t y;
        bool aims;
    };
    for (const Case c : {Case{70, true}, Case{71, false}, Case{0, true}, Case{0xFFFF, false}}) {
        auto g = game();
        const Clock clock(*g, false);
        g->heli.altitude = 100;
        const Scene scene(*g, {{10, 640, 400, static_cast<int16_t>(c.y), 300, 200}}, {0});
        next_numbers_fire(*g, 1);
        world::enemy_fire(*g);
        ASSERT_EQ(g->shots.enemy_shot_count, 1) << c.y;
        const EnemyShot& s = g->shots.enemy_shots[0];
        // The angle is that of the line from the helicopter to the shooter; adding 128, half a
        // circle, turns it round to point at the helicopter.
        EXPECT_EQ(s.heading,
                  c.aims ? static_cast<BinaryAngle>(math::vector_angle(400, 300) + 128) : 200)
            << c.y;
        g->vector.vec_x = 400;
        g->vector.vec_y = 0;
        g->vector.vec_z = 300;
        const int16_t ground = math::vector_length(*g);
        // The pitch aims in both cases, at a point 4 above the altitude of 100. A shooter at 70 is
        // 34 below that point, so its shot climbs.
        const auto dy = static_cast<int16_t>(static_cast<int16_t>(c.y) - 104);
        EXPECT_EQ(s.pitch, static_cast<BinaryAngle>(0u - math::vector_angle(ground, dy))) << c.y;
        EXPECT_EQ(s.x, centre + 400);
        EXPECT_EQ(s.y, static_cast<int16_t>(c.y));
        EXPECT_EQ(s.z, centre + 300);
        EXPECT_EQ(s.model, enemy_tracer);
        EXPECT_EQ(s.speed, 99);
        EXPECT_EQ(s.life, 8);
    }
}

TEST(EnemyFire, ChanceRangeAndTheFullTable) {
    struct Case {
        const char* what;
        uint8_t mission;
        uint8_t strength;
        bool chance;
        int32_t away;  // north, at the helicopter's height
        uint16_t already;
        uint16_t fired;
    };
    // With threat_range 1000, and the reinforcement step out of the way.
    const Case cases[] = {
        {"in range", 1, 10, true, 990, 0, 1},      {"out of range", 1, 10, true, 1010, 0, 0},
        {"no chance", 1, 10, false, 100, 0, 0},    {"destroyed", 1, 0, true, 100, 0, 0},
        {"mission 6", 6, 10, true, 100, 0, 0},     {"19 in flight", 1, 10, true, 100, 19, 1},
        {"20 in flight", 1, 10, true, 100, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto g = game();
        const Clock clock(*g, false);
        g->state.mission_number = c.mission;
        g->state.threat_range = 1000;
        // From 1200 up, a shot would also widen the threat range, which has to stay at 1000 for
        // the cases at 990 and 1010.
        g->mission.reinforcement_frame = 1199;
        const Scene scene(*g, {{c.strength, 640, 0, 0, c.away}}, {0});
        for (uint16_t i = 0; i < c.already; ++i) {
            add(*g, enemy_shot(enemy_tracer, 8, 99, 5000, 100, 0));
        }
        if (c.chance) {
            next_numbers_fire(*g, 1);
        } else {
            // The first state byte becomes the high byte of the next number. Once it is 0x1A or
            // more, that number is at least 0x1A00, above the 0x1999 that lets a shooter fire.
            while (g->random.rng_state[0] <= 0x19) {
                shell::rng_next(*g);
            }
        }
        world::enemy_fire(*g);
        EXPECT_EQ(g->shots.enemy_shot_count, c.already + c.fired);
    }
}

TEST(EnemyFire, EachShotBringsTheReinforcementsNearerInEveryMission) {
    // While the frame is 1200 or more, a shot takes 20 from it and adds 128 to the threat range.
    // From 1220 both shots do so: 1180 and 1256. From 1200 only the first does, but the range of
    // 1128 now reaches the second shooter at 1100. At 1199 nothing moves, and that shooter stays
    // out of range.
    struct Case {
        uint16_t reinforcement;
        uint16_t after;
        uint16_t fired;  // the second shooter stands 1100 away
        uint16_t threat_range;
    };
    for (const Case c :
         {Case{1220, 1180, 2, 1256}, Case{1200, 1180, 2, 1128}, Case{1199, 1199, 1, 1000}}) {
        auto g = game();
        const Clock clock(*g, false);
        g->state.mission_number = 3;
        g->state.threat_range = 1000;
        g->mission.reinforcement_frame = c.reinforcement;
        const Scene scene(*g, {{10, 640, 0, 0, 500}, {10, 640, 1100, 0, 0}}, {0, 1});
        next_numbers_fire(*g, 2);
        world::enemy_fire(*g);
        EXPECT_EQ(g->shots.enemy_shot_count, c.fired) << c.reinforcement;
        EXPECT_EQ(g->mission.reinforcement_frame, c.after) << c.reinforcement;
        EXPECT_EQ(g->state.threat_range, c.threat_range) << c.reinforcement;
    }
}

TEST(FireEnemyShot, AMissileRingsTheBellAndLightsTheWarning) {
    for (const bool is_missile : {true, false}) {
        auto g = game();
        const Clock clock(*g, is_missile);
        world::fire_enemy_shot(*g, 10, 250, 100, 200, 300);
        ASSERT_EQ(g->shots.enemy_shot_count, 1);
        const EnemyShot& s = g->shots.enemy_shots[0];
        EXPECT_EQ(s.model, is_missile ? enemy_missile : enemy_tracer);
        EXPECT_EQ(s.speed, is_missile ? 50 : 99);
        EXPECT_EQ(s.life, is_missile ? 40 : 8);
        EXPECT_EQ(s.heading, 10);
        EXPECT_EQ(s.pitch, 250);
        EXPECT_EQ(g->failures.lamp_flags[lamp_missile_alert], is_missile ? 1 : 0);
        // The bearing points back along the missile's flight to where it was launched: 10 + 128 =
        // 138.
        EXPECT_EQ(g->shots.missile_bearing, is_missile ? 138 : 0);
        EXPECT_EQ(g->pc.speaker().count() == 1331u, is_missile) << "the bell's beep";
    }
}

TEST(EnemyShots, MovingBurstingOnTheGroundAndLeaving) {
    auto g = game();
    g->heli.altitude = 500;
    add(*g, enemy_shot(enemy_tracer, 3, 99, 0, 10, 1000));  // level, 10 up
    EnemyShot down = enemy_shot(enemy_tracer, 3, 99, 0, 10, 2000);
    down.pitch = 192;  // straight down: 99 x -255 >> 8 = -99
    add(*g, down);
    add(*g, enemy_shot(enemy_tracer, 0, 99, 0, 10, 3000));
    world::move_enemy_shots(*g);
    ASSERT_EQ(g->shots.enemy_shot_count, 2) << "the spent one left";
    const EnemyShot& level = g->shots.enemy_shots[0];
    // The scale is 255 / 256 and the shift rounds downwards, so 99 forwards gives 98 while the
    // same speed along a negative axis gives -99, as the diving shot shows.
    EXPECT_EQ(level.z, centre + 1000 + 98);
    EXPECT_EQ(level.life, 2);
    EXPECT_EQ(level.model, enemy_tracer);
    const EnemyShot& burst = g->shots.enemy_shots[1];
    // The burst keeps the height it reached, 89 below the ground, and is not lifted to 0.
    EXPECT_EQ(burst.y, 10 - 99);
    EXPECT_EQ(burst.model, air_blast);
    EXPECT_EQ(burst.life | burst.speed | burst.pitch | burst.heading, 0);
    EXPECT_EQ(g->failures.lamp_flags[lamp_missile_alert], 0) << "no missile in flight";
    // The burst was left with no life, so this move removes it and the level tracer remains.
    world::move_enemy_shots(*g);
    EXPECT_EQ(g->shots.enemy_shot_count, 1);
}

TEST(EnemyShots, MissilesSteerForTheHelicopterAndTheGunDeflectsThem) {
    // A missile turns 2 a frame towards the helicopter. If the gun was fired with the heading
    // within 5 of the launch bearing, the missile is first thrown 12 on and then steers from
    // there: 185 becomes 197, past 192, and comes back to 195. Steering first would have given
    // 199.
    struct Case {
        const char* what;
        uint8_t gun;
        uint8_t heading;  // the helicopter's; the last missile came from bearing 100
        uint16_t start;   // the missile's
        uint16_t turned;
    };
    // The missile stands 1000 north of the helicopter, which lies at bearing 192 from it.
    const Case cases[] = {
        {"gun, facing the launch point", 1, 100, 170, 170 + 12 + 2},
        {"gun, 5 off", 1, 105, 170, 184},
        {"gun, 5 off the other way", 1, 95, 170, 184},
        {"gun, 6 off", 1, 106, 170, 172},
        {"no gun", 0, 100, 170, 172},
        {"gun, knocked past the bearing", 1, 100, 185, 185 + 12 - 2},
        {"no gun, on the bearing", 0, 100, 192, 192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto g = game();
        g->heli.heading = c.heading;
        g->weapons.gun_fired = c.gun;
        g->shots.missile_bearing = 100;
        // With speed 0 the missile stays where it is, so its bearing to the helicopter is exactly
        // 192.
        add(*g, enemy_shot(enemy_missile, 30, 0, 0, 100, 1000, c.start));
        world::move_enemy_shots(*g);
        const EnemyShot& m = g->shots.enemy_shots[0];
        EXPECT_EQ(m.heading, c.turned);
        EXPECT_EQ(m.model, enemy_missile);
        EXPECT_EQ(g->failures.lamp_flags[lamp_missile_alert], 1) << "a missile in flight";
    }
}

TEST(EnemyShots, TheGunsWindowIsAPlainDifference) {
    // Heading 254 and bearing 1 lie 3 apart round the circle, but 253 as numbers: no deflection.
    auto g = game();
    g->heli.heading = 254;
    g->weapons.gun_fired = 1;
    g->shots.missile_bearing = 1;
    EnemyShot s = enemy_shot(enemy_missile, 30, 0, 0, 0, 1000, 180);
    world::steer_to_helicopter(*g, s);
    EXPECT_EQ(s.heading, 182);
    // The gap to the launch bearing of 1 is now 5 as a plain number, so the gun works. 250 + 12
    // wraps to 6, from which 192 is nearer going down, and the heading ends at 4.
    g->heli.heading = 6;
    s.heading = 250;
    world::steer_to_helicopter(*g, s);
    EXPECT_EQ(s.heading, (250 + 12 - 2) & 0xFF) << "carried past 255, then turned back by 2";
}

// The view window's pixels.
std::vector<uint8_t> window(Game& g) {
    // The pixels are stored row by row, so the same index in two of these pictures is the same
    // place on the screen.
    std::vector<uint8_t> p;
    for (uint16_t y = 29; y <= 110; ++y) {
        for (uint16_t x = 0; x < 320; ++x) {
            p.push_back(video::read_pixel(g, x, y));
        }
    }
    return p;
}

TEST(ShotDrawing, SeenFromUnderTwoThousand) {
    // A gun shot lying across the view, ahead at eye height.
    struct Case {
        int32_t ahead;
        bool drawn;
    };
    for (const Case c : {Case{1990, true}, Case{2000, false}, Case{300, true}, Case{16, false}}) {
        auto g = drawing_game();
        // The shot starts 12 to the left and points east, so it shows its side across the middle
        // of the view. At 16 ahead it is too near to be drawn; at 2000 it is too far.
        add(*g, player_shot(gun_tracers, 5, 0, -12, eye, c.ahead, 0));
        world::draw_player_shots(*g);
        EXPECT_EQ(window_drawn(*g), c.drawn) << c.ahead;
    }
}

TEST(ShotDrawing, InTheColoursOfTheAdapter) {
    // The enemy tracer: CGA colour 3, EGA 14.
    for (const auto& [adapter, colour] : {std::pair{'1', 3}, std::pair{'2', 14}}) {
        auto g = game();
        // The tracer is the same in both passes; the adapter chosen here decides the colour that
        // its pixels must have.
        video::select_adapter(*g, static_cast<uint8_t>(adapter));
        video::fill_rect(*g, 0, 0, 319, 199, backdrop);
        add(*g, enemy_shot(enemy_tracer, 5, 0, -12, eye, 300, 0));
        world::draw_enemy_shots(*g);
        int drawn = 0;
        for (const uint8_t p : window(*g)) {
            if (p != backdrop) {
                EXPECT_EQ(p, colour) << "adapter " << adapter;
                ++drawn;
            }
        }
        EXPECT_GT(drawn, 0) << "adapter " << adapter;
    }
}

TEST(ShotDrawing, ANearVertexStopsThePlayersShotsButNotTheEnemys) {
    // A missile just ahead, its trail reaching back past the near limit, and a shot further out.
    const auto player = [](auto&& add_shots) {
        // Each picture comes from a game of its own, so neither shots nor the near flag carry over
        // between them.
        auto g = drawing_game();
        add_shots(*g);
        world::draw_player_shots(*g);
        return window(*g);
    };
    const auto near_missile = [](Game& g) {
        add(g, player_shot(heavy_missile_l, 5, 0, 0, eye, 30));
    };
    const auto far_shot = [](Game& g) { add(g, player_shot(gun_tracers, 5, 0, -12, eye, 300, 0)); };
    const std::vector<uint8_t> near_alone = player(near_missile);
    const std::vector<uint8_t> far_alone = player(far_shot);
    // If the two pictures were alike, the comparison after it could not tell whether the far shot
    // had been left out.
    ASSERT_NE(near_alone, far_alone);
    EXPECT_EQ(player([&](Game& g) {
                  // The order matters: the near missile has to come first in the table, since its
                  // flag holds back the shots drawn after it in the same pass.
                  near_missile(g);
                  far_shot(g);
              }),
              near_alone)
        << "after the near vertex no edge of a later shot is scanned";
    {
        auto g = drawing_game();
        near_missile(*g);
        world::draw_player_shots(*g);
        // The flag stays up when the pass is over, so the pass that follows has to lower it itself
        // before it draws. The table is emptied in between so that the near missile cannot raise
        // it again.
        EXPECT_EQ(g->view.shot_near, 1);
        video::fill_rect(*g, 0, 0, 319, 199, backdrop);
        g->shots.player_shot_count = 0;
        far_shot(*g);
        world::draw_player_shots(*g);
        EXPECT_EQ(window(*g), far_alone) << "the next pass starts with the flag lowered";
    }

    const auto enemy = [](bool with_near) {
        auto g = drawing_game();
        if (with_near) {
            // The missile goes in ahead of the tracer here too, as in the player's case, but the
            // tracer must still appear.
            add(*g, enemy_shot(enemy_missile, 5, 0, 0, eye, 30));
        }
        add(*g, enemy_shot(enemy_tracer, 5, 0, -12, eye, 300, 0));
        world::draw_enemy_shots(*g);
        return window(*g);
    };
    const std::vector<uint8_t> tracer_alone = enemy(false);
    const std::vector<uint8_t> both = enemy(true);
    EXPECT_NE(both, tracer_alone) << "the near missile draws what lies beyond the limit";
    size_t tracer_pixels = 0;
    for (size_t i = 0; i < both.size(); ++i) {
        // Pixels that the tracer did not cover may belong to the missile, so they are left out of
        // the comparison.
        if (tracer_alone[i] != backdrop) {
            ++tracer_pixels;
            EXPECT_EQ(both[i], tracer_alone[i]) << "the far tracer is drawn whole";
        }
    }
    // With no tracer pixels at all the loop would have compared nothing.
    EXPECT_GT(tracer_pixels, 0u);
}

}  // namespace
