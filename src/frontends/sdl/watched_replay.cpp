// A replay watched in the window, sought back to its start when it must be.
#include "frontends/sdl/watched_replay.hpp"

#include <memory>
#include <string>
#include <vector>

#include "frontends/common/stop_signals.hpp"
#include "frontends/replay/saved_points.hpp"
#include "frontends/sdl/sdl_host.hpp"
#include "frontends/sdl/steered_pace.hpp"
#include "shell/game.hpp"

namespace sdl_frontend {

bool read_watched_replay(const std::string& path, replay::Replay& recorded, int& status) {
    std::vector<std::string> lines;
    bool stopped = false;
    const bool read = replay::open_replay_file(path, recorded, lines, stopped);
    if (stopped) {
        status = 0;  // a stop signal ends the window as leaving to DOS does, at any moment
        return false;
    }
    replay::tell_lines(lines);
    status = 2;
    return read;
}

replay::Verdict watch_replay(Game& game, SdlHost& host, std::unique_ptr<replay::Session>& session,
                             std::unique_ptr<replay::Replay>& recorded, const std::string& path,
                             bool allow_partial) {
    ReplaySteering steering;
    SteeredPace pacing(host, steering, &SdlHost::steer_call, &host);
    const auto stopped_here = [&host, &steering] {
        return host.stopped_watching() || steering.from_start ||
               frontend_common::stop_signal() != 0;
    };
    replay::SavedPoints points;
    steering.points = &points;
    host.watch_only();
    host.steer_replays(&steering);
    session->play(*recorded, path, pacing, stopped_here, allow_partial, &points);
    host.smooth().foresee_from(session->playback());
    replay::Verdict verdict = session->run();
    std::string unmet;  // a going back the replay's end came before
    const auto again = [&] {
        return steering.from_start ||
               replay::go_back_unmet(
                   steering, verdict.ending == replay::Verdict::Ending::replay_ended, unmet);
    };
    while (again() && frontend_common::stop_signal() == 0) {
        // A frame that has passed was sought: the same replay, read again from its first
        // line, on the game made anew where it stood (the window's host keeps it), as fast
        // as it goes to that frame.
        steering.from_start = false;
        session.reset();
        recorded = std::make_unique<replay::Replay>();
        if (!read_watched_replay(path, *recorded, verdict.status)) {
            break;
        }
        std::destroy_at(&game);
        std::construct_at(&game);
        host.start_again();
        if (!unmet.empty()) {
            host.say(unmet + ": it plays again from its start");
            unmet.clear();
        }
        session = std::make_unique<replay::Session>(game, host);
        points.clear();
        session->play(*recorded, path, pacing, stopped_here, allow_partial, &points);
        host.smooth().foresee_from(session->playback());
        verdict = session->run();
    }
    replay::tell_lines(verdict.problems);
    if (verdict.ending == replay::Verdict::Ending::replay_ended ||
        verdict.ending == replay::Verdict::Ending::replay_left) {
        host.linger(verdict.ending == replay::Verdict::Ending::replay_ended
                        ? "the replay has ended"
                        : "the replay left its recording");
    }
    host.steer_replays(nullptr);  // the steering ends here
    return verdict;
}

}  // namespace sdl_frontend
