// The smooth view at 1920 x 1080, beside the game's own frame (frame_bench) and the sharp view
// (sharp_view_bench) in the same run: a typical frame of mission 1 in flight, the world drawn
// half way to the frame foreseen. Per game frame the view also finds the frame's items again in
// the foreseen one (BM_SmoothMatch); per presentation it draws the world between them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "busy_flight.hpp"
#include "frontends/common/screen_conversion.hpp"
#include "shell/flight.hpp"
#include "shell/game.hpp"
#include "view/prediction.hpp"
#include "view/scene_match.hpp"
#include "view/sharp_view.hpp"
#include "view/smooth_view.hpp"

namespace {

constexpr int width = 1920;
constexpr int height = 1080;

// The busy player, who also keeps what each picture with a world was drawn from, as a frontend
// does when the picture reaches it.
class KeepingHost : public bench_flight::BusyHost {
  public:
    void display_changed(pc::Machine& machine) override {
        bench_flight::BusyHost::display_changed(machine);
        if (game != nullptr && view::has_world(*game)) {
            view::take_scene(*game, shown);
        }
    }
    const Game* game = nullptr;
    view::Scene shown;
};

// A mission 1 flight some 300 frames from the pad, the busy player at the controls, its frame
// shown and the next one foreseen.
struct Foreseen {
    KeepingHost host;
    std::unique_ptr<Game> g;
    view::Prediction prediction;
    view::Scene shown;
    uint64_t now = 0;
    bool valid = false;

    explicit Foreseen(uint8_t adapter) {
        g = bench_flight::flight_start(host, adapter, 1);
        host.game = g.get();
        for (int n = 0; n < 300; ++n) {
            if (shell::run_frame(*g) != shell::FrameEnd::next_frame) {
                break;
            }
        }
        // The game is foreseen from the frame's end.
        shown = host.shown;
        host.game = nullptr;
        now = host.now_clocks();
        valid = shown.world && prediction.predict(*g, now);
    }
    ~Foreseen() { g->pc.attach(nullptr); }
};

uint8_t adapter_of(const benchmark::State& state) {
    return state.range(0) == 0 ? '1' : '2';
}

void present(benchmark::State& state, bool whole) {
    Foreseen f(adapter_of(state));
    if (!f.valid) {
        state.SkipWithError("no frame foreseen");
        return;
    }
    std::vector<uint8_t> classic(320 * 200);
    screen::convert_indices(f.g->pc.video(), classic.data(), 320);
    std::vector<uint32_t> pixels(static_cast<std::size_t>(width) * height);
    view::Target target{pixels.data(), width, height, width,
                        screen::argb_pixels(screen::screen_format(f.g->pc.video()))};
    view::SmoothView smooth;
    smooth.frame(f.shown, &f.prediction, f.now);
    const uint64_t half = f.now + (f.prediction.frame_time() - f.now) / 2;
    for (auto _ : state) {
        if (whole) {
            smooth.draw_picture(half, classic.data(), target);
        } else {
            smooth.draw_over(half, target);
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["polygons"] = f.shown.object_count + f.shown.record.ground_count;
}

// Arg 0: CGA, 1: EGA. The world over a picture that holds the game's (the window's way).
void BM_SmoothOver1080(benchmark::State& state) {
    present(state, false);
}
BENCHMARK(BM_SmoothOver1080)->Arg(0)->Arg(1);

// The whole picture: the world and the game's own pixels around it.
void BM_SmoothPicture1080(benchmark::State& state) {
    present(state, true);
}
BENCHMARK(BM_SmoothPicture1080)->Arg(0)->Arg(1);

// The sharp view of the same frame over the same picture, for scale.
void BM_SmoothSharpOver1080(benchmark::State& state) {
    Foreseen f(adapter_of(state));
    std::vector<uint32_t> pixels(static_cast<std::size_t>(width) * height);
    view::Target target{pixels.data(), width, height, width,
                        screen::argb_pixels(screen::screen_format(f.g->pc.video()))};
    view::SharpView sharp;
    for (auto _ : state) {
        sharp.draw_over(f.shown, target);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_SmoothSharpOver1080)->Arg(0)->Arg(1);

// Once a game frame: the frame's items found in the foreseen frame.
void BM_SmoothMatch(benchmark::State& state) {
    Foreseen f(adapter_of(state));
    if (!f.valid) {
        state.SkipWithError("no frame foreseen");
        return;
    }
    view::SceneMatch match;
    for (auto _ : state) {
        view::match_scenes(f.shown, f.prediction.scene(), match);
        benchmark::DoNotOptimize(match.objects.data());
    }
    state.counters["objects"] = f.shown.object_count;
}
BENCHMARK(BM_SmoothMatch)->Arg(0)->Arg(1);

}  // namespace
