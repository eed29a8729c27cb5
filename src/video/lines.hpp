// Lines, the panel's polylines, single points and reading a pixel back.
#pragma once

#include <cstdint>
#include <span>

struct Game;

namespace video {

inline constexpr uint16_t pen_up = 0xAAAA;    // in a VectorList: the next pair starts anew
inline constexpr uint16_t list_end = 0xFFFF;  // any word above AAAAh ends a VectorList

// The line from (x1, y1) to (x2, y2), both ends included.
void draw_line(Game& g);
// Every polyline of a VectorList; a list that runs out of words ends there.
void draw_vector_list(Game& g, std::span<const uint16_t> list);
// One pixel combined with pen_colour: ORed on the CGA, XORed on the EGA.
void plot_point(Game& g, uint16_t x, uint16_t y);
// The colour index of a back-buffer pixel: 0..3 on the CGA, 0..15 on the EGA.
uint8_t read_pixel(Game& g, uint16_t x, uint16_t y);

}  // namespace video
