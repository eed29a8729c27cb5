// A replay played on the page: the recorded session given to the game again, at its own pace.
#include "frontends/web/replay_host.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "frontends/web/page.hpp"
#include "shell/game.hpp"

namespace web_frontend {

namespace {

// The page fell this far behind the recording (a tab in the background): the replay does not
// race to catch up, it goes on from where it stands.
constexpr double max_lag_ms = 250.0;
// The longest sleep and the longest stretch without one, as in the web host.
constexpr double max_wait_ms = 10.0;
constexpr double max_busy_ms = 50.0;

}  // namespace

ReplayHost::ReplayHost(Game& game, replay::Playback& playback, WebHost& page)
    : game_(game),
      playback_(playback),
      page_(page),
      start_clocks_(playback.clocks()),
      start_ms_(page::now_ms()),
      last_yield_ms_(start_ms_) {}

// Every call looks at the player's keys: Esc stops the replay at once, wherever the game is
// (the title's fly-over waits without asking for keys).
void ReplayHost::begin_call() {
    playback_.begin_call(game_);
    take_keys();
    keep_pace();
}

void ReplayHost::idle_until(uint64_t clocks) {
    begin_call();
    playback_.waits_for(game_, clocks);
    playback_.end_call(game_);
}

void ReplayHost::pump(pc::Machine& machine) {
    (void)machine;
    begin_call();
    playback_.end_call(game_);
}

void ReplayHost::key_step(pc::Machine& machine, uint16_t frame_count) {
    (void)machine;
    (void)frame_count;
    begin_call();
    playback_.end_call(game_);
}

void ReplayHost::display_changed(pc::Machine& machine) {
    page_.display_changed(machine);
    playback_.frame_shown(game_);
}

void ReplayHost::speaker_changed(const pc::SpeakerEvent& event) {
    page_.speaker_changed(event);
}

void ReplayHost::keep_pace() {
    const double recorded_ms =
        static_cast<double>(playback_.clocks() - start_clocks_) * 1000.0 / pc::timer_hz;
    for (;;) {
        const double now_ms = page::now_ms();
        if (now_ms - start_ms_ > recorded_ms + max_lag_ms) {
            start_ms_ = now_ms - recorded_ms;
        }
        const double ahead_ms = recorded_ms - (now_ms - start_ms_);
        // The sound follows the page's time, which the recording's clock may run ahead of by
        // a wait.
        const double heard_ms = std::min(recorded_ms, now_ms - start_ms_);
        page_.sound().update(start_clocks_ +
                             static_cast<uint64_t>(std::max(0.0, heard_ms) * pc::timer_hz / 1000));
        if (ahead_ms <= 0.0) {
            break;
        }
        page::wait(std::ceil(page_.sound().resting() ? ahead_ms : std::min(ahead_ms, max_wait_ms)));
        last_yield_ms_ = page::now_ms();
        take_keys();
    }
    if (page::now_ms() - last_yield_ms_ > max_busy_ms) {
        emscripten_sleep(0);
        last_yield_ms_ = page::now_ms();
    }
}

void ReplayHost::take_keys() {
    char code[32];
    char key[32];
    int flags = 0;
    while (page::next_key(code, sizeof code, key, sizeof key, flags)) {
        if ((flags & page::key_released) == 0 && std::strcmp(code, "Escape") == 0) {
            stopped_by_player_ = true;
        }
    }
    if (page::replay_waiting()) {
        stopped_by_player_ = true;
    }
    if (page::state_request() != page::StateRequest::none) {
        page::state_taken();
        page::tell("no saved states while a replay plays");
    }
    if (stopped_by_player_) {
        game_.pc.power_off(0);
    }
}

}  // namespace web_frontend
