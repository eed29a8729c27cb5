// The panel's fixed artwork: outlines, small gauge brackets, map grid, labels and scale origins.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "video/lines.hpp"

// The panel's frames and dividers, seventeen polylines in x, y word pairs; AAAAh lifts the pen.
// clang-format off
inline constexpr std::array<uint16_t, 133> panel_outline{
    32, 0, 56, 24, 264, 24, 288, 0, 0xAAAA,             // the black band's lower edge
    0, 160, 40, 160, 40, 198, 0xAAAA,                   // the radar box
    120, 128, 120, 160, 127, 167, 0xAAAA,               // the engine and rotor block
    120, 160, 48, 160, 48, 128, 56, 120, 0xAAAA,
    127, 128, 127, 167, 48, 167, 48, 160, 0xAAAA,
    56, 172, 96, 172, 96, 197, 56, 197, 56, 172, 0xAAAA,  // the missile warning box
    319, 160, 280, 160, 280, 198, 0xAAAA,               // the map box
    200, 128, 200, 160, 193, 167, 0xAAAA,               // the altitude and airspeed block
    200, 160, 272, 160, 272, 128, 264, 120, 0xAAAA,
    193, 128, 193, 167, 272, 167, 272, 160, 0xAAAA,
    264, 172, 224, 172, 224, 197, 264, 197, 264, 172, 0xAAAA,  // the target panel box
    112, 120, 112, 128, 208, 128, 208, 120, 0xAAAA,     // the centre block
    112, 198, 112, 192, 135, 192, 0xAAAA,               // beside the message window
    185, 192, 208, 192, 208, 198, 0xAAAA,
    128, 160, 192, 160, 0xAAAA,
    264, 120, 208, 120, 0xAAAA,                         // the panel's top edge
    56, 120, 112, 120, 0xFFFF};
// clang-format on

// Corners of the six small vertical gauges, two rows of three.
inline constexpr std::array<std::array<uint16_t, 2>, 6> small_gauge_corners{
    {{0, 128}, {16, 128}, {32, 128}, {0, 144}, {16, 144}, {32, 144}}};

// Each small gauge's open bracket and its two short scale marks, left of its bar.
inline constexpr std::array<uint16_t, 114> small_gauge_frames = [] {
    std::array<uint16_t, 114> list{};
    std::size_t i = 0;
    const auto put = [&](uint16_t word) { list[i++] = word; };
    for (const auto& [gx, gy] : small_gauge_corners) {
        if (i != 0) {
            put(video::pen_up);
        }
        for (const uint16_t w : {gx + 6, +gy, +gx, +gy, +gx, gy + 8, gx + 8, gy + 8}) {
            put(w);
        }
        put(video::pen_up);
        for (const uint16_t w : {+gx, gy + 2, gx + 4, gy + 2}) {
            put(w);
        }
        put(video::pen_up);
        for (const uint16_t w : {+gx, gy + 5, gx + 4, gy + 5}) {
            put(w);
        }
    }
    put(video::list_end);
    return list;
}();

// The map's grid: seven vertical and seven horizontal lines four pixels apart.
inline constexpr std::array<uint16_t, 70> map_grid = [] {
    std::array<uint16_t, 70> list{};
    std::size_t i = 0;
    const auto put = [&](uint16_t word) { list[i++] = word; };
    for (uint16_t x = 288; x <= 312; x += 4) {
        for (const uint16_t w : {x, uint16_t{168}, x, uint16_t{192}, video::pen_up}) {
            put(w);
        }
    }
    for (uint16_t y = 168; y <= 192; y += 4) {
        for (const uint16_t w : {uint16_t{288}, y, uint16_t{312}, y, video::pen_up}) {
            put(w);
        }
    }
    list[i - 1] = video::list_end;  // the last pen-up becomes the end
    return list;
}();

struct PanelLabel {
    uint16_t x;
    uint16_t y;
    std::string_view text;
};

// The panel's fixed names, in drawing order. "NN" and "WW" hold the places of direction letters
// that the range and wind readouts write later; "DF" stays.
inline constexpr std::array<PanelLabel, 16> panel_labels{{
    {72, 0, "ATA"},
    {72, 8, "TOW"},
    {72, 16, "RKT"},
    {160, 0, "9MM"},
    {160, 8, "M75"},
    {160, 16, "CO2"},
    {56, 128, "ENG"},
    {72, 136, "RPM"},
    {56, 144, "ROT"},
    {208, 128, "ALT"},
    {224, 136, "AVI"},
    {208, 144, "SPD"},
    {304, 128, "NN"},
    {304, 136, "WW"},
    {304, 144, "DF"},
    {128, 152, "VSI"},
}};

// The scales of the four bar gauges (engine, rotor, altitude, airspeed): fourteen ticks four
// pixels apart from each origin, each tick two dots above and two below the bar's two rows.
inline constexpr std::array<std::array<uint16_t, 2>, 4> scale_origins{
    {{58, 121}, {58, 152}, {210, 121}, {210, 152}}};
inline constexpr int scale_ticks = 14;

static_assert(panel_outline.back() == video::list_end &&
              small_gauge_frames.back() == video::list_end && map_grid.back() == video::list_end);
