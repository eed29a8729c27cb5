// The sharp view's world as the renderer's triangles covers the pixels the processor's drawing
// covers, but along edges: so the bench weighs the same picture drawn two ways.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "frontends/common/screen_conversion.hpp"
#include "frontends/sdl/sharp_geometry.hpp"
#include "shell/game.hpp"
#include "test_support.hpp"
#include "view/sharp_view.hpp"

namespace {

// Plays a recorded script and draws a sample of its scenes twice: by `draw_world` into a plain
// pixel buffer, and by `SharpGeometry` through an SDL software renderer onto a surface. The two
// pictures are then compared pixel by pixel. A difference is accepted only near a colour change in
// the processor's picture, and only if few pixels differ in all.
constexpr int width = 960;
constexpr int height = 600;
// A game pixel is 3 output pixels here: the triangles run through the outline's pixel centres
// where the processor's pen reaches half a game pixel past them.
constexpr int reach = 4;

TEST(SharpGeometry, CoversTheProcessorsPixelsButAlongEdges) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    view::SharpView v;
    sdl_frontend::SharpGeometry drawer;
    std::vector<uint32_t> processor(static_cast<std::size_t>(width) * height);
    int pictures = 0;
    int compared = 0;
    std::size_t most_triangles = 0;
    test_support::run_watching(
        test_support::file_text(test_support::recorded_script("mission3_ships.txt")),
        [&](const Game& g) {
            view::Scene scene;
            view::take_scene(g, scene);
            // The order of the tests matters: `pictures` counts only scenes that have both `world`
            // and `ega`. So numbers 97, 194 and so on are compared, up to 776 for the eighth.
            if (!scene.world || !scene.ega || ++pictures % 97 != 0 || compared >= 8) {
                return;
            }
            ++compared;
            view::Target target{processor.data(), width, height, width,
                                screen::argb_pixels(screen::screen_format(g.pc.video()))};
            // Both pictures start from the same colour, so pixels that neither drawing touches
            // match and nothing is left over from the picture before.
            std::fill(processor.begin(), processor.end(), 0xff123456U);
            SDL_FillRect(surface, nullptr, 0xff123456U);
            v.draw_world(scene, target);
            drawer.draw(v, scene, target, renderer);
            most_triangles = std::max(most_triangles, drawer.triangles());
            const auto* drawn = static_cast<const uint32_t*>(surface->pixels);
            // SDL gives the pitch in bytes; a surface's rows may be longer than `width`, so its
            // index can't use `width`.
            const int pitch = surface->pitch / 4;
            int differing = 0;
            int far_from_edges = 0;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const uint32_t p = processor[static_cast<std::size_t>(y) * width + x];
                    // Alpha is forced on in both, so only red, green and blue count.
                    if ((drawn[y * pitch + x] | 0xff000000U) == (p | 0xff000000U)) {
                        continue;
                    }
                    ++differing;
                    bool edge = false;
                    for (int dy = -reach; dy <= reach && !edge; ++dy) {
                        for (int dx = -reach; dx <= reach && !edge; ++dx) {
                            // Clamping repeats the border pixels, so the picture's rim is not
                            // itself an edge.
                            const int ny = std::clamp(y + dy, 0, height - 1);
                            const int nx = std::clamp(x + dx, 0, width - 1);
                            edge = processor[static_cast<std::size_t>(ny) * width + nx] != p;
                        }
                    }
                    far_from_edges += edge ? 0 : 1;
                }
            }
            EXPECT_EQ(far_from_edges, 0) << "picture " << pictures;
            // At most 11520 of the 576000 pixels.
            EXPECT_LE(differing, width * height / 50) << "picture " << pictures;
        });
    // Without this, a recording with fewer than 291 countable scenes could pass with little or
    // nothing compared.
    EXPECT_GT(compared, 2);
    EXPECT_GT(most_triangles, 10U);
    // The renderer draws into the surface, so it goes first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
