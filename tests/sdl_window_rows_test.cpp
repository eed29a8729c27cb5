// The window sends only the rows of a picture that changed: what it then shows, after any number
// of such pictures in a row, is what it shows when given the whole screen, in each of its ways
// of scaling.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontends/common/screen_conversion.hpp"
#include "frontends/sdl/picture_pipeline.hpp"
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
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("rows", 0, 0, 700, 500, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(renderer, &info), 0);
    const bool targets = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    const bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // What the output shows: `pipeline` drawn into a 700 x 500 output, no whole multiple of the
    // picture (sharp scaling blends).
    auto output = [&](sdl_frontend::PicturePipeline& pipeline, std::vector<uint8_t>& rgb) {
        SDL_Rect shown{};
        pipeline.draw(700, 500, shown);
        rgb.assign(size_t{700} * 500 * 3, 0);
        return SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(),
                                    700 * 3) == 0;
    };
    for (const Scaling scaling : {Scaling::sharp, Scaling::integer, Scaling::nearest}) {
        SCOPED_TRACE(static_cast<int>(scaling));
        // One pipeline is only ever given the rows that changed, one after another; the other
        // the whole screen each time.
        sdl_frontend::PicturePipeline rows_only;
        sdl_frontend::PicturePipeline whole;
        rows_only.start(renderer, targets, software, scaling, sdl_frontend::Aspect::four_by_three);
        whole.start(renderer, targets, software, scaling, sdl_frontend::Aspect::four_by_three);
        auto v = std::make_unique<pc::VideoMemory>();
        v->set_mode(0x0D);
        auto shown = std::make_unique<screen::ScreenSnapshot>();
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            step.change(*v);
            ASSERT_TRUE(shown->take(*v));
            if (step.textures_lost) {
                rows_only.forget();
            }
            ASSERT_TRUE(rows_only.take(*v, shown->changed_rows()));
            whole.forget();
            ASSERT_TRUE(whole.take(*v, screen::Rows{0, screen::screen_format(*v).height}));
            std::vector<uint8_t> from_rows;
            std::vector<uint8_t> from_whole;
            ASSERT_TRUE(output(rows_only, from_rows)) << SDL_GetError();
            ASSERT_TRUE(output(whole, from_whole)) << SDL_GetError();
            ASSERT_TRUE(from_rows == from_whole);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
