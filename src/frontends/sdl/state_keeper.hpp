// The window's saved states: ten slots, each a file in $XDG_STATE_HOME/hoverlance/, written by
// Ctrl+F5 and read back by Ctrl+F9; a load made while recording goes into the replay.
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

// The file of slot `slot` beside the quick slot's `quick`: slot 0 is quick.state itself, the
// others slot-1.state to slot-9.state.
std::string slot_file_path(const std::string& quick, int slot);

class StateKeeper : public StateKeys {
  public:
    // `quick` is the quick slot's file; the other slots' stand beside it.
    StateKeeper(Game& game, replay::RecordingHost* recorder, std::string quick)
        : game_(game), recorder_(recorder), quick_(std::move(quick)) {}

    std::string save(int slot) override;
    std::string load(int slot) override;
    bool holds(int slot) const override;

  private:
    Game& game_;
    replay::RecordingHost* recorder_;
    std::string quick_;
};

}  // namespace sdl_frontend
