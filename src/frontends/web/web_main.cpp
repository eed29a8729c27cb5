// hoverlance in the browser: the program runs on the page's thread, waiting through ASYNCIFY.
#include <emscripten.h>

#include <memory>
#include <string>

#include "frontends/replay/playback.hpp"
#include "frontends/replay/replay_file.hpp"
#include "frontends/web/page.hpp"
#include "frontends/web/replay_host.hpp"
#include "frontends/web/web_host.hpp"
#include "shell/game.hpp"
#include "shell/program.hpp"

namespace {

using web_frontend::page::program_ended;

// Runs the program on a fresh machine until it ends; returns what the page should say then.
// `recorded`, when given, is played instead of the player's keys.
std::string run_once(const replay::Replay* recorded, const std::string& replay_name) {
    auto g = std::make_unique<Game>();
    web_frontend::WebHost host(g->pc);
    std::unique_ptr<replay::Playback> playback;
    std::unique_ptr<web_frontend::ReplayHost> player;
    if (recorded != nullptr) {
        playback = std::make_unique<replay::Playback>(*recorded);
        player = std::make_unique<web_frontend::ReplayHost>(*g, *playback, host);
        g->pc.attach(player.get());
    } else {
        g->pc.attach(&host);
    }
    int status = 0;
    try {
        shell::run_program(*g);
    } catch (const pc::Terminated& end) {
        status = end.status;
    }
    g->pc.attach(nullptr);
    if (player == nullptr) {
        return "The program has ended (status " + std::to_string(status) + ").";
    }
    if (player->stopped_by_player()) {
        return replay_name + ": the replay was stopped.";
    }
    if (playback->failed() || (!playback->stopped() && !playback->game_ended(*g))) {
        return replay_name + ": the replay left its recording: " + playback->failure();
    }
    return replay_name + ": the replay has ended, " + std::to_string(playback->frame()) +
           " frames as recorded.";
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
            replay::ReadError error;
            if (replay::read_replay(text, *recorded, error)) {
                replaying = true;
            } else {
                message = name + ":" + std::to_string(error.line) + ": " + error.problem;
            }
        }
        if (message.empty()) {
            message = run_once(replaying ? recorded.get() : nullptr, name);
            if (web_frontend::page::replay_waiting()) {
                continue;  // the player opened a replay while the program ran
            }
        }
        program_ended(message.c_str());
        while (!web_frontend::page::restart_wanted()) {
            emscripten_sleep(50);
        }
    }
}
