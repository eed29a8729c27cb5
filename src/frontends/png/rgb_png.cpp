// A picture in 8-bit red, green and blue written as a PNG.
#include "frontends/png/rgb_png.hpp"

#include <png.h>

#include <cerrno>
#include <cstring>

namespace png_file {

bool write_rgb_png(std::FILE* file, int width, int height, const uint8_t* rgb, std::string& error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        // The library stops at a short write; the system's reason is the one it met.
        error = errno != 0 ? std::strerror(errno) : "the PNG could not be written";
        return false;
    }
    errno = 0;
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, const_cast<png_bytep>(&rgb[static_cast<size_t>(y) * width * 3]));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fflush(file) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace png_file
