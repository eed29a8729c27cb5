// A player who takes a fresh program to the pad of a mission and starts the flight.
#include "frontends/headless/pad_player.hpp"

namespace headless {

namespace {

// A digit key of the typewriter row: '1' is scan code 02h, '2' 03h, and so on.
pc::Keystroke digit(char d) {
    return {static_cast<uint8_t>(d), static_cast<uint8_t>(0x02 + (d - '1'))};
}

}  // namespace

PadPlayer::PadPlayer(char adapter, char mission)
    : steps_{{{0, {'n', 0x31}},
              {0, digit(adapter)},
              {20, {' ', 0x39}},
              {21, digit(mission)},
              {24, {'\\', 0x2B}}}} {}

void PadPlayer::pump(pc::Machine& machine) {
    while (next_ < steps_.size() && seconds() >= steps_[next_].at_s) {
        machine.keyboard().type(steps_[next_++].key);
    }
}

}  // namespace headless
