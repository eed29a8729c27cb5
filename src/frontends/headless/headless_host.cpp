// The headless host: a virtual clock driven by a script, no window; the speaker recorded.
#include "frontends/headless/headless_host.hpp"

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "frontends/common/output_file.hpp"
#include "frontends/common/stop_signals.hpp"
#include "frontends/headless/screenshot.hpp"
#include "frontends/headless/speaker_files.hpp"
#include "frontends/headless/state_dump.hpp"
#include "frontends/replay/recording_host.hpp"
#include "frontends/replay/save_state.hpp"
#include "shell/game.hpp"

namespace headless {

// Runs a script's commands against the game from inside the game's own calls to its host.
// idle_until, pump and key_step each look for a stop signal and then enter run_script, which
// executes commands until one sets wait_ or the run ends. A time wait ends by the clock, a frame
// wait only in key_step. Commands come from commands_ or, when live_ is set, from a stream read
// line by line. In a replay the clock is set from outside through follow_clock, and input commands
// are refused.
HeadlessHost::HeadlessHost(Game& game, std::string script_name, std::vector<Command> commands,
                           uint64_t start_clocks)
    : VirtualHost(start_clocks),
      game_(game),
      start_clocks_(start_clocks),
      script_name_(std::move(script_name)),
      commands_(std::move(commands)) {}

HeadlessHost::HeadlessHost(Game& game, std::string script_name, std::istream& live,
                           uint64_t start_clocks)
    : VirtualHost(start_clocks),
      game_(game),
      start_clocks_(start_clocks),
      script_name_(std::move(script_name)),
      live_(&live) {}

// The signal's number is added to 128, so signal 2 ends the run with status 130 and signal 15 with
// 143. running_script_ is cleared first because the stop may be asked for in the middle of a
// command.
void HeadlessHost::stop_if_asked() {
    if (const int signal_number = frontend_common::stop_signal()) {
        running_script_ = false;
        game_.pc.stop_from_outside(128 + signal_number);  // the shell's convention
    }
}

void HeadlessHost::idle_until(uint64_t clocks) {
    stop_if_asked();
    if (observing_) {
        // A replay moves now_ through follow_clock, so the limit is tested against the time
        // already reached, and `clocks` is not used on this path.
        if (wait_ == Wait::frame && now_ > wait_until_clocks_) {
            fail(waiting_command_,
                 "frame " + std::to_string(wait_frame_) +
                     " was not reached within an hour of game time",
                 1);
        }
        run_script();
        return;
    }
    // Time runs on to what the program waits for, or to the end of the script's wait if sooner.
    if (wait_ == Wait::time && wait_until_clocks_ < clocks) {
        // The clock stops exactly where the script's wait ends, so its next command runs at that
        // moment. With a wait ending at 1500 and the program idling until 4000, the base class is
        // given 1500.
        clocks = wait_until_clocks_;
    }
    // Tested before the clock moves: an idle that would pass the limit ends the run, while one
    // that ends exactly on it is still allowed.
    if (wait_ == Wait::frame && clocks > wait_until_clocks_) {
        fail(
            waiting_command_,
            "frame " + std::to_string(wait_frame_) + " was not reached within an hour of game time",
            1);
    }
    VirtualHost::idle_until(clocks);
    run_script();
}

// Moves no clock: the script goes on here only if it has no wait pending or its time wait is
// already over.
void HeadlessHost::pump(pc::Machine& machine) {
    (void)machine;
    stop_if_asked();
    run_script();
}

void HeadlessHost::key_step(pc::Machine& machine, uint16_t frame_count) {
    stop_if_asked();
    // Served before the script runs, so a `hold` begun in this same step is not counted down
    // twice. For a hold of 3 frames the command types the first key and the next two key steps
    // type the others.
    if (hold_frames_left_ > 0) {
        --hold_frames_left_;
        machine.keyboard().type(held_key_);
    }
    // Only an exact match ends the wait. A frame already past is not met unless the 16-bit count
    // comes round to it again; otherwise the time limit ends the run.
    if (wait_ == Wait::frame && frame_count == wait_frame_) {
        wait_ = Wait::none;
    }
    in_key_step_ = true;
    run_script();
    in_key_step_ = false;
}

// Gives the next command, or false when the script has run out. A live line that parses to no
// command still counts in live_line_, which keeps the line numbers in messages right, and reading
// goes on to the next.
bool HeadlessHost::next_command(Command& command) {
    if (live_ == nullptr) {
        if (next_ == commands_.size()) {
            return false;
        }
        command = commands_[next_++];
        return true;
    }
    std::string text;
    while (std::getline(*live_, text)) {
        ++live_line_;
        ScriptError error;
        bool ok = true;
        auto parsed = parse_line(text, live_line_, error, ok);
        if (!ok) {
            std::cerr << script_name_ << ":" << error.line << ": " << error.problem << "\n";
            stopped_run_ = true;
            game_.pc.power_off(2);
        }
        if (parsed) {
            command = std::move(*parsed);
            return true;
        }
    }
    stop_if_asked();  // the wait for a line was cut short by a signal
    if (live_->bad()) {
        // A read error is not the end of the script: what came after it is lost.
        std::cerr << script_name_ << ":" << live_line_ + 1 << ": " << read_error_problem(errno)
                  << "\n";
        game_.pc.power_off(2);
    }
    return false;
}

void HeadlessHost::run_script() {
    // A command can lead back into the host while it executes; the nested call must return here,
    // or it would take commands out of turn.
    if (running_script_) {
        return;
    }
    if (wait_ == Wait::time && now_ < wait_until_clocks_) {
        return;
    }
    // A frame wait is cleared by key_step alone, and done is never cleared, so an ended script
    // stays ended while a replay plays on.
    if (wait_ == Wait::frame || wait_ == Wait::done) {
        return;
    }
    wait_ = Wait::none;
    running_script_ = true;
    Command command;
    while (wait_ == Wait::none) {
        if (!next_command(command)) {
            running_script_ = false;
            if (observing_) {
                wait_ = Wait::done;  // the replay plays on to its end
                return;
            }
            stopped_run_ = true;
            game_.pc.power_off(0);  // the script has run out: the run ends as with `end`
        }
        execute(command);
    }
    running_script_ = false;
}

// Must not return, and relies on power_off for that: callers go on as if the command had
// succeeded. The flag is cleared here because the end of run_script is not reached.
void HeadlessHost::fail(const Command& command, const std::string& problem, int status) {
    stop_if_asked();  // a write cut short by a signal is the signal's doing
    running_script_ = false;
    std::cerr << script_name_ << ":" << command.line << ": " << problem << "\n";
    stopped_run_ = true;
    game_.pc.power_off(status);
}

void HeadlessHost::execute(const Command& command) {
    pc::Machine& m = game_.pc;
    // A script file is checked for this before the run, but live commands are first seen here.
    if (observing_ && !observes(command.kind)) {
        fail(command,
             "a replay gives the game its input: only frame, wait, screenshot, dump, save-state, "
             "speaker and end run beside it",
             2);
    }
    switch (command.kind) {
        case CommandKind::key:
            for (const pc::Keystroke& key : command.keys) {
                m.keyboard().type(key);  // a full type-ahead loses the key, as on the PC
            }
            break;
        case CommandKind::wait:
            wait_ = Wait::time;
            // `number` is in milliseconds; multiplying before dividing keeps the precision, so 500
            // adds half of timer_hz.
            wait_until_clocks_ = now_ + command.number * pc::timer_hz / 1000;
            break;
        case CommandKind::frame:
            wait_ = Wait::frame;
            wait_frame_ = static_cast<uint16_t>(command.number);
            // For a frame wait this is the moment of giving up, not the end of the wait. The
            // command is copied because a failure is reported later, from idle_until, and needs
            // its line.
            wait_until_clocks_ = now_ + frame_wait_limit_clocks;
            waiting_command_ = command;
            break;
        case CommandKind::hold:
            m.keyboard().type(command.keys[0]);
            held_key_ = command.keys[0];
            hold_frames_left_ = command.number - 1;
            break;
        case CommandKind::stick: {
            pc::StickState stick;
            stick.connected = true;
            stick.x = command.stick_x;
            stick.y = command.stick_y;
            // The bits are inverted, a pressed button reading as 0: no buttons gives 3, and
            // stick_buttons 1 gives 2.
            stick.buttons = static_cast<uint8_t>(~command.stick_buttons & 3);
            m.game_port().set_stick(0, stick);
            break;
        }
        case CommandKind::screenshot: {
            std::string problem;
            if (!write_screenshot(command.path, frontend_common::picture_of(game_), problem)) {
                fail(command, "cannot write " + command.path + ": " + problem, 1);
            }
            break;
        }
        case CommandKind::save_state:
        case CommandKind::load_state: {
            // Where the program's whole course lives in its records: a frame's key step.
            if (!in_key_step_) {
                fail(command,
                     "a state is saved and loaded at a flight frame's key step: put frame N "
                     "before it",
                     1);
            }
            std::string problem;
            if (command.kind == CommandKind::save_state) {
                if (!frontend_common::write_whole_file(command.path, replay::save_state(game_),
                                                       problem)) {
                    fail(command, "cannot write " + command.path + ": " + problem, 1);
                }
                break;
            }
            // Only a regular file, of at most a state's largest size: a pipe or a device would
            // never end.
            std::string bytes;
            switch (replay::read_state_file(command.path, bytes, problem)) {
                case replay::StateFile::missing:
                    fail(command, "cannot read " + command.path + ": there is no such file", 1);
                    break;
                case replay::StateFile::refused:
                    fail(command, command.path + " " + problem, 1);
                    break;
                case replay::StateFile::stopped:
                    stop_if_asked();
                    break;
                case replay::StateFile::read:
                    break;
            }
            // A missing or refused file has already left through fail, so its empty text does not
            // get this far.
            if (!replay::load_state(game_, bytes, problem)) {
                fail(command, command.path + ": " + problem, 1);
            }
            // Noted only after the load has succeeded, so a refused state does not enter the
            // recording. recorder_ is null when nothing is being recorded.
            if (recorder_ != nullptr) {
                recorder_->note_load(bytes);
            }
            break;
        }
        case CommandKind::dump: {
            const std::string text = dump_state(game_).dump(2) + "\n";
            if (command.path == "-") {
                // The flush brings a write error out now, so that the test of the stream's state
                // below can see it.
                std::cout << text << std::flush;
                if (!std::cout) {
                    fail(command, "cannot write to standard output", 1);
                }
            } else {
                std::string problem;
                if (!frontend_common::write_whole_file(command.path, text, problem)) {
                    fail(command, "cannot write " + command.path + ": " + problem, 1);
                }
            }
            break;
        }
        case CommandKind::speaker:
            if (command.path == "-") {
                write_speaker_timeline(std::cout, speaker_, start_clocks_, now_);
                std::cout << std::flush;
                if (!std::cout) {
                    fail(command, "cannot write to standard output", 1);
                }
            } else {
                std::ostringstream text;
                write_speaker_timeline(text, speaker_, start_clocks_, now_);
                std::string problem;
                if (!frontend_common::write_whole_file(command.path, text.str(), problem)) {
                    fail(command, "cannot write " + command.path + ": " + problem, 1);
                }
            }
            break;
        case CommandKind::end:
            running_script_ = false;
            stopped_run_ = true;
            m.power_off(0);
    }
}

}  // namespace headless
