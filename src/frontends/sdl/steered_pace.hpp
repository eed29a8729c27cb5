// A replay the player steers in the window: paused and resumed, slower or faster or as fast as
// it goes, a frame at a time, on to a frame of the player's choosing. What the player asked
// for is kept here; the window's host takes the keys and holds the game while it is paused,
// and the pace keeps the recording's clock to the window's at the speed asked for.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "frontends/replay/saved_points.hpp"
#include "frontends/replay/session.hpp"
#include "pc/host.hpp"

namespace sdl_frontend {

struct ReplaySteering {
    // Times the recorded pace, in eighths: x1/2, x1, x2, x4, x8, and 0 for as fast as it goes.
    static constexpr std::array<int, 6> speeds = {4, 8, 16, 32, 64, 0};
    static constexpr int normal_speed = 1;

    int speed = normal_speed;  // an index into `speeds`
    bool paused = false;
    bool step = false;        // paused, and on to the next frame asked for
    int64_t seek_frame = -1;  // the flight frame to run on to as fast as it goes, or -1
    // A frame that has passed is sought from the nearest of these saved points before it (the
    // game goes back there at the next key step), or, with none, from the replay's start: the
    // session ends, and the window plays the replay again from its first line.
    replay::SavedPoints* points = nullptr;
    bool from_start = false;
    std::string typed;            // the digits of a frame typed so far
    bool reanchor = false;        // the pace starts again from now: after a pause, a new speed
    uint64_t elapsed_clocks = 0;  // the recording's time since its start, as it stands

    bool as_fast_as_it_goes() const { return seek_frame >= 0 || speeds[speed] == 0; }
    // Heard only at the recorded pace: faster or slower, the speaker would make no sense.
    bool heard() const { return !paused && !as_fast_as_it_goes() && speed == normal_speed; }
    // "x2", "x1/2", "as fast as it goes".
    std::string speed_name() const;
};

class SteeredPace : public replay::Pacing {
  public:
    // `real` is the window's host: its clock, its waits; `steer` is called at every call of the
    // recording, to take the player's keys and to hold while paused.
    SteeredPace(pc::Host& real, ReplaySteering& steering, void (*steer)(void*), void* context)
        : real_(real), steering_(steering), steer_(steer), context_(context) {}

    void start(uint64_t recorded_clocks) override;
    void keep_pace(uint64_t recorded_clocks) override;
    uint64_t heard_at(uint64_t recorded_clocks) const override;

  private:
    void anchor(uint64_t recorded_clocks);
    // The window's clock when the recording's reaches `recorded_clocks` at the speed asked for.
    uint64_t due(uint64_t recorded_clocks) const;

    pc::Host& real_;
    ReplaySteering& steering_;
    void (*steer_)(void*);
    void* context_;
    uint64_t start_recorded_ = 0;
    uint64_t anchor_real_ = 0;
    uint64_t anchor_recorded_ = 0;
};

}  // namespace sdl_frontend
