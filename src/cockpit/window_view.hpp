// The view out of the window: sky, ground and horizon, the cockpit frame and post.
#pragma once

#include <cstdint>

struct Game;

namespace cockpit {

// The whole screen in sky.
void clear_to_sky(Game& g);
// The window's sky and ground with the horizon, rows 29..110; all in the flash colour while a
// missile's hit lasts.
void draw_sky_and_ground(Game& g);
// The structure around the window: the band below it, the black band above, the black panel
// background and the dashboard top.
void draw_cockpit_frame(Game& g);
// Snow (mission 6), the centre post and the frame masks, over the view.
void draw_window_post(Game& g);
// Single flakes over the window, more of them the stronger the wind.
void draw_snow(Game& g);

}  // namespace cockpit
