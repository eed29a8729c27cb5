// hoverlance in the browser: the program runs on the page's thread, waiting through ASYNCIFY.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "frontends/replay/replay_file.hpp"
#include "frontends/replay/session.hpp"
#include "frontends/web/page.hpp"
#include "frontends/web/page_display.hpp"
#include "frontends/web/page_steering.hpp"
#include "frontends/web/stick_probe.hpp"
#include "frontends/web/web_host.hpp"
#include "shell/game.hpp"

namespace {

using web_frontend::page::program_ended;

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
    replay::Session session(*g, host);
    web_frontend::display::tell("");  // what the last program's end said goes
    std::unique_ptr<web_frontend::PageSteering> steering;
    std::unique_ptr<web_frontend::SteeredPagePacing> steered;
    if (recorded != nullptr) {
        host.watch_only();
        steering = std::make_unique<web_frontend::PageSteering>(host, *g);
        steered = std::make_unique<web_frontend::SteeredPagePacing>(host, *steering);
        host.steer_with(steering.get());
        session.play(
            *recorded, replay_name, *steered, [&host] { return host.stopped_watching(); }, false,
            &steering->points());
        host.smooth().foresee_from(session.playback());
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
    web_frontend::probe_game(g.get());
    web_frontend::page::program_started(recorded != nullptr);
    const replay::Verdict verdict = session.run();
    web_frontend::probe_game(nullptr);
    web_frontend::say_replay_end(verdict, steering.get());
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
