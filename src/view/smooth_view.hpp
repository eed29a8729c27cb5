// The smooth view: the world out of the window drawn at the display's own pace, between the
// frame the game has shown and the next one as the prediction foresees it, so that the flight
// moves at every presentation and never shows a frame later than the game has computed it.
// Only the world moves between frames: the panel, the gauges, the lamps and the pages stay the
// game's own pixels, changing at its frames, and the snow falls anew at each frame.
//
// Between a frame and the one foreseen, each item found in both (scene_match) is drawn at the
// weighted sum of its two placings, as are the horizon, the pitch, the bank and the roll (a
// SceneMix); what only one of them has appears or vanishes at the frame that has it. When the
// frame that comes is not the one foreseen (a key changed it), the view goes on from where it
// stood to the new frame's own motion within a blend of 50 ms, three presentations at 60 Hz.
#pragma once

#include <cstdint>

#include "view/sharp_view.hpp"

namespace view {

class Prediction;

class SmoothView {
  public:
    // At each picture the game presents with a world: the scene it shows (take_scene), the
    // prediction of the next frame made right after it (nullptr or !valid(): the view holds the
    // game's picture), and the host clock of that picture (the same clock units the
    // Prediction and the hosts use).
    void frame(const Scene& shown, const Prediction* next, uint64_t now);
    // A picture that is not a world (menu, dialog, crash...): the smooth view stops at the
    // game's own picture.
    void stop();
    // The world at host time `now`, between the frame shown and the predicted one, drawn as
    // SharpView::draw_over / draw_picture draw a scene.
    void draw_over(uint64_t now, Target& target);
    void draw_picture(uint64_t now, const uint8_t* classic, Target& target);
    // Whether a presentation at `now` differs from the last drawn (nothing moves: no need to
    // present).
    bool moving(uint64_t now) const;

    // How far toward the predicted frame the view stands at `now`: 0 at the shown frame's
    // instant, 1 from the predicted frame's instant on (and always 0 without a prediction), in
    // 1/4096ths.
    uint32_t progress(uint64_t now) const;
    // How far the blend after a frame that was not foreseen has gone at `now`, in 1/4096ths:
    // 4096 when there is none (the view is its frames' own).
    uint32_t blend(uint64_t now) const;

    // What the view draws at `now`: the world as a mix of its scenes (count 0: no world).
    void mix_at(uint64_t now, SceneMix& mix) const;

    // The blend's length in the host's clock: 50 ms.
    static constexpr uint64_t blend_clocks = 59659;

  private:
    SharpView sharp_;
    Scene shown_{};
    Scene next_{};
    bool has_next_ = false;
    uint64_t shown_time_ = 0;
    uint64_t next_time_ = 0;
    SceneMatch to_next_{};
    // Where the view stood when a frame came that was not foreseen: between the frame shown
    // before and its prediction, so far toward it.
    Scene stood_from_{};
    Scene stood_to_{};
    uint32_t stood_progress_ = 0;
    SceneMatch to_stood_from_{};
    SceneMatch to_stood_to_{};
    bool blending_ = false;
    uint64_t blend_start_ = 0;
    // What the last presentation drew: which frame (counted), how far toward the next and how
    // far through a blend.
    uint64_t frames_ = 0;
    uint64_t drawn_frame_ = ~uint64_t{0};
    uint32_t drawn_progress_ = 0;
    uint32_t drawn_blend_ = 0;
};

}  // namespace view
