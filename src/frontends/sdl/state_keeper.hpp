// The window's save state: one file in $XDG_STATE_HOME/hoverlance/, written by Ctrl+F5 and read
// back by Ctrl+F9; a load made while recording goes into the replay.
#pragma once

#include <string>

#include "frontends/sdl/sdl_host.hpp"

struct Game;
namespace replay {
class RecordingHost;
}

namespace sdl_frontend {

// $XDG_STATE_HOME/hoverlance/quick.state, or ~/.local/state/hoverlance/quick.state.
std::string state_file_path();

class StateKeeper : public StateKeys {
  public:
    StateKeeper(Game& game, replay::RecordingHost* recorder, std::string path)
        : game_(game), recorder_(recorder), path_(std::move(path)) {}

    std::string save() override;
    std::string load() override;

  private:
    Game& game_;
    replay::RecordingHost* recorder_;
    std::string path_;
};

}  // namespace sdl_frontend
