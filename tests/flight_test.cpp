// The flight model: lift, climb, motion, wind, fuel, attitude, engine and rotor, frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "data/lift_table.hpp"
#include "flight/direction_keys.hpp"
#include "flight/flight_dynamics.hpp"
#include "pc/machine.hpp"
#include "pc/virtual_host.hpp"
#include "shell/flight.hpp"
#include "shell/game.hpp"
#include "shell/reset.hpp"
#include "world/world_words.hpp"

namespace {

using flight::key_down;
using flight::key_left;
using flight::key_pgup;
using flight::key_right;
using flight::key_up;

constexpr uint32_t centre_fixed = uint32_t{16384} << 16;

// A new program, reset as before every flight: on the home pad, engine and rotor stopped.
std::unique_ptr<Game> on_the_pad() {
    auto g = std::make_unique<Game>();
    shell::reset_game_state(*g);
    return g;
}

// Level flight at a height, the stick centred.
std::unique_ptr<Game> flying(int16_t altitude, int16_t airspeed) {
    auto g = on_the_pad();
    g->heli.altitude = altitude;
    g->heli.airspeed = airspeed;
    g->state.at_base = 0;
    return g;
}

void set_attitude(HeliState& h, int16_t horizon_y, int16_t bank) {
    h.horizon_y = horizon_y;
    h.cyclic_pitch = static_cast<int16_t>(100 - horizon_y);
    h.bank = bank;
    h.view_roll = static_cast<uint16_t>(-bank / 4);
}

void expect_attitude_invariants(const HeliState& h) {
    EXPECT_EQ(h.horizon_y + h.cyclic_pitch, 100);
    EXPECT_EQ(h.view_roll, static_cast<uint16_t>(-h.bank / 4));
}

// A moment of the day whose clock reads `hundredths`; the virtual clock stands still there.
uint64_t clocks_reading(uint8_t hundredths) {
    constexpr uint32_t noon_tick = pc::VirtualHost::noon_clocks / pc::clocks_per_tick;
    for (uint32_t tick = noon_tick; tick < noon_tick + 100000; ++tick) {
        if (pc::time_of_day_from_ticks(tick).hundredths == hundredths) {
            return uint64_t{tick} * pc::clocks_per_tick;
        }
    }
    ADD_FAILURE() << "no tick reads " << int{hundredths};
    return 0;
}

// The generator's next value will be `n` in its low bits.
void next_random_is(Game& g, uint8_t n) {
    g.random.rng_state = {0, 0x5A, 0xA5, 0, static_cast<uint8_t>(n - 1)};
}

// The player at the keyboard of a machine whose clock moves only while the game waits: a tick
// is 5.49 hundredths, so the frame loop's wait for 15 takes three ticks a frame. Types the keys
// given for a frame at that frame's key step; a key poll after the game waited and before the
// key step (the crash path's "Press any key") gets the space bar.
class Pilot : public pc::VirtualHost {
  public:
    explicit Pilot(uint32_t start_tick) : VirtualHost(uint64_t{start_tick} * pc::clocks_per_tick) {}

    void type_at(uint16_t frame, uint8_t direction_key) {
        keys_.push_back({frame, {0, direction_key}});
    }

    void idle_until(uint64_t clocks) override {
        VirtualHost::idle_until(clocks);
        waiting_ = true;
    }
    void pump(pc::Machine& machine) override {
        if (waiting_ && !machine.keyboard().code_waiting()) {
            machine.keyboard().type({' ', 0x39});
        }
    }
    void key_step(pc::Machine& machine, uint16_t frame_count) override {
        waiting_ = false;
        for (const auto& [frame, key] : keys_) {
            if (frame == frame_count) {
                machine.keyboard().type(key);
            }
        }
    }

