// A screenshot read back: an 8-bit paletted PNG as the headless frontend writes it.
#include "frontends/headless/screenshot_reader.hpp"

#include <png.h>

#include <cstdio>
#include <memory>

namespace headless {

namespace {

// Reads a paletted PNG into a size, a list of packed colours and one palette index a pixel, using
// libpng on a file that closes itself. Any other kind of PNG is refused, not converted.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool read_png(const std::string& path, Screenshot& shot) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Errors in the png calls below jump back here. Some of the shot may be filled in by then, so
    // its contents count only when the result is true.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
        png_get_bit_depth(png, info) != 8) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    shot.width = static_cast<int>(png_get_image_width(png, info));
    shot.height = static_cast<int>(png_get_image_height(png, info));
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    shot.palette.clear();
    for (int i = 0; i < count; ++i) {
        // Packs each colour as red, green, blue from the top, the layout write_png takes apart:
        // 55, AA, FF becomes 0x55AAFF.
        shot.palette.push_back(uint32_t{colours[i].red} << 16 | uint32_t{colours[i].green} << 8 |
                               colours[i].blue);
    }
    // Sized before the rows are read, because libpng writes straight into it; at 8 bits a pixel,
    // row y starts at y times the width.
    shot.indices.assign(static_cast<size_t>(shot.width) * shot.height, 0);
    for (int y = 0; y < shot.height; ++y) {
        png_read_row(png, &shot.indices[static_cast<size_t>(y) * shot.width], nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace headless
