// A replay played on the page: the recorded session given to the game again, at its own pace.
#pragma once

#include <cstdint>

#include "frontends/replay/playback.hpp"
#include "frontends/web/web_host.hpp"
#include "pc/host.hpp"

struct Game;

namespace web_frontend {

// The game's machine gets the recording's clock, keys and stick call by call (replay::Playback,
// which also compares the checksums stored in the file); the page shows and sounds it through
// the web host, and the recorded time is kept to the page's real time, so the replay plays as
// fast as it was played. The player's keys do not reach the game; Esc stops the replay.
class ReplayHost : public pc::Host {
  public:
    ReplayHost(Game& game, replay::Playback& playback, WebHost& page);

    uint64_t now_clocks() override { return playback_.clocks(); }
    void idle_until(uint64_t clocks) override;
    void pump(pc::Machine& machine) override;
    void key_step(pc::Machine& machine, uint16_t frame_count) override;
    void display_changed(pc::Machine& machine) override;
    void speaker_changed(const pc::SpeakerEvent& event) override;

    // The player stopped the replay with Esc (or opened another one).
    bool stopped_by_player() const { return stopped_by_player_; }

  private:
    void begin_call();
    // Waits until the page's time has caught up with the recording's, feeding the sound.
    void keep_pace();
    void take_keys();

    Game& game_;
    replay::Playback& playback_;
    WebHost& page_;
    uint64_t start_clocks_;
    double start_ms_;
    double last_yield_ms_;
    bool stopped_by_player_ = false;
};

}  // namespace web_frontend
