// One way to run a session in every frontend: played, recorded or replayed on the frontend's own
// host, and how it ended.
#include "frontends/replay/session.hpp"

#include <cstdio>
#include <utility>

#include "frontends/common/program_run.hpp"
#include "frontends/replay/save_state.hpp"
#include "frontends/replay/saved_points.hpp"
#include "shell/game.hpp"

namespace replay {

void RecordedPace::start(uint64_t recorded_clocks) {
    offset_ = static_cast<int64_t>(real_.now_clocks()) - static_cast<int64_t>(recorded_clocks);
}

// The recording's clock moves on at this call: the real host waits until as much real time has
// passed, showing and hearing what the game did meanwhile.
void RecordedPace::keep_pace(uint64_t recorded_clocks) {
    const uint64_t due = heard_at(recorded_clocks);
    while (real_.now_clocks() < due) {
        real_.idle_until(due);
    }
}

PlaybackHost::PlaybackHost(Game& game, Playback& playback, pc::Host& watcher, Pacing& pacing,
                           SavedPoints* points)
    : game_(game), playback_(playback), watcher_(watcher), pacing_(pacing), points_(points) {
    pacing_.start(playback_.clocks());
}

void PlaybackHost::begin_call() {
    playback_.begin_call(game_);
    pacing_.keep_pace(playback_.clocks());
}

void PlaybackHost::idle_until(uint64_t clocks) {
    begin_call();
    pacing_.game_waits(clocks);
    playback_.waits_for(game_, clocks);
    playback_.end_call(game_);
}

void PlaybackHost::pump(pc::Machine& machine) {
    begin_call();
    watcher_.pump(machine);
    playback_.end_call(game_);
}

void PlaybackHost::key_step(pc::Machine& machine, uint16_t frame_count) {
    begin_call();
    if (points_ != nullptr && points_->at_key_step(game_, playback_)) {
        // Gone back to a saved point: its frame, and the speaker sounding as it did there.
        frame_count = game_.state.frame_count;
        pc::SpeakerEvent sounding;
        sounding.clocks = playback_.clocks();
        sounding.port61 = static_cast<uint8_t>(machine.speaker().read_port61() & 3);
        sounding.channel2_mode = machine.speaker().mode();
        sounding.channel2_count = machine.speaker().count();
        speaker_changed(sounding);
    }
    watcher_.key_step(machine, frame_count);
    playback_.end_call(game_);
}

void PlaybackHost::display_changed(pc::Machine& machine) {
    watcher_.display_changed(machine);
    playback_.frame_shown(game_);
}

void PlaybackHost::speaker_changed(const pc::SpeakerEvent& event) {
    pc::SpeakerEvent heard = event;
    heard.clocks = pacing_.heard_at(event.clocks);
    watcher_.speaker_changed(heard);
}

void tell_lines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

std::string as_sentence(std::string text) {
    if (!text.empty() && text.back() != '.' && text.back() != '!' && text.back() != '?') {
        text += '.';
    }
    return text;
}

bool open_replay_file(const std::string& path, Replay& replay, std::vector<std::string>& lines,
                      bool& stopped) {
    std::string refused;
    const bool read = read_replay_file(path, replay, refused, lines, stopped);
    if (!read && !stopped) {
        lines.push_back(refused);
    }
    return read;
}

Session::Session(Game& game, pc::Host& host) : game_(game), host_(host) {}

Session::~Session() = default;

bool Session::record(const std::string& path, std::string& error) {
    recorder_ = RecordingHost::open(path, game_, host_, error);
    record_path_ = path;
    return recorder_ != nullptr;
}

void Session::play(Replay& replay, std::string name, Pacing& pacing,
                   std::function<bool()> stopped_here, bool allow_partial, SavedPoints* points) {
    replay_name_ = std::move(name);
    allow_partial_ = allow_partial;
    playback_ = std::make_unique<Playback>(replay);
    // A load made in the recorded session (the window's Ctrl+F9) is made again from its bytes.
    playback_->set_loader(&load_state_into, nullptr);
    player_ = std::make_unique<PlaybackHost>(game_, *playback_, host_, pacing, points);
    stopped_here_ = std::move(stopped_here);
}

Verdict Session::run() {
    pc::Host* attached = &host_;
    if (player_ != nullptr) {
        attached = player_.get();
    } else if (recorder_ != nullptr) {
        attached = recorder_.get();
    }
    const int status = frontend_common::run_to_exit(game_, *attached);
    Verdict verdict;
    if (playback_ != nullptr) {
        verdict = judge_replay(status);
    } else {
        verdict.status = status;
        verdict.summary = "The program has ended (status " + std::to_string(status) + ").";
    }
    if (recorder_ != nullptr) {
        const bool told = recorder_->write_failed();  // said when it happened
        if (recorder_->finish(verdict.recording_problem)) {
            verdict.recorded_frames = recorder_->frames();
        } else {
            if (!told) {
                verdict.problems.push_back(record_path_ + ": " + verdict.recording_problem);
            }
            if (verdict.status == 0) {
                verdict.status = incomplete_status;
            }
        }
    }
    return verdict;
}

Verdict Session::judge_replay(int status) {
    Verdict verdict;
    verdict.status = status;
    verdict.frames = playback_->frame();
    // A replay stopped where it was watched ended where it was asked to, not short of its end;
    // one that stopped by itself reached its end, or the game left by itself where the
    // recorded game did.
    if (!playback_->failed() && !(stopped_here_ && stopped_here_())) {
        verdict.ending = playback_->stopped() || playback_->game_ended(game_)
                             ? Verdict::Ending::replay_ended
                             : Verdict::Ending::replay_left;
        if (verdict.ending == Verdict::Ending::replay_ended && playback_->ran_out()) {
            verdict.ending = Verdict::Ending::replay_cut;
        }
    } else {
        verdict.ending =
            playback_->failed() ? Verdict::Ending::replay_left : Verdict::Ending::replay_stopped;
    }
    switch (verdict.ending) {
        case Verdict::Ending::replay_left:
            verdict.status = 1;
            verdict.summary =
                replay_name_ + ": the replay left its recording: " + playback_->failure();
            verdict.problems.push_back(replay_name_ + ": " + playback_->failure());
            break;
        case Verdict::Ending::replay_stopped:
            verdict.summary = replay_name_ + ": the replay was stopped.";
            break;
        case Verdict::Ending::replay_cut:
            verdict.summary = as_sentence(cut_short_line(replay_name_, verdict.frames));
            verdict.problems.push_back(cut_short_line(replay_name_, verdict.frames));
            if (!allow_partial_) {
                verdict.status = incomplete_status;
            }
            break;
        default:
            verdict.summary = replay_name_ + ": the replay has ended, " +
                              std::to_string(verdict.frames) + " frames as recorded.";
            break;
    }
    return verdict;
}

}  // namespace replay
