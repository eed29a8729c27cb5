// The game's world data block and the title scene's list, as the checked views reach them.
#pragma once

#include <cstdint>
#include <span>

#include "data/title_list.hpp"
#include "shell/game.hpp"
#include "world/world_words.hpp"

namespace world {

// The missions' lists as the game has them now; the offsets of data/world_layout.hpp lead into it.
inline BlockWords world_block(Game& g) {
    return BlockWords(std::span<uint16_t>(g.world_data));
}

// The title scene's ObjectList, its header at offset 0.
inline ConstWords title_block() {
    return ConstWords(std::span<const uint16_t>(title_list));
}

}  // namespace world
