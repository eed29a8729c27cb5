// The host's joystick or game controller as stick A of the game port, plugged in and out at will.
#include "frontends/sdl/host_stick.hpp"

#include <algorithm>

namespace sdl_frontend {

uint16_t stick_count(int16_t axis) {
    return static_cast<uint16_t>(std::clamp(128 + axis / 256, 1, 255));
}

HostStick::HostStick() {
    available_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (available_) {
        open_first();
    }
}

HostStick::~HostStick() {
    if (available_) {
        close();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

void HostStick::open(int device_index) {
    if (SDL_IsGameController(device_index)) {
        controller_ = SDL_GameControllerOpen(device_index);
        joystick_ = controller_ != nullptr ? SDL_GameControllerGetJoystick(controller_) : nullptr;
    } else {
        joystick_ = SDL_JoystickOpen(device_index);
    }
    instance_ = joystick_ != nullptr ? SDL_JoystickInstanceID(joystick_) : -1;
    if (joystick_ == nullptr) {
        close();  // gone again before it could be opened
    }
}

void HostStick::open_first() {
    for (int i = 0; i < SDL_NumJoysticks() && joystick_ == nullptr; ++i) {
        open(i);
    }
}

void HostStick::close() {
    if (controller_ != nullptr) {
        SDL_GameControllerClose(controller_);  // closes its joystick as well
    } else if (joystick_ != nullptr) {
        SDL_JoystickClose(joystick_);
    }
    controller_ = nullptr;
    joystick_ = nullptr;
    instance_ = -1;
}

void HostStick::handle(const SDL_Event& event) {
    if (!available_) {
        return;
    }
    switch (event.type) {
        // A controller comes as a joystick and as a controller: the first event opens it.
        case SDL_JOYDEVICEADDED:
        case SDL_CONTROLLERDEVICEADDED:
            if (joystick_ == nullptr) {
                open(event.type == SDL_JOYDEVICEADDED ? event.jdevice.which : event.cdevice.which);
            }
            break;
        case SDL_JOYDEVICEREMOVED:
        case SDL_CONTROLLERDEVICEREMOVED: {
            const SDL_JoystickID gone =
                event.type == SDL_JOYDEVICEREMOVED ? event.jdevice.which : event.cdevice.which;
            if (joystick_ != nullptr && gone == instance_) {
                close();
                open_first();  // another one still plugged in takes over
            }
            break;
        }
        default:
            break;
    }
}

pc::StickState HostStick::state() const {
    pc::StickState s;
    if (joystick_ == nullptr || SDL_JoystickGetAttached(joystick_) != SDL_TRUE) {
        return s;  // nothing connected: the game's axis timers never run out
    }
    s.connected = true;
    int16_t x = 0;
    int16_t y = 0;
    bool first = false;
    bool second = false;
    if (controller_ != nullptr) {
        x = SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX);
        y = SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY);
        first = SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_A) != 0;
        second = SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_B) != 0;
    } else {
        const int axes = SDL_JoystickNumAxes(joystick_);
        const int buttons = SDL_JoystickNumButtons(joystick_);
        x = axes > 0 ? SDL_JoystickGetAxis(joystick_, 0) : 0;
        y = axes > 1 ? SDL_JoystickGetAxis(joystick_, 1) : 0;
        first = buttons > 0 && SDL_JoystickGetButton(joystick_, 0) != 0;
        second = buttons > 1 && SDL_JoystickGetButton(joystick_, 1) != 0;
    }
    s.x = stick_count(x);
    s.y = stick_count(y);
    s.buttons = static_cast<uint8_t>((first ? 1 : 0) | (second ? 2 : 0));
    return s;
}

}  // namespace sdl_frontend
