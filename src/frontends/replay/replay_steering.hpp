// A watched replay the player steers, in the window and on the page alike: what the player
// asked for (paused, a speed, a frame to run on to), the keys that ask for it, named for what
// they do, and the line that says where the replay stands.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace replay {

class SavedPoints;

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
    // session ends, and the frontend plays the replay again from its first line.
    SavedPoints* points = nullptr;
    bool from_start = false;
    std::string typed;            // the digits of a frame typed so far
    bool reanchor = false;        // the pace starts again from now: after a pause, a new speed
    uint64_t elapsed_clocks = 0;  // the recording's time since its start, as it stands

    bool as_fast_as_it_goes() const { return seek_frame >= 0 || speeds[speed] == 0; }
    // Heard only at the recorded pace: faster or slower, the speaker would make no sense.
    bool heard() const { return !paused && !as_fast_as_it_goes() && speed == normal_speed; }
    // The player is steering: the line of where the replay stands is shown.
    bool steered() const {
        return paused || seek_frame >= 0 || !typed.empty() || speed != normal_speed;
    }
    // "x2", "x1/2", "as fast as it goes".
    std::string speed_name() const;
};

// The keys of a watched replay: a frontend maps its own to these.
enum class SteerKey { digit, backspace, enter, escape, pause, step, slower, faster };

// What a key came to.
enum class Steered {
    no,          // not taken (Esc with no number typed: the frontend stops the replay)
    yes,         // the steering changed
    no_frame,    // Enter with a number past any frame: the frontend says `said`
    back,        // a frame passed: the game goes back to a saved point at the next key step
    from_start,  // a frame passed, before every saved point: the frontend plays it all again
};

// Takes `key` (`digit` for SteerKey::digit) with the flight at `frame_now`, `flying` when it
// came at a flight frame (a frame not above `frame_now` has then passed).
Steered steer(ReplaySteering& s, SteerKey key, int digit, bool flying, uint16_t frame_now,
              std::string& said);

// At the replay's end (`ended`: it played to its last line, not stopped): a going back asked
// after the last flight's last key step, where it would have happened, and none came. It then
// becomes a replay from the start to that frame (`from_start`, the frame sought kept), and
// `said` says why it did not go back there and then. False when none was waiting.
bool go_back_unmet(ReplaySteering& s, bool ended, std::string& said);

// "frame 300  0:42  x2", "frame 300  0:42  paused", "go to frame 12_".
std::string status_line(const ReplaySteering& s, uint16_t frame);

}  // namespace replay
