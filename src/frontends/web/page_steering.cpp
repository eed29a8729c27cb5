// A replay watched on the page, steered as in the window.
#include "frontends/web/page_steering.hpp"

#include <cstring>

#include "frontends/web/page.hpp"
#include "frontends/web/page_display.hpp"
#include "frontends/web/web_host.hpp"
#include "shell/game.hpp"

namespace web_frontend {

namespace {

// A key step this recent: the replay is in flight, where a frame passed can be gone back to.
constexpr double in_flight_ms = 1000.0;
// As fast as it goes, the line changes far more often than it can be read.
constexpr double status_every_ms = 40.0;
constexpr double steered_line_ms = 2000.0;

}  // namespace

PageSteering::PageSteering(WebHost& page, const Game& game) : page_(page), game_(game) {
    steering_.points = &points_;
}

bool PageSteering::key(const char* code, const char* key) {
    using replay::SteerKey;
    int digit = -1;
    SteerKey what = SteerKey::digit;
    if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' && code[6] == 0) {
        digit = code[5] - '0';
    } else if (std::strncmp(code, "Numpad", 6) == 0 && code[6] >= '0' && code[6] <= '9' &&
               code[7] == 0) {
        digit = code[6] - '0';
    } else if (std::strcmp(code, "Backspace") == 0) {
        what = SteerKey::backspace;
    } else if (std::strcmp(code, "Enter") == 0 || std::strcmp(code, "NumpadEnter") == 0) {
        what = SteerKey::enter;
    } else if (std::strcmp(code, "Escape") == 0) {
        what = SteerKey::escape;
    } else if (std::strcmp(code, "Space") == 0) {
        what = SteerKey::pause;
    } else if (std::strcmp(code, "ArrowRight") == 0 || std::strcmp(code, "Period") == 0) {
        what = SteerKey::step;
    } else if (std::strcmp(code, "Minus") == 0 || std::strcmp(code, "NumpadSubtract") == 0) {
        what = SteerKey::slower;
    } else if (std::strcmp(code, "Equal") == 0 || std::strcmp(code, "NumpadAdd") == 0 ||
               std::strcmp(key, "+") == 0) {
        what = SteerKey::faster;
    } else {
        return false;
    }
    // Held in a flight, it stays in flight however long the player looks at it.
    const bool flying = held_in_flight_ || page::now_ms() - last_key_step_ms_ < in_flight_ms;
    std::string said;
    switch (replay::steer(steering_, what, digit, flying, game_.state.frame_count, said)) {
        case replay::Steered::no:
            return false;
        case replay::Steered::no_frame:
            display::tell(said);
            break;
        case replay::Steered::from_start: {
            // Before the first saved point (the first flight's first key step): the page does
            // not play the replay again from its start, and says so.
            const int64_t frame = steering_.seek_frame;
            steering_.from_start = false;
            steering_.seek_frame = -1;
            display::tell("frame " + std::to_string(frame) +
                          " comes before the first frame kept to go back to");
            break;
        }
        case replay::Steered::yes:
        case replay::Steered::back:
            break;
    }
    steered_until_ms_ = page::now_ms() + steered_line_ms;
    show_status(true);
    return true;
}

void PageSteering::at_key_step() {
    last_key_step_ms_ = page::now_ms();
    replay::ReplaySteering& s = steering_;
    // It stops at the flight frame's key step, the moment the headless `frame N` stops at.
    if (s.seek_frame == game_.state.frame_count) {
        s.seek_frame = -1;
        s.paused = true;
        s.step = false;
    }
    if (s.paused) {
        s.step = false;
        hold();
    }
}

void PageSteering::hold() {
    if (!steering_.paused || steering_.step) {
        return;
    }
    held_in_flight_ = page::now_ms() - last_key_step_ms_ < in_flight_ms;
    page_.show_now();  // the picture it stops at, whatever the speed
    show_status(true);
    while (steering_.paused && !steering_.step) {
        page_.wait_ms(100);
        page_.watch();  // Esc or another replay ends it here
        show_status(false);
    }
    held_in_flight_ = false;
    steering_.reanchor = true;
}

