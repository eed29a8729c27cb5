// The keyboard commands of a flight frame and the function keys.
#include "controls/commands.hpp"

#include "shell/game.hpp"

namespace controls {

uint8_t handle_key(Game& g) {
    // TODO(#3): read and execute one command
    (void)g;
    return 0;
}

void handle_function_key(Game& g) {
    // TODO(#3): the function key read by handle_key
    (void)g;
}

}  // namespace controls
