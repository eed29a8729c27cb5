// What a frontend presents when the picture changed: the machine's visible screen and the game
// it shows, both only to be read.
#pragma once

#include "pc/host.hpp"
#include "pc/video_memory.hpp"

struct Game;

namespace frontend_common {

// The picture as it changed: what the game drew (`video`, the visible screen) and the state it
// drew it from (`game`), for what is presented beside or over it (views, messages), which reads
// the game and never writes it.
struct Picture {
    const pc::VideoMemory& video;
    const Game& game;
};

// The visible screen of `game`'s machine, with the game.
Picture picture_of(const Game& game);

// A host that presents: the machine's "the picture changed" reaches it as a Picture of the game
// it was made for. The machine knows nothing of the game; the host does.
class PresentingHost : public pc::Host {
  public:
    explicit PresentingHost(const Game& game) : game_(game) {}

    void display_changed(pc::Machine& machine) final;

    const Game& game() const { return game_; }

  protected:
    virtual void present(const Picture& picture) = 0;

  private:
    const Game& game_;
};

}  // namespace frontend_common
