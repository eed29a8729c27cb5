// The host's joystick or game controller as stick A of the game port, plugged in and out at will.
#include "frontends/sdl/host_stick.hpp"

#include <iterator>

#include "frontends/common/stick_count.hpp"

namespace sdl_frontend {

namespace {

// A held button repeats as the keyboard's keys do: after half a second, thirty times a second.
constexpr uint32_t repeat_delay_ms = 500;
// The shortest interval, not an exact one: type_keys types a button at most once a call, so a
// slower caller slows the repeat.
constexpr uint32_t repeat_interval_ms = 33;
// SDL's trigger axes run from 0 at rest to 32767 fully pressed.
constexpr int16_t trigger_pressed = 16384;  // past half way

// SDL's controller buttons in the order of PadButton; the triggers are axes.
constexpr SDL_GameControllerButton sdl_buttons[] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};

}  // namespace

// SDL starts its joystick subsystem along with this one, so plain joysticks can be opened too. If
// it fails, available_ stays false, handle ignores its events and no device is opened.
HostStick::HostStick() {
    available_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (available_) {
        open_first();
    }
}

HostStick::~HostStick() {
    if (available_) {
        // The device has to be closed while the subsystem that owns it is still running.
        close();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

// `device_index` is a place in SDL's present list of devices, which shifts as they come and go.
// The events of an open device carry its instance id instead, so that is what is kept for
// comparing.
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
    // A device that fails to open leaves joystick_ null, and the next one is tried.
    // SDL_NumJoysticks is negative on an error, and then the loop does not run.
    for (int i = 0; i < SDL_NumJoysticks() && joystick_ == nullptr; ++i) {
        open(i);
    }
}

// Keeps one bit for each PadButton: held_ for those that are down, fresh_ for presses type_keys
// has not dealt with yet. d-pad up, number 10, is bit 0x400. Only a change counts, so of the many
// motion events of a trigger being pulled just the one that passes half way is a press.
void HostStick::button(PadButton button, bool down) {
    const uint32_t bit = 1u << static_cast<int>(button);
    if (down && (held_ & bit) == 0) {
        held_ |= bit;
        fresh_ |= bit;
    } else if (!down && (held_ & bit) != 0) {
        held_ &= ~bit;
        fresh_ &= ~bit;
        chords_.release(map_.binding(button).key);
    }
}

// Types the keys of the held buttons into the type-ahead. A fresh press types at once; after that
// only the latest button pressed repeats. Pressed at 1000 ms, it types again at the first call
// from 1500 ms on; if that comes at 1510, the next is due at 1543.
void HostStick::type_keys(pc::KeyboardBuffer& keyboard, uint32_t now_ms) {
    for (int i = 0; i < pad_button_count; ++i) {
        const auto b = static_cast<PadButton>(i);
        const frontend_common::DosKey* key = map_.binding(b).key;
        const uint32_t bit = 1u << i;
        if (key == nullptr || (held_ & bit) == 0) {
            continue;
        }
        if ((fresh_ & bit) != 0) {
            repeat_at_ms_[i] = now_ms + repeat_delay_ms;
            // Of several fresh presses in one call the last in PadButton order takes over the
            // repeat. When it is released, an older button still held does not take the repeat
            // back.
            repeating_ = i;
        } else if (i == repeating_ && static_cast<int32_t>(now_ms - repeat_at_ms_[i]) >= 0) {
            // The signed difference above stays right when the millisecond counter wraps: due at 5
            // and now 4294967290 gives -11, not yet due. The next repeat counts from now, so a
            // late call is not followed by a burst.
            repeat_at_ms_[i] = now_ms + repeat_interval_ms;
        } else {
            continue;
        }
        // What is typed is the key chords_.press returns, not the bound key directly; button and
        // close make the matching releases.
        const pc::Keystroke stroke = frontend_common::keystroke(*chords_.press(key), {});
        if (frontend_common::types_something(stroke)) {
            keyboard.type(stroke);
        }
    }
    // Also clears the presses the loop passed over, such as those of buttons bound to the stick.
    fresh_ = 0;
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
    // No release event will come from a closed device, so its held buttons and keys are let go
    // here; otherwise they would go on repeating.
    held_ = 0;
    fresh_ = 0;
    chords_.release_all();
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
                // For an added device SDL's `which` is the index open takes; in the removal,
                // button and axis events it is the instance id.
                open(event.type == SDL_JOYDEVICEADDED ? event.jdevice.which : event.cdevice.which);
            }
            break;
        case SDL_JOYDEVICEREMOVED:
        case SDL_CONTROLLERDEVICEREMOVED: {
            const SDL_JoystickID gone =
                event.type == SDL_JOYDEVICEREMOVED ? event.jdevice.which : event.cdevice.which;
            if (joystick_ != nullptr && gone == instance_) {
                close();
                // Has to come after close: open_first does nothing while joystick_ is still set.
                open_first();  // another one still plugged in takes over
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (controller_ != nullptr && event.cbutton.which == instance_) {
                for (int i = 0; i < static_cast<int>(std::size(sdl_buttons)); ++i) {
                    // The place in the table is the PadButton's number. A button the table does
                    // not list, such as the guide button, matches nothing and is ignored.
                    if (sdl_buttons[i] == event.cbutton.button) {
                        button(static_cast<PadButton>(i), event.type == SDL_CONTROLLERBUTTONDOWN);
                    }
                }
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (controller_ != nullptr && event.caxis.which == instance_) {
                if (event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) {
                    button(PadButton::left_trigger, event.caxis.value > trigger_pressed);
                } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
                    button(PadButton::right_trigger, event.caxis.value > trigger_pressed);
                }
            }
            break;
        default:
            break;
    }
}

// Asks the device for its present axes and buttons and does not use held_, which only controller
// events fill and which a plain joystick would leave empty.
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
        for (int i = 0; i < pad_button_count; ++i) {
            const auto b = static_cast<PadButton>(i);
            bool down = false;
            if (b == PadButton::left_trigger || b == PadButton::right_trigger) {
                down = SDL_GameControllerGetAxis(
                           controller_, b == PadButton::left_trigger
                                            ? SDL_CONTROLLER_AXIS_TRIGGERLEFT
                                            : SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > trigger_pressed;
            } else {
                // sdl_buttons ends before the two triggers; they are taken by the branch above, so
                // the index stays inside the table.
                down = SDL_GameControllerGetButton(controller_, sdl_buttons[i]) != 0;
            }
            const int stick_button = map_.binding(b).stick_button;
            // Several buttons may be bound to the same stick button, and holding any one of them
            // presses it.
            first = first || (down && stick_button == 1);
            second = second || (down && stick_button == 2);
        }
    } else {
        const int axes = SDL_JoystickNumAxes(joystick_);
        const int buttons = SDL_JoystickNumButtons(joystick_);
        // A plain joystick does not go through map_: its first two axes and first two buttons are
        // used as they are. A missing axis reads 0, the centre.
        x = axes > 0 ? SDL_JoystickGetAxis(joystick_, 0) : 0;
        y = axes > 1 ? SDL_JoystickGetAxis(joystick_, 1) : 0;
        first = buttons > 0 && SDL_JoystickGetButton(joystick_, 0) != 0;
        second = buttons > 1 && SDL_JoystickGetButton(joystick_, 1) != 0;
    }
    s.x = frontend_common::stick_count(x);
    s.y = frontend_common::stick_count(y);
    // Bit 0 is the first button and bit 1 the second, so both together give 3.
    s.buttons = static_cast<uint8_t>((first ? 1 : 0) | (second ? 2 : 0));
    return s;
}

}  // namespace sdl_frontend
