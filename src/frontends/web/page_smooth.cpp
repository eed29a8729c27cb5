// The smooth view on the page.
#include "frontends/web/page_smooth.hpp"

#include "shell/game.hpp"

namespace web_frontend {

void PageSmooth::foresee_from(replay::Playback* playback) {
    // Null drops the fork, and picture() then predicts from the game alone.
    fork_ = playback != nullptr ? std::make_unique<replay::PlaybackFork>(*playback) : nullptr;
}

void PageSmooth::picture(const Game& g, bool on, uint64_t now, int eighths) {
    // Taken before the early returns, so a key step marked while the view is off does not linger
    // for a later picture.
    const bool frame_end = frame_pending_;
    frame_pending_ = false;
    on_ = on;
    if (!on) {
        return;
    }
    if (!view::has_world(g)) {
        view_.stop();
        // With no speed, moving() stays false until a later picture sets one.
        eighths_ = 0;
        return;
    }
    // The game's clock as its host tells it: reading it moves nothing.
    const uint64_t game_now = const_cast<Game&>(g).pc.host().now_clocks();
    bool foreseen = false;
    // Pictures between key steps, or with the view held, get no prediction.
    if (frame_end && eighths > 0) {
        foreseen = fork_ != nullptr ? prediction_.predict(g, game_now, *fork_)
                                    : prediction_.predict(g, game_now);
    }
    view::take_scene(g, scene_);
    view_.frame(scene_, foreseen ? &prediction_ : nullptr, game_now);
    game_at_picture_ = game_now;
    page_at_picture_ = now;
    eighths_ = eighths;
}

uint64_t PageSmooth::game_time(uint64_t now) const {
    // A `now` before the picture counts as zero; the unsigned difference would wrap.
    const uint64_t since = now > page_at_picture_ ? now - page_at_picture_ : 0;
    // At 4 eighths, 1000 page clocks after the picture make 500 game clocks.
    return game_at_picture_ + since * static_cast<uint64_t>(eighths_) / 8;
}

bool PageSmooth::moving(uint64_t now) const {
    return on_ && eighths_ > 0 && view_.moving(game_time(now));
}

void PageSmooth::draw_picture(uint64_t now, const uint8_t* classic, view::Target& target) {
    view_.draw_picture(game_time(now), classic, target);
}

}  // namespace web_frontend
