// The answers the settings keep to the two questions the game asks at start, typed as the
// player would type them once each question is on the screen.
#include "frontends/sdl/start_answers.hpp"

#include <cstring>

#include "frontends/common/dos_key_map.hpp"

namespace sdl_frontend {

namespace {

// Whether the text screen's question row begins with `text`.
bool asks(const pc::VideoMemory& video, const char* text) {
    if (video.mode() != 2 && video.mode() != 3) {
        return false;
    }
    const int length = static_cast<int>(std::strlen(text));
    for (int column = 0; column < length && column < pc::text_columns; ++column) {
        if (video.text_cell(1, column).code != static_cast<uint8_t>(text[column])) {
            return false;
        }
    }
    return true;
}

void press(pc::Machine& machine, const char*& key) {
    if (const frontend_common::DosKey* k = frontend_common::find_dos_key(key)) {
        machine.keyboard().type(frontend_common::keystroke(*k, {}));
    }
    key = nullptr;  // once only: a later run of the questions is the player's
}

}  // namespace

StartAnswers::StartAnswers(std::string_view joystick, std::string_view adapter) {
    joystick_key_ = joystick == "yes" ? "KeyY" : joystick == "no" ? "KeyN" : nullptr;
    adapter_key_ = adapter == "cga"    ? "Digit1"
                   : adapter == "ega"  ? "Digit2"
                   : adapter == "mono" ? "Digit3"
                                       : nullptr;
}

void StartAnswers::type(pc::Machine& machine) {
    if ((joystick_key_ == nullptr && adapter_key_ == nullptr) ||
        machine.keyboard().keys_waiting() != 0) {
        return;
    }
    if (joystick_key_ != nullptr && asks(machine.video(), " DO YOU HAVE A JOYSTICK?")) {
        press(machine, joystick_key_);
    } else if (adapter_key_ != nullptr && asks(machine.video(), " SELECT GRAPHICS ADAPTER")) {
        press(machine, adapter_key_);
    }
}

}  // namespace sdl_frontend
