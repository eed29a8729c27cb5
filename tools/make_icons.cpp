// Draws hoverlance's icons from its own title picture: the red H of the title's HOVER against
// the sky it flies over, with the cloud behind it. Runs the game headless to the moment the
// word stands whole, takes the screenshot, and writes the icons at every size the desktop asks
// for, plus the window's own icon as C++ source.
//
// Usage: make_icons OUT_DIR  (writes OUT_DIR/hoverlance-N.png and OUT_DIR/window_icon.inc)
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "frontends/headless/headless_frontend.hpp"
#include "frontends/headless/screenshot_reader.hpp"
#include "frontends/png/rgb_png.hpp"

namespace {

// The part of the title screen the icon shows, in game pixels, and the square it stands in,
// in the monitor's units (a game pixel is 1 across and 1.2 down on the 4:3 screen).
constexpr int crop_x = 26;
constexpr int crop_y = 40;
constexpr int crop_w = 55;
constexpr int crop_h = 70;
constexpr double square_units = crop_h * 1.2;
constexpr uint32_t sky = 0x0000AA;  // the title's sky, around the letter

// The desktop's sizes, and the page's (an installed web app asks for 192 and 512).
constexpr std::array<int, 7> sizes = {32, 48, 64, 128, 192, 256, 512};
constexpr int window_icon_size = 64;

// The colour of the icon's square at (u, v) in monitor units.
uint32_t square_at(const headless::Screenshot& title, double u, double v) {
    const double crop_units_w = crop_w;  // across, a game pixel is one unit
    const double left = (square_units - crop_units_w) / 2;
    if (u < left || u >= left + crop_units_w) {
        return sky;
    }
    const int x = crop_x + static_cast<int>(u - left);
    const int y = crop_y + static_cast<int>(v / 1.2);
    return title.rgb(x, y);
}

// The icon at `size` pixels: each pixel the average of 8 x 8 samples of its part of the square.
std::vector<uint32_t> icon(const headless::Screenshot& title, int size) {
    constexpr int samples = 8;
    std::vector<uint32_t> out(static_cast<size_t>(size) * size);
    for (int j = 0; j < size; ++j) {
        for (int i = 0; i < size; ++i) {
            uint32_t r = 0, g = 0, b = 0;
            for (int sj = 0; sj < samples; ++sj) {
                for (int si = 0; si < samples; ++si) {
                    const double u = (i + (si + 0.5) / samples) * square_units / size;
                    const double v = (j + (sj + 0.5) / samples) * square_units / size;
                    const uint32_t c = square_at(title, u, v);
                    r += c >> 16;
                    g += (c >> 8) & 0xFF;
                    b += c & 0xFF;
                }
            }
            constexpr uint32_t n = samples * samples;
            out[static_cast<size_t>(j) * size + i] =
                ((r + n / 2) / n << 16) | ((g + n / 2) / n << 8) | (b + n / 2) / n;
        }
    }
    return out;
}

bool write_png(const std::string& path, const std::vector<uint32_t>& pixels, int size) {
    std::vector<uint8_t> rgb(pixels.size() * 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
        rgb[i * 3] = static_cast<uint8_t>(pixels[i] >> 16);
        rgb[i * 3 + 1] = static_cast<uint8_t>(pixels[i] >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(pixels[i]);
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    std::string error;
    const bool written = png_file::write_rgb_png(f, size, size, rgb.data(), error);
    return std::fclose(f) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons OUT_DIR\n");
        return 2;
    }
    const std::string out = argv[1];
    const std::string script = out + "/title_script.txt";
    const std::string shot = out + "/title.png";
    {
        // No joystick, the EGA, and six seconds into the title: HOVER stands whole in the sky.
        std::ofstream s(script);
        s << "key n\nkey 2\nwait 6000\nscreenshot " << shot << "\nend\n";
    }
    headless::Options options;
    options.script = script;
    if (headless::run(options) != 0) {
        return 1;
    }
    headless::Screenshot title;
    if (!headless::read_png(shot, title) || title.width != 320 || title.height != 200) {
        std::fprintf(stderr, "make_icons: %s is not the title screen\n", shot.c_str());
        return 1;
    }
    for (const int size : sizes) {
        const std::string path = out + "/hoverlance-" + std::to_string(size) + ".png";
        if (!write_png(path, icon(title, size), size)) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    std::ofstream inc(out + "/window_icon.inc");
    inc << "// Made by tools/make_icons from the title picture: 0xAARRGGBB, " << window_icon_size
        << " x " << window_icon_size << ".\n";
    const std::vector<uint32_t> small = icon(title, window_icon_size);
    for (size_t i = 0; i < small.size(); ++i) {
        const uint32_t c = small[i];
        inc << "0x" << std::hex << (0xFF000000u | c) << "u," << ((i % 8 == 7) ? "\n" : " ");
    }
    return inc ? 0 : 1;
}
