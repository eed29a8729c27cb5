// The view out of the window: sky, ground and horizon, the cockpit frame and post.
#include "cockpit/window_view.hpp"

#include "shell/game.hpp"

namespace cockpit {

void clear_to_sky(Game& g) {
    // TODO(#3): the whole screen in sky
    (void)g;
}

void draw_sky_and_ground(Game& g) {
    // TODO(#3): sky, ground and the tilted horizon
    (void)g;
}

void draw_cockpit_frame(Game& g) {
    // TODO(#3): the cockpit structure around the window
    (void)g;
}

void draw_window_post(Game& g) {
    // TODO(#3): snow, the centre post and the frame masks
    (void)g;
}

}  // namespace cockpit
