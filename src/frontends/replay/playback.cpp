// Playing a replay back: the host's calls of the recorded session, given again in order, with
// the game's checksums compared wherever the recording stored them.
#include "frontends/replay/playback.hpp"

#include <cstdio>

#include "shell/game.hpp"

namespace replay {

namespace {

std::string hex8(uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
    return text;
}

}  // namespace

Playback::Playback(const Replay& replay) : replay_(replay), clocks_(replay.start_clocks) {}

void Playback::diverged(Game& game, std::string what) {
    // The first place the game left its recording is the one worth telling; nothing after it
    // (the game is switched off here) may replace it.
    if (failure_.empty()) {
        failure_ = "frame " + std::to_string(frame_) + ": " + std::move(what);
    }
    stopped_ = true;
    game.pc.power_off(1);
}

void Playback::stop(Game& game) {
    stopped_ = true;
    game.pc.power_off(0);
}

void Playback::compare(Game& game, const Check& check) {
    // A frame shown at another host call is where the game left first; what it then shows and
    // holds differs because of it.
    if (check.call != call_) {
        diverged(game, "the frame came after host call " + std::to_string(call_) +
                           ", recorded after call " + std::to_string(check.call));
    }
    const Checksum sum = checksum_of(game, *image_);
    if (sum.state != check.sum.state) {
        diverged(game, "the game state differs (recorded " + hex8(check.sum.state) + ", replayed " +
                           hex8(sum.state) + ")");
    }
    if (sum.screen != check.sum.screen) {
        diverged(game, "the screen differs (recorded " + hex8(check.sum.screen) + ", replayed " +
                           hex8(sum.screen) + ")");
    }
}

void Playback::begin_call(Game& game) {
    ++call_;
    if (replay_.ended && call_ > replay_.end.call) {
        // The recorded game left by itself after its last call; this one goes on asking.
        diverged(game, "the recording ended at frame " + std::to_string(replay_.end.frame) +
                           ", after host call " + std::to_string(replay_.end.call));
    }
    const auto& events = replay_.events;
    if (next_event_ < events.size() && events[next_event_].call < call_) {
        // Input of a call the game did not make this time: the game has left the recording.
        diverged(game, "the recording has input at host call " +
                           std::to_string(events[next_event_].call) + " that the game skipped");
    }
    while (next_event_ < events.size() && events[next_event_].call == call_) {
        const Event& e = events[next_event_++];
        switch (e.kind) {
            case EventKind::clock:
                clocks_ = e.clocks;
                starved_waits_ = 0;
                break;
            case EventKind::key:
                game.pc.keyboard().type(e.key);
                break;
            case EventKind::stick:
                game.pc.game_port().set_stick(0, e.stick);
                break;
            case EventKind::load: {
                std::string problem = "no saved state can be loaded here";
                if (load_ == nullptr ||
                    !load_(load_context_, game, replay_.states[e.state], problem)) {
                    diverged(game, "the recorded load was refused: " + problem);
                }
                break;
            }
        }
    }
}

void Playback::end_call(Game& game) {
    const auto& events = replay_.events;
    if (replay_.ended && call_ >= replay_.end.call) {
        if (frame_ < replay_.end.frame) {
            // The recorded game showed its last frames after this call and then left by itself
            // (Esc at the menu, Y to leave a flight): it goes on to its exit, which game_ended
            // judges; one more host call would leave the recording.
            return;
        }
        // The recorded session was stopped by its host here (its script or window ended).
        if (frame_ != replay_.end.frame) {
            diverged(game, "the recording ended at frame " + std::to_string(replay_.end.frame));
        }
        compare(game, replay_.end);
        stop(game);
    }
    if (!replay_.ended && next_event_ == events.size() && next_check_ == replay_.checks.size()) {
        stop(game);  // a replay cut short ends after its last line
    }
}

void Playback::waits_for(Game& game, uint64_t clocks) {
    // A recorded wait returns when the host's clock has moved, but a window's wait may end early
    // on an event with the clock a fraction of a timer clock on: a few such calls in a row occur,
    // never this many.
    constexpr uint64_t max_starved_waits = 100000;
    if (clocks <= clocks_) {
        starved_waits_ = 0;
        return;
    }
    if (++starved_waits_ > max_starved_waits) {
        diverged(game, "the game waits for a time the recording never reaches (host call " +
                           std::to_string(call_) + ")");
    }
}

void Playback::frame_shown(Game& game) {
    ++frame_;
    if (replay_.ended && frame_ > replay_.end.frame) {
        diverged(game, "the recording ended at frame " + std::to_string(replay_.end.frame));
    }
    const auto& checks = replay_.checks;
    if (next_check_ < checks.size() && checks[next_check_].frame == frame_) {
        compare(game, checks[next_check_++]);
    }
}

bool Playback::game_ended(Game& game) {
    if (failed()) {
        return false;
    }
    if (!replay_.ended) {
        return true;
    }
    if (frame_ != replay_.end.frame || call_ != replay_.end.call) {
        failure_ = "frame " + std::to_string(frame_) + ": the game ended, the recording at frame " +
                   std::to_string(replay_.end.frame);
        return false;
    }
    const Checksum sum = checksum_of(game, *image_);
    if (!(sum == replay_.end.sum)) {
        failure_ = "frame " + std::to_string(frame_) + ": the " +
                   (sum.screen != replay_.end.sum.screen ? "screen" : "game state") +
                   " differs at the end";
        return false;
    }
    return true;
}

}  // namespace replay
