// The 8 x 8 graphics characters of the BIOS ROM, as the machine's ROM holds them.
#include "pc/bios_font.hpp"

namespace pc {

// TODO(#2): the glyphs.
uint8_t rom_glyph_row(uint8_t code, int row) {
    (void)code;
    (void)row;
    return 0;
}

}  // namespace pc
