// The smooth view over recorded flights: at a game frame's instant it is the sharp view of that
// frame; between frames it moves toward the predicted one; off the world it is the game's own
// picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frontends/common/screen_conversion.hpp"
#include "shell/game.hpp"
#include "test_support.hpp"
#include "view/prediction.hpp"
#include "view/sharp_view.hpp"
#include "view/smooth_view.hpp"

namespace {

constexpr int game_width = 320;
constexpr int game_height = 200;

std::array<uint32_t, 16> colour_numbers() {
    std::array<uint32_t, 16> n{};
    for (uint32_t i = 0; i < n.size(); ++i) {
        n[i] = i;
    }
    return n;
}

// A picture of `width` x `height` colour numbers, drawn into by a view.
struct Picture {
    Picture(int width, int height)
        : pixels(static_cast<std::size_t>(width) * height),
          target{pixels.data(), width, height, width, colour_numbers()} {}
    std::vector<uint32_t> pixels;
    view::Target target;
};

// The host's clock as a frontend reads its own: reading it moves nothing.
uint64_t clock_of(const Game& g) {
    return const_cast<Game&>(g).pc.host().now_clocks();
}

TEST(SmoothView, IsTheSharpViewAtEachFrameAndTheGamesPictureOffTheWorld) {
    const std::string script =
        test_support::file_text(test_support::recorded_script("combat_land_at_base.txt"));
    view::Prediction prediction;
    view::SmoothView smooth;
    view::SharpView sharp;
    view::Scene shown;
    Picture drawn(640, 400);
    Picture want(640, 400);
    int frames = 0;
    int moved = 0;
    int off_world = 0;
    bool key_step = false;
    test_support::run_watching(
        script,
        [&](const Game& g) {
            if (screen::screen_format(g.pc.video()).width != game_width) {
                return;  // the text screen: no view draws over it
            }
            std::vector<uint8_t> classic(game_width * game_height);
            screen::convert_indices(g.pc.video(), classic.data(), game_width);
            const uint64_t now = clock_of(g);
            if (!view::has_world(g)) {
                smooth.stop();
                smooth.draw_picture(now, classic.data(), drawn.target);
                sharp.draw_picture(view::Scene{}, classic.data(), want.target);
                ++off_world;
                EXPECT_TRUE(drawn.pixels == want.pixels) << "off the world at " << now;
                return;
            }
            if (!key_step) {
                return;
            }
            key_step = false;
            view::take_scene(g, shown);
            prediction.predict(g, now);
            smooth.frame(shown, &prediction, now);
            EXPECT_EQ(smooth.progress(now), 0U);
            smooth.draw_picture(now, classic.data(), drawn.target);
            sharp.draw_picture(shown, classic.data(), want.target);
            ++frames;
            EXPECT_TRUE(drawn.pixels == want.pixels) << "frame " << g.state.frame_count;
            EXPECT_FALSE(smooth.moving(now));
            if (!prediction.valid()) {
                EXPECT_FALSE(smooth.moving(now + 20000));
                return;
            }
            ASSERT_GT(prediction.frame_time(), now);
            // From the predicted frame's instant on, the view is the predicted frame.
            const uint64_t then = prediction.frame_time();
            EXPECT_EQ(smooth.progress(then), 4096U);
            EXPECT_EQ(smooth.progress(then + 100000), 4096U);
            EXPECT_LE(smooth.progress((now + then) / 2), 4096U / 2 + 1);
            EXPECT_GE(smooth.progress((now + then) / 2), 4096U / 2 - 1);
            if (smooth.moving(then)) {
                ++moved;
            }
            smooth.draw_over(then, drawn.target);
            sharp.draw_over(prediction.scene(), want.target);
            EXPECT_TRUE(drawn.pixels == want.pixels) << "foreseen frame " << g.state.frame_count;
            EXPECT_FALSE(smooth.moving(then));
            EXPECT_FALSE(smooth.moving(then + 1000));
        },
        [&](Game&) { key_step = true; });
    EXPECT_GT(frames, 300);
    EXPECT_GT(moved, 300);
    EXPECT_GT(off_world, 10);
}

}  // namespace
