// Sharp scaling on the processor, for a renderer with no graphics card behind it: the picture
// scaled up by whole numbers with nearest neighbour and smoothly down to the letterbox's size,
// in one pass that never builds the larger picture.
#pragma once

#include <cstdint>
#include <vector>

namespace sdl_frontend {

// Where one pixel of the scaled picture takes its colour from along one axis: `weight` 256ths
// of source pixel `second` and the rest of source pixel `first`.
struct SharpTap {
    int first = 0;
    int second = 0;
    int weight = 0;  // 0..256; 0 when both are the same pixel
};

// For each of the `to` pixels along an axis, the two pixels of a source line `from` pixels long
// that sharp scaling blends: nearest neighbour up by the smallest whole number that reaches `to`
// (at least 1), then linear filtering, sampled at the pixels' centres, down to `to`.
std::vector<SharpTap> sharp_taps(int from, int to);

class SharpScaler {
  public:
    // Writes `source` (`width` x `height` pixels, rows packed) scaled to `out_width` x
    // `out_height` into `out`, whose rows are `out_pitch` bytes apart. Each byte of a 32-bit
    // pixel is blended on its own, so any byte order serves.
    void scale(const uint32_t* source, int width, int height, uint32_t* out, int out_width,
               int out_height, int out_pitch);

  private:
    int width_ = 0;
    int height_ = 0;
    int out_width_ = 0;
    int out_height_ = 0;
    std::vector<SharpTap> columns_;
    std::vector<SharpTap> rows_;
    bool columns_blend_ = false;     // some pixels across blend two
    std::vector<uint32_t> across_;   // each source row already scaled across
    std::vector<uint32_t> between_;  // a row blended between two source rows
};

}  // namespace sdl_frontend
