// The joystick: counts, calibration, the eight directions with their threshold, and the buttons.
#include <gtest/gtest.h>

#include <memory>

#include "controls/joystick.hpp"
#include "missions/weapons.hpp"
#include "shell/game.hpp"

namespace {

std::unique_ptr<Game> calibrated_at(uint16_t x, uint16_t y) {
    auto g = std::make_unique<Game>();
    g->pc.game_port().set_stick(0, {true, x, y, 0});
    controls::calibrate_joystick(*g);
    return g;
}

void move_stick(Game& g, uint16_t x, uint16_t y, uint8_t pressed = 0) {
    g.pc.game_port().set_stick(0, {true, x, y, pressed});
}

TEST(Joystick, CalibrationMeasuresTheCentre) {
    auto g = calibrated_at(100, 120);
    EXPECT_EQ(g->input.joy_centre_x, 100);
    EXPECT_EQ(g->input.joy_centre_y, 120);
}

// Y read right after X waits first for Y's timer, still running from X's start, then counts
// from its own start; counts past the waiting loop's 10,000 reads and at the far end included.
TEST(Joystick, AxisCountsAcrossTheRange) {
    const uint16_t counts[][2] = {{1, 2},         {2, 1},     {9999, 10001}, {10001, 30000},
                                  {65535, 65535}, {65535, 1}, {40000, 12}};
    for (const auto& c : counts) {
        auto g = calibrated_at(c[0], c[1]);
        EXPECT_EQ(g->input.joy_centre_x, c[0]);
        EXPECT_EQ(g->input.joy_centre_y, c[1]);
        EXPECT_EQ(controls::read_game_port(*g, 1, 2), c[1]);
        EXPECT_EQ(controls::read_game_port(*g, 1, 1), c[0]);
    }
}

TEST(Joystick, NothingConnectedReadsZero) {
    auto g = std::make_unique<Game>();
    EXPECT_EQ(controls::read_game_port(*g, 1, 1), 0);
    EXPECT_EQ(controls::read_game_port(*g, 1, 2), 0);
    EXPECT_EQ(controls::read_game_port(*g, 1, 0), 3);  // no button
    controls::calibrate_joystick(*g);
    g->input.direction_key = 0x48;
    controls::read_joystick_direction(*g);
    EXPECT_EQ(g->input.direction_key, 0x48);  // the centre was measured the same way
}

TEST(Joystick, DirectionsAndThreshold) {
    struct Case {
        int dx, dy;
        uint8_t keyboard, expected;
    };
    const Case cases[] = {
        {0, 0, 0x48, 0x48},   {0, 0, 0, 0},      // centred: the keyboard's key stays
        {32, 0, 0x48, 0x4D},                     // right replaces the keyboard's up
        {31, 0, 0, 0},        {-31, -31, 0, 0},  // just inside the dead zone
        {-32, 0, 0, 0x4B},    {0, 32, 0, 0x50},    {0, -32, 0, 0x48},
        {40, -40, 0, 0x49},   {-40, -40, 0, 0x47}, {40, 40, 0, 0x51},
        {-40, 40, 0, 0x4F},   {0, 40, 0x4B, 0x4F},  // the keyboard's left with the stick down
        {0, -40, 0x4D, 0x49},
    };
    for (const Case& c : cases) {
        auto g = calibrated_at(200, 200);
        move_stick(*g, static_cast<uint16_t>(200 + c.dx), static_cast<uint16_t>(200 + c.dy));
        g->input.direction_key = c.keyboard;
        controls::read_joystick_direction(*g);
        EXPECT_EQ(g->input.direction_key, c.expected) << c.dx << "," << c.dy;
    }
}

TEST(Joystick, ButtonsDesignateOrFire) {
    const struct {
        uint8_t pressed;
        uint16_t reads;
        uint16_t index_after;
        uint16_t shots_after;
    } cases[] = {{0, 3, 0, 0}, {1, 2, 0, 1}, {2, 1, 1, 0}, {3, 0, 1, 0}};
    for (const auto& c : cases) {
        auto g = calibrated_at(200, 200);
        move_stick(*g, 200, 200, c.pressed);
        EXPECT_EQ(controls::read_game_port(*g, 1, 0), c.reads);
        g->targets.target_count = 3;
        missions::select_store(*g, Store::nine_mm);
        missions::load_weapon(*g);  // on the home pad
        ASSERT_GT(g->weapons.slot(Store::nine_mm).count, 0);
        controls::joystick_step(*g);
        // Button 2, alone or with button 1, designates; button 1 alone fires instead.
        EXPECT_EQ(g->targets.target_index, c.index_after) << int(c.pressed);
        EXPECT_EQ(g->shots.player_shot_count, c.shots_after) << int(c.pressed);
    }
}

}  // namespace
