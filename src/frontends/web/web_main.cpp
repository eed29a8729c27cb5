// hoverlance in the browser: the program runs on the page's thread, waiting through ASYNCIFY.
#include <memory>

#include "frontends/web/web_host.hpp"
#include "shell/game.hpp"
#include "shell/program.hpp"

#include "frontends/web/page.hpp"

int main() {
    auto g = std::make_unique<Game>();
    web_frontend::WebHost host(g->pc);
    g->pc.attach(&host);
    int status = 0;
    try {
        shell::run_program(*g);
    } catch (const pc::Terminated& end) {
        status = end.status;
    }
    g->pc.attach(nullptr);
    web_frontend::page::program_ended(status);
    return status;
}
