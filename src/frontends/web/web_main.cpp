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

// Runs the program on a fresh machine until it ends; returns what the page should say then.
// `recorded`, when given, is played instead of the player's keys.
std::string run_once(const replay::Replay* recorded, const std::string& replay_name) {
    auto g = std::make_unique<Game>();
    web_frontend::WebHost host(*g);
    running = g.get();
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
    running = nullptr;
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
            replay::ReadError error;
            if (replay::read_replay(text, *recorded, error)) {
                replaying = true;
            } else {
                message = replay::refusal(name, error);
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
