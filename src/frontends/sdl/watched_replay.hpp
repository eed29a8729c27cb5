// A replay watched in the window: read from its file, played on the window's host at the pace
// the player steers, and played again from its first line when the player seeks a frame that
// has passed before every saved point.
#pragma once

#include <memory>
#include <string>

#include "frontends/replay/session.hpp"

struct Game;

namespace sdl_frontend {

class SdlHost;

// Reads the replay file at `path` into `recorded`, telling on standard error what the reading
// says (warnings, the refusal); a stop signal that ends the reading has nothing to tell. False
// when it was not read, with the status the window then ends with: 0 for the stop signal (as
// leaving to DOS), 2 for a refused file.
bool read_watched_replay(const std::string& path, replay::Replay& recorded, int& status);

// Plays `recorded` (read from `path`) on `session`, the game `game` and the window's `host`,
// the keys steering it, to its end or until it is stopped; a frame that has passed is sought
// from the nearest saved point, or, before them all, by making the game anew and reading and
// playing the replay again from its first line. The last play's problems are told, and at the
// replay's end (or where it left its recording) the window stays on its last picture saying so
// until a key. The last play's verdict.
replay::Verdict watch_replay(Game& game, SdlHost& host, std::unique_ptr<replay::Session>& session,
                             std::unique_ptr<replay::Replay>& recorded, const std::string& path,
                             bool allow_partial);

}  // namespace sdl_frontend
