// A player who takes a fresh program through the start-up questions, the title and the menu to
// the pad of a mission and starts the flight, as a player at the keys does: no joystick, the
// adapter, a key once the title has had its 20 seconds, the mission's digit, then '\' on the pad.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "pc/keyboard_buffer.hpp"
#include "pc/machine.hpp"
#include "pc/virtual_host.hpp"

namespace headless {

class PadPlayer : public pc::VirtualHost {
  public:
    // `adapter` and `mission` are the digits typed: '1' CGA or '2' EGA; '1' to '6'.
    PadPlayer(char adapter, char mission);

    // A player of its own that overrides this calls it too.
    void pump(pc::Machine& machine) override;

  protected:
    // Whole seconds since the program started.
    uint64_t seconds() const { return (now_ - start_) / pc::timer_hz; }

  private:
    struct Step {
        uint64_t at_s;
        pc::Keystroke key;
    };
    std::array<Step, 5> steps_;
    uint64_t start_ = now_;
    size_t next_ = 0;
};

}  // namespace headless
