// What each fuzz target does with one input.
#include "fuzz/fuzz_inputs.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "frontends/common/program_run.hpp"
#include "frontends/headless/busy_player.hpp"
#include "frontends/headless/followed_clock.hpp"
#include "frontends/headless/headless_frontend.hpp"
#include "frontends/headless/headless_host.hpp"
#include "frontends/headless/script.hpp"
#include "frontends/headless/time_of_day.hpp"
#include "frontends/replay/playback.hpp"
#include "frontends/replay/replay_file.hpp"
#include "frontends/replay/save_state.hpp"
#include "fuzz/flight_bytes.hpp"
#include "pc/machine.hpp"
#include "pc/virtual_host.hpp"
#include "shell/flight.hpp"
#include "shell/game.hpp"
#include "shell/program.hpp"

namespace fuzz {

namespace {

// The headless host, counting the frames and cutting the flight off at the bound.
class FuzzHost : public headless::HeadlessHost {
  public:
    using HeadlessHost::HeadlessHost;

    void key_step(pc::Machine& machine, uint16_t frame_count) override {
        if (++frames_ > max_flight_frames) {
            machine.power_off(0);
        }
        HeadlessHost::key_step(machine, frame_count);
    }
    uint64_t frames() const { return frames_; }

  private:
    uint64_t frames_ = 0;
};

// A player who keeps a loaded flight busy: engine, collective, the gun, the stick keys, the
// pedal. Whenever the game waits for an answer (a crash, a dialog) it gets 'n' or a space by
// turns, so the flight goes on.
constexpr pc::Keystroke busy_keys[] = {{'+', 0x0D}, {0, 0x42}, {' ', 0x39},
                                       {0, 0x48},   {0, 0x4B}, {'.', 0x34}};
constexpr pc::Keystroke busy_answers[] = {{'n', 0x31}, {' ', 0x39}};

// What every parsed command promises the host that runs it.
bool well_formed(const headless::Command& c) {
    switch (c.kind) {
        case headless::CommandKind::key:
            return !c.keys.empty();
        case headless::CommandKind::hold:
            return c.keys.size() == 1 && c.number >= 1;
        case headless::CommandKind::frame:
            return c.number <= 65535;
        case headless::CommandKind::stick:
            return c.stick_buttons <= 3;
        case headless::CommandKind::screenshot:
        case headless::CommandKind::dump:
        case headless::CommandKind::speaker:
            return !c.path.empty();
        default:
            return true;
    }
}

// The path of a file in memory holding `bytes` (one file, written anew for each input).
std::string file_of(const std::string& bytes) {
    static const int descriptor = memfd_create("fuzz-input", MFD_CLOEXEC);
    if (descriptor < 0 || ftruncate(descriptor, 0) != 0 ||
        pwrite(descriptor, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
        std::abort();
    }
    return "/proc/self/fd/" + std::to_string(descriptor);
}

}  // namespace

uint64_t fly_input(const uint8_t* data, size_t size) {
    auto game = std::make_unique<Game>();
    FuzzHost host(*game, "fuzz", flight_from_bytes(data, size), pc::VirtualHost::noon_clocks);
    // to the flight's end: the script ran out, the bound was reached or the player left
    frontend_common::run_to_exit(*game, host);
    return host.frames();
}

uint64_t replay_input(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto recorded = std::make_unique<replay::Replay>();
    replay::ReadError error;
    const bool read = recorded->open(replay::text_lines(text), error);
    if (!read && (error.problem.empty() || error.problem.find('\n') != std::string::npos)) {
        std::abort();  // a refusal says what, in one line
    }
    // The same bytes as a file, read through its buffer in pieces: the same verdict, at the
    // same line, for the same reason.
    std::string problem;
    std::unique_ptr<replay::LineSource> lines = replay::file_lines(file_of(text), problem);
    replay::Replay from_file;
    replay::ReadError file_error;
    if (lines == nullptr || from_file.open(std::move(lines), file_error) != read ||
        file_error.line != error.line || file_error.problem != error.problem ||
        (read && (from_file.ended() != recorded->ended() ||
                  from_file.cut_short() != recorded->cut_short() ||
                  from_file.last_frame() != recorded->last_frame()))) {
        std::abort();
    }
    if (!read) {
        return 0;
    }
    auto game = std::make_unique<Game>();
    FuzzHost observer(*game, "", {}, recorded->start_clocks());
    observer.observe_replay();
    replay::Playback playback(*recorded);
    headless::FollowedClock pacing(observer);
    replay::PlaybackHost player(*game, playback, observer, pacing);
    game->pc.attach(&player);
    try {
        shell::run_program(*game);
    } catch (const pc::Terminated&) {
        // the replay's end, a divergence, or the bound
    }
    if (!playback.stopped() && !observer.stopped_run()) {
        playback.game_ended(*game);
    }
    game->pc.attach(nullptr);
    return observer.frames();
}

uint64_t state_input(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    static const std::string fresh = replay::save_state(*std::make_unique<Game>());
    std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string resealed;
    if ((data[0] & 1) != 0) {
        resealed = replay::resealed_state(bytes);
        bytes = resealed;
    }
    // Read from its file, the state is the bytes written.
    std::string from_file;
    std::string problem;
    if (replay::read_state_file(file_of(std::string(bytes)), from_file, problem) !=
            replay::StateFile::read ||
        from_file != bytes) {
        std::abort();
    }
    auto game = std::make_unique<Game>();
    if (!replay::load_state(*game, bytes, problem)) {
        if (problem.empty() || problem.find('\n') != std::string::npos ||
            replay::save_state(*game) != fresh) {
            std::abort();  // a refusal says why in one line and leaves the game as it was
        }
        return 0;
    }
    headless::BusyPlayer host(busy_keys, busy_answers);
    game->pc.attach(&host);
    uint64_t frames = 0;
    try {
        while (frames < max_state_frames) {
            ++frames;
            if (shell::run_frame(*game) != shell::FrameEnd::next_frame) {
                break;
            }
        }
    } catch (const pc::Terminated&) {
        // the player left for DOS from the loaded flight
    }
    game->pc.attach(nullptr);
    return frames;
}

void parse_input(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    std::vector<headless::Command> commands;
    headless::ScriptError error;
    if (headless::parse_script(in, commands, error)) {
        int line = 0;
        for (const headless::Command& c : commands) {
            if (!well_formed(c) || c.line <= line) {
                std::abort();
            }
            line = c.line;
        }
    } else if (error.line < 1 || error.problem.empty()) {
        std::abort();  // a refusal must say where and what
    }
    uint64_t clocks = 0;
    if (headless::clocks_from_time_of_day(text, clocks) && clocks >= pc::clocks_per_day) {
        std::abort();
    }
}

}  // namespace fuzz
