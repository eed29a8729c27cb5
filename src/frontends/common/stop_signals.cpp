// The signals that ask the program to stop from outside: interrupt, terminate, hang-up.
#include "frontends/common/stop_signals.hpp"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace frontend_common {

namespace {

volatile std::sig_atomic_t requested = 0;

void note(int signal_number) {
    requested = signal_number;
}

}  // namespace

void catch_stop_signals() {
    struct sigaction action {};
    action.sa_handler = note;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a read waiting for a script line returns
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal the program was started ignoring (nohup, a shell's background job) stays so.
        struct sigaction before {};
        if (sigaction(signal_number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) {
            continue;
        }
        sigaction(signal_number, &action, nullptr);
    }
}

int stop_signal() {
    return requested;
}

}  // namespace frontend_common
