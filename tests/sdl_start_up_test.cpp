// The window's start-up: the sound card and the sticks are opened after the first picture,
// but before the game can sound or read a stick.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "frontends/common/dos_key_map.hpp"
#include "frontends/sdl/host_stick.hpp"
#include "frontends/sdl/sdl_host.hpp"
#include "frontends/sdl/window.hpp"
#include "shell/game.hpp"

namespace {

using sdl_frontend::SdlHost;

struct FirstCall {
    const char* name;
    std::function<void(SdlHost&, pc::Machine&)> call;
    bool reads_stick;  // the game port's stick A is set at this call
};

TEST(SdlStartUp, TheRestIsDoneOnceAfterThePicturesAndBeforeTheGameNeedsIt) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);  // a window nobody sees, allowed when asked for
    std::string error;
    const std::unique_ptr<sdl_frontend::Window> window =
        sdl_frontend::Window::open(sdl_frontend::WindowOptions{}, error);
    ASSERT_NE(window, nullptr) << error;
    // A stick plugged in before the game started.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 2, 2, 0);
    ASSERT_GE(device, 0) << SDL_GetError();

    const FirstCall first_calls[] = {
        {"key poll", [](SdlHost& h, pc::Machine& m) { h.pump(m); }, true},
        {"wait", [](SdlHost& h, pc::Machine&) { h.idle_until(h.now_clocks() + 1000); }, false},
        {"sound", [](SdlHost& h, pc::Machine&) { h.speaker_changed(pc::SpeakerEvent{}); }, false},
        {"flight frame", [](SdlHost& h, pc::Machine& m) { h.key_step(m, 0); }, false},
    };
    for (const FirstCall& first : first_calls) {
        auto g = std::make_unique<Game>();
        const frontend_common::DosKeyMap keys;
        SdlHost host(*g, *window, keys, "");
        std::unique_ptr<sdl_frontend::HostStick> stick;
        int done = 0;
        host.finish_start_up_with([&] {
            ++done;
            stick = std::make_unique<sdl_frontend::HostStick>();
            host.connect(nullptr, stick.get());
        });
        g->pc.attach(&host);
        g->pc.bios_clear_text(0x07);
        g->pc.dos_print(" A PICTURE ");
        EXPECT_EQ(done, 0) << first.name << ": the pictures wait for nothing";
        first.call(host, g->pc);
        EXPECT_EQ(done, 1) << first.name;
        if (!first.reads_stick) {
            host.pump(g->pc);
        }
        EXPECT_TRUE(g->pc.game_port().stick(0).connected)
            << first.name << ": the stick plugged in at start is seen at the first key poll";
        first.call(host, g->pc);
        EXPECT_EQ(done, 1) << first.name << ": once";
        g->pc.attach(nullptr);
        host.connect(nullptr, nullptr);
    }
    SDL_JoystickDetachVirtual(device);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

}  // namespace
