// A replay watched on the page, steered as in the window: Space pauses and goes on, . or Right
// a frame on while paused, - and + slower and faster (x1/2 to x8 and as fast as it goes, heard
// only at x1), digits and Enter to a flight frame (back to a frame gone by from the nearest
// saved point), where it pauses; its line of frame, time and speed over the picture.
#pragma once

#include <cstdint>
#include <string>

#include "frontends/replay/replay_steering.hpp"
#include "frontends/replay/saved_points.hpp"
#include "frontends/replay/session.hpp"
#include "frontends/web/page_pacing.hpp"

struct Game;

namespace web_frontend {

class WebHost;

class PageSteering {
  public:
    PageSteering(WebHost& page, const Game& game);

    replay::ReplaySteering& steering() { return steering_; }
    replay::SavedPoints& points() { return points_; }

    // A key from the page's queue while the replay plays (its KeyboardEvent.code and .key):
    // true when it steered the replay.
    bool key(const char* code, const char* key);
    // At a flight frame's key step: stops at the frame sought, and holds while paused.
    void at_key_step();
    // Holds while paused (between two calls of the recording), taking the player's keys.
    void hold();
    // Whether the speaker is heard now; `now_clocks` the sound's clock, at which the speaker is
    // silenced when it stops being heard, and sounds again as the game has it when it is.
    bool heard(uint64_t now_clocks);
    // The line of where the replay stands, when it changed (`now`: whatever the speed).
    void show_status(bool now);

  private:
    WebHost& page_;
    const Game& game_;
    replay::ReplaySteering steering_;
    replay::SavedPoints points_;
    double last_key_step_ms_ = -1e9;
    bool held_in_flight_ = false;  // paused in a flight
    double steered_until_ms_ = 0;
    double last_status_ms_ = 0;
    std::string shown_;
    bool was_heard_ = true;
};

// The recording's time kept to the page's at the speed asked for: the page's own pacing on a
// clock that runs at that speed, or no waiting at all as fast as it goes.
class SteeredPagePacing : public replay::Pacing {
  public:
    SteeredPagePacing(WebHost& page, PageSteering& steering)
        : page_(page), steering_(steering), inner_(page) {}

    void start(uint64_t recorded_clocks) override;
    void keep_pace(uint64_t recorded_clocks) override;
    uint64_t heard_at(uint64_t recorded_clocks) const override { return paced(recorded_clocks); }

  private:
    // The recording's clock on the clock the page's pacing follows.
    uint64_t paced(uint64_t recorded_clocks) const;

    WebHost& page_;
    PageSteering& steering_;
    PagePacing inner_;
    uint64_t start_recorded_ = 0;
    uint64_t anchor_recorded_ = 0;
    uint64_t anchor_paced_ = 0;
    uint64_t last_recorded_ = 0;  // the last call's, on both clocks
    uint64_t last_paced_ = 0;
};

// How a watched replay ended, said over its last picture until the next program; with
// `steering`, also a going back the end came before (the page does not play it again).
void say_replay_end(const replay::Verdict& verdict, PageSteering* steering);

}  // namespace web_frontend
