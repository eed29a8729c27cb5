// The host's joystick or game controller as stick A of the game port, plugged in and out at will.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "pc/game_port.hpp"

namespace sdl_frontend {

// The game port count of an SDL axis position (-32768..32767): 128 at rest, 1 and 255 at the
// ends, so that the game's threshold of 32 counts from the centre is a quarter of the travel.
uint16_t stick_count(int16_t axis);

// The first game controller or joystick SDL knows drives stick A: a controller's left stick
// and its south and east buttons (A and B), or a joystick's first two axes and buttons. A
// device pulled out leaves the port with nothing connected (the game's axis timers never run
// out), and the next one plugged in takes its place.
class HostStick {
  public:
    HostStick();  // starts SDL's joystick and game controller support; opens a stick if any
    ~HostStick();
    HostStick(const HostStick&) = delete;
    HostStick& operator=(const HostStick&) = delete;

    // A device added or removed (the SDL_JOYDEVICE* and SDL_CONTROLLERDEVICE* events).
    void handle(const SDL_Event& event);
    // Stick A as it stands now.
    pc::StickState state() const;
    bool available() const { return available_; }

  private:
    void open(int device_index);
    void open_first();
    void close();

    bool available_ = false;
    SDL_GameController* controller_ = nullptr;
    SDL_Joystick* joystick_ = nullptr;  // the open device (a controller's own joystick too)
    SDL_JoystickID instance_ = -1;
};

}  // namespace sdl_frontend
