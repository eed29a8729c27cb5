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

Playback::Playback(Replay& replay) : replay_(replay), clocks_(replay.start_clocks()) {
    if (replay.version() < 2) {
        image_ = std::make_unique<pc::IndexedImage>();
    }
}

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

Checksum Playback::sum_now(const Game& game, bool at_end) {
    return checksum_for(replay_.version(), game, clocks_, at_end, image_.get());
}

bool Playback::peek(Game& game) {
    if (have_next_) {
        return true;
    }
    if (at_end_) {
        return false;
    }
    std::string problem;
    if (read(next_, problem)) {
        have_next_ = true;
        return true;
    }
    at_end_ = true;
    if (!problem.empty()) {
        diverged(game, "the replay changed since it was read: " + problem);
    }
    return false;
}

bool Playback::read(Item& item, std::string& problem) {
    if (ahead_count_ > 0) {
        item = (*ahead_)[ahead_first_];
        ahead_first_ = (ahead_first_ + 1) % max_ahead;
        --ahead_count_;
        return true;
    }
    if (ahead_end_) {
        problem = ahead_problem_;
        return false;
    }
    return replay_.next(item, problem);
}

bool Playback::ahead(size_t index, const Item*& item) {
    if (have_next_) {
        if (index == 0) {
            item = &next_;
            return true;
        }
        --index;
    } else if (at_end_) {
        return false;
    }
    while (index >= ahead_count_) {
        // A load's state is the replay's only while no line after it is read.
        const bool after_load =
            ahead_count_ > 0 &&
            (*ahead_)[(ahead_first_ + ahead_count_ - 1) % max_ahead].kind == Item::Kind::event &&
            (*ahead_)[(ahead_first_ + ahead_count_ - 1) % max_ahead].event.kind == EventKind::load;
        const bool next_is_load = have_next_ && ahead_count_ == 0 &&
                                  next_.kind == Item::Kind::event &&
                                  next_.event.kind == EventKind::load;
        if (ahead_end_ || ahead_count_ == max_ahead || after_load || next_is_load) {
            return false;
        }
        const size_t at = (ahead_first_ + ahead_count_) % max_ahead;
        (*ahead_places_)[at] = replay_.place();
        Item& slot = (*ahead_)[at];
        if (!replay_.next(slot, ahead_problem_)) {
            ahead_end_ = true;
            return false;
        }
        ++ahead_count_;
    }
    item = &(*ahead_)[(ahead_first_ + index) % max_ahead];
    return true;
}

// The checks recorded up to this call wait for their frames; the input behind them is reached.
void Playback::take_checks(Game& game) {
    while (peek(game) && next_.kind == Item::Kind::check && next_.check.call <= call_) {
        if (waiting_count_ == max_waiting_checks) {
            const Check& oldest = waiting_[waiting_first_];
            diverged(game, "the game has not shown frame " + std::to_string(oldest.frame) +
                               ", recorded after host call " + std::to_string(oldest.call));
        }
        waiting_[(waiting_first_ + waiting_count_++) % max_waiting_checks] = next_.check;
        have_next_ = false;
    }
}

void Playback::compare(Game& game, const Check& check) {
    // A frame shown at another host call is where the game left first; what it then shows and
    // holds differs because of it.
    if (check.call != call_) {
        diverged(game, "the frame came after host call " + std::to_string(call_) +
                           ", recorded after call " + std::to_string(check.call));
    }
    const Checksum sum = sum_now(game, &check == &replay_.end());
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
    if (replay_.ended() && call_ > replay_.end().call) {
        // The recorded game left by itself after its last call; this one goes on asking.
        diverged(game, "the recording ended at frame " + std::to_string(replay_.end().frame) +
                           ", after host call " + std::to_string(replay_.end().call));
    }
    for (;;) {
        take_checks(game);
        if (!peek(game) || next_.kind != Item::Kind::event) {
            break;
        }
        const Event& e = next_.event;
        if (e.call < call_) {
            // Input of a call the game did not make this time: the game has left the recording.
            diverged(game, "the recording has input at host call " + std::to_string(e.call) +
                               " that the game skipped");
        }
        if (e.call > call_) {
            break;
        }
        have_next_ = false;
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
                if (load_ == nullptr || !load_(load_context_, game, replay_.state(), problem)) {
                    diverged(game, "the recorded load was refused: " + problem);
                }
                break;
            }
        }
    }
}

