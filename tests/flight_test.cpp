// The flight model: lift, climb, motion, wind, fuel, attitude, engine and rotor, frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "data/lift_table.hpp"
#include "flight/direction_keys.hpp"
#include "flight/flight_dynamics.hpp"
#include "pc/machine.hpp"
#include "pc/virtual_host.hpp"
#include "shell/game.hpp"
#include "shell/landing.hpp"
#include "shell/reset.hpp"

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

enum class TouchDown { none, landing, crash };

// One frame of the flight loop as far as the flight model goes, in the loop's order; `key` is
// the direction key read this frame.
TouchDown fly_frame(Game& g, uint8_t key = 0) {
    HeliState& h = g.heli;
    g.state.frame_count = static_cast<uint16_t>(g.state.frame_count + 1);
    flight::update_vertical(g);
    TouchDown touch = TouchDown::none;
    if (h.climb_rate != 0) {
        h.altitude = static_cast<int16_t>(h.altitude + h.climb_rate);
        if (h.altitude <= 0) {
            if (shell::touch_down_is_crash(g)) {
                return TouchDown::crash;
            }
            shell::land(g);
            touch = TouchDown::landing;
        }
    }
    flight::move_helicopter(g);
    if (h.airspeed != h.target_airspeed) {
        h.airspeed = static_cast<int16_t>(h.airspeed + (h.airspeed < h.target_airspeed ? 1 : -1));
    }
    g.input.direction_key = key;
    flight::apply_attitude_controls(g);
    if ((g.state.frame_count & 1) == 0) {
        flight::half_rate_update(g);
    }
    return touch;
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

// --- scripted flights through the frame loop's order ---

TEST(ScriptedFlight, FromThePadUpThroughForwardFlightIntoABankedTurn) {
    pc::VirtualHost clock{clocks_reading(50)};  // the wind never veers
    auto g = on_the_pad();
    g->pc.attach(&clock);
    HeliState& h = g->heli;
    h.engine_rpm = 6500;  // '+' 65 times on the pad
    // The wind of the load, 6 toward 42, goes on blowing: the reset leaves it.

    for (int frame = 1; frame <= 170; ++frame) {
        fly_frame(*g);
    }
    // The rotor's 85th step brought it to 3655; row 6 at collective 7 gave no lift till now.
    EXPECT_EQ(h.rotor_rpm, 3655);
    EXPECT_EQ(h.altitude, 0);
    EXPECT_EQ(g->state.at_base, 1);
    EXPECT_EQ(h.fuel, 32767 - 3 * 170);

    fly_frame(*g);  // 171: row 7 lifts 1
    EXPECT_EQ(h.altitude, 1);
    EXPECT_EQ(h.climb_rate, 1);
    EXPECT_EQ(g->state.at_base, 1);
    fly_frame(*g);
    EXPECT_EQ(g->state.at_base, 0);

    for (int frame = 173; frame <= 189; ++frame) {
        fly_frame(*g);
    }
    EXPECT_EQ(h.altitude, 19);
    EXPECT_EQ(h.heli_x_fixed, centre_fixed);  // no wind below 20
    for (int frame = 190; frame <= 212; ++frame) {
        fly_frame(*g);
    }
    EXPECT_EQ(h.altitude, 42);  // 1 a frame through rows 7..10
    for (int frame = 213; frame <= 222; ++frame) {
        fly_frame(*g);
    }
    EXPECT_EQ(h.altitude, 62);  // 2 a frame in row 11
    for (int frame = 223; frame <= 228; ++frame) {
        fly_frame(*g);
    }
    EXPECT_EQ(h.altitude, 80);     // 3 a frame in row 12
    EXPECT_EQ(h.rotor_rpm, 6500);  // the 114th step reached the engine
    EXPECT_EQ(h.rotor_spinup_step, 0);
    EXPECT_EQ(h.fuel, 32767 - 3 * 228);
    // Frames 190..228 drifted with the wind: 39 x (131, 219) x 6 x 4.
    EXPECT_EQ(h.heli_x_fixed, centre_fixed + 39 * 3144);
    EXPECT_EQ(h.heli_z_fixed, centre_fixed + 39 * 5256);
    EXPECT_EQ(h.heli_x, 16385);
    EXPECT_EQ(h.heli_z, 16387);

    fly_frame(*g, key_up);  // 229: nose down one step
    EXPECT_EQ(h.cyclic_pitch, 10);
    EXPECT_EQ(h.horizon_y, 90);
    EXPECT_EQ(h.altitude, 83);
    fly_frame(*g);
    EXPECT_EQ(h.target_airspeed, 208);  // (160 + 6500) / 32
    EXPECT_EQ(h.climb_rate, 2);
    EXPECT_EQ(h.airspeed, 1);
    for (int frame = 231; frame <= 259; ++frame) {
        fly_frame(*g);
    }
    EXPECT_EQ(h.airspeed, 30);
    EXPECT_EQ(h.altitude, 143);
    // North along heading 64 with 0..29 (255 x 8 x 435), and 70 frames of wind.
    EXPECT_EQ(h.heli_z_fixed, centre_fixed + 887400 + 70 * 5256);
    EXPECT_EQ(h.heli_x_fixed, centre_fixed + 70 * 3144);
    EXPECT_EQ(h.heli_z, 16403);
    EXPECT_EQ(h.heli_x, 16387);

    fly_frame(*g, key_right);  // 260, airspeed 31: banks, but too slow to turn: yaws
    EXPECT_EQ(h.bank, 16);
    EXPECT_EQ(h.heading, 63);
    fly_frame(*g, key_right);  // 261, airspeed 32: banks on and turns 4
    EXPECT_EQ(h.bank, 32);
    EXPECT_EQ(h.view_roll, static_cast<uint16_t>(-8));
    EXPECT_EQ(h.heading, 59);
    const struct {
        int16_t bank;
        uint8_t heading;
    } let_go[] = {{32, 55}, {16, 51}, {16, 47}, {0, 47}};  // frames 262..265
    for (const auto& expected : let_go) {
        fly_frame(*g);
        EXPECT_EQ(h.bank, expected.bank) << "frame " << g->state.frame_count;
        EXPECT_EQ(h.heading, expected.heading) << "frame " << g->state.frame_count;
        expect_attitude_invariants(h);
    }
    EXPECT_EQ(h.airspeed, 36);
    EXPECT_EQ(h.altitude, 155);
    EXPECT_EQ(h.fuel, 32767 - 3 * 265);
    g->pc.attach(nullptr);
}

TEST(ScriptedFlight, EngineCutDescentLandsOnlyWithTheCyclicNearNeutral) {
    struct Case {
        int16_t cyclic;
        int16_t airspeed;
        TouchDown outcome;
        int frame;
    };
    const Case cases[] = {
        {0, 20, TouchDown::landing, 4},   // -3 a frame: 9, 6, 3, 0
        {10, 20, TouchDown::landing, 3},  // -4
        {-10, 20, TouchDown::landing, 3}, {20, 20, TouchDown::landing, 3},  // -5 is still a landing
        {30, 20, TouchDown::crash, 2},                                      // -6
        {0, 52, TouchDown::landing, 4},                                     // 49 at the touch-down
        {0, 53, TouchDown::crash, 4},                                       // 50
        {0, -100, TouchDown::landing, 4},  // backwards at any speed
    };
    for (const Case& c : cases) {
        auto g = flying(12, c.airspeed);
        HeliState& h = g->heli;
        set_attitude(h, static_cast<int16_t>(100 - c.cyclic), 0);
        h.engine_rpm = 0;
        h.rotor_rpm = 250;
        h.collective = 15;
        g->state.wind_speed = 0;
        TouchDown touch = TouchDown::none;
        int frame = 0;
        while (touch == TouchDown::none && frame < 10) {
            touch = fly_frame(*g);
            ++frame;
            if (frame == 2 && touch == TouchDown::none) {
                EXPECT_EQ(h.rotor_rpm, 200) << "the rotor keeps turning in the air";
            }
        }
        EXPECT_EQ(touch, c.outcome) << "cyclic " << c.cyclic << " airspeed " << c.airspeed;
        EXPECT_EQ(frame, c.frame) << "cyclic " << c.cyclic << " airspeed " << c.airspeed;
        if (touch == TouchDown::landing) {
            EXPECT_EQ(h.altitude, 0);
            EXPECT_EQ(h.horizon_y, 100);
            EXPECT_EQ(h.cyclic_pitch, 0);
        }
    }
}

TEST(ScriptedFlight, TheFrameCountWrapsWithoutBreakingTheAlternation) {
    pc::VirtualHost clock{clocks_reading(95)};
    auto g = flying(500, 0);
    g->pc.attach(&clock);
    HeliState& h = g->heli;
    set_attitude(h, 80, 48);
    h.engine_rpm = 4200;
    h.rotor_rpm = 4096;
    h.collective = 5;
    g->state.frame_count = 65533;
    g->state.wind_direction = 0;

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
        fly_frame(*g);
        ASSERT_EQ(g->state.frame_count, expected.frame);
        EXPECT_EQ(h.bank, expected.bank) << "frame " << expected.frame;
        EXPECT_EQ(h.rotor_rpm, expected.rotor) << "frame " << expected.frame;
        EXPECT_EQ(g->state.wind_direction, expected.wind_direction) << "frame " << expected.frame;
    }
    g->pc.attach(nullptr);
}

}  // namespace
