// The window sends only the rows of a picture that changed: what it then shows is what it shows
// when given the whole screen, in each of its ways of scaling.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "frontends/common/screen_conversion.hpp"
#include "frontends/sdl/window.hpp"
#include "pc/video_memory.hpp"

namespace {

using sdl_frontend::Scaling;

// Memory that differs byte to byte, the same in every run.
void scribble(pc::VideoMemory& v, uint32_t seed) {
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<uint8_t>(seed >> 24);
    };
    for (uint8_t& b : v.cga()) {
        b = next();
    }
    for (auto& plane : v.ega()) {
        for (uint8_t& b : plane) {
            b = next();
        }
    }
}

struct Step {
    const char* what;
    std::function<void(pc::VideoMemory&)> change;
    bool textures_lost = false;  // the renderer lost them before this picture
};

TEST(SdlWindow, ShowingTheChangedRowsShowsTheWholeScreen) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);  // a window nobody sees, allowed when asked for
    const Step steps[] = {
        {"the first picture", [](pc::VideoMemory& v) { scribble(v, 7); }},
        {"rows 40 to 59 of plane 1",
         [](pc::VideoMemory& v) {
             for (int i = 40 * 40; i < 60 * 40; ++i) {
                 v.ega()[1][i] ^= 0x3C;
             }
         }},
        {"the last row's last byte", [](pc::VideoMemory& v) { v.ega()[3][7999] ^= 0xFF; }},
        {"the other page", [](pc::VideoMemory& v) { v.select_page(1); }},
        {"a row after the textures were lost",
         [](pc::VideoMemory& v) { v.ega()[2][0x2000 + 40 * 70] ^= 1; }, true},
        {"a row of the other page", [](pc::VideoMemory& v) { v.ega()[0][0x2000 + 40 * 120] = 0; }},
        {"CGA",
         [](pc::VideoMemory& v) {
             v.set_mode(4);
             scribble(v, 11);
         }},
        {"an odd row", [](pc::VideoMemory& v) { v.cga()[8192 + 80 * 33 + 7] ^= 0x55; }},
        {"the text screen", [](pc::VideoMemory& v) { v.set_mode(3); }},
        {"a character", [](pc::VideoMemory& v) { v.text_cell(12, 40).code = 'H'; }},
        {"EGA again",
         [](pc::VideoMemory& v) {
             v.set_mode(0x0D);
             scribble(v, 13);
         }},
    };
    for (const Scaling scaling : {Scaling::sharp, Scaling::integer, Scaling::nearest}) {
        SCOPED_TRACE(static_cast<int>(scaling));
        sdl_frontend::WindowOptions options;
        options.scaling = scaling;
        options.width = 700;  // no whole multiple of the picture: sharp scaling blends
        options.height = 500;
        std::string error;
        const std::unique_ptr<sdl_frontend::Window> window =
            sdl_frontend::Window::open(options, error);
        ASSERT_NE(window, nullptr) << error;
        auto v = std::make_unique<pc::VideoMemory>();
        v->set_mode(0x0D);
        auto shown = std::make_unique<screen::ScreenSnapshot>();
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            step.change(*v);
            ASSERT_TRUE(shown->take(*v));
            if (step.textures_lost) {
                window->forget_textures();
            }
            window->show(*v, shown->changed_rows());
            sdl_frontend::RgbPicture rows_only;
            ASSERT_TRUE(window->capture(rows_only, error)) << error;
            window->show(*v);
            sdl_frontend::RgbPicture whole;
            ASSERT_TRUE(window->capture(whole, error)) << error;
            ASSERT_EQ(rows_only.width, whole.width);
            ASSERT_EQ(rows_only.height, whole.height);
            ASSERT_TRUE(rows_only.rgb == whole.rgb);
        }
    }
}

}  // namespace
