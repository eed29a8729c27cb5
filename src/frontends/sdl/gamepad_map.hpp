// What each button of a game controller does: one of the stick's two buttons, or a PC key.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "frontends/common/dos_key_map.hpp"

namespace sdl_frontend {

// The controller's buttons, named as SDL's controller database names them; the triggers count
// as buttons, pressed past half way.
enum class PadButton {
    a,
    b,
    x,
    y,
    back,
    start,
    left_stick,
    right_stick,
    left_shoulder,
    right_shoulder,
    dpad_up,
    dpad_down,
    dpad_left,
    dpad_right,
    left_trigger,
    right_trigger,
};
constexpr int pad_button_count = 16;
const char* pad_button_name(PadButton button);

struct PadBinding {
    int stick_button = 0;                          // 1 or 2: that button of stick A; 0: none
    const frontend_common::DosKey* key = nullptr;  // else the PC key it types, or nothing
};

class GamepadMap {
  public:
    // A and B are the stick's fire and designate buttons, the d-pad the direction keys, X the
    // next target ('/'), Y the target lock (Tab), the shoulders the engine (- and +), the
    // triggers the collective (F7 down, F8 up), Start is Esc.
    GamepadMap();

    // Binds the button named `button` to `target`: a PC key's name, "StickButton1",
    // "StickButton2" or "None". False, with why, for a name that is neither.
    bool bind(std::string_view button, std::string_view target, std::string& error);
    PadBinding binding(PadButton button) const { return bindings_[static_cast<int>(button)]; }

  private:
    std::array<PadBinding, pad_button_count> bindings_{};
};

}  // namespace sdl_frontend
