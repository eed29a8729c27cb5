// What each button of a game controller does: one of the stick's two buttons, or a PC key.
#include "frontends/sdl/gamepad_map.hpp"

#include "frontends/common/quoted.hpp"

namespace sdl_frontend {

namespace {

// Turns a controller button into a PadBinding and lets a caller change it by name. The constructor
// sends its defaults through bind(), so they pass the same lookups as a player's own bindings, and
// binding() then reads the stored result. This table has to keep the order of PadButton:
// pad_button_name() indexes it by the enum's value, and bind() uses the place where it finds a
// name as the index into bindings_.
constexpr std::array<const char*, pad_button_count> names = {"a",
                                                             "b",
                                                             "x",
                                                             "y",
                                                             "back",
                                                             "start",
                                                             "leftstick",
                                                             "rightstick",
                                                             "leftshoulder",
                                                             "rightshoulder",
                                                             "dpup",
                                                             "dpdown",
                                                             "dpleft",
                                                             "dpright",
                                                             "lefttrigger",
                                                             "righttrigger"};

}  // namespace

const char* pad_button_name(PadButton button) {
    return names[static_cast<int>(button)];
}

GamepadMap::GamepadMap() {
    struct Default {
        PadButton button;
        const char* target;
    };
    // Back and the two stick presses are not listed, so they keep the empty binding and do nothing
    // until bound.
    static constexpr Default defaults[] = {
        {PadButton::a, "StickButton1"},
        {PadButton::b, "StickButton2"},
        {PadButton::x, "Slash"},
        {PadButton::y, "Tab"},
        {PadButton::start, "Escape"},
        {PadButton::left_shoulder, "NumpadSubtract"},
        {PadButton::right_shoulder, "NumpadAdd"},
        {PadButton::dpad_up, "ArrowUp"},
        {PadButton::dpad_down, "ArrowDown"},
        {PadButton::dpad_left, "ArrowLeft"},
        {PadButton::dpad_right, "ArrowRight"},
        {PadButton::left_trigger, "F7"},
        {PadButton::right_trigger, "F8"},
    };
    std::string error;
    for (const Default& d : defaults) {
        bind(pad_button_name(d.button), d.target, error);
    }
}

bool GamepadMap::bind(std::string_view button, std::string_view target, std::string& error) {
    int index = -1;
    for (int i = 0; i < pad_button_count; ++i) {
        if (button == names[i]) {
            index = i;
        }
    }
    // Still -1 when no name matched; the comparison is exact, so "A" does not find "a".
    if (index < 0) {
        error = "no controller button is named " + frontend_common::quoted(button);
        return false;
    }
    // Built aside and stored only at the end, so a target that is not known leaves the button's
    // earlier binding as it was.
    PadBinding b;
    if (target == "StickButton1" || target == "StickButton2") {
        // The last character gives the number: "StickButton2" ends in '2', and '2' - '0' is 2.
        b.stick_button = target.back() - '0';
    } else if (target != "None" && !target.empty()) {
        // "None" and an empty target skip this and store the empty binding, which clears the
        // button.
        b.key = frontend_common::find_dos_key(target);
        if (b.key == nullptr) {
            error = "no key is named " + frontend_common::quoted(target);
            return false;
        }
    }
    bindings_[index] = b;
    return true;
}

}  // namespace sdl_frontend
