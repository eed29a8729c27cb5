// The headless replay player: the replay's calls given to the game, a script observing beside.
#pragma once

#include "frontends/headless/headless_host.hpp"
#include "frontends/replay/playback.hpp"
#include "pc/host.hpp"

// Stands between the game and a HeadlessHost, so that the replay supplies the time and the script
// only looks on. Each idle, pump and key step opens a call on the playback, lets the observer run,
// then closes the call; an idle also tells the playback which clock the game waits for. Display
// changes reach both without opening a call, and speaker changes go to the observer alone.
struct Game;

namespace headless {

class ReplayPlayer : public pc::Host {
  public:
    ReplayPlayer(Game& game, replay::Playback& playback, HeadlessHost& observer)
        : game_(game), playback_(playback), observer_(observer) {
        observer_.follow_clock(playback_.clocks());
    }

    uint64_t now_clocks() override { return playback_.clocks(); }
    void idle_until(uint64_t clocks) override {
        begin_call();
        observer_.idle_until(clocks);
        playback_.waits_for(game_, clocks);
        playback_.end_call(game_);
    }
    void pump(pc::Machine& machine) override {
        begin_call();
        observer_.pump(machine);
        playback_.end_call(game_);
    }
    void key_step(pc::Machine& machine, uint16_t frame_count) override {
        begin_call();
        observer_.key_step(machine, frame_count);
        playback_.end_call(game_);
    }
    void display_changed(pc::Machine& machine) override {
        observer_.display_changed(machine);
        playback_.frame_shown(game_);
    }
    void speaker_changed(const pc::SpeakerEvent& event) override {
        observer_.speaker_changed(event);
    }

  private:
    // The playback moves first and its clock is copied after, so the observer's waits are judged
    // by this call's time and not the last one's.
    void begin_call() {
        playback_.begin_call(game_);
        observer_.follow_clock(playback_.clocks());
    }

    Game& game_;
    replay::Playback& playback_;
    HeadlessHost& observer_;
};

}  // namespace headless
