// One way to run a session in every frontend: played, recorded or replayed on the frontend's own
// host, and how it ended.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontends/replay/playback.hpp"
#include "frontends/replay/recording_host.hpp"
#include "frontends/replay/replay_file.hpp"
#include "pc/host.hpp"

struct Game;

namespace replay {

// How a replay's recorded time is kept to the time of the frontend it plays in: as fast as it
// goes (headless), at the recorded pace (the window), at the recorded pace with the page's
// turns (the browser). A pacing that pauses, speeds up or seeks is one more of these.
class Pacing {
  public:
    virtual ~Pacing() = default;
    // The replay starts with the recording's clock at `recorded_clocks`.
    virtual void start(uint64_t recorded_clocks) = 0;
    // A host call of the recording begins, its clock at `recorded_clocks`: returns when the call
    // may go on.
    virtual void keep_pace(uint64_t recorded_clocks) = 0;
    // The game waits in this call for the recording's clock to reach `clocks`.
    virtual void game_waits(uint64_t clocks) { (void)clocks; }
    // When a speaker change made at `recorded_clocks` is to be heard, on the frontend's clock.
    virtual uint64_t heard_at(uint64_t recorded_clocks) const { return recorded_clocks; }
};

// At the recorded pace on the clock of `real` (the window's host): each call waits until as
// much of that clock has passed since the start as of the recording's, and the speaker is
// heard at the same distance.
class RecordedPace : public Pacing {
  public:
    explicit RecordedPace(pc::Host& real) : real_(real) {}
    void start(uint64_t recorded_clocks) override;
    void keep_pace(uint64_t recorded_clocks) override;
    uint64_t heard_at(uint64_t recorded_clocks) const override {
        return static_cast<uint64_t>(static_cast<int64_t>(recorded_clocks) + offset_);
    }

  private:
    pc::Host& real_;
    int64_t offset_ = 0;  // the real clock minus the recording's
};

// The replay's host: the recorded calls given to the game in order (Playback), shown, heard and
// observed through the frontend's own host, `watcher`, which watches only (its input does not
// reach the game: it may stop the replay); `pacing` keeps the recording's time to the
// frontend's.
class SavedPoints;

class PlaybackHost : public pc::Host {
  public:
    // With `points` (or nullptr), saved points are kept at the flights' key steps and gone back
    // to when asked.
    PlaybackHost(Game& game, Playback& playback, pc::Host& watcher, Pacing& pacing,
                 SavedPoints* points = nullptr);

    uint64_t now_clocks() override { return playback_.clocks(); }
    void idle_until(uint64_t clocks) override;
    void pump(pc::Machine& machine) override;
    void key_step(pc::Machine& machine, uint16_t frame_count) override;
    void display_changed(pc::Machine& machine) override;
    void speaker_changed(const pc::SpeakerEvent& event) override;

  private:
    void begin_call();

    Game& game_;
    Playback& playback_;
    pc::Host& watcher_;
    Pacing& pacing_;
    SavedPoints* points_;
};

// How a session or a replay ended.
struct Verdict {
    enum class Ending {
        exited,          // a session (not a replay) ended: the game left, or it was stopped
        replay_ended,    // the replay played to its end as recorded
        replay_stopped,  // the player, the script or a signal stopped the replay short of its end
        replay_left,     // the replay left its recording
        replay_cut,      // the replay played to its last line, which was not its end line
    };
    Ending ending = Ending::exited;
    int status = 0;       // the program's exit status
    uint64_t frames = 0;  // the replay's frames played
    // One sentence for a player who only sees this (the page): how it ended.
    std::string summary;
    // The lines to tell on standard error, each "FILE: problem": where the replay left its
    // recording, a recording that could not be finished.
    std::vector<std::string> problems;
    // A recorded session: the frames in its file, or why it could not be finished.
    uint64_t recorded_frames = 0;
    std::string recording_problem;
};

// Tells each of `lines` on standard error, as a terminal's frontend does with a verdict's
// problems and a replay's warnings.
void tell_lines(const std::vector<std::string>& lines);

// `text` ending as a sentence, whatever the reason it quotes ended with.
std::string as_sentence(std::string text);

// Reads the replay file at `path`; false when it is refused. `lines` gets what to tell the
// player either way (warnings, the refusal), each naming the file; `stopped` says a stop signal
// ended the reading (nothing to tell: the program ends with the signal's status).
bool open_replay_file(const std::string& path, Replay& replay, std::vector<std::string>& lines,
                      bool& stopped);

// A session on the frontend's own host: played, recorded as it is played, or a replay played
// instead of the player's input, run to its end and judged.
class Session {
  public:
    Session(Game& game, pc::Host& host);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Records the session into `path` as it is played; false with the reason in `error`.
    bool record(const std::string& path, std::string& error);
    // The recorder, while one records (a state loaded in the window goes into its file).
    RecordingHost* recorder() const { return recorder_.get(); }

    // Plays `replay` (called `name` in what is told) instead of the player's input, paced by
    // `pacing`, with the host watching; the loads it holds are given to the game as recorded.
    // `stopped_here` answers, once the program has ended, whether the watching host stopped
    // the replay (Esc, the script's end, a signal) rather than the replay or the game. A replay
    // cut short (without its end line) ends with status 3, or 0 when `allow_partial`. With
    // `points`, saved points are kept as it plays, for going back (see SavedPoints).
    void play(Replay& replay, std::string name, Pacing& pacing, std::function<bool()> stopped_here,
              bool allow_partial = false, SavedPoints* points = nullptr);
    const Playback* playback() const { return playback_.get(); }
    Playback* playback() { return playback_.get(); }

    // Runs the program from its start on the chosen host until it exits, finishes the
    // recording, and judges how it ended.
    Verdict run();

  private:
    Verdict judge_replay(int status);

    Game& game_;
    pc::Host& host_;
    std::string record_path_;
    std::unique_ptr<RecordingHost> recorder_;
    std::string replay_name_;
    std::unique_ptr<Playback> playback_;
    std::unique_ptr<PlaybackHost> player_;
    std::function<bool()> stopped_here_;
    bool allow_partial_ = false;
};

}  // namespace replay
