// The view out of the window: sky, ground and horizon, the cockpit frame and post.
#include "cockpit/window_view.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>

#include "data/frame_mask_spans.hpp"
#include "data/horizon_bands.hpp"
#include "shell/game.hpp"
#include "video/pixel_words.hpp"
#include "video/spans.hpp"

namespace cockpit {

namespace {

constexpr uint16_t screen_right = 319;
constexpr uint16_t screen_bottom = 199;
constexpr int window_top = 29;
constexpr int window_bottom = 110;  // redrawn every frame, unlike the band below it
constexpr int window_rows = window_bottom - window_top + 1;
constexpr uint16_t post_left = 158;
constexpr uint16_t post_right = 162;
constexpr int structure_bottom = 119;  // the dashboard's last mask row
constexpr uint8_t heavy_hit = 2;       // a missile: the window flashes
constexpr uint8_t snow_mission = 6;    // the Antarctic storm

void draw_row(Game& g, uint16_t y, uint16_t x1, uint16_t x2, uint16_t colour) {
    g.draw.pen_colour = colour;
    g.draw.pen_y = y;
    g.draw.x1 = x1;
    g.draw.x2 = x2;
    video::draw_hspan(g);
}

void draw_mask_spans(Game& g, std::span<const MaskSpan> spans) {
    for (const MaskSpan& s : spans) {
        draw_row(g, s.row, s.x1, s.x2, g.roles.frame_black);
    }
}

static_assert(std::all_of(frame_mask_spans.begin(), frame_mask_spans.end(), [](const MaskSpan& s) {
    return s.row >= window_top && s.row <= structure_bottom;
}));

// The pixels the post and the mask spans cover, rows 29..119.
constexpr auto structure_pixels = [] {
    video::PixelRows<structure_bottom - window_top + 1> rows{window_top};
    for (int y = window_top; y <= window_bottom; ++y) {
        rows.cover(y, post_left, post_right);
    }
    for (const MaskSpan& s : frame_mask_spans) {
        rows.cover(s.row, s.x1, s.x2);
    }
    return rows;
}();

// The structure as the words it covers, for drawing it all in one pass over each plane: every
// span and the post share one colour, so together they cover the union of their pixels. The
// post is one column of equal words.
constexpr auto structure_words =
    video::word_columns<video::word_column_count(structure_pixels)>(structure_pixels);

}  // namespace

void clear_to_sky(Game& g) {
    video::fill_rect(g, 0, 0, screen_right, screen_bottom, g.roles.sky);
}

void draw_sky_and_ground(Game& g) {
    ColourRoles& roles = g.roles;
    const uint16_t saved_sky = roles.sky;
    const uint16_t saved_ground = roles.ground;
    if (g.shots.hit_kind == heavy_hit) {
        roles.sky = roles.flash;
        roles.ground = roles.flash;
    }

    WorldViewRecord& seen = g.world_view;
    seen.sky_drawn = 1;
    seen.sky = roles.sky;
    seen.ground = roles.ground;
    seen.horizon_y = g.heli.horizon_y;
    seen.bank = g.heli.bank;

    // Widened to int: no horizon or bank can overflow here.
    const int horizon = g.heli.horizon_y;
    const int tilt = std::abs(int{g.heli.bank});

    // Sky down to the top of the band; a horizon at or below the window's foot leaves all sky.
    int sky_rows = horizon - tilt - window_top;
    if (window_top + sky_rows >= window_bottom) {
        sky_rows = window_rows;
    }
    if (sky_rows > 0) {
        video::fill_rect(g, 0, window_top, screen_right,
                         static_cast<uint16_t>(window_top + sky_rows - 1), roles.sky);
    }

    // Ground from the foot of the band; only the window's rows are ever drawn.
    int ground_top = horizon + tilt;
    if (ground_top <= window_bottom) {
        if (ground_top < window_top) {
            ground_top = window_top;
        }
        video::fill_rect(g, 0, static_cast<uint16_t>(ground_top), screen_right, window_bottom,
                         roles.ground);
    }

    // The tilted band: a staircase boundary, highest on the side the helicopter rolled to.
    if (g.heli.bank != 0) {
        const std::span<const uint16_t> band = horizon_band(tilt);
        for (std::size_t i = 0; i < band.size(); ++i) {
            const int y = horizon - tilt + static_cast<int>(i);
            if (y > window_bottom) {
                break;
            }
            if (y < window_top) {
                continue;
            }
            const uint16_t row = static_cast<uint16_t>(y);
            const uint16_t t = band[i];
            // Where the two spans meet, the pixel keeps the second span's colour.
            if (g.heli.bank > 0) {
                const uint16_t edge = static_cast<uint16_t>(screen_right - t);
                draw_row(g, row, 0, edge, roles.sky);
                draw_row(g, row, edge, screen_right, roles.ground);
            } else {
                draw_row(g, row, 0, t, roles.ground);
                draw_row(g, row, t, screen_right, roles.sky);
            }
        }
    }

    roles.sky = saved_sky;
    roles.ground = saved_ground;
}

void draw_cockpit_frame(Game& g) {
    g.world_view.frame_drawn = 1;
    // The band below the window keeps this ground at its curved corners for the whole mission.
    video::fill_rect(g, 0, window_bottom, screen_right, 119, g.roles.ground);
    video::fill_rect(g, 0, 0, screen_right, window_top - 1, g.roles.frame_black);
    video::fill_rect(g, 0, 120, screen_right, screen_bottom, g.roles.frame_black);
    draw_mask_spans(g, std::span(frame_mask_spans).subspan(window_corner_spans));
}

void draw_window_post(Game& g) {
    if (g.state.mission_number == snow_mission) {
        draw_snow(g);
    }
    // Flakes and objects behind the post and the frame disappear under them.
    g.world_view.post_drawn = 1;
    if (video::fill_pixel_words(g, structure_words, g.roles.frame_black)) {
        // The context as the post's fill and then the last mask span leave it.
        DrawContext& d = g.draw;
        const MaskSpan& last = frame_mask_spans.back();
        d.pen_colour = g.roles.frame_black;
        d.set_corners(last.x1, window_top, last.x2, window_bottom);
        d.pen_y = last.row;
        return;
    }
    video::fill_rect(g, post_left, window_top, post_right, window_bottom, g.roles.frame_black);
    draw_mask_spans(g, frame_mask_spans);
}

}  // namespace cockpit
