// What the window of the picture last presented was drawn from, kept for the views that the
// frontends draw beside the game's own picture. The game writes it as it draws and never reads
// it; it is no part of the game's state (no dump, checksum or save state holds it).
#pragma once

#include <array>
#include <cstdint>

#include "shell/random_state.hpp"
#include "world/draw_list.hpp"
#include "world/shot_state.hpp"

// A shot as it was drawn: its model turned by `view_yaw` at its view-space position.
struct ShotMark {
    ProjectileModelId model{};
    uint16_t view_yaw = 0;
    int16_t right = 0;
    int16_t up = 0;
    int16_t depth = 0;
    uint8_t player = 0;  // one of the player's (its near vertices stop the pass's scanning)
};

inline constexpr uint16_t shot_mark_capacity = player_shot_capacity + enemy_shot_capacity;

struct WorldViewRecord {
    // The sky and ground of the window, in the colours they were drawn in (the flash's, while a
    // missile's hit lasts), with the horizon and the bank they were drawn at.
    uint8_t sky_drawn = 0;
    uint16_t sky = 0;
    uint16_t ground = 0;
    int16_t horizon_y = 0;
    int16_t bank = 0;
    // The ground markings as the ground pass drew them; the object pass's own list stays in
    // ObjectPassState::draw_list until the next frame's ground pass.
    uint16_t ground_count = 0;
    std::array<DrawItem, draw_list_capacity> ground_items{};
    uint8_t objects_drawn = 0;
    uint16_t shot_count = 0;
    std::array<ShotMark, shot_mark_capacity> shots{};
    uint8_t marker_drawn = 0;
    uint16_t marker_x = 0;
    uint16_t marker_y = 0;
    // The snow: the generator as it stood before the first flake, and how many flakes fell.
    uint8_t snow_drawn = 0;
    RandomState snow_random{};
    uint16_t flakes = 0;
    // The post and the frame masks went over all of it: the window is whole.
    uint8_t post_drawn = 0;
    // The structure around the window was drawn over it too, its band over the window's last row.
    uint8_t frame_drawn = 0;

    // A new picture starts with nothing of the world in it.
    void clear() {
        sky_drawn = 0;
        ground_count = 0;
        objects_drawn = 0;
        shot_count = 0;
        marker_drawn = 0;
        snow_drawn = 0;
        post_drawn = 0;
        frame_drawn = 0;
    }
};
