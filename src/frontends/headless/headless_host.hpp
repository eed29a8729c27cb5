// The headless host: a virtual clock driven by a script, no window; the speaker recorded.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "frontends/headless/script.hpp"
#include "frontends/headless/speaker_recorder.hpp"
#include "pc/virtual_host.hpp"

struct Game;
namespace replay {
class RecordingHost;
}

namespace headless {

// Why a run stopped other than by the game's own exit.
struct RunFailure {
    int status = 1;
    std::string message;  // "FILE:LINE: problem"
};

class HeadlessHost : public pc::VirtualHost {
  public:
    // Commands given whole (a file, checked before the run), or read from `live` as the run
    // reaches them (standard input).
    HeadlessHost(Game& game, std::string script_name, std::vector<Command> commands,
                 uint64_t start_clocks);
    HeadlessHost(Game& game, std::string script_name, std::istream& live, uint64_t start_clocks);

    void idle_until(uint64_t clocks) override;
    // The run is a replay's: its clock and input come from the replay (follow_clock), and the
    // script only observes (a key, hold or stick command stops the run with status 2).
    void observe_replay() { observing_ = true; }
    void follow_clock(uint64_t clocks) { now_ = clocks; }
    void pump(pc::Machine& machine) override;
    void key_step(pc::Machine& machine, uint16_t frame_count) override;
    void speaker_changed(const pc::SpeakerEvent& event) override { speaker_.record(event); }
    // A state the script loads while `recorder` records goes into the replay.
    void keep_loads(replay::RecordingHost* recorder) { recorder_ = recorder; }

    // The speaker's changes since the start of the run, which began at start_clocks().
    const SpeakerRecorder& speaker_record() const { return speaker_; }
    uint64_t start_clocks() const { return start_clocks_; }
    // The run was stopped by the script (its end, or a command that failed), not by the game.
    bool stopped_run() const { return stopped_run_; }

    // How long a `frame` command may wait, in game time, before the run gives up on it.
    static constexpr uint64_t frame_wait_limit_clocks = uint64_t{3600} * 1193182;

  private:
    enum class Wait { none, time, frame, done };

    void run_script();
    void stop_if_asked();  // a stop signal ends the run as the game's exit would
    bool next_command(Command& command);
    void execute(const Command& command);
    [[noreturn]] void fail(const Command& command, const std::string& problem, int status);

    Game& game_;
    uint64_t start_clocks_;
    SpeakerRecorder speaker_;
    std::string script_name_;
    std::vector<Command> commands_;
    size_t next_ = 0;
    std::istream* live_ = nullptr;
    int live_line_ = 0;
    bool running_script_ = false;
    bool observing_ = false;
    bool stopped_run_ = false;
    bool in_key_step_ = false;  // the script runs at a flight frame's key step
    replay::RecordingHost* recorder_ = nullptr;

    Wait wait_ = Wait::none;
    uint64_t wait_until_clocks_ = 0;
    uint16_t wait_frame_ = 0;
    Command waiting_command_;

    pc::Keystroke held_key_{};
    uint64_t hold_frames_left_ = 0;
};

}  // namespace headless
