// The PC speaker heard in the browser: the changes batched for the page's AudioWorklet.
#include "frontends/web/page_sound.hpp"

#include "frontends/web/page.hpp"

namespace web_frontend {

void PageSound::push(const pc::SpeakerEvent& event) {
    if (waiting_ == batch_changes) {
        update(event.clocks);  // a burst of changes: those before this one go now
    }
    double* change = &batch_[waiting_ * 4];
    change[0] = static_cast<double>(event.clocks);
    change[1] = event.port61;
    change[2] = event.channel2_mode;
    change[3] = event.channel2_count;
    ++waiting_;
}

void PageSound::update(uint64_t now_clocks) {
    if (waiting_ == 0) {
        return;
    }
    page::speaker_changed(batch_.data(), static_cast<int>(waiting_),
                          static_cast<double>(now_clocks));
    waiting_ = 0;
}

}  // namespace web_frontend
