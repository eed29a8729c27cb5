// The program's top level: the start-up questions, the title, the menu and the missions.
#include "shell/program.hpp"

#include "shell/flight.hpp"
#include "shell/game.hpp"
#include "shell/menu.hpp"
#include "shell/reset.hpp"
#include "shell/start_up.hpp"
#include "shell/title.hpp"

namespace shell {

void run_program(Game& g) {
    save_world_data(g);
    ask_joystick(g);
    ask_adapter(g);
    reset_game_state(g);
    show_title(g);
    for (;;) {
        run_menu(g);
        fly_mission(g);
    }
}

}  // namespace shell
