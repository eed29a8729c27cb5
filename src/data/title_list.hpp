// The title scene's object list: the three title words and the clouds around them.
#pragma once

#include <array>
#include <cstdint>

// An ObjectList of its own, outside the world data block; its header is at offset 0 and its
// references are word offsets into this array.
inline constexpr uint16_t title_list_words = 91;
using TitleList = std::array<uint16_t, title_list_words>;

extern const TitleList title_list;
