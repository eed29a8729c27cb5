// The host's stick as stick A: its counts, its buttons, and plugging it in and out (the scale
// of the counts: stick_count_test.cpp).
#include <gtest/gtest.h>

#include <SDL.h>

#include "frontends/sdl/host_stick.hpp"

namespace {

// SDL's events as the window host takes them, for the stick.
void pump(sdl_frontend::HostStick& stick) {
    SDL_Event e;
    while (SDL_PollEvent(&e) == 1) {
        stick.handle(e);
    }
}

// A virtual device stands for the real one: plugged in, moved, pressed, pulled out, again.
TEST(SdlStick, PluggedInAndOutWhileRunning) {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    {
        sdl_frontend::HostStick stick;
        ASSERT_TRUE(stick.available()) << SDL_GetError();
        pump(stick);
        EXPECT_FALSE(stick.state().connected);

        for (const SDL_JoystickType type :
             {SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_JOYSTICK_TYPE_FLIGHT_STICK}) {
            const int index = SDL_JoystickAttachVirtual(type, 6, 16, 0);
            ASSERT_GE(index, 0) << SDL_GetError();
            pump(stick);
            SDL_Joystick* device =
                SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
            ASSERT_NE(device, nullptr);
            // Left stick (or first two axes) right and up; south (first) button.
            SDL_JoystickSetVirtualAxis(device, 0, 32767);
            SDL_JoystickSetVirtualAxis(device, 1, -16384);
            SDL_JoystickSetVirtualButton(device, 0, SDL_PRESSED);
            pump(stick);
            pc::StickState s = stick.state();
            EXPECT_TRUE(s.connected) << type;
            EXPECT_EQ(s.x, 255) << type;
            EXPECT_EQ(s.y, 64) << type;
            EXPECT_EQ(s.buttons, 1) << type;
            // East (second) button alone.
            SDL_JoystickSetVirtualButton(device, 0, SDL_RELEASED);
            SDL_JoystickSetVirtualButton(device, 1, SDL_PRESSED);
            pump(stick);
            EXPECT_EQ(stick.state().buttons, 2) << type;

            ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
            EXPECT_FALSE(stick.state().connected) << "pulled out reads as nothing connected";
            pump(stick);
            EXPECT_FALSE(stick.state().connected);
        }
    }
    SDL_Quit();
}

}  // namespace
