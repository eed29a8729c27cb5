// The smooth view: the world between the frame shown and the one foreseen.
#include "view/smooth_view.hpp"

#include "view/prediction.hpp"
#include "view/scene_match.hpp"

namespace view {

namespace {

// Each game frame stores the shown and the foreseen scene with the item matches between them; each
// presentation turns a clock time into weights over the stored scenes and hands the mix to sharp_.
// frame() and stop() change that state and count up frames_, while progress(), blend() and
// mix_at() only read it. The draw calls note what they drew, and moving() compares those notes
// with the state at a given time.
constexpr uint32_t whole = SceneMix::whole;

}  // namespace

void SmoothView::frame(const Scene& shown, const Prediction* next, uint64_t now) {
    // A frame that is not the one foreseen: the view goes on from where it stands.
    blending_ = shown.world && shown_.world && has_next_ && !same_world(shown, next_);
    if (blending_) {
        // Must run before shown_, the times and has_next_ are replaced below: progress() still
        // measures the old pair here.
        stood_progress_ = progress(now);
        stood_from_ = shown_;
        stood_to_ = next_;
        blend_start_ = now;
    }
    shown_ = shown;
    shown_time_ = now;
    // A prediction not later than now is dropped, so next_time_ stays above shown_time_ and
    // progress() never divides by zero.
    has_next_ = shown.world && next != nullptr && next->valid() && next->frame_time() > now;
    if (has_next_) {
        next_ = next->scene();
        next_time_ = next->frame_time();
        match_scenes(shown_, next_, to_next_);
    }
    if (blending_) {
        match_scenes(shown_, stood_from_, to_stood_from_);
        match_scenes(shown_, stood_to_, to_stood_to_);
    }
    ++frames_;
}

void SmoothView::stop() {
    // With no world here, the next frame() starts without a blend.
    shown_.world = false;
    has_next_ = false;
    blending_ = false;
    ++frames_;
}

uint32_t SmoothView::progress(uint64_t now) const {
    if (!has_next_ || now <= shown_time_) {
        return 0;
    }
    if (now >= next_time_) {
        return whole;
    }
    // 10 clocks into a span of 40 give 10 * 4096 / 40 = 1024, a quarter.
    return static_cast<uint32_t>((now - shown_time_) * whole / (next_time_ - shown_time_));
}

uint32_t SmoothView::blend(uint64_t now) const {
    if (!blending_ || now >= blend_start_ + blend_clocks) {
        return whole;
    }
    if (now <= blend_start_) {
        return 0;
    }
    return static_cast<uint32_t>((now - blend_start_) * whole / blend_clocks);
}

void SmoothView::mix_at(uint64_t now, SceneMix& mix) const {
    mix.count = 0;
    if (!shown_.world) {
        return;
    }
    const uint32_t t = progress(now);
    const uint32_t b = blend(now);
    const auto add = [&mix](const Scene& scene, const SceneMatch* match, uint32_t weight) {
        // The mix points into this object, so it must be used before the next frame() overwrites
        // the scenes.
        mix.scenes[mix.count] = &scene;
        mix.matches[mix.count] = match;
        mix.weights[mix.count] = weight;
        ++mix.count;
    };
    // Without a prediction t is 0, so next_ is valid here.
    if (b == whole && t == whole) {
        add(next_, nullptr, whole);  // the foreseen frame itself, until the real one comes
        return;
    }
    // Weights in 1/4096ths of 1/4096ths, the first scene's taking what rounding leaves.
    const auto part = [](uint64_t a, uint64_t c) {
        return static_cast<uint32_t>((a * c + whole / 2) / whole);
    };
    // With b 1024, t 2048 and stood_progress_ 3072: 512 to next_, 2304 to stood_to_, 768 to
    // stood_from_, and 512 left for shown_.
    const uint32_t to_next = part(b, t);
    const uint32_t to_stood_to = part(whole - b, stood_progress_);
    const uint32_t to_stood_from = part(whole - b, whole - stood_progress_);
    add(shown_, nullptr, whole - to_next - to_stood_to - to_stood_from);
    if (to_next > 0) {
        add(next_, &to_next_, to_next);
    }
    if (to_stood_from > 0) {
        add(stood_from_, &to_stood_from_, to_stood_from);
    }
    if (to_stood_to > 0) {
        add(stood_to_, &to_stood_to_, to_stood_to);
    }
}

void SmoothView::draw_over(uint64_t now, Target& target) {
    drawn_frame_ = frames_;
    drawn_progress_ = progress(now);
    drawn_blend_ = blend(now);
    SceneMix mix;
    mix_at(now, mix);
    sharp_.draw_over(mix, target);
}

void SmoothView::draw_picture(uint64_t now, const uint8_t* classic, Target& target) {
    drawn_frame_ = frames_;
    drawn_progress_ = progress(now);
    drawn_blend_ = blend(now);
    SceneMix mix;
    mix_at(now, mix);
    sharp_.draw_picture(mix, classic, target);
}

bool SmoothView::moving(uint64_t now) const {
    // drawn_frame_ starts at a value frames_ does not hold, so the first call returns true.
    return drawn_frame_ != frames_ || progress(now) != drawn_progress_ ||
           blend(now) != drawn_blend_;
}

}  // namespace view
