// A watched replay's next frame foreseen from its recording: the copy of the game the smooth view
// steps ahead is given the calls the replay holds after the real game's, read ahead and kept for
// the playback, so the frame foreseen is the frame that comes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frontends/replay/playback.hpp"
#include "view/prediction.hpp"

namespace replay {

class PlaybackFork final : public view::PredictedInput {
  public:
    explicit PlaybackFork(Playback& playback) : playback_(playback) {}

    // From where the playback stands: its last call made, its clock.
    void begin() override;
    bool call(pc::Machine& machine, uint64_t& clocks) override;

  private:
    Playback& playback_;
    uint64_t call_ = 0;
    size_t index_ = 0;  // the next line ahead of the playback to look at
};

}  // namespace replay
