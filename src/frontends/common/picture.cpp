// What a frontend presents when the picture changed: the machine's visible screen and the game
// it shows, both only to be read.
#include "frontends/common/picture.hpp"

#include "pc/machine.hpp"
#include "shell/game.hpp"

namespace frontend_common {

Picture picture_of(const Game& game) {
    return Picture{game.pc.video(), game};
}

void PresentingHost::display_changed(pc::Machine& machine) {
    present(Picture{machine.video(), game_});
}

}  // namespace frontend_common
