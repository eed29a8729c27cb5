// The black spans of the cockpit structure: the rounded upper window corners and the dashboard top.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct MaskSpan {
    uint16_t row;
    uint16_t x1;
    uint16_t x2;
};

// Each corner row lists its left span first; the dashboard's nine rows follow the corners.
inline constexpr std::array<MaskSpan, 23> frame_mask_spans = {{
    {29, 0, 35},   {29, 286, 319}, {30, 0, 23},    {30, 298, 319}, {31, 0, 15},    {31, 306, 319},
    {32, 0, 9},    {32, 312, 319}, {33, 0, 5},     {33, 316, 319}, {34, 0, 2},     {34, 317, 319},
    {35, 0, 1},    {35, 318, 319}, {111, 37, 284}, {112, 25, 296}, {113, 17, 304}, {114, 11, 310},
    {115, 7, 314}, {116, 4, 317},  {117, 3, 318},  {118, 1, 319},  {119, 0, 319},
}};

// The first fourteen spans round the window's upper corners; the rest curve the dashboard.
inline constexpr std::size_t window_corner_spans = 14;
