// The smooth view: the world between the frame shown and the one foreseen.
#include "view/smooth_view.hpp"

#include "view/prediction.hpp"

namespace view {

namespace {

constexpr uint32_t whole = 4096;

}  // namespace

void SmoothView::frame(const Scene& shown, const Prediction* next, uint64_t now) {
    shown_ = shown;
    shown_time_ = now;
    has_next_ = shown.world && next != nullptr && next->valid() && next->frame_time() > now;
    if (has_next_) {
        next_ = next->scene();
        next_time_ = next->frame_time();
    }
    ++frames_;
}

void SmoothView::stop() {
    shown_.world = false;
    has_next_ = false;
    ++frames_;
}

uint32_t SmoothView::progress(uint64_t now) const {
    if (!has_next_ || now <= shown_time_) {
        return 0;
    }
    if (now >= next_time_) {
        return whole;
    }
    return static_cast<uint32_t>((now - shown_time_) * whole / (next_time_ - shown_time_));
}

void SmoothView::draw_over(uint64_t now, Target& target) {
    drawn_frame_ = frames_;
    drawn_progress_ = progress(now);
    sharp_.draw_over(drawn_progress_ == whole ? next_ : shown_, target);
}

void SmoothView::draw_picture(uint64_t now, const uint8_t* classic, Target& target) {
    drawn_frame_ = frames_;
    drawn_progress_ = progress(now);
    sharp_.draw_picture(drawn_progress_ == whole ? next_ : shown_, classic, target);
}

bool SmoothView::moving(uint64_t now) const {
    return drawn_frame_ != frames_ || progress(now) != drawn_progress_;
}

}  // namespace view
