// A watched replay the player steers: the keys' changes and the line of where it stands.
#include "frontends/replay/replay_steering.hpp"

#include <algorithm>
#include <cstdio>

#include "frontends/replay/saved_points.hpp"
#include "pc/machine.hpp"

namespace replay {

// A frame being sought counts as the unlimited pace whatever `speed` is. The table's 0 is caught
// by that first test too, so the division below never meets it: 4 eighths give "x1/2", 16 give
// "x2".
std::string ReplaySteering::speed_name() const {
    if (as_fast_as_it_goes()) {
        return "as fast as it goes";
    }
    const int eighths = speeds[speed];
    return eighths >= 8 ? "x" + std::to_string(eighths / 8) : "x1/" + std::to_string(8 / eighths);
}

Steered steer(ReplaySteering& s, SteerKey key, int digit, bool flying, uint16_t frame_now,
              std::string& said) {
    switch (key) {
        case SteerKey::digit:
            // At most five digits are kept and further ones are dropped, so the number is at most
            // 99999 and std::stol below can neither overflow nor meet a non-digit.
            if (s.typed.size() < 5 && digit >= 0 && digit <= 9) {
                s.typed += static_cast<char>('0' + digit);
            }
            return Steered::yes;
        case SteerKey::backspace:
            if (!s.typed.empty()) {
                s.typed.pop_back();
            }
            return Steered::yes;
        case SteerKey::escape:
            if (s.typed.empty()) {
                return Steered::no;
            }
            s.typed.clear();
            return Steered::yes;
        case SteerKey::enter: {
            if (s.typed.empty()) {
                return Steered::yes;
            }
            const long frame = std::stol(s.typed);
            s.typed.clear();
            if (frame > 65535) {
                said = "there is no frame " + std::to_string(frame);
                return Steered::no_frame;
            }
            // Set before the test for a passed frame, so the target holds on all three ways out:
            // running on, going back to a saved point, or starting again.
            s.seek_frame = frame;
            s.paused = false;
            s.step = false;
            // The frame on show counts as passed: at frame 300, typing 300 goes back and 301 runs
            // on. Outside a flight `frame_now` is not compared.
            if (flying && frame <= frame_now) {
                // Passed: the replay plays again, as fast as it goes, its checksums checked on
                // the way, to that frame: from the nearest saved point before it, or from its
                // start.
                const auto at = static_cast<uint16_t>(frame);
                if (s.points != nullptr && s.points->reach(at)) {
                    s.points->go_back_to(at);
                    return Steered::back;
                }
                s.from_start = true;
                return Steered::from_start;
            }
            return Steered::yes;
        }
        case SteerKey::pause:
            s.paused = !s.paused;
            s.step = false;
            // Pausing gives up a frame being sought, so a second press resumes at the chosen
            // speed, not the search.
            s.seek_frame = -1;
            return Steered::yes;
        case SteerKey::step:
            if (s.paused) {
                s.step = true;
            }
            return Steered::yes;
        case SteerKey::slower:
            s.speed = std::max(0, s.speed - 1);
            s.reanchor = true;
            return Steered::yes;
        case SteerKey::faster:
            // The last index is the unlimited pace; the clamp keeps `speed` a valid index, as it
            // is used unchecked elsewhere.
            s.speed = std::min(static_cast<int>(ReplaySteering::speeds.size()) - 1, s.speed + 1);
            s.reanchor = true;
            return Steered::yes;
    }
    return Steered::no;
}

bool go_back_unmet(ReplaySteering& s, bool ended, std::string& said) {
    if (s.points == nullptr || !s.points->going_back()) {
        return false;
    }
    // Read before the request is forgotten, since the message and the new search both need it.
    const int32_t frame = s.points->sought();
    s.points->forget_going_back();
    if (!ended) {
        return false;  // stopped: nothing more is wanted of it
    }
    // Set again because a pause after the request may have cleared it to -1.
    s.seek_frame = frame;
    s.from_start = true;
    said = "the replay ended before it could go back to frame " + std::to_string(frame);
    return true;
}

std::string status_line(const ReplaySteering& s, uint16_t frame) {
    if (!s.typed.empty()) {
        return "go to frame " + s.typed + "_";
    }
    // Whole seconds, rounded down. Minutes are not carried into hours: 3725 seconds show as
    // "62:05".
    const uint64_t seconds = s.elapsed_clocks / pc::timer_hz;
    char time[32];
    std::snprintf(time, sizeof time, "%llu:%02llu", static_cast<unsigned long long>(seconds / 60),
                  static_cast<unsigned long long>(seconds % 60));
    std::string line = "frame " + std::to_string(frame) + "  " + time + "  ";
    // The sought frame is tested before the speed, because speed_name() would only say "as fast as
    // it goes" during a search.
    line += s.paused            ? "paused"
            : s.seek_frame >= 0 ? "to frame " + std::to_string(s.seek_frame)
                                : s.speed_name();
    return line;
}

}  // namespace replay
