// The shape models of the Bermuda Triangle: the probe, the saucer, the waterspout, lightning.
#include <array>

#include "data/model_builder.hpp"
#include "data/model_words.hpp"

namespace models {

namespace {

using model_builder::always;
using model_builder::build;
using model_builder::ShapeBuilder;
using model_builder::V;

// Arguments of every part: centre (when given), CGA colour, EGA colour, face, vertices.

// An octahedron with its corners on the axes, half-size r across and h high, one face in each
// colour 0..7: the four upper faces, then the four lower ones.
constexpr ShapeBuilder octahedron(int16_t r, int16_t h) {
    const std::array<V, 4> rim{
        {{r, 0, 0}, {0, 0, r}, {static_cast<int16_t>(-r), 0, 0}, {0, 0, static_cast<int16_t>(-r)}}};
    const V top{0, h, 0};
    const V bottom{0, static_cast<int16_t>(-h), 0};
    ShapeBuilder b;
    for (uint16_t k = 0; k < 8; ++k) {
        const V& a = rim[k % 4];
        const V& c = rim[(k + 1) % 4];
        const V& apex = k < 4 ? top : bottom;
        b.part(k, k, always, std::array<V, 4>{a, apex, c, a});
    }
    return b;
}

// The hunting probe: a small octahedron.
constexpr auto probe_words = build([] { return octahedron(16, 16); });

// The saucer: the same shape, wide and flat.
constexpr auto saucer_words = build([] { return octahedron(160, 36); });

// A waterspout: two upright funnels crossed on its axis at (-40, -40), narrow on the water and
// widening up to a rounded top 660 high, and a ring of spray around the foot.
constexpr auto waterspout_words = build([] {
    ShapeBuilder b;
    b.part(
        0, 8, always,
        {{-60, 0, -40},    {-94, 75, -40},   {-123, 150, -40}, {-151, 225, -40}, {-178, 300, -40},
         {-204, 375, -40}, {-230, 450, -40}, {-255, 525, -40}, {-280, 600, -40}, {-277, 610, -40},
         {-267, 619, -40}, {-251, 629, -40}, {-229, 637, -40}, {-203, 644, -40}, {-171, 650, -40},
         {-136, 655, -40}, {-99, 658, -40},  {-60, 660, -40},  {-20, 660, -40},  {19, 658, -40},
         {56, 655, -40},   {91, 650, -40},   {123, 644, -40},  {149, 637, -40},  {171, 629, -40},
         {187, 619, -40},  {197, 610, -40},  {200, 600, -40},  {175, 525, -40},  {150, 450, -40},
         {124, 375, -40},  {98, 300, -40},   {71, 225, -40},   {43, 150, -40},   {14, 75, -40},
         {-20, 0, -40},    {-60, 0, -40}});
    b.part(
        0, 8, always,
        {{-40, 0, -60},    {-40, 75, -94},   {-40, 150, -123}, {-40, 225, -151}, {-40, 300, -178},
         {-40, 375, -204}, {-40, 450, -230}, {-40, 525, -255}, {-40, 600, -280}, {-40, 610, -277},
         {-40, 619, -267}, {-40, 629, -251}, {-40, 637, -229}, {-40, 644, -203}, {-40, 650, -171},
         {-40, 655, -136}, {-40, 658, -99},  {-40, 660, -60},  {-40, 660, -20},  {-40, 658, 19},
         {-40, 655, 56},   {-40, 650, 91},   {-40, 644, 123},  {-40, 637, 149},  {-40, 629, 171},
         {-40, 619, 187},  {-40, 610, 197},  {-40, 600, 200},  {-40, 525, 175},  {-40, 450, 150},
         {-40, 375, 124},  {-40, 300, 98},   {-40, 225, 71},   {-40, 150, 43},   {-40, 75, 14},
         {-40, 0, -20},    {-40, 0, -60}});
    b.part(3, 15, always,
           {{30, 0, -40},   {29, 0, -28},   {26, 0, -16},   {21, 0, -5},    {14, 0, 5},
            {5, 0, 14},     {-5, 0, 21},    {-16, 0, 26},   {-28, 0, 29},   {-40, 0, 30},
            {-52, 0, 29},   {-64, 0, 26},   {-75, 0, 21},   {-85, 0, 14},   {-94, 0, 5},
            {-101, 0, -5},  {-106, 0, -16}, {-109, 0, -28}, {-110, 0, -40}, {-109, 0, -52},
            {-106, 0, -64}, {-101, 0, -75}, {-94, 0, -85},  {-85, 0, -94},  {-75, 0, -101},
            {-64, 0, -106}, {-52, 0, -109}, {-40, 0, -110}, {-28, 0, -109}, {-16, 0, -106},
            {-5, 0, -101},  {5, 0, -94},    {14, 0, -85},   {21, 0, -75},   {26, 0, -64},
            {29, 0, -52},   {30, 0, -40}});
    return b;
});

// Lightning: two jagged strokes, the second branching off the first. Each stroke only ever runs
// downward, so every row of the picture crosses it once and the fill draws just the stroke.
constexpr auto lightning_bolt_words = build([] {
    ShapeBuilder b;
    b.part(3, 14, always,
           {{10, 660, 0},
            {-12, 600, 0},
            {14, 540, 0},
            {-20, 470, 0},
            {8, 410, 0},
            {-30, 340, 0},
            {4, 280, 0},
            {-14, 220, 0},
            {20, 170, 0},
            {-8, 120, 0},
            {16, 80, 0},
            {-10, 40, 0},
            {6, 20, 0},
            {0, 0, 0}});
    b.part(3, 14, always,
           {{8, 410, 0},
            {30, 370, 0},
            {18, 330, 0},
            {44, 290, 0},
            {26, 250, 0},
            {50, 210, 0},
            {34, 170, 0},
            {46, 130, 0},
            {30, 100, 0},
            {42, 70, 0},
            {28, 40, 0},
            {38, 20, 0},
            {32, 0, 0}});
    return b;
});

}  // namespace

constinit const Words probe{probe_words};
constinit const Words saucer{saucer_words};
constinit const Words waterspout{waterspout_words};
constinit const Words lightning_bolt{lightning_bolt_words};

}  // namespace models
