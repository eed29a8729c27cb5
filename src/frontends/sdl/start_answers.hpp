// The answers the settings keep to the two questions the game asks at start (a joystick? which
// adapter?), typed as the player would type them once each question is on the screen: the
// game's own start-up runs as ever, and a recording keeps them as the keys they are.
#pragma once

#include <string_view>

#include "pc/machine.hpp"

namespace sdl_frontend {

class StartAnswers {
  public:
    // `joystick` is "yes", "no" or "ask"; `adapter` "cga", "ega", "mono" or "ask".
    StartAnswers(std::string_view joystick, std::string_view adapter);

    // At each look at the keyboard: the answer to the question on the screen, if it is kept and
    // not typed yet, and nothing else is waiting to be read.
    void type(pc::Machine& machine);

  private:
    const char* joystick_key_ = nullptr;  // a key's name ("KeyY"), or nullptr: the player answers
    const char* adapter_key_ = nullptr;
};

}  // namespace sdl_frontend
