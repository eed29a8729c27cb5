// The program as a player starts it: the command line's options and what they print.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct Output {
    int status = -1;
    std::string out;
};

// Runs the built program with `args`; standard error is left to the test's log.
Output run(const std::string& args) {
    const std::string command = std::string("'") + HOVERLANCE_BINARY + "' " + args;
    Output r;
    std::FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) {
        return r;
    }
    char buffer[256];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) {
        r.out.append(buffer, n);
    }
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

TEST(CommandLine, VersionIsTheProjectsAndExitsZero) {
    const Output r = run("--version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string("hoverlance ") + HOVERLANCE_VERSION + "\n");
}

}  // namespace
