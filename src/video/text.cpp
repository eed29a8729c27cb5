// Characters and strings in 8 x 8 cells.
#include "video/text.hpp"

#include <algorithm>
#include <array>
#include <bit>

#include "pc/bios_font.hpp"
#include "shell/game.hpp"
#include "video/screen_memory.hpp"
#include "video/spans.hpp"

namespace video {

namespace {

// Each glyph bit doubled into one 2-bit CGA pixel, bit 7 becoming bits 15-14.
constexpr std::array<uint16_t, 256> doubled_bits = [] {
    std::array<uint16_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        uint16_t wide = 0;
        for (int bit = 0; bit < 8; ++bit) {
            if ((byte >> bit) & 1) {
                wide = static_cast<uint16_t>(wide | (3u << (2 * bit)));
            }
        }
        table[byte] = wide;
    }
    return table;
}();

void cga_char(Game& g, uint8_t code) {
    const uint8_t pattern = cga_pattern(g.draw.pen_colour);  // text never shifts the pattern
    const uint16_t pattern_word = static_cast<uint16_t>(pattern * 0x0101);
    const uint32_t column = g.draw.pen_x >> 2;
    const std::array<uint8_t, 8> glyph = pc::rom_glyph(code);
    for (int row = 0; row < 8; ++row) {
        const uint32_t y = uint32_t{g.draw.pen_y} + static_cast<uint32_t>(row);
        if (y >= screen_height) {
            break;
        }
        const uint16_t cell = doubled_bits[glyph[static_cast<std::size_t>(row)]] & pattern_word;
        uint8_t* line = &g.cga_back_buffer[cga_row_offset(static_cast<uint16_t>(y))];
        if (column < cga_row_bytes) {
            line[column] = static_cast<uint8_t>(cell >> 8);
        }
        if (column + 1 < cga_row_bytes) {
            line[column + 1] = static_cast<uint8_t>(cell);
        }
    }
}

// The glyph's pixels XORed with the pen colour into the byte column pen_x lies in.
void ega_xor_glyph(Game& g, uint8_t code) {
    const uint32_t column = g.draw.pen_x >> 3;
    if (column >= ega_row_bytes) {
        return;
    }
    const uint8_t colour = ega_colour(g.draw.pen_colour);
    const std::array<uint8_t, 8> glyph = pc::rom_glyph(code);
    auto& planes = g.pc.video().ega();
    for (int row = 0; row < 8; ++row) {
        const uint32_t y = uint32_t{g.draw.pen_y} + static_cast<uint32_t>(row);
        if (y >= screen_height) {
            break;
        }
        const uint16_t offset =
            static_cast<uint16_t>(ega_row_offset(static_cast<uint16_t>(y)) + column);
        for (int plane = 0; plane < 4; ++plane) {
            if ((colour >> plane) & 1) {
                planes[plane][offset] ^= glyph[static_cast<std::size_t>(row)];
            }
        }
    }
}

// The cell pen_x..pen_x + 7 is cleared to frame_black and the glyph's pixels are XORed with the
// pen colour over it, so they show the pen colour on black; the other pixels keep the cell's
// colour. The glyph lands in the byte pen_x lies in, so a cell that starts within a byte shows
// it to the left of the cleared pixels.
void ega_char(Game& g, uint8_t code) {
    DrawContext& d = g.draw;
    const uint16_t pen_x = d.pen_x;
    const uint16_t pen_y = d.pen_y;
    // The corners of the cell stay in the context, as the clearing fill leaves them.
    d.set_corners(pen_x, pen_y, static_cast<uint16_t>(pen_x + 7), static_cast<uint16_t>(pen_y + 7));
    if (pen_x >= screen_width || pen_y >= screen_height) {
        return;
    }
    if ((pen_x & 7) != 0 || pen_y > screen_height - 8) {
        // Off the byte columns, or cut off by the foot of the screen.
        const uint16_t pen_colour = d.pen_colour;
        d.pen_colour = g.roles.frame_black;
        fill_rect(g);
        d.pen_y = pen_y;
        d.pen_colour = pen_colour;
        ega_xor_glyph(g, code);
        return;
    }
    // A whole cell on a byte column is one byte a row in each plane: the cleared colour's bit, with
    // the glyph's pixels flipped where the pen colour has its bit.
    const std::array<uint8_t, 8> glyph = pc::rom_glyph(code);
    const uint8_t paper = ega_colour(g.roles.frame_black);
    const uint8_t ink = ega_colour(d.pen_colour);
    const uint16_t start = static_cast<uint16_t>(ega_row_offset(pen_y) + (pen_x >> 3));
    auto& planes = g.pc.video().ega();
    for (int plane = 0; plane < 4; ++plane) {
        const uint8_t paper_bits = ((paper >> plane) & 1) ? 0xFF : 0x00;
        const uint8_t ink_bits = ((ink >> plane) & 1) ? 0xFF : 0x00;
        uint8_t* at = &planes[plane][start];
        for (int row = 0; row < 8; ++row) {
            at[row * ega_row_bytes] = static_cast<uint8_t>(
                paper_bits ^ (glyph[static_cast<std::size_t>(row)] & ink_bits));
        }
    }
}

// The eight rows of up to eight cells side by side, from `start` in each plane: each row's bytes
// the cleared colour's bits with the glyphs' pixels flipped where the pen colour has its bit.
// `Bytes` cells (1, 2, 4 or 8) are one store a row in each plane, with nothing read; any other
// number (`Bytes` 0) is merged under `mask` into the word read from the plane, which stores no
// more.
template <std::size_t Bytes>
[[gnu::always_inline]] inline void write_cell_rows(Game& g, uint16_t start,
                                                   const std::array<uint64_t, 8>& rows,
                                                   uint8_t paper, uint8_t ink, uint64_t mask = 0) {
    const PlaneWords words(g, start, paper);
    const uint64_t ink0 = plane_bits(ink, 0);
    const uint64_t ink1 = plane_bits(ink, 1);
    const uint64_t ink2 = plane_bits(ink, 2);
    const uint64_t ink3 = plane_bits(ink, 3);
    for (std::size_t r = 0; r < 8; ++r) {
        const int step = static_cast<int>(r * ega_row_bytes);
        const uint64_t cells0 = words.fill[0] ^ (rows[r] & ink0);
        const uint64_t cells1 = words.fill[1] ^ (rows[r] & ink1);
        const uint64_t cells2 = words.fill[2] ^ (rows[r] & ink2);
        const uint64_t cells3 = words.fill[3] ^ (rows[r] & ink3);
        if constexpr (Bytes == 0) {
            words.write(step, mask, cells0, cells1, cells2, cells3);
        } else {
            write_low_bytes<Bytes>(words.at[0] + step, cells0);
            write_low_bytes<Bytes>(words.at[1] + step, cells1);
            write_low_bytes<Bytes>(words.at[2] + step, cells2);
            write_low_bytes<Bytes>(words.at[3] + step, cells3);
        }
    }
}

// The string, when every cell of it lies whole on a byte column of the screen: each row of up to
// eight cells is stored at once in each plane, the pixels exactly as draw_char leaves them cell
// by cell. False, and nothing drawn, for any other string.
bool ega_cells_in_words(Game& g, std::string_view text) {
    DrawContext& d = g.draw;
    const std::size_t cells = text.size();
    if (std::endian::native != std::endian::little || cells == 0 || (d.pen_x & 7) != 0 ||
        d.pen_y > screen_height - 8 || d.pen_x + 8 * cells > screen_width) {
        return false;
    }
    const uint8_t paper = ega_colour(g.roles.frame_black);
    const uint8_t ink = ega_colour(d.pen_colour);
    for (std::size_t first = 0; first < cells; first += 8) {
        const std::size_t count = std::min<std::size_t>(8, cells - first);
        // Row r of the glyphs side by side, the first cell's in the lowest byte. The rows are
        // named one by one so that they stay in registers.
        uint64_t row0 = 0, row1 = 0, row2 = 0, row3 = 0, row4 = 0, row5 = 0, row6 = 0, row7 = 0;
        for (std::size_t k = 0; k < count; ++k) {
            const std::array<uint8_t, 8> glyph =
                pc::rom_glyph(static_cast<uint8_t>(text[first + k]));
            const int shift = static_cast<int>(8 * k);
            row0 |= uint64_t{glyph[0]} << shift;
            row1 |= uint64_t{glyph[1]} << shift;
            row2 |= uint64_t{glyph[2]} << shift;
            row3 |= uint64_t{glyph[3]} << shift;
            row4 |= uint64_t{glyph[4]} << shift;
            row5 |= uint64_t{glyph[5]} << shift;
            row6 |= uint64_t{glyph[6]} << shift;
            row7 |= uint64_t{glyph[7]} << shift;
        }
        const std::array<uint64_t, 8> rows = {row0, row1, row2, row3, row4, row5, row6, row7};
        const uint16_t start =
            static_cast<uint16_t>(ega_row_offset(d.pen_y) + (d.pen_x >> 3) + first);
        switch (count) {
            case 1:
                write_cell_rows<1>(g, start, rows, paper, ink);
                break;
            case 2:
                write_cell_rows<2>(g, start, rows, paper, ink);
                break;
            case 4:
                write_cell_rows<4>(g, start, rows, paper, ink);
                break;
            case 8:
                write_cell_rows<8>(g, start, rows, paper, ink);
                break;
            default:
                write_cell_rows<0>(g, start, rows, paper, ink, (uint64_t{1} << (8 * count)) - 1);
                break;
        }
    }
    // The context as the last cell leaves it, and the pen after it.
    const uint16_t last_x = static_cast<uint16_t>(d.pen_x + 8 * (cells - 1));
    d.set_corners(last_x, d.pen_y, static_cast<uint16_t>(last_x + 7),
                  static_cast<uint16_t>(d.pen_y + 7));
    d.pen_x = static_cast<uint16_t>(last_x + 8);
    return true;
}

}  // namespace

void draw_char(Game& g, uint8_t code) {
    if (ega_in_use(g)) {
        ega_char(g, code);
    } else {
        cga_char(g, code);
    }
}

void draw_string(Game& g, std::string_view text) {
    // Up to the terminator: a few characters, so looked at in line rather than by a library
    // search.
    std::size_t length = 0;
    while (length < text.size() && text[length] != '\0') {
        ++length;
    }
    text = text.substr(0, length);
    if (ega_in_use(g) && ega_cells_in_words(g, text)) {
        return;
    }
    for (const char c : text) {
        draw_char(g, static_cast<uint8_t>(c));
        g.draw.pen_x = static_cast<uint16_t>(g.draw.pen_x + 8);
    }
}

void draw_string(Game& g, uint16_t x, uint16_t y, uint16_t colour, std::string_view text) {
    g.draw.pen_x = x;
    g.draw.pen_y = y;
    g.draw.pen_colour = colour;
    draw_string(g, text);
}

}  // namespace video
