// The 8 x 8 graphics characters of the BIOS ROM, as the machine's ROM holds them.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

// Row `row` (0 top .. 7) of the glyph the BIOS table gives for `code`; bit 7 is the leftmost
// pixel. The ROM table covers codes 0..127; an address computed for a higher code falls on other
// ROM contents, which read as an unreadable pattern but never outside the ROM.
uint8_t rom_glyph_row(uint8_t code, int row);
// All eight rows of that glyph at once, top first: what a character cell reads.
std::array<uint8_t, 8> rom_glyph(uint8_t code);

}  // namespace pc
