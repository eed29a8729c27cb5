// The program as a player starts it: the command line's options and what they print.
#include <gtest/gtest.h>

#include <string>

#include "test_support.hpp"

namespace {

TEST(CommandLine, VersionIsTheProjectsAndExitsZero) {
    const test_support::RunResult r = test_support::run_command("", "--version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string("hoverlance ") + HOVERLANCE_VERSION + "\n");
}

}  // namespace
