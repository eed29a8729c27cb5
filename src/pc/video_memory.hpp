// Video memory and the adapter state the BIOS keeps: modes 2, 4 and 0Dh, CGA and EGA memory.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

inline constexpr int text_columns = 80;
inline constexpr int text_rows = 25;

struct TextCell {
    uint8_t code = ' ';
    uint8_t attribute = 0x07;
};

// The visible screen as palette indices: 320 x 200 in the graphics modes, 640 x 200 for the
// text screen (80 x 25 cells of 8 x 8), with the RGB of each index.
struct IndexedImage {
    int width = 0;
    int height = 0;
    int colours = 0;
    std::array<uint8_t, 640 * 200> pixels{};
    std::array<uint32_t, 16> palette_rgb{};  // 0xRRGGBB
};

class VideoMemory {
  public:
    static constexpr int cga_size = 16384;
    static constexpr int ega_plane_size = 65536;  // a 256 KB EGA: four planes of 64 KB

    void set_mode(uint8_t mode);  // clears the memory of the new mode, as the BIOS does
    uint8_t mode() const { return mode_; }
    void select_page(uint8_t page) { page_ = page; }
    uint8_t page() const { return page_; }
    void set_cga_palette(uint8_t id, uint8_t value);
    uint8_t cga_palette() const { return cga_palette_; }
    uint8_t cga_background() const { return cga_background_; }

    // B800h in mode 4: the visible CGA image, interleaved.
    std::array<uint8_t, cga_size>& cga() { return cga_; }
    const std::array<uint8_t, cga_size>& cga() const { return cga_; }
    // A000h in mode 0Dh: four bit planes. Offsets are 16-bit, so no offset reaches past a plane.
    std::array<std::array<uint8_t, ega_plane_size>, 4>& ega() { return ega_; }
    const std::array<std::array<uint8_t, ega_plane_size>, 4>& ega() const { return ega_; }

    // The text screen.
    void clear_text(uint8_t attribute);
    void set_cursor(uint8_t row, uint8_t column);
    uint8_t cursor_row() const { return cursor_row_; }
    uint8_t cursor_column() const { return cursor_column_; }
    void write_teletype(uint8_t code);  // as DOS writes a character: CR, LF, BS, scrolling
    const TextCell& text_cell(int row, int column) const {
        return text_[row * text_columns + column];
    }
    TextCell& text_cell(int row, int column) { return text_[row * text_columns + column]; }

    // What the monitor shows now.
    void render(IndexedImage& image) const;

  private:
    void scroll_text_up();

    uint8_t mode_ = 3;  // DOS leaves the colour text mode when it starts the program
    uint8_t page_ = 0;
    uint8_t cga_palette_ = 1;
    uint8_t cga_background_ = 0;
    std::array<uint8_t, cga_size> cga_{};
    std::array<std::array<uint8_t, ega_plane_size>, 4> ega_{};
    std::array<TextCell, text_columns * text_rows> text_{};
    uint8_t cursor_row_ = 0;
    uint8_t cursor_column_ = 0;
};

// The default sixteen colours of the EGA (and of the colour text screen).
inline constexpr std::array<uint32_t, 16> ega_default_rgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

}  // namespace pc
