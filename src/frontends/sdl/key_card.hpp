// The card of keys the window shows over the picture (Ctrl+F1): the game's keys and the
// window's own, grouped as README groups them.
#pragma once

#include <string>
#include <vector>

namespace sdl_frontend {

// Its lines; a heading starts with '#'.
std::vector<std::string> key_card_lines();

}  // namespace sdl_frontend
