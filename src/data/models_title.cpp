// The title words: three rows of block letters spelling the title line, "HOVERLANCE II".
#include <array>
#include <cstddef>

#include "data/model_builder.hpp"
#include "data/model_words.hpp"

namespace models {

namespace {

using model_builder::always;
using model_builder::build;
using model_builder::ShapeBuilder;
using model_builder::V;

// A corner of a letter's stroke as the reader sees it: u to the right from the letter's left
// edge, v up from its foot.
struct Corner {
    int16_t u = 0;
    int16_t v = 0;
};
using Stroke = std::array<Corner, 4>;

constexpr Stroke bar(int16_t u1, int16_t v1, int16_t u2, int16_t v2) {
    return {{{u1, v1}, {u2, v1}, {u2, v2}, {u1, v2}}};
}

// A letter 160 high: up to five convex strokes, 20 wide. Letters stand 24 apart, which keeps
// every x of a row clear of the low byte AAh that would end a polygon.
struct Letter {
    std::array<Stroke, 5> strokes{};
    std::size_t stroke_count = 0;
    int16_t width = 100;
};

constexpr int16_t letter_gap = 24;

constexpr Letter letter_h{{bar(0, 0, 20, 160), bar(80, 0, 100, 160), bar(20, 70, 80, 90)}, 3};
constexpr Letter letter_o{{Stroke{{{0, 20}, {20, 0}, {20, 160}, {0, 140}}},
                           Stroke{{{80, 0}, {100, 20}, {100, 140}, {80, 160}}}, bar(20, 0, 80, 20),
                           bar(20, 140, 80, 160)},
                          4};
constexpr Letter letter_v{{Stroke{{{0, 160}, {20, 160}, {60, 0}, {40, 0}}},
                           Stroke{{{80, 160}, {100, 160}, {60, 0}, {40, 0}}}},
                          2};
constexpr Letter letter_e{
    {bar(0, 0, 20, 160), bar(20, 140, 100, 160), bar(20, 70, 80, 90), bar(20, 0, 100, 20)}, 4};
constexpr Letter letter_r{{bar(0, 0, 20, 160), bar(20, 140, 80, 160), bar(20, 70, 80, 90),
                           Stroke{{{80, 90}, {100, 110}, {100, 140}, {80, 160}}},
                           Stroke{{{40, 70}, {62, 70}, {100, 0}, {78, 0}}}},
                          5};
constexpr Letter letter_l{{bar(0, 0, 20, 160), bar(20, 0, 100, 20)}, 2};
constexpr Letter letter_a{{Stroke{{{0, 0}, {20, 0}, {60, 160}, {40, 160}}},
                           Stroke{{{80, 0}, {100, 0}, {60, 160}, {40, 160}}}, bar(28, 50, 72, 70)},
                          3};
constexpr Letter letter_n{
    {bar(0, 0, 20, 160), bar(80, 0, 100, 160), Stroke{{{0, 160}, {22, 160}, {100, 0}, {78, 0}}}},
    3};
constexpr Letter letter_c{
    {Stroke{{{0, 20}, {20, 0}, {20, 160}, {0, 140}}}, bar(20, 140, 100, 160), bar(20, 0, 100, 20)},
    3};
constexpr Letter letter_i{{bar(0, 0, 20, 160)}, 1, 20};

// A row of letters side by side, centred on x = 0, every stroke one part with centre (0, 0, 0),
// always drawn, in EGA 4 / CGA 2. An unturned object is drawn turned half round, so the row is
// laid out as seen from +z: the reader's u runs along -x and the first letter stands at the +x
// end; seen from -z, as the fly-over sees it, it reads from left to right.
template <std::size_t N>
constexpr ShapeBuilder word(const std::array<Letter, N>& letters) {
    int16_t width = 0;
    for (const Letter& l : letters) {
        width = static_cast<int16_t>(width + l.width);
    }
    width = static_cast<int16_t>(width + letter_gap * (N - 1));
    int16_t left = static_cast<int16_t>(-width / 2);
    ShapeBuilder b;
    for (const Letter& l : letters) {
        for (std::size_t s = 0; s < l.stroke_count; ++s) {
            std::array<V, 5> outline{};
            for (std::size_t c = 0; c < 4; ++c) {
                const Corner& k = l.strokes[s][c];
                outline[c] = {static_cast<int16_t>(-(left + k.u)), k.v, 0};
            }
            outline[4] = outline[0];
            b.part({0, 0, 0}, 2, 4, always, outline);
        }
        left = static_cast<int16_t>(left + l.width + letter_gap);
    }
    return b;
}

constexpr auto title_word_1_words = build([] {
    return word(std::array<Letter, 5>{letter_h, letter_o, letter_v, letter_e, letter_r});
});
constexpr auto title_word_2_words = build([] {
    return word(std::array<Letter, 5>{letter_l, letter_a, letter_n, letter_c, letter_e});
});
constexpr auto title_word_3_words = build([] {
    return word(std::array<Letter, 2>{letter_i, letter_i});
});

}  // namespace

constinit const Words title_word_1{title_word_1_words};
constinit const Words title_word_2{title_word_2_words};
constinit const Words title_word_3{title_word_3_words};

}  // namespace models
