// The polygons waiting to be drawn in this pass, and what the object pass leaves for the next
// frame.
#pragma once

#include <array>
#include <cstdint>

#include "world/polygon.hpp"

// One polygon waiting to be drawn, with what its object's placing gave.
struct DrawItem {
    uint16_t part_depth = 0;  // distance from the eye to the part centre: the sort key
    world::Polygon polygon;
    uint16_t view_yaw = 0;
    int16_t right = 0;  // the object's view-space position: the translation of its points
    int16_t up = 0;
    int16_t depth = 0;
    int16_t near_limit = 0;
    uint16_t colour = 0;  // the part's colour on the adapter in use
};

// The most polygons one pass draws; the part depth 0xFFFF after the last marks the list's end.
inline constexpr uint16_t draw_list_capacity = 99;
inline constexpr uint16_t draw_list_end = 0xFFFF;

struct ObjectPassState {
    // Filled in the lists' order; a polygon that finds the list full is not drawn in that frame.
    // The lists put their scenery last, so what is lost first is far cloud and hill.
    std::array<DrawItem, draw_list_capacity + 1> draw_list{};
    uint16_t draw_count = 0;
    // 1 once this frame's object pass has drawn an item; read by the next frame's mission logic.
    uint8_t objects_seen = 0;
};
