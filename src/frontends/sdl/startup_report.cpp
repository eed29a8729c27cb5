// How long the window takes to start, step by step, for whoever asks.
#include "frontends/sdl/startup_report.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace sdl_frontend {

namespace {

bool asked() {
    static const bool on = std::getenv("HOVERLANCE_STARTUP_REPORT") != nullptr;
    return on;
}

// Milliseconds since the kernel started the process, or a negative number where it cannot say.
double ms_since_process_start() {
#if defined(__linux__)
    // The 22nd field of /proc/self/stat: the start in clock ticks since boot, the clock that
    // CLOCK_BOOTTIME reads. The second field, the name in parentheses, may hold spaces.
    std::FILE* f = std::fopen("/proc/self/stat", "r");
    if (f == nullptr) {
        return -1;
    }
    char line[1024] = {};
    const size_t got = std::fread(line, 1, sizeof line - 1, f);
    std::fclose(f);
    line[got] = '\0';
    const char* p = std::strrchr(line, ')');
    unsigned long long start_ticks = 0;
    if (p == nullptr ||
        std::sscanf(p + 1,
                    " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d "
                    "%*d %*d %llu",
                    &start_ticks) != 1) {
        return -1;
    }
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double hz = static_cast<double>(sysconf(_SC_CLK_TCK));
    return (static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9 -
            static_cast<double>(start_ticks) / hz) *
           1000.0;
#else
    return -1;
#endif
}

}  // namespace

void startup_milestone(const char* name) {
    if (!asked()) {
        return;
    }
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const long long ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    const double since = ms_since_process_start();
    if (since >= 0) {
        std::fprintf(stderr, "hoverlance: start-up: %s at %lld ns (%.0f ms after the start)\n",
                     name, ns, since);
    } else {
        std::fprintf(stderr, "hoverlance: start-up: %s at %lld ns\n", name, ns);
    }
}

}  // namespace sdl_frontend
