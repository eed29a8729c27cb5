// The window's replay player: the replay's calls given to the game at the recording's own pace,
// shown and heard in the window; only Esc reaches the window (it stops the replay).
#pragma once

#include <cstdint>

#include "frontends/replay/playback.hpp"
#include "frontends/sdl/sdl_host.hpp"
#include "shell/game.hpp"

namespace sdl_frontend {

class WindowPlayer : public pc::Host {
  public:
    WindowPlayer(Game& game, replay::Playback& playback, SdlHost& window)
        : game_(game),
          playback_(playback),
          window_(window),
          offset_(static_cast<int64_t>(window.now_clocks()) -
                  static_cast<int64_t>(playback.clocks())) {
        window_.watch_only();
    }

    uint64_t now_clocks() override { return playback_.clocks(); }
    void idle_until(uint64_t clocks) override {
        begin_call();
        playback_.waits_for(game_, clocks);
        playback_.end_call(game_);
    }
    void pump(pc::Machine& machine) override {
        begin_call();
        window_.pump(machine);
        playback_.end_call(game_);
    }
    void key_step(pc::Machine& machine, uint16_t frame_count) override {
        begin_call();
        (void)machine;
        (void)frame_count;
        playback_.end_call(game_);
    }
    void display_changed(pc::Machine& machine) override {
        window_.display_changed(machine);
        playback_.frame_shown(game_);
    }
    void speaker_changed(const pc::SpeakerEvent& event) override {
        pc::SpeakerEvent heard = event;
        heard.clocks = on_window_clock(event.clocks);
        window_.speaker_changed(heard);
    }

  private:
    uint64_t on_window_clock(uint64_t clocks) const {
        return static_cast<uint64_t>(static_cast<int64_t>(clocks) + offset_);
    }
    // The recording's clock moves on at this call: the window waits until as much real time
    // has passed, showing and hearing what the game did meanwhile.
    void begin_call() {
        playback_.begin_call(game_);
        const uint64_t due = on_window_clock(playback_.clocks());
        while (window_.now_clocks() < due) {
            window_.idle_until(due);
        }
    }

    Game& game_;
    replay::Playback& playback_;
    SdlHost& window_;
    int64_t offset_;  // the window's clock minus the recording's
};

}  // namespace sdl_frontend
