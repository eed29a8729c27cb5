// The host's joystick or game controller as stick A of the game port, plugged in and out at will.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

#include "frontends/common/dos_key_map.hpp"
#include "frontends/sdl/gamepad_map.hpp"
#include "pc/game_port.hpp"
#include "pc/keyboard_buffer.hpp"

namespace sdl_frontend {

// The first game controller or joystick SDL knows drives stick A: a controller's left stick
// and the buttons its map makes the stick's (A and B at first), or a joystick's first two axes
// and buttons. A controller's other buttons type the PC keys of its map (the d-pad the
// direction keys, two held together a corner), again and again while held as a key does (the one
// pressed last). A device pulled out leaves the port with nothing connected (the game's axis timers
// never run out), and the next one plugged in takes its place.
class HostStick {
  public:
    HostStick();  // starts SDL's joystick and game controller support; opens a stick if any
    ~HostStick();
    HostStick(const HostStick&) = delete;
    HostStick& operator=(const HostStick&) = delete;

    void set_map(const GamepadMap& map) { map_ = map; }

    // A device added or removed (the SDL_JOYDEVICE* and SDL_CONTROLLERDEVICE* events), or a
    // controller's button pressed or let go (SDL_CONTROLLERBUTTON*, SDL_CONTROLLERAXISMOTION).
    void handle(const SDL_Event& event);
    // Types the keys of the buttons pressed since the last call, and of those held long enough
    // to repeat; `now_ms` is the host's millisecond clock.
    void type_keys(pc::KeyboardBuffer& keyboard, uint32_t now_ms);
    // Stick A as it stands now.
    pc::StickState state() const;
    bool available() const { return available_; }

  private:
    void open(int device_index);
    void open_first();
    void close();
    void button(PadButton button, bool down);
    bool held(PadButton button) const { return (held_ & (1u << static_cast<int>(button))) != 0; }

    bool available_ = false;
    SDL_GameController* controller_ = nullptr;
    SDL_Joystick* joystick_ = nullptr;  // the open device (a controller's own joystick too)
    SDL_JoystickID instance_ = -1;
    GamepadMap map_;
    frontend_common::ArrowChords chords_;
    uint32_t held_ = 0;   // the controller's buttons held, one bit each
    uint32_t fresh_ = 0;  // pressed since keys were last typed
    std::array<uint32_t, pad_button_count> repeat_at_ms_{};
    int repeating_ = -1;  // as on a keyboard, only the button pressed last repeats
};

}  // namespace sdl_frontend