bool PageSteering::heard(uint64_t now_clocks) {
    const bool heard = steering_.heard();
    if (heard != was_heard_) {
        was_heard_ = heard;
        // Silent when it stops being heard; when it is heard again, the speaker as the game
        // has it now.
        const pc::SpeakerPort& speaker = game_.pc.speaker();
        pc::SpeakerEvent event;
        event.clocks = now_clocks;
        event.port61 = heard ? static_cast<uint8_t>(speaker.read_port61() & 3) : 0;
        event.channel2_mode = speaker.mode();
        event.channel2_count = speaker.count();
        page_.sound().push(event);
    }
    return heard;
}

void PageSteering::show_status(bool now) {
    const double at = page::now_ms();
    if (!now && at - last_status_ms_ < status_every_ms) {
        return;
    }
    // At the recorded pace, unsteered, nothing stands over the replay.
    const bool steered = steering_.steered() || at < steered_until_ms_;
    std::string line = steered ? replay::status_line(steering_, game_.state.frame_count) : "";
    if (line != shown_) {
        shown_ = std::move(line);
        last_status_ms_ = at;
        display::status(shown_);
    }
}

void SteeredPagePacing::start(uint64_t recorded_clocks) {
    start_recorded_ = recorded_clocks;
    anchor_recorded_ = last_recorded_ = recorded_clocks;
    anchor_paced_ = last_paced_ = recorded_clocks;
    inner_.start(recorded_clocks);
}

uint64_t SteeredPagePacing::paced(uint64_t recorded_clocks) const {
    // As fast as it goes (on to a frame sought too), the paced clock stands still: the recording
    // raced ahead of the page's time, and owes it none of that time when it slows again.
    if (steering_.steering().as_fast_as_it_goes()) {
        return anchor_paced_;
    }
    const int eighths = replay::ReplaySteering::speeds[steering_.steering().speed];
    const uint64_t passed =
        recorded_clocks > anchor_recorded_ ? recorded_clocks - anchor_recorded_ : 0;
    return anchor_paced_ + (eighths == 0 ? 0 : passed * 8 / static_cast<uint64_t>(eighths));
}

void SteeredPagePacing::keep_pace(uint64_t recorded_clocks) {
    replay::ReplaySteering& s = steering_.steering();
    s.elapsed_clocks = recorded_clocks > start_recorded_ ? recorded_clocks - start_recorded_ : 0;
    page_.watch();  // the player's keys: Esc stops, the steering's keys steer
    steering_.hold();
    steering_.show_status(false);
    if (s.reanchor || s.as_fast_as_it_goes()) {
        // From here on at the speed asked for, the paced clock going on from where it stood.
        s.reanchor = false;
        anchor_paced_ = last_paced_;
        anchor_recorded_ = last_recorded_;
    }
    const uint64_t at = paced(recorded_clocks);
    last_paced_ = at;
    last_recorded_ = recorded_clocks;
    steering_.heard(at);
    if (s.as_fast_as_it_goes()) {
        page_.yield_when_busy();
        return;
    }
    inner_.keep_pace(at);
}

void say_replay_end(const replay::Verdict& verdict, PageSteering* steering) {
    display::status("");
    std::string unmet;
    if (steering != nullptr &&
        replay::go_back_unmet(steering->steering(),
                              verdict.ending == replay::Verdict::Ending::replay_ended, unmet)) {
        display::tell(unmet + ": watch it again to go there", true);
        return;
    }
    if (verdict.ending == replay::Verdict::Ending::replay_ended) {
        display::tell("the replay has ended", true);
    } else if (verdict.ending == replay::Verdict::Ending::replay_left) {
        display::tell("the replay left its recording", true);
    }
}

}  // namespace web_frontend
