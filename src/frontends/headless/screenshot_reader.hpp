// A screenshot read back: an 8-bit paletted PNG as the headless frontend writes it, its palette
// indices (the adapter's colour numbers) and its palette.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace headless {

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices;   // palette index per pixel, row by row
    std::vector<uint32_t> palette;  // 0xRRGGBB

    uint32_t rgb(int x, int y) const {
        return palette[indices[static_cast<size_t>(y) * width + x]];
    }
};

// False when the file cannot be read or is not an 8-bit paletted PNG.
bool read_png(const std::string& path, Screenshot& shot);

}  // namespace headless
