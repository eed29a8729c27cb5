// Video memory and the adapter state the BIOS keeps: modes 2, 4 and 0Dh, CGA and EGA memory.
#include "pc/video_memory.hpp"

#include <algorithm>

#include "pc/bios_font.hpp"

namespace pc {

// Both graphics memories are wiped whichever mode is chosen, but the text cells and cursor are
// reset only for modes 2 and 3, and the CGA palette only for mode 4.
void VideoMemory::set_mode(uint8_t mode) {
    mode_ = mode;
    page_ = 0;
    cga_.fill(0);
    for (auto& plane : ega_) {
        plane.fill(0);
    }
    if (mode == 4) {
        cga_palette_ = 1;  // the BIOS starts mode 4 with the cyan-magenta-white palette
        cga_background_ = 0;
    }
    if (mode == 2 || mode == 3) {
        clear_text(0x07);
        set_cursor(0, 0);
    }
}

// Id 0 keeps five bits: the low four pick colour 0 and bit 4 brightens the other three. Any other
// id selects the palette by its lowest bit.
void VideoMemory::set_cga_palette(uint8_t id, uint8_t value) {
    if (id == 0) {
        cga_background_ = value & 0x1F;
    } else {
        cga_palette_ = value & 1;
    }
}

void VideoMemory::clear_text(uint8_t attribute) {
    text_.fill(TextCell{' ', attribute});
}

// Clamping keeps the cell index in write_teletype inside the text array, whatever position is
// asked for.
void VideoMemory::set_cursor(uint8_t row, uint8_t column) {
    cursor_row_ = std::min<uint8_t>(row, text_rows - 1);
    cursor_column_ = std::min<uint8_t>(column, text_columns - 1);
}

void VideoMemory::scroll_text_up() {
    std::copy(text_.begin() + text_columns, text_.end(), text_.begin());
    // The copy leaves the bottom row's old cells in place, so this still reads that row's own
    // attribute for the blank line.
    const uint8_t attribute = text_[(text_rows - 1) * text_columns].attribute;
    std::fill(text_.end() - text_columns, text_.end(), TextCell{' ', attribute});
}

void VideoMemory::write_teletype(uint8_t code) {
    switch (code) {
        case 0x07:  // the bell sounds; nothing is written
            return;
        case 0x08:
            // Backspace only moves the cursor: it erases nothing and stops at column 0 without
            // going back up a row.
            if (cursor_column_ > 0) {
                --cursor_column_;
            }
            return;
        case 0x0D:
            cursor_column_ = 0;
            return;
        case 0x0A:
            if (cursor_row_ + 1 < text_rows) {
                ++cursor_row_;
            } else {
                scroll_text_up();
            }
            return;
        default:
            break;
    }
    // Teletype output keeps the attribute the cell already has.
    text_[cursor_row_ * text_columns + cursor_column_].code = code;
    // The wrap happens as soon as the last column is filled, so a character in the bottom right
    // cell scrolls the screen at once. Line feed keeps the column, hence the reset before it.
    if (++cursor_column_ == text_columns) {
        cursor_column_ = 0;
        write_teletype(0x0A);
    }
}

void VideoMemory::render(IndexedImage& image) const {
    if (mode_ == 4) {
        image.width = 320;
        image.height = 200;
        image.colours = 4;
        // The caller's image may hold another mode's colours, so the entries past the fourth are
        // cleared too.
        image.palette_rgb.fill(0);
        image.palette_rgb[0] = ega_default_rgb[cga_background_ & 0x0F];
        const bool bright = (cga_background_ & 0x10) != 0;
        // Palette 1 is cyan, magenta, light grey; palette 0 green, red, brown; the intensity bit
        // of the background value brightens all three.
        static constexpr uint8_t palette_colours[2][3] = {{2, 4, 6}, {3, 5, 7}};
        for (int i = 1; i < 4; ++i) {
            // With palette 1 and background value 10h, the three colours are 11, 13 and 15.
            image.palette_rgb[i] =
                ega_default_rgb[palette_colours[cga_palette_ & 1][i - 1] + (bright ? 8 : 0)];
        }
        for (int y = 0; y < 200; ++y) {
            const int row = (y & 1) * 8192 + (y >> 1) * 80;
            for (int x = 0; x < 320; ++x) {
                const uint8_t byte = cga_[row + (x >> 2)];
                // The leftmost pixel sits in the top two bits: x = 5 reads byte 1 shifted right by
                // 4.
                image.pixels[y * 320 + x] = (byte >> (6 - 2 * (x & 3))) & 3;
            }
        }
        return;
    }
    if (mode_ == 0x0D) {
        image.width = 320;
        image.height = 200;
        image.colours = 16;
        image.palette_rgb = ega_default_rgb;
        const int start = page_ * 0x2000;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                // Pages lie 2000h bytes apart in each plane, and the mask wraps offsets at 64 KB.
                const int offset = (start + 40 * y + (x >> 3)) & 0xFFFF;
                const int bit = 7 - (x & 7);
                uint8_t colour = 0;
                // Plane 3 goes in first and ends as bit 3: a pixel set in planes 0 and 2 only
                // gives colour 5.
                for (int plane = 3; plane >= 0; --plane) {
                    colour =
                        static_cast<uint8_t>((colour << 1) | ((ega_[plane][offset] >> bit) & 1));
                }
                image.pixels[y * 320 + x] = colour;
            }
        }
        return;
    }
    // The text screen, 80 x 25 cells of the ROM's 8 x 8 characters.
    image.width = 640;
    image.height = 200;
    image.colours = 16;
    image.palette_rgb = ega_default_rgb;
    for (int row = 0; row < text_rows; ++row) {
        for (int column = 0; column < text_columns; ++column) {
            const TextCell& cell = text_[row * text_columns + column];
            const uint8_t fg = cell.attribute & 0x0F;
            // Attribute bit 7 is dropped, so backgrounds stay within 0 to 7: F0h gives colour 0 on
            // 7.
            const uint8_t bg = (cell.attribute >> 4) & 0x07;
            for (int r = 0; r < 8; ++r) {
                const uint8_t bits = rom_glyph_row(cell.code, r);
                uint8_t* out = &image.pixels[(row * 8 + r) * 640 + column * 8];
                for (int c = 0; c < 8; ++c) {
                    out[c] = ((bits >> (7 - c)) & 1) ? fg : bg;
                }
            }
        }
    }
}

}  // namespace pc
