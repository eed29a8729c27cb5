// hoverlance in the browser: the program runs on the page's thread, waiting through ASYNCIFY.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "frontends/replay/replay_file.hpp"
#include "frontends/replay/session.hpp"
#include "frontends/web/page.hpp"
#include "frontends/web/page_pacing.hpp"
#include "frontends/web/web_host.hpp"
#include "shell/game.hpp"

namespace {

using web_frontend::page::program_ended;

// The program now running, for the page's test to look at.
Game* running = nullptr;

// The count at which an axis's bit falls, as the game counts its reads (0: it never falls), on
// a copy of the port: looking does not disturb the timers of the game's own reading.
int axis_count(pc::GamePort port, uint8_t axis_bit) {
    port.fire();
    for (int count = 1; count <= 65536; ++count) {
        if ((port.read() & axis_bit) == 0) {
            return count;
        }
    }
    return 0;
}

// Where a recording on the page is written as it runs (the page's memory), before the page
// downloads it.
constexpr const char* recording_path = "/page.replay";

std::string file_bytes(const char* path) {
    std::string bytes;
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) {
        return bytes;
    }
    char block[4096];
    size_t n = 0;
    while ((n = std::fread(block, 1, sizeof block, f)) > 0) {
        bytes.append(block, n);
    }
    std::fclose(f);
    return bytes;
}

// Runs the program on a fresh machine until it ends; returns what the page should say then.
// `recorded`, when given, is played instead of the player's keys; `record` writes the session
// to a replay that the page downloads at its end.
std::string run_once(replay::Replay* recorded, const std::string& replay_name, bool record) {
    auto g = std::make_unique<Game>();
    web_frontend::WebHost host(*g);
    web_frontend::PagePacing pacing(host);
    replay::Session session(*g, host);
    if (recorded != nullptr) {
        host.watch_only();
        session.play(*recorded, replay_name, pacing, [&host] { return host.stopped_watching(); });
    } else {
        std::string error;
        if (record) {
            const bool started = session.record(recording_path, error);
            web_frontend::page::recording_started(started);
            if (!started) {
                web_frontend::page::tell(
                    replay::as_sentence("The recording cannot start: " + error));
            }
        }
        host.keep_states(g.get(), session.recorder());
    }
    running = g.get();
    web_frontend::page::program_started(recorded != nullptr);
    const replay::Verdict verdict = session.run();
    running = nullptr;
    std::string message = verdict.summary;
    if (session.recorder() != nullptr) {
        if (verdict.recording_problem.empty()) {
            web_frontend::page::recorded(file_bytes(recording_path));
            message += " The flight was recorded: " + std::to_string(verdict.recorded_frames) +
                       " frames, downloaded as a replay.";
        } else {
            message +=
                " " + replay::as_sentence("The recording failed: " + verdict.recording_problem);
        }
        std::remove(recording_path);
    }
    return message;
}

}  // namespace

// For the page's test: stick A as the game port answers it and as the game took it. `what`:
// 0 X count, 1 Y count, 2 the buttons' bits (set while released), 3 and 4 the centre the game
// measured when the player said he had a joystick (X, Y), 5 the direction the stick gave this
// frame (an arrow key's scan code, 0 for none). -1 while no program runs.
extern "C" EMSCRIPTEN_KEEPALIVE int hl_stick_probe(int what) {
    if (running == nullptr) {
        return -1;
    }
    const pc::GamePort& port = running->pc.game_port();
    switch (what) {
        case 0:
            return axis_count(port, 1);
        case 1:
            return axis_count(port, 2);
        case 2:
            return (pc::GamePort(port).read() >> 4) & 3;
        case 3:
            return running->state.joystick_present != 0 ? running->input.joy_centre_x : -1;
        case 4:
            return running->state.joystick_present != 0 ? running->input.joy_centre_y : -1;
        case 5:
            return running->input.direction_key;
        default:
            return -1;
    }
}

int main() {
    for (;;) {
        std::string name;
        std::string text;
        auto recorded = std::make_unique<replay::Replay>();
        std::string message;
        bool replaying = false;
        if (web_frontend::page::take_replay(name, text)) {
            std::string refused;
            std::vector<std::string> warnings;
            replaying =
                replay::read_replay_text(std::move(text), name, *recorded, refused, warnings);
            if (!replaying) {
                message = replay::as_sentence(refused);
            }
        }
        if (message.empty()) {
            const bool record = !replaying && web_frontend::page::record_wanted();
            message = run_once(replaying ? recorded.get() : nullptr, name, record);
            if (web_frontend::page::replay_waiting() || web_frontend::page::record_wanted()) {
                continue;  // the player opened a replay, or asked to record, while it ran
            }
        }
        program_ended(message.c_str());
        while (!web_frontend::page::restart_wanted()) {
            web_frontend::page::wait(1000);
        }
    }
}
