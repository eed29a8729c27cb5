// The view out of the window: sky, ground and horizon, the cockpit frame and post.
#pragma once

#include <cstdint>

struct Game;

namespace cockpit {

// The whole screen in sky.
void clear_to_sky(Game& g);
// The window's sky and ground with the horizon.
void draw_sky_and_ground(Game& g);
// The structure around the window.
void draw_cockpit_frame(Game& g);
// Snow, the centre post and the frame masks, over the view.
void draw_window_post(Game& g);

}  // namespace cockpit
