// Benchmarks of the fixed-point math: the length behind every distance in a frame.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>

#include "math/vector_length.hpp"
#include "shell/game.hpp"

namespace {

struct Vector {
    int16_t x;
    int16_t y;
    int16_t z;
};

// A spread like a frame's: mostly near objects and parts, some on the ground (no height), some
// along an axis, and a few far enough for a step to fall back.
std::array<Vector, 1024> spread_of_vectors() {
    std::array<Vector, 1024> vectors{};
    uint32_t seed = 12345;
    const auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int16_t>(static_cast<int>((seed >> 16) % (2u * range + 1)) - range);
    };
    for (size_t i = 0; i < vectors.size(); ++i) {
        const int range = i % 16 == 0 ? 30000 : i % 4 == 0 ? 8000 : 2000;
        Vector v{next(range), next(range / 4), next(range)};
        if (i % 3 == 0) {
            v.y = 0;
        }
        if (i % 29 == 0) {
            v.x = 0;
        }
        vectors[i] = v;
    }
    return vectors;
}

void BM_VectorLength(benchmark::State& state) {
    const auto g = std::make_unique<Game>();
    const std::array<Vector, 1024> vectors = spread_of_vectors();
    size_t i = 0;
    for (auto _ : state) {
        const Vector& v = vectors[i++ % vectors.size()];
        g->vector.vec_x = v.x;
        g->vector.vec_y = v.y;
        g->vector.vec_z = v.z;
        int16_t length = math::vector_length(*g);
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VectorLength);

}  // namespace
