// A picture in 8-bit red, green and blue written as a PNG: the window's screenshots and the
// icons drawn from the title picture.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace png_file {

// Writes `width` x `height` pixels of `rgb` (three bytes a pixel, row after row) to `file` and
// flushes it; on failure false with the reason.
bool write_rgb_png(std::FILE* file, int width, int height, const uint8_t* rgb, std::string& error);

}  // namespace png_file