void Playback::end_call(Game& game) {
    const Check& end = replay_.end();
    if (replay_.ended() && call_ >= end.call) {
        if (frame_ < end.frame) {
            // The recorded game showed its last frames after this call and then left by itself
            // (Esc at the menu, Y to leave a flight): it goes on to its exit, which game_ended
            // judges; one more host call would leave the recording.
            return;
        }
        // The recorded session was stopped by its host here (its script or window ended).
        if (frame_ != end.frame) {
            diverged(game, "the recording ended at frame " + std::to_string(end.frame));
        }
        compare(game, end);
        stop(game);
    }
    if (!replay_.ended()) {
        take_checks(game);
        if (!peek(game) && waiting_count_ == 0) {
            ran_out_ = true;  // a replay cut short ends after its last line
            stop(game);
        }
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
    if (replay_.ended() && frame_ > replay_.end().frame) {
        diverged(game, "the recording ended at frame " + std::to_string(replay_.end().frame));
    }
    take_checks(game);
    Check check;
    if (waiting_count_ > 0) {
        if (waiting_[waiting_first_].frame > frame_) {
            return;
        }
        check = waiting_[waiting_first_];
        waiting_first_ = (waiting_first_ + 1) % max_waiting_checks;
        --waiting_count_;
    } else if (peek(game) && next_.kind == Item::Kind::check && next_.check.frame <= frame_) {
        // recorded after a later host call than the game has made: compare tells it
        check = next_.check;
        have_next_ = false;
    } else {
        return;
    }
    if (check.frame < frame_) {
        diverged(game, "the frame of the check recorded after host call " +
                           std::to_string(check.call) + " has passed");
    }
    compare(game, check);
}

bool Playback::take_cursor(Cursor& cursor) const {
    if (stopped_ || failed() ||
        (have_next_ && next_.kind == Item::Kind::event && next_.event.kind == EventKind::load)) {
        return false;
    }
    cursor.clocks = clocks_;
    cursor.call = call_;
    cursor.frame = frame_;
    cursor.next = next_;
    cursor.have_next = have_next_;
    cursor.at_end = at_end_;
    cursor.waiting = waiting_;
    cursor.waiting_first = waiting_first_;
    cursor.waiting_count = waiting_count_;
    cursor.starved_waits = starved_waits_;
    cursor.place = ahead_count_ > 0 ? (*ahead_places_)[ahead_first_] : replay_.place();
    return true;
}

void Playback::resume_at(Game& game, const Cursor& cursor) {
    std::string problem;
    ahead_count_ = 0;  // the lines read ahead are read again from there
    ahead_end_ = false;
    ahead_problem_.clear();
    if (!replay_.go_to(cursor.place, problem)) {
        diverged(game, "the replay cannot be read again: " + problem);
    }
    clocks_ = cursor.clocks;
    call_ = cursor.call;
    frame_ = cursor.frame;
    next_ = cursor.next;
    have_next_ = cursor.have_next;
    at_end_ = cursor.at_end;
    waiting_ = cursor.waiting;
    waiting_first_ = cursor.waiting_first;
    waiting_count_ = cursor.waiting_count;
    starved_waits_ = cursor.starved_waits;
}

bool Playback::game_ended(Game& game) {
    if (failed()) {
        return false;
    }
    if (!replay_.ended()) {
        return true;
    }
    const Check& end = replay_.end();
    if (frame_ != end.frame || call_ != end.call) {
        failure_ = "frame " + std::to_string(frame_) + ": the game ended, the recording at frame " +
                   std::to_string(end.frame);
        return false;
    }
    const Checksum sum = sum_now(game, true);
    if (!(sum == end.sum)) {
        failure_ = "frame " + std::to_string(frame_) + ": the " +
                   (sum.screen != end.sum.screen ? "screen" : "game state") + " differs at the end";
        return false;
    }
    return true;
}

}  // namespace replay
