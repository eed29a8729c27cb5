// The program run on a host of the caller's from its start until it exits.
#include "frontends/common/program_run.hpp"

#include "shell/game.hpp"
#include "shell/program.hpp"

namespace frontend_common {

int run_to_exit(Game& g, pc::Host& host) {
    g.pc.attach(&host);
    int status = -1;
    try {
        shell::run_program(g);
    } catch (const pc::Terminated& t) {
        status = t.status;
    }
    g.pc.attach(nullptr);
    return status;
}

}  // namespace frontend_common
