// The window's share of a picture without the GPU: the comparison with the picture presented
// last and the conversion straight into a locked texture's pixels (here a buffer of its pitch).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "busy_flight.hpp"
#include "camp_view.hpp"
#include "frontends/common/pixel_rows.hpp"
#include "frontends/common/screen_conversion.hpp"
#include "shell/flight.hpp"
#include "shell/game.hpp"

namespace {

// The screen of a flight in mission 2, over the camp: the window full of polygons.
std::unique_ptr<Game> flown_screen(benchmark::State& state) {
    auto g = bench_view::over_the_camp(state.range(0) == 0 ? '1' : '2');
    state.SetLabel(state.range(0) == 0 ? "CGA" : "EGA");
    bench_view::draw_window(*g);
    return g;
}

// A new picture: compared, found changed, converted into the texture.
void BM_WindowPicture(benchmark::State& state) {
    const auto g = flown_screen(state);
    const pc::VideoMemory& video = g->pc.video();
    auto snapshot = std::make_unique<screen::ScreenSnapshot>();
    constexpr int pitch = 320 * 4;
    std::vector<uint32_t> texture(320 * 200);
    for (auto _ : state) {
        snapshot->forget();
        if (snapshot->take(video)) {
            const auto pixels = screen::argb_pixels(screen::screen_format(video));
            screen::convert_pixels(video, pixels, texture.data(), pitch);
        }
        benchmark::DoNotOptimize(texture.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WindowPicture)->Arg(0)->Arg(1);

// Consecutive pictures of a flight, each compared with the one before and only its changed rows
// converted, as the window does: turning over the camp (every row of the view new each time), or
// the frame benchmarks' busy flight. The sixteen pictures are shown round and round.
using Pictures = std::vector<std::unique_ptr<pc::VideoMemory>>;
constexpr int pictures_kept = 16;

Pictures turning_over_the_camp(uint8_t adapter) {
    auto g = bench_view::over_the_camp(adapter);
    Pictures pictures;
    for (int i = 0; i < pictures_kept; ++i) {
        g->heli.heading = static_cast<uint8_t>(64 + 2 * i);
        bench_view::draw_window(*g);
        pictures.push_back(std::make_unique<pc::VideoMemory>(g->pc.video()));
    }
    return pictures;
}

Pictures busy_flight(uint8_t adapter) {
    bench_flight::BusyHost host;
    auto g = bench_flight::flight_start(host, adapter, 1);
    Pictures pictures;
    for (int frame = 0; static_cast<int>(pictures.size()) < pictures_kept; ++frame) {
        shell::run_frame(*g);
        if (frame >= 500) {  // off the pad and climbing
            pictures.push_back(std::make_unique<pc::VideoMemory>(g->pc.video()));
        }
    }
    g->pc.attach(nullptr);
    return pictures;
}

void flight_pictures(benchmark::State& state, const Pictures& pictures) {
    auto snapshot = std::make_unique<screen::ScreenSnapshot>();
    constexpr int pitch = 320 * 4;
    std::vector<uint32_t> texture(320 * 200);
    int64_t rows = 0;
    size_t next = 0;
    for (auto _ : state) {
        const pc::VideoMemory& video = *pictures[next];
        next = (next + 1) % pictures.size();
        if (snapshot->take(video)) {
            const screen::Rows changed = snapshot->changed_rows();
            const auto pixels = screen::argb_pixels(screen::screen_format(video));
            screen::convert_pixels(video, pixels, texture.data() + changed.first * 320, pitch,
                                   changed);
            rows += changed.end - changed.first;
        }
        benchmark::DoNotOptimize(texture.data());
        benchmark::ClobberMemory();
    }
    state.counters["rows"] =
        benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}

void BM_WindowTurningOverCamp(benchmark::State& state) {
    state.SetLabel(state.range(0) == 0 ? "CGA" : "EGA");
    flight_pictures(state, turning_over_the_camp(state.range(0) == 0 ? '1' : '2'));
}
BENCHMARK(BM_WindowTurningOverCamp)->Arg(0)->Arg(1);

void BM_WindowBusyFlight(benchmark::State& state) {
    state.SetLabel(state.range(0) == 0 ? "CGA" : "EGA");
    flight_pictures(state, busy_flight(state.range(0) == 0 ? '1' : '2'));
}
BENCHMARK(BM_WindowBusyFlight)->Arg(0)->Arg(1);

// The same picture again, as on the pad 18 times a second: compared and left alone.
void BM_WindowUnchanged(benchmark::State& state) {
    const auto g = flown_screen(state);
    auto snapshot = std::make_unique<screen::ScreenSnapshot>();
    snapshot->take(g->pc.video());
    for (auto _ : state) {
        benchmark::DoNotOptimize(snapshot->take(g->pc.video()));
    }
}
BENCHMARK(BM_WindowUnchanged)->Arg(0)->Arg(1);

// The conversion alone, in each way this processor can run it (the window takes the last).
void convert_rows(benchmark::State& state, int way) {
    const auto g = flown_screen(state);
    const pc::VideoMemory& video = g->pc.video();
    const screen::RowConversion& c = screen::row_conversion(way);
    const auto colours = screen::argb_pixels(screen::screen_format(video));
    screen::EgaPage page;
    for (int k = 0; k < 4; ++k) {
        page.planes[k] = video.ega()[k].data() + video.page() % 8 * 0x2000;
    }
    constexpr int pitch = 320 * 4;
    std::vector<uint32_t> texture(320 * 200);
    for (auto _ : state) {
        if (state.range(0) == 0) {
            c.cga(video.cga().data(), 0, 200, colours.data(), texture.data(), pitch);
        } else {
            c.ega(page, 0, 200, colours.data(), texture.data(), pitch);
        }
        benchmark::DoNotOptimize(texture.data());
        benchmark::ClobberMemory();
    }
}
const bool ways_registered = [] {
    for (int way = 0; way < screen::row_conversion_count(); ++way) {
        const std::string name = std::string("BM_ConvertRows/") + screen::row_conversion(way).name;
        benchmark::RegisterBenchmark(name.c_str(), convert_rows, way)->Arg(0)->Arg(1);
    }
    return true;
}();

}  // namespace