  private:
    std::vector<std::pair<uint16_t, pc::Keystroke>> keys_;
    bool waiting_ = false;
};

// The flight start and the frame loop, from the helicopter as the test left it. Nothing in the
// world fires at it (the shooter list ends at once): the flight model, not the enemy, is flown.
void take_off(Game& g, Pilot& pilot) {
    g.world_data[g.mission.shooter_list] = world::end_marker;
    g.pc.attach(&pilot);
    shell::start_flight(g);
}

// Frames of the loop up to and including frame `last`, each expected to go on to the next.
void fly_to(Game& g, uint16_t last) {
    while (g.state.frame_count != last) {
        ASSERT_EQ(shell::run_frame(g), shell::FrameEnd::next_frame)
            << "frame " << g.state.frame_count + 1;
    }
}

// --- lift, climb and target airspeed ---

TEST(LiftTable, MoreCollectiveNeverLiftsLess) {
    for (int row = 0; row < lift_rows; ++row) {
        for (int c = 1; c < lift_columns; ++c) {
            EXPECT_LE(lift_table[row][c - 1], lift_table[row][c]) << "row " << row << " c" << c;
        }
    }
}

TEST(UpdateVertical, RowIsTheRotorBandOf512AndColumnTheCollective) {
    for (int row = 0; row < lift_rows; ++row) {
        const int band_low = row * lift_rotor_band;
        const int band_high = std::min(band_low + lift_rotor_band - 1, 6500);
        for (const int rotor : {band_low, band_high}) {
            for (uint8_t c = 1; c <= 15; ++c) {
                auto g = flying(1000, 0);
                g->heli.rotor_rpm = static_cast<int16_t>(rotor);
                g->heli.collective = c;
                flight::update_vertical(*g);
                EXPECT_EQ(g->heli.climb_rate, lift_table[row][c])
                    << "rotor " << rotor << " collective " << int{c};
            }
        }
    }
}

TEST(UpdateVertical, ClimbAndTargetAirspeedFromRotorCollectiveAndCyclic) {
    struct Case {
        int16_t rotor;
        uint8_t collective;
        int16_t altitude;
        int16_t cyclic;
        int16_t climb;
        int16_t target;
    };
    const Case cases[] = {
        {0, 7, 0, 0, 0, 0},       // standing, engine stopped: row 0 sinks, the ground holds
        {0, 7, 1, 0, -7, 0},      // the same just above the ground sinks
        {4096, 5, 100, 0, 0, 0},  // hover
        {4607, 5, 100, 0, 0, 0},
        {4096, 6, 100, 0, 1, 0},  // one collective step up climbs
        {511, 15, 100, 0, -3, 0},
        {512, 15, 100, 0, 1, 0},
        {6500, 15, 3400, 0, 15, 0},     // at the ceiling still lifts
        {6500, 15, 3401, 0, 0, 0},      // above it no positive lift
        {6500, 15, 3401, 20, -2, 210},  // only the cyclic's share: (320 + 6500) / 32 = 213
        {0, 7, 3500, 0, -7, 0},         // sinking is not stopped by the ceiling
        {5000, 7, 100, 10, 0, 161},     // (160 + 5000) / 32; lift 1 less 10 >> 3
        {5000, 7, 100, -10, 0, -162},   // the floor of -5160 / 32: backwards, fast
        {6500, 7, 100, -40, -2, -224},
        {6500, 7, 100, 60, -4, 210},
        {5000, 7, 0, 10, 0, 0},  // on the ground no target speed, and row 9 lifts
        {0, 7, 100, 10, -8, 5},
        {0, 7, 100, -10, -8, -5},
        {0, 13, 100, 0, -4, 0},  // engine cut: row 0 at high collective
        {0, 15, 100, 0, -3, 0},
        {0, 15, 100, 20, -5, 10},  // and the cyclic's share
    };
    for (const Case& c : cases) {
        auto g = flying(c.altitude, 0);
        g->heli.rotor_rpm = c.rotor;
        g->heli.collective = c.collective;
        g->heli.cyclic_pitch = c.cyclic;
        g->heli.target_airspeed = 99;
        flight::update_vertical(*g);
        EXPECT_EQ(g->heli.climb_rate, c.climb)
            << "rotor " << c.rotor << " collective " << int{c.collective} << " altitude "
            << c.altitude << " cyclic " << c.cyclic;
        EXPECT_EQ(g->heli.target_airspeed, c.target)
            << "rotor " << c.rotor << " altitude " << c.altitude << " cyclic " << c.cyclic;
    }
}

TEST(UpdateVertical, LeavingTheGroundClearsAtBase) {
    auto g = on_the_pad();
    flight::update_vertical(*g);
    EXPECT_EQ(g->state.at_base, 1);
    g->heli.altitude = 1;
    flight::update_vertical(*g);
    EXPECT_EQ(g->state.at_base, 0);
}

// --- motion, wind and fuel ---

TEST(MoveHelicopter, SlowFlightKeepsItsFraction) {
    auto g = on_the_pad();
    g->heli.heading = 0;
    g->heli.airspeed = 1;  // 255 x 8 = 2040 sixty-five-thousandths of a unit a frame
    for (int frame = 1; frame <= 33; ++frame) {
        flight::move_helicopter(*g);
        EXPECT_EQ(g->heli.heli_x_fixed, centre_fixed + 2040u * frame);
        EXPECT_EQ(g->heli.heli_x, g->heli.heli_x_fixed >> 16);
    }
    EXPECT_EQ(g->heli.heli_x, 16385);  // 33 x 2040 passes 65536; 32 x 2040 does not
    EXPECT_EQ(g->heli.heli_z, 16384);
    EXPECT_EQ(g->heli.heli_z_fixed, centre_fixed);
}

TEST(MoveHelicopter, AlongTheHeadingForwardAndBackward) {
    struct Case {
        uint8_t heading;
        int16_t airspeed;
        int frames;
        int32_t dx;
        int32_t dz;
        uint16_t x;
        uint16_t z;
    };
    const Case cases[] = {
        {64, 100, 10, 0, 2040000, 16384, 16415},   // north
        {128, 100, 1, -204000, 0, 16380, 16384},   // west: the integer part floors
        {64, -20, 1, 0, -40800, 16384, 16383},     // backwards
        {32, 64, 1, 92160, 92160, 16385, 16385},   // north-east, sin = cos = 180
        {192, 210, 4, 0, -1713600, 16384, 16357},  // south at full speed
    };
    for (const Case& c : cases) {
        auto g = on_the_pad();
        g->heli.heading = c.heading;
        g->heli.airspeed = c.airspeed;
        for (int i = 0; i < c.frames; ++i) {
            flight::move_helicopter(*g);
        }
        EXPECT_EQ(g->heli.heli_x_fixed, centre_fixed + static_cast<uint32_t>(c.dx))
            << "heading " << int{c.heading};
        EXPECT_EQ(g->heli.heli_z_fixed, centre_fixed + static_cast<uint32_t>(c.dz))
            << "heading " << int{c.heading};
        EXPECT_EQ(g->heli.heli_x, c.x) << "heading " << int{c.heading};
        EXPECT_EQ(g->heli.heli_z, c.z) << "heading " << int{c.heading};
    }
}

TEST(MoveHelicopter, PositionsWrapRoundTheWorld) {
    auto g = on_the_pad();
    g->heli.heli_x_fixed = 0xFFFF0000;
    g->heli.heading = 0;
    g->heli.airspeed = 100;  // 204000 = 31CE0h
    flight::move_helicopter(*g);
    EXPECT_EQ(g->heli.heli_x_fixed, 0x00021CE0u);
    EXPECT_EQ(g->heli.heli_x, 2);

    g->heli.heli_x_fixed = 0;
    g->heli.heading = 128;
    flight::move_helicopter(*g);
    EXPECT_EQ(g->heli.heli_x_fixed, 0u - 204000u);
    EXPECT_EQ(g->heli.heli_x, 65532);
}

TEST(MoveHelicopter, TheWindCarriesOnlyFromTwentyUp) {
    struct Case {
        int16_t altitude;
        int16_t wind_speed;
        uint8_t wind_direction;
        int32_t dx;
        int32_t dz;
    };
    const Case cases[] = {
        {19, 12, 0, 0, 0},        {0, 55, 64, 0, 0}, {20, 12, 0, 12240, 0},  // 255 x 12 x 4
        {3000, 12, 0, 12240, 0},  {20, 0, 0, 0, 0},  {20, 55, 192, 0, -56100},
        {100, 6, 42, 3144, 5256},  // cos 42 = 131, sin 42 = 219
    };
    for (const Case& c : cases) {
        auto g = flying(c.altitude, 0);
        g->state.wind_speed = c.wind_speed;
        g->state.wind_direction = c.wind_direction;
        flight::move_helicopter(*g);
        EXPECT_EQ(g->heli.heli_x_fixed, centre_fixed + static_cast<uint32_t>(c.dx))
            << "altitude " << c.altitude << " wind " << c.wind_speed;
        EXPECT_EQ(g->heli.heli_z_fixed, centre_fixed + static_cast<uint32_t>(c.dz))
            << "altitude " << c.altitude << " wind " << c.wind_speed;
    }
}

TEST(MoveHelicopter, TheEngineBurnsUpToThreeAFrameAndTheTankStopsAtEmpty) {
    struct Case {
        uint16_t fuel;
        uint16_t engine;
        uint16_t left;
    };
    const Case cases[] = {
        {100, 6500, 97}, {100, 2047, 100}, {100, 2048, 99}, {100, 4096, 98},
        {2, 6500, 0},    {3, 6500, 0},     {0, 0, 0},       {32767, 6143, 32765},
    };
    for (const Case& c : cases) {
        auto g = on_the_pad();
        g->heli.fuel = c.fuel;
        g->heli.engine_rpm = c.engine;
        flight::move_helicopter(*g);
        EXPECT_EQ(g->heli.fuel, c.left) << "fuel " << c.fuel << " engine " << c.engine;
    }
}

// --- attitude controls ---

TEST(AttitudeControls, TheBankLevelsOneStepOnOddFramesWithTheStickLetGo) {
    struct Case {
        uint16_t frame;
        uint8_t key;
        int16_t bank;
        int16_t levelled;
    };
    const Case cases[] = {
        {1, 0, 32, 16},    {2, 0, 32, 32},      {1, 0, -32, -16}, {2, 0, -32, -32},
        {65535, 0, 16, 0}, {1, key_up, 32, 32}, {1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        auto g = flying(100, 0);
        set_attitude(g->heli, 100, c.bank);
        g->state.frame_count = c.frame;
        g->input.direction_key = c.key;
        flight::apply_attitude_controls(*g);
        EXPECT_EQ(g->heli.bank, c.levelled) << "frame " << c.frame << " bank " << c.bank;
        expect_attitude_invariants(g->heli);
    }
}

TEST(AttitudeControls, OutOfALeftBankTheTurnGoesOnEvenNearTheGround) {
    // A left bank levelling goes straight to the turn; a right bank levelling is then held by
    // the height test and gives none.
    auto left = flying(5, 100);
    set_attitude(left->heli, 100, -32);
    left->state.frame_count = 1;
    flight::apply_attitude_controls(*left);
    EXPECT_EQ(left->heli.bank, -16);
    EXPECT_EQ(left->heli.heading, 68);  // 8 x -16 / 3 = -42, limited to -4

    auto right = flying(5, 100);
    set_attitude(right->heli, 100, 32);
    right->state.frame_count = 1;
    flight::apply_attitude_controls(*right);
    EXPECT_EQ(right->heli.bank, 16);
    EXPECT_EQ(right->heli.heading, 64);
}

TEST(AttitudeControls, BanksFromThirtyUnsignedOtherwiseYawsOrPitches) {
    struct Case {
        int16_t airspeed;
        int16_t altitude;
        uint8_t key;
        int16_t bank;
        int16_t horizon_y;
        uint8_t heading;
    };
    const Case cases[] = {
        {30, 100, key_right, 16, 100, 63},  // banks; no turn below 32, so the key yaws
        {29, 100, key_right, 0, 100, 63},   // too slow to bank: yaw only
        {31, 100, key_left, -16, 100, 65},
        {-1, 100, key_right, 16, 100, 68},  // backwards counts as fast; the turn reverses
        {-30, 100, key_left, -16, 100, 60},
        {100, 7, key_right, 0, 100, 63},  // too low
        {100, 8, key_right, 16, 100, 60},
        {100, 100, key_pgup, 16, 100, 60},  // at speed a diagonal only banks
        {20, 100, key_pgup, 0, 90, 64},     // slower it only pitches
        {-5, 100, key_up, 0, 90, 64},       // Up is no bank key at any speed
    };
    for (const Case& c : cases) {
        auto g = flying(c.altitude, c.airspeed);
        g->state.frame_count = 2;
        g->input.direction_key = c.key;
        flight::apply_attitude_controls(*g);
        EXPECT_EQ(g->heli.bank, c.bank) << "airspeed " << c.airspeed << " altitude " << c.altitude;
        EXPECT_EQ(g->heli.horizon_y, c.horizon_y) << "airspeed " << c.airspeed;
        EXPECT_EQ(g->heli.heading, c.heading) << "airspeed " << c.airspeed;
        expect_attitude_invariants(g->heli);
    }
}

TEST(AttitudeControls, HowFarTheBankGoesDependsOnTheHorizon) {
    struct Case {
        int16_t horizon_y;
        uint8_t key;
        int16_t furthest;
    };
    const Case cases[] = {
        {100, key_right, 32}, {100, key_left, -32}, {80, key_right, 48},
        {90, key_right, 48},  {90, key_left, -48},  {40, key_right, 0},
        {40, key_left, 0},    {130, key_right, 0},  {130, key_left, 0},
    };
    for (const Case& c : cases) {
        auto g = flying(500, 100);
        set_attitude(g->heli, c.horizon_y, 0);
        for (int frame = 0; frame < 6; ++frame) {
            g->input.direction_key = c.key;
            flight::apply_attitude_controls(*g);
        }
        EXPECT_EQ(g->heli.bank, c.furthest) << "horizon_y " << c.horizon_y;
        expect_attitude_invariants(g->heli);
    }
}

TEST(AttitudeControls, PitchStopsWhereAnEndOfTheHorizonWouldLeave) {
    struct Case {
        int16_t horizon_y;
        int16_t bank;
        uint8_t key;
        int16_t furthest;
    };
    const Case cases[] = {
        {100, 0, key_up, 40},      {100, 0, key_down, 140}, {100, 16, key_down, 130},
        {100, -16, key_down, 130}, {100, 16, key_up, 60},   {80, 48, key_down, 100},
        {80, 48, key_up, 80},
    };
    for (const Case& c : cases) {
        auto g = flying(500, 0);
        set_attitude(g->heli, c.horizon_y, c.bank);
        for (int frame = 0; frame < 12; ++frame) {
            g->input.direction_key = c.key;
            flight::apply_attitude_controls(*g);
        }
        EXPECT_EQ(g->heli.horizon_y, c.furthest)
            << "from " << c.horizon_y << " bank " << c.bank << " key " << int{c.key};
        EXPECT_EQ(g->heli.bank, c.bank);
        expect_attitude_invariants(g->heli);
    }
}

TEST(AttitudeControls, TheBankTurnDividesTowardZeroAndIsLimitedToFour) {
    struct Case {
        int16_t bank;
        int16_t airspeed;
        int turn;  // heading change
    };
    const Case cases[] = {
        {32, 100, -4},  // 256 / 3 = 85
        {16, -20, 4},   // d = -1: -128, the turn reversed
        {16, 31, 0},      {16, 32, -4}, {-16, 32, 4}, {16, 1056, -3},  // d = 33: 128 / 33
        {-16, 1056, 3},                  // -128 / 33 is -3, not the floor -4
        {16, -1056, 3},                  // d = -33: -3
        {16, -1376, 2},                  // d = -43: -2
        {-16, -1376, -2}, {16, -33, 4},  // -33 >> 5 is -2
    };
    for (const Case& c : cases) {
        auto g = flying(500, c.airspeed);
        set_attitude(g->heli, 100, c.bank);
        g->state.frame_count = 2;
        flight::apply_attitude_controls(*g);
        EXPECT_EQ(g->heli.heading, static_cast<uint8_t>(64 + c.turn))
            << "bank " << c.bank << " airspeed " << c.airspeed;
    }
}

TEST(AttitudeControls, ATurningHelicopterDoesNotAlsoYawWithTheKeys) {
    auto g = flying(500, 100);
    set_attitude(g->heli, 100, 32);  // no further bank at horizon 100
    g->input.direction_key = key_right;
    flight::apply_attitude_controls(*g);
    EXPECT_EQ(g->heli.bank, 32);
    EXPECT_EQ(g->heli.heading, 60);
}

TEST(AttitudeControls, LeftAndRightYawByOneWhenSlowOrLow) {
    struct Case {
        int16_t altitude;
        int16_t airspeed;
        uint8_t key;
        uint8_t heading;
    };
    const Case cases[] = {
        {0, 0, key_right, 255}, {0, 0, key_left, 1}, {100, 10, key_right, 255},
        {100, 10, key_left, 1}, {0, 0, key_up, 0},   {3, 100, key_left, 1},
    };
    for (const Case& c : cases) {
        auto g = flying(c.altitude, c.airspeed);
        g->heli.heading = 0;
        g->input.direction_key = c.key;
        flight::apply_attitude_controls(*g);
        EXPECT_EQ(g->heli.heading, c.heading)
            << "altitude " << c.altitude << " airspeed " << c.airspeed << " key " << int{c.key};
    }
}

TEST(AttitudeControls, ThePedalYawsOutsideItsNeutralBand) {
    const int yaw[17] = {0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1, -1};
    for (uint8_t pedal = 1; pedal <= 16; ++pedal) {
        auto g = on_the_pad();
        g->heli.pedal = pedal;
        flight::apply_attitude_controls(*g);
        EXPECT_EQ(g->heli.heading, 64 + yaw[pedal]) << "pedal " << int{pedal};
    }
    // Added to a bank turn.
    auto g = flying(500, 100);
    set_attitude(g->heli, 100, 32);
    g->heli.pedal = 11;
    flight::apply_attitude_controls(*g);
    EXPECT_EQ(g->heli.heading, 59);
}

// --- the half-rate update ---

TEST(HalfRateUpdate, TheEngineWindsDownToALoweredLimit) {
    struct Case {
        uint16_t engine;
        uint16_t limit;
        uint16_t after;
    };
    const Case cases[] = {
        {6500, 6500, 6500}, {6500, 6000, 6490}, {6001, 6000, 5991}, {5, 0, 0}, {10, 0, 0},
    };
    for (const Case& c : cases) {
        auto g = flying(500, 0);
        g->heli.engine_rpm = c.engine;
        g->heli.rotor_rpm = static_cast<int16_t>(c.after);
        g->heli.engine_rpm_max = c.limit;
        flight::half_rate_update(*g);
        EXPECT_EQ(g->heli.engine_rpm, c.after) << "engine " << c.engine << " limit " << c.limit;
    }
}

TEST(HalfRateUpdate, TheRotorCatchesUpByAGrowingStepThenTheStepRestarts) {
    auto g = on_the_pad();
    g->heli.engine_rpm = 3000;
    for (int k = 1; k <= 76; ++k) {
        flight::half_rate_update(*g);
        ASSERT_EQ(g->heli.rotor_rpm, k * (k + 1) / 2) << "update " << k;
        ASSERT_EQ(g->heli.rotor_spinup_step, k);
    }
    flight::half_rate_update(*g);  // 2926 + 77 passes 3000
    EXPECT_EQ(g->heli.rotor_rpm, 3000);
    EXPECT_EQ(g->heli.rotor_spinup_step, 0);
    flight::half_rate_update(*g);
    EXPECT_EQ(g->heli.rotor_rpm, 3000);
    g->heli.engine_rpm = 3100;
    flight::half_rate_update(*g);
    EXPECT_EQ(g->heli.rotor_rpm, 3001);
}

TEST(HalfRateUpdate, ASpinUpCutShortByTheMissionEndGoesOnWithItsStep) {
    auto g = on_the_pad();
    g->heli.engine_rpm = 3000;
    for (int k = 0; k < 5; ++k) {
        flight::half_rate_update(*g);
    }
    ASSERT_EQ(g->heli.rotor_rpm, 15);
    shell::reset_game_state(*g);
    EXPECT_EQ(g->heli.rotor_rpm, 0);
    EXPECT_EQ(g->heli.rotor_spinup_step, 5);
    g->heli.engine_rpm = 3000;
    flight::half_rate_update(*g);
    EXPECT_EQ(g->heli.rotor_rpm, 6);
    EXPECT_EQ(g->heli.rotor_spinup_step, 6);
}

TEST(HalfRateUpdate, TheRotorIsBrakedByItsPitchButKeepsTurningInTheAir) {
    struct Case {
        int16_t rotor;
        uint16_t engine;
        uint8_t collective;
        int16_t altitude;
        int16_t after;
    };
    const Case cases[] = {
        {3000, 0, 7, 100, 2944}, {3000, 2000, 15, 0, 2880}, {250, 0, 7, 100, 200},
        {250, 0, 7, 0, 194},     {200, 0, 15, 100, 200},    {200, 100, 7, 100, 200},
        {50, 0, 7, 100, 200},    {50, 0, 7, 0, 0},          {56, 0, 7, 0, 0},
        {57, 0, 7, 0, 1},
    };
    for (const Case& c : cases) {
        auto g = flying(c.altitude, 0);
        g->heli.rotor_rpm = c.rotor;
        g->heli.engine_rpm = c.engine;
        g->heli.collective = c.collective;
        flight::half_rate_update(*g);
        EXPECT_EQ(g->heli.rotor_rpm, c.after) << "rotor " << c.rotor << " collective "
                                              << int{c.collective} << " altitude " << c.altitude;
    }
}

TEST(HalfRateUpdate, WithNoFuelTheEngineLosesFiftyAnUpdate) {
    auto g = flying(500, 0);
    g->heli.fuel = 0;
    g->heli.engine_rpm = 3000;
    g->heli.rotor_rpm = 3000;
    flight::half_rate_update(*g);
    EXPECT_EQ(g->heli.engine_rpm, 2950);
    for (int k = 1; k < 60; ++k) {
        flight::half_rate_update(*g);
    }
    EXPECT_EQ(g->heli.engine_rpm, 0);

    g->heli.engine_rpm = 30;
    flight::half_rate_update(*g);
    EXPECT_EQ(g->heli.engine_rpm, 0);
}

TEST(HalfRateUpdate, RefuellingOnABaseNeedsTheEngineStopped) {
    auto g = on_the_pad();
    g->heli.fuel = 0;
    for (int k = 1; k <= 127; ++k) {
        flight::half_rate_update(*g);
        ASSERT_EQ(g->heli.fuel, 256 * k);
    }
    flight::half_rate_update(*g);  // from 32512 the last step tops up to a full tank
    EXPECT_EQ(g->heli.fuel, 32767);
    flight::half_rate_update(*g);
    EXPECT_EQ(g->heli.fuel, 32767);

    struct Case {
        uint8_t at_base;
        uint16_t engine;
        uint16_t fuel;
        uint16_t after;
    };
    const Case cases[] = {
        {1, 100, 1000, 1000},  // engine running
        {0, 0, 1000, 1000},    // not on a base
        {1, 0, 32513, 32513},  // no room for a whole step
        {1, 0, 32512, 32767}, {1, 0, 1000, 1256},
    };
    for (const Case& c : cases) {
        auto h = on_the_pad();
        h->state.at_base = c.at_base;
        h->heli.engine_rpm = c.engine;
        h->heli.rotor_rpm = static_cast<int16_t>(c.engine);
        h->heli.fuel = c.fuel;
        flight::half_rate_update(*h);
        EXPECT_EQ(h->heli.fuel, c.after)
            << "at_base " << int{c.at_base} << " engine " << c.engine << " fuel " << c.fuel;
    }
}

TEST(HalfRateUpdate, TheWindChangesOnEveryEighthFrameByTheClockAndTheGenerator) {
    struct Case {
        uint16_t frame;
        uint8_t hundredths;
        uint8_t n;  // the generator's low four bits
        int16_t speed;
        int16_t speed_max;
        int veer;
        int16_t new_speed;
    };
    const Case cases[] = {
        {8, 95, 7, 6, 12, 8, 6},    {8, 90, 14, 6, 12, 8, 12},  // at most the maximum
        {8, 10, 0, 6, 12, -8, 0},                               // at least 0
        {8, 0, 3, 6, 12, -8, 2},    {8, 11, 0, 6, 12, 0, 6},    // no change at all
        {8, 89, 0, 6, 12, 0, 6},    {6, 95, 0, 6, 12, 0, 6},    // not an eighth frame
        {0, 95, 0, 6, 12, 8, 0},    {65528, 99, 0, 6, 12, 8, 0},
        {8, 95, 15, 6, 12, 8, 6},    // veers, the speed stays
        {8, 95, 15, 30, 12, 8, 30},  // above a new mission's maximum until it changes
        {8, 95, 7, 30, 12, 8, 12},  {8, 95, 0, 40, 55, 8, 30},  // above 35: -10..+4
        {8, 95, 14, 40, 55, 8, 44}, {8, 95, 14, 35, 55, 8, 42},
        {8, 95, 0, 36, 55, 8, 26},
    };
    for (const Case& c : cases) {
        pc::VirtualHost clock{clocks_reading(c.hundredths)};
        auto g = flying(500, 0);
        g->pc.attach(&clock);
        g->state.frame_count = c.frame;
        g->state.wind_direction = 250;
        g->state.wind_speed = c.speed;
        g->state.wind_speed_max = c.speed_max;
        next_random_is(*g, c.n);
        const auto random_before = g->random.rng_state;
        flight::half_rate_update(*g);
        EXPECT_EQ(g->state.wind_direction, static_cast<uint8_t>(250 + c.veer))
            << "frame " << c.frame << " hundredths " << int{c.hundredths};
        EXPECT_EQ(g->state.wind_speed, c.new_speed)
            << "frame " << c.frame << " n " << int{c.n} << " speed " << c.speed;
        // The generator is drawn only when the wind veers.
        EXPECT_EQ(g->random.rng_state != random_before, c.veer != 0) << "frame " << c.frame;
        g->pc.attach(nullptr);
    }
}

// --- scripted flights through the frame loop ---

TEST(ScriptedFlight, FromThePadUpThroughForwardFlightIntoABankedTurn) {
    // 12:00:00.27. Frame k starts 3k ticks later, so frames 8, 16, ..., 56 read the hundredths
    // 59, 90, 22, 54, 86, 18 and 50: the wind veers at the end of frame 16 only.
    Pilot pilot{786525};
    auto g = on_the_pad();
    HeliState& h = g->heli;
    // Engine and rotor were run up before the flight ('+' 65 times on the pad), the rotor one
    // short of row 12; an engine far ahead of a standing rotor would bring the failure model in.
    h.engine_rpm = 6500;
    h.rotor_rpm = 6143;
    // The wind of the load, 6 toward 42, goes on blowing: the reset leaves it.
    pilot.type_at(27, key_up);
    pilot.type_at(27, key_up);  // a second key in the same frame is lost
    pilot.type_at(58, key_right);
    pilot.type_at(59, key_right);
    take_off(*g, pilot);

    fly_to(*g, 1);  // row 11 at collective 7 lifts 2
    EXPECT_EQ(h.altitude, 2);
    EXPECT_EQ(g->state.at_base, 1);  // the pad is left by the next frame's climb
    fly_to(*g, 2);
    EXPECT_EQ(h.altitude, 4);
    EXPECT_EQ(g->state.at_base, 0);
    EXPECT_EQ(h.rotor_rpm, 6144);  // the first half-rate step, at the end of the frame
    fly_to(*g, 3);
    EXPECT_EQ(h.altitude, 7);  // row 12 lifts 3
    fly_to(*g, 7);
    EXPECT_EQ(h.altitude, 19);
    EXPECT_EQ(h.heli_x_fixed, centre_fixed);  // no wind below 20
    EXPECT_EQ(h.heli_z_fixed, centre_fixed);
    fly_to(*g, 8);
    // Up to 22 before the move: the wind carries it, (131, 219) x 6 x 4.
    EXPECT_EQ(h.altitude, 22);
    EXPECT_EQ(h.heli_x_fixed, centre_fixed + 3144);
    EXPECT_EQ(h.heli_z_fixed, centre_fixed + 5256);
    fly_to(*g, 16);
    // Frames 8..16 drifted toward 42; then the hundredths 90 veer the wind to 50. The generator,
    // seeded at the start from 12:00:00.27 (27, 0, 0, 12, and the load's 0), draws
    // 27 + 12 + 1 = 40: n = 8, and the speed becomes 6 - 7 + 8 = 7.
    EXPECT_EQ(h.heli_x_fixed, centre_fixed + 9 * 3144);
    EXPECT_EQ(h.heli_z_fixed, centre_fixed + 9 * 5256);
    EXPECT_EQ(g->state.wind_direction, 50);
    EXPECT_EQ(g->state.wind_speed, 7);
    fly_to(*g, 17);  // the new wind from the next move: (86, 240) x 7 x 4
    EXPECT_EQ(h.heli_x_fixed, centre_fixed + 9 * 3144 + 2408);
    EXPECT_EQ(h.heli_z_fixed, centre_fixed + 9 * 5256 + 6720);

    fly_to(*g, 27);  // Up: nose down one step, after this frame's climb of 3
    EXPECT_EQ(h.altitude, 79);
    EXPECT_EQ(h.cyclic_pitch, 10);
    EXPECT_EQ(h.horizon_y, 90);
    EXPECT_EQ(h.target_airspeed, 0);
    fly_to(*g, 28);
    EXPECT_EQ(h.target_airspeed, 199);  // the rotor after 13 steps, 6143 + 91: (160 + 6234) / 32
    EXPECT_EQ(h.climb_rate, 2);         // 3 less 10 >> 3
    EXPECT_EQ(h.altitude, 81);
    EXPECT_EQ(h.airspeed, 1);
    fly_to(*g, 52);
    EXPECT_EQ(h.rotor_rpm, 6494);  // 6143 + 26 x 27 / 2
    fly_to(*g, 54);
    EXPECT_EQ(h.rotor_rpm, 6500);  // the 27th step passes the engine
    EXPECT_EQ(h.rotor_spinup_step, 0);
    fly_to(*g, 57);
    EXPECT_EQ(h.airspeed, 30);
    EXPECT_EQ(h.altitude, 139);
    // North along heading 64 at 0..29 in frames 28..57, each frame's move before its airspeed
    // step (255 x 8 x 435), and the wind: 9 frames toward 42, 41 toward 50.
    EXPECT_EQ(h.heli_z_fixed, centre_fixed + 887400 + 9 * 5256 + 41 * 6720);
    EXPECT_EQ(h.heli_x_fixed, centre_fixed + 9 * 3144 + 41 * 2408);
    EXPECT_EQ(h.heli_z, 16402);
    EXPECT_EQ(h.heli_x, 16385);

    fly_to(*g, 58);  // Right at airspeed 31: banks, but too slow to turn: yaws
    EXPECT_EQ(h.bank, 16);
    EXPECT_EQ(h.heading, 63);
    EXPECT_EQ(h.heli_x_fixed, centre_fixed + 9 * 3144 + 42 * 2408);  // it moved before it yawed
    fly_to(*g, 59);  // Right at airspeed 32: banks on and turns 4
    EXPECT_EQ(h.bank, 32);
    EXPECT_EQ(h.view_roll, static_cast<uint16_t>(-8));
    EXPECT_EQ(h.heading, 59);
    // This frame's move went along 63 at 31: cos 63 = sin 1 = 6, so 6 x 31 x 8 east.
    EXPECT_EQ(h.heli_x_fixed, centre_fixed + 9 * 3144 + 43 * 2408 + 1488);
    const struct {
        int16_t bank;
        uint8_t heading;
    } let_go[] = {{32, 55}, {16, 51}, {16, 47}, {0, 47}};  // frames 60..63
    for (const auto& expected : let_go) {
        fly_to(*g, static_cast<uint16_t>(g->state.frame_count + 1));
        EXPECT_EQ(h.bank, expected.bank) << "frame " << g->state.frame_count;
        EXPECT_EQ(h.heading, expected.heading) << "frame " << g->state.frame_count;
        expect_attitude_invariants(h);
    }
    EXPECT_EQ(h.airspeed, 36);
    EXPECT_EQ(h.target_airspeed, 208);  // (160 + 6500) / 32
    EXPECT_EQ(h.altitude, 151);
    EXPECT_EQ(h.fuel, 32767 - 3 * 63);
    g->pc.attach(nullptr);
}

TEST(ScriptedFlight, EngineCutDescentLandsOnlyWithTheCyclicNearNeutral) {
    struct Case {
        int16_t cyclic;
        int16_t airspeed;
        bool lands;
        int frame;
    };
    const Case cases[] = {
        {0, 20, true, 4},                       // -3 a frame: 9, 6, 3, 0
        {10, 20, true, 3},                      // -4
        {-10, 20, true, 3}, {20, 20, true, 3},  // -5 is still a landing
        {30, 20, false, 2},                     // -6
        {0, 52, true, 4},                       // 49 at the touch-down
        {0, 53, false, 4},                      // 50
        {0, -100, true, 4},                     // backwards at any speed
    };
    for (const Case& c : cases) {
        Pilot pilot{786521};  // below 20 the wind does not carry it: the clock does not matter
        auto g = flying(12, c.airspeed);
        HeliState& h = g->heli;
        set_attitude(h, static_cast<int16_t>(100 - c.cyclic), 0);
        h.engine_rpm = 0;
        h.rotor_rpm = 250;
        h.collective = 15;
        take_off(*g, pilot);
        shell::FrameEnd end = shell::FrameEnd::next_frame;
        int frame = 0;
        while (end == shell::FrameEnd::next_frame && h.altitude > 0 && frame < 10) {
            end = shell::run_frame(*g);
            ++frame;
            if (frame == 2 && h.altitude > 0) {
                EXPECT_EQ(h.rotor_rpm, 200) << "the rotor keeps turning in the air";
            }
        }
        EXPECT_EQ(frame, c.frame) << "cyclic " << c.cyclic << " airspeed " << c.airspeed;
        if (c.lands) {
            // Down on the home pad, and the flight goes on.
            EXPECT_EQ(end, shell::FrameEnd::next_frame) << "cyclic " << c.cyclic;
            EXPECT_EQ(g->state.frame_count, c.frame);
            EXPECT_EQ(g->state.at_base, 1);
            EXPECT_EQ(h.altitude, 0);
            EXPECT_EQ(h.horizon_y, 100);
            EXPECT_EQ(h.cyclic_pitch, 0);
        } else {
            // The crash path ends with the reset and the way back to the menu.
            EXPECT_EQ(end, shell::FrameEnd::menu) << "cyclic " << c.cyclic;
            EXPECT_EQ(g->state.frame_count, 0);
        }
        g->pc.attach(nullptr);
    }
}

TEST(ScriptedFlight, TheFrameCountWrapsWithoutBreakingTheAlternation) {
    // 12:00:00.43: the third frame, frame 0, reads the hundredths 93, and the wind veers.
    Pilot pilot{786528};
    auto g = flying(500, 0);
    HeliState& h = g->heli;
    set_attitude(h, 80, 48);
    h.engine_rpm = 4200;
    h.rotor_rpm = 4096;
    h.collective = 5;
    g->state.frame_count = 65533;
    g->state.wind_direction = 0;
    take_off(*g, pilot);

    const struct {
        uint16_t frame;
        int16_t bank;
        int16_t rotor;
        uint8_t wind_direction;
    } frames[] = {
        {65534, 48, 4097, 0},  // even: the half-rate update
        {65535, 32, 4097, 0},  // odd: one step toward level
        {0, 32, 4099, 8},      // even, and a multiple of 8: the wind veers
        {1, 16, 4099, 8},
    };
    for (const auto& expected : frames) {
        ASSERT_EQ(shell::run_frame(*g), shell::FrameEnd::next_frame);
        ASSERT_EQ(g->state.frame_count, expected.frame);
        EXPECT_EQ(h.bank, expected.bank) << "frame " << expected.frame;
        EXPECT_EQ(h.rotor_rpm, expected.rotor) << "frame " << expected.frame;
        EXPECT_EQ(g->state.wind_direction, expected.wind_direction) << "frame " << expected.frame;
    }
    g->pc.attach(nullptr);
}

}  // namespace
