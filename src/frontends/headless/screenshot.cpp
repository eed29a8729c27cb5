// The visible screen as an 8-bit paletted PNG: palette index = the adapter's colour number.
#include "frontends/headless/screenshot.hpp"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "frontends/common/output_file.hpp"

namespace headless {

// Writes a paletted image through libpng into an OutputFile, which is committed only after the PNG
// is complete. libpng reports its errors by jumping back to the setjmp, where its structures are
// freed and the reason is returned in `problem`. write_screenshot renders the picture into an
// image and passes it on here.
bool write_png(const std::string& path, const pc::IndexedImage& image, std::string& problem) {
    frontend_common::OutputFile file;
    if (!file.open(path, problem)) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        problem = "out of memory";
        return false;
    }
    // No error handlers were given, so a failing libpng call below lands here a second time, with
    // a nonzero value. The pointers are set before this and not changed after, so they still hold
    // good.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        // The library stops at a short write; the system's reason is the one it met.
        problem = errno != 0 ? std::strerror(errno) : "the PNG could not be written";
        return false;
    }
    // Cleared so that an error left from earlier work is not taken for the reason of a failed
    // write.
    errno = 0;
    png_init_io(png, file.stream());
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Room for 16 entries: image.colours must not be larger.
    png_color palette[16];
    for (int i = 0; i < image.colours; ++i) {
        // Colours are packed as 0xRRGGBB and the cast keeps the low byte: 0x55AAFF gives red 0x55,
        // green 0xAA, blue 0xFF.
        palette[i].red = static_cast<png_byte>(image.palette_rgb[i] >> 16);
        palette[i].green = static_cast<png_byte>(image.palette_rgb[i] >> 8);
        palette[i].blue = static_cast<png_byte>(image.palette_rgb[i]);
    }
    png_set_PLTE(png, info, palette, image.colours);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        // Rows lie end to end, one byte a pixel: at width 320, row 2 starts at 640.
        png_write_row(png,
                      const_cast<png_bytep>(&image.pixels[static_cast<size_t>(y) * image.width]));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return file.commit(problem);
}

bool write_screenshot(const std::string& path, const frontend_common::Picture& picture,
                      std::string& problem) {
    auto image = std::make_unique<pc::IndexedImage>();
    picture.video.render(*image);
    return write_png(path, *image, problem);
}

}  // namespace headless
