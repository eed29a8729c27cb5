// The smooth view in the window: the next frame foreseen, and the world presented at the
// display's refresh between the game's frames.
#include "frontends/sdl/smooth_presenter.hpp"

#include <algorithm>
#include <cstdio>

#include "frontends/sdl/window.hpp"
#include "shell/game.hpp"

namespace sdl_frontend {

namespace {

// The game's clock as its host tells it: reading it moves nothing.
uint64_t game_clock(const Game& g) {
    return const_cast<Game&>(g).pc.host().now_clocks();
}

int whole_ms_to(uint64_t clocks) {
    return static_cast<int>((clocks * 1000 + pc::timer_hz - 1) / pc::timer_hz);
}

}  // namespace

SmoothPresenter::~SmoothPresenter() {
    if (SDL_getenv("HOVERLANCE_SMOOTH_REPORT") != nullptr) {
        const double seconds =
            static_cast<double>(last_present_ - first_present_) / static_cast<double>(pc::timer_hz);
        std::fprintf(stderr,
                     "hoverlance: smooth view: %llu presentations between frames in %.1f s, "
                     "%llu frames foreseen, %llu frame ends without\n",
                     static_cast<unsigned long long>(presented_), seconds,
                     static_cast<unsigned long long>(foreseen_),
                     static_cast<unsigned long long>(refused_));
    }
}

void SmoothPresenter::foresee_from(replay::Playback* playback) {
    playback_ = playback;
    fork_ = playback != nullptr ? std::make_unique<replay::PlaybackFork>(*playback) : nullptr;
}

void SmoothPresenter::view_chosen(const Game& g) {
    active_ = window_.view() == WorldView::smooth;
    vsync_ = window_.wait_for_refresh(active_);
    period_ = pc::timer_hz / static_cast<uint64_t>(window_.refresh_hz());
    frame_pending_ = false;
    if (active_ && window_.scene().world) {
        window_.pipeline_smooth().frame(window_.scene(), nullptr, game_clock(g));
        window_.set_smooth_time(game_clock(g));
    } else if (active_) {
        window_.pipeline_smooth().stop();
    }
    eighths_ = 0;  // held at that picture until the next
}

void SmoothPresenter::picture(const Game& g, uint64_t now, std::span<const pc::Keystroke> held,
                              int eighths) {
    const bool frame_end = frame_pending_;
    frame_pending_ = false;
    if (!active_) {
        return;
    }
    view::SmoothView& view = window_.pipeline_smooth();
    if (!view::has_world(g)) {
        view.stop();  // the game's own picture, as it draws it
        return;
    }
    const uint64_t game_now = game_clock(g);
    bool foreseen = false;
    if (frame_end && eighths > 0) {
        foreseen = fork_ != nullptr ? prediction_.predict(g, game_now, *fork_)
                                    : prediction_.predict(g, game_now, held);
        ++(foreseen ? foreseen_ : refused_);
    }
    view::take_scene(g, scene_);
    view.frame(scene_, foreseen ? &prediction_ : nullptr, game_now);
    window_.set_smooth_time(game_now);  // the picture itself is the frame's instant
    game_at_picture_ = game_now;
    window_at_picture_ = now;
    eighths_ = std::max(eighths, 0);
    next_due_ = now + period_;
}

uint64_t SmoothPresenter::game_time(uint64_t now) const {
    const uint64_t since = now > window_at_picture_ ? now - window_at_picture_ : 0;
    return game_at_picture_ + since * static_cast<uint64_t>(eighths_) / 8;
}

bool SmoothPresenter::present_if_due(uint64_t now, uint64_t deadline, int& wait_ms) {
    if (!active_ || eighths_ == 0 || !window_.shown_on_screen()) {
        return false;  // hidden or minimised: nothing is presented
    }
    // A presentation that waits for the refresh may take a whole period; one that does not, a
    // fraction of it. It is made only where the game's wait has that time left.
    const uint64_t room = vsync_ ? period_ + period_ / 4 : period_ / 4;
    if (deadline <= now || deadline - now <= room) {
        return false;
    }
    if (now < next_due_) {
        wait_ms = std::min(wait_ms, whole_ms_to(next_due_ - now));
        return false;
    }
    const uint64_t at = game_time(now);
    if (!window_.pipeline_smooth().moving(at)) {
        return false;  // nothing new to show before the next frame
    }
    window_.present_smooth(at);
    if (presented_++ == 0) {
        first_present_ = now;
    }
    last_present_ = now;
    // On the display's beat: the next one a period after this was due, never a burst to
    // catch up; a presentation that waits for the refresh is asked for a little early.
    next_due_ = std::max(next_due_ + period_, now);
    if (vsync_) {
        next_due_ -= std::min(next_due_, period_ / 8);
    }
    return true;
}

}  // namespace sdl_frontend
