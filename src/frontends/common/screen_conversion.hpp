// The visible screen converted with tables into a caller's buffer: palette indices or pixels.
#pragma once

#include <array>
#include <cstdint>

#include "pc/video_memory.hpp"

namespace screen {

// What the monitor shows now, without its pixels: the size in pixels (320 x 200 in the graphics
// modes, 640 x 200 for the text screen), how many colours, and the RGB of each (0xRRGGBB).
struct ScreenFormat {
    int width = 0;
    int height = 0;
    int colours = 0;
    std::array<uint32_t, 16> palette_rgb{};
};
ScreenFormat screen_format(const pc::VideoMemory& video);

// Writes the visible screen as palette indices (the adapter's colour numbers), one byte a pixel;
// rows are `pitch` bytes apart. The buffer holds screen_format(video).height rows.
void convert_indices(const pc::VideoMemory& video, uint8_t* out, int pitch);

// A band of the screen's rows: `first` to `end` - 1.
struct Rows {
    int first = 0;
    int end = 0;
    bool empty() const { return end <= first; }
};

// Writes the visible screen as 32-bit pixels, `pixel_of_colour[i]` for colour number i; rows are
// `pitch` bytes apart (a multiple of 4). The caller's table gives the pixel format (ARGB for a
// texture, RGBA bytes for a canvas).
void convert_pixels(const pc::VideoMemory& video, const std::array<uint32_t, 16>& pixel_of_colour,
                    uint32_t* out, int pitch);
// The same for the rows of `rows` only; `out` is the first of them.
void convert_pixels(const pc::VideoMemory& video, const std::array<uint32_t, 16>& pixel_of_colour,
                    uint32_t* out, int pitch, Rows rows);

// The palette of `format` as opaque ARGB8888 pixels.
std::array<uint32_t, 16> argb_pixels(const ScreenFormat& format);
// The same as a canvas's ImageData holds them, RGBA bytes, read as 32-bit pixels on a
// little-endian machine (0xAABBGGRR).
std::array<uint32_t, 16> rgba_byte_pixels(const ScreenFormat& format);

// Everything the monitor shows now, as it was when last taken: the mode, the palette, the page
// and the visible memory itself (16 KB of CGA, the page's 32,000 bytes of EGA planes, the 4,000
// bytes of the text screen). A host presents only when `take` says the screen changed.
class ScreenSnapshot {
  public:
    // Takes the visible screen; true when it differs from the one taken before (or none was).
    bool take(const pc::VideoMemory& video);
    // The next `take` reports a change whatever the screen holds.
    void forget() { valid_ = false; }
    // After a `take` that reported a change: the rows that differ from the screen taken before
    // (at most the whole screen, none when only memory the monitor does not show changed); all
    // of them after a change of mode, palette or page, or when nothing was taken before.
    Rows changed_rows() const { return changed_rows_; }

  private:
    static constexpr int header_bytes = 4;
    static constexpr int ega_page_bytes = 40 * 200;
    static constexpr int bytes = header_bytes + 4 * ega_page_bytes;
    static constexpr int cga_bank_bytes = 8192;
    // A run of the memory the monitor scans: each `row_bytes` of it are `row_height` rows of
    // the screen, the first of them row `row_offset`, the next `row_step` rows further down.
    struct Piece {
        const uint8_t* bytes = nullptr;
        int size = 0;
        int row_bytes = 1;
        int row_step = 1;
        int row_offset = 0;
        int row_height = 1;
    };

    bool valid_ = false;
    int size_ = 0;
    Rows changed_rows_{};
    std::array<uint8_t, bytes> kept_{};
    std::array<uint8_t, 2 * pc::text_columns * pc::text_rows> text_{};  // the cells, as kept
};

}  // namespace screen
