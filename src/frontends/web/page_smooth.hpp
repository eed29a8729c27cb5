// The smooth view on the page: at each frame's end the next frame foreseen (from a watched
// replay's recording where there is one), and between the game's frames the world drawn again
// at the browser's animation frames, asked for only while the view moves.
#pragma once

#include <cstdint>
#include <memory>

#include "frontends/replay/playback_fork.hpp"
#include "view/prediction.hpp"
#include "view/smooth_view.hpp"

struct Game;

namespace web_frontend {

class PageSmooth {
  public:
    // A watched replay: its frames foreseen from its recording.
    void foresee_from(replay::Playback* playback);
    void key_step() { frame_pending_ = true; }
    // The game presented a picture of `g` at the page's clock `now` (the game's own clock
    // goes `eighths` eighths as fast; 0: the view holds the game's picture).
    void picture(const Game& g, bool on, uint64_t now, int eighths);
    // Whether an animation frame at `now` would show something new.
    bool moving(uint64_t now) const;
    // The view at the page's clock `now`.
    void draw_picture(uint64_t now, const uint8_t* classic, view::Target& target);

  private:
    uint64_t game_time(uint64_t now) const;

    view::Prediction prediction_;
    std::unique_ptr<replay::PlaybackFork> fork_;
    view::SmoothView view_;
    view::Scene scene_;
    bool frame_pending_ = false;
    bool on_ = false;
    uint64_t game_at_picture_ = 0;
    uint64_t page_at_picture_ = 0;
    int eighths_ = 0;
};

}  // namespace web_frontend
