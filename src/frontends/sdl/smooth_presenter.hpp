// The smooth view in the window: at each picture of the game the next frame foreseen and the
// view told of both; in the host's waits between the game's frames, the world presented again
// at the display's refresh while it moves. The game's steps, its sound and its recording are
// never waited for: a presentation is made only where the wait has time for it.
#pragma once

#include <cstdint>
#include <span>

#include "frontends/replay/playback_fork.hpp"
#include "pc/keyboard_buffer.hpp"
#include "view/prediction.hpp"
#include "view/sharp_view.hpp"

struct Game;

namespace sdl_frontend {

class Window;

class SmoothPresenter {
  public:
    explicit SmoothPresenter(Window& window) : window_(window) {}
    // Tells what it did on standard error when asked (HOVERLANCE_SMOOTH_REPORT=1).
    ~SmoothPresenter();
    SmoothPresenter(const SmoothPresenter&) = delete;
    SmoothPresenter& operator=(const SmoothPresenter&) = delete;

    // A watched replay: the next frames foreseen from its recording, so they are always right
    // (nullptr: from the keys the player holds).
    void foresee_from(replay::Playback* playback);

    // The view was chosen (at start or with the view key): the display's pace taken again, and
    // the picture shown now is where the smooth view starts.
    void view_chosen(const Game& g);

    // A flight frame's key step: the next picture with a world ends the frame.
    void key_step() { frame_pending_ = true; }

    // The game presents a picture of `g`, before the window takes it: at a frame's end, the
    // next frame foreseen with `held` (the keys held down), and the view told. `now` is the
    // window's clock; `eighths` how fast the game's clock goes beside it (8: as fast; a
    // steered replay's speed), 0 when the view is to hold the game's picture (a replay paused
    // or run as fast as it goes).
    void picture(const Game& g, uint64_t now, std::span<const pc::Keystroke> held, int eighths);

    // In a wait of the game's until `deadline` (the window's clock, as `now`): true when a
    // presentation was due and has been made; else `wait_ms` cut to when the next is due.
    bool present_if_due(uint64_t now, uint64_t deadline, int& wait_ms);

    // Presentations made between the game's pictures, since the start.
    uint64_t presented() const { return presented_; }

  private:
    uint64_t game_time(uint64_t now) const;

    Window& window_;
    view::Prediction prediction_;
    replay::Playback* playback_ = nullptr;
    std::unique_ptr<replay::PlaybackFork> fork_;
    view::Scene scene_;
    bool frame_pending_ = false;
    bool active_ = false;  // the smooth view is the window's
    bool vsync_ = false;   // a presentation waits for the display's refresh
    uint64_t period_ = 0;  // the display's refresh, in the window's clock
    // The game's clock at the picture shown and the window's then, and the pace between.
    uint64_t game_at_picture_ = 0;
    uint64_t window_at_picture_ = 0;
    int eighths_ = 8;
    uint64_t next_due_ = 0;
    uint64_t presented_ = 0;
    uint64_t foreseen_ = 0;  // frames foreseen, and frame ends where none could be
    uint64_t refused_ = 0;
    uint64_t first_present_ = 0;  // the window's clock at the first presentation and the last
    uint64_t last_present_ = 0;
};

}  // namespace sdl_frontend
