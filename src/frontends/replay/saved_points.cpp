// A watched replay's saved points: the game copied now and then, to go back to.
#include "frontends/replay/saved_points.hpp"

#include <algorithm>

#include "shell/game.hpp"
#include "view/prediction.hpp"

namespace replay {

SavedPoints::SavedPoints() : games_(std::make_unique<Game[]>(capacity)) {}

SavedPoints::~SavedPoints() = default;

void SavedPoints::clear() {
    count_ = 0;
    spacing_ = first_spacing;
    next_due_ = 0;
    last_flight_frame_ = 0;
    longest_before_ = 0;
    seen_key_step_ = false;
    target_ = -1;
}

// A point lies before the first time `frame` comes when every flight before the point's fell
// short of it and the point's own flight has not yet passed it.
int SavedPoints::point_before(uint16_t frame) const {
    for (size_t i = count_; i-- > 0;) {
        const Point& p = points_[order_[i]];
        if (p.longest_before < frame && p.flight_frame <= frame) {
            return order_[i];
        }
    }
    return -1;
}

bool SavedPoints::reach(uint16_t frame) const {
    return point_before(frame) >= 0;
}

void SavedPoints::go_back_to(uint16_t frame) {
    target_ = frame;
}

void SavedPoints::keep(Game& game, const Playback& playback) {
    if (count_ == capacity) {
        // Every other point let go, the first kept: the points twice as far apart.
        size_t kept = 0;
        for (size_t i = 0; i < count_; i += 2) {
            order_[kept++] = order_[i];
        }
        count_ = kept;
        spacing_ *= 2;
    }
    // A slot no point holds.
    uint8_t slot = 0;
    while (std::find(order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(count_), slot) !=
           order_.begin() + static_cast<std::ptrdiff_t>(count_)) {
        ++slot;
    }
    Point& p = points_[slot];
    if (!playback.take_cursor(p.cursor)) {
        return;  // not here: at the next key step
    }
    view::copy_game(games_[slot], game);
    p.flight_frame = game.state.frame_count;
    p.longest_before = longest_before_;
    order_[count_++] = slot;
    next_due_ = playback.frame() + spacing_;
}

bool SavedPoints::at_key_step(Game& game, Playback& playback) {
    if (target_ >= 0) {
        const int at = point_before(static_cast<uint16_t>(target_));
        target_ = -1;
        if (at >= 0) {
            const Point& p = points_[static_cast<size_t>(at)];
            view::copy_game(game, games_[static_cast<size_t>(at)]);
            playback.resume_at(game, p.cursor);
            last_flight_frame_ = p.flight_frame;
            longest_before_ = p.longest_before;
            seen_key_step_ = true;
            // The points after it stand as they were: the replay plays the same way again.
            next_due_ = points_[order_[count_ - 1]].cursor.frame + spacing_;
            return true;
        }
    }
    const uint16_t frame = game.state.frame_count;
    if (seen_key_step_ && frame <= last_flight_frame_) {
        longest_before_ = std::max(longest_before_, last_flight_frame_);  // a new flight
    }
    last_flight_frame_ = frame;
    seen_key_step_ = true;
    if (playback.frame() >= next_due_) {
        keep(game, playback);
    }
    return false;
}

}  // namespace replay
