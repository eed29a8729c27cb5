// What the program writes: a whole new file or the old one, never half; every failure named with
// the file and the system's reason; an output that cannot be made, or that is one of the run's
// inputs, refused before the run starts.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "frontends/common/output_file.hpp"
#include "test_support.hpp"

namespace {

using test_support::file_text;

void put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::set<std::string> names_in(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Runs `hoverlance ARGS` in `dir` (a shell's words), after `limits` (shell commands).
test_support::RunResult run_in(const std::string& dir, const std::string& args,
                               const std::string& limits = "") {
    const std::string command = "cd '" + dir + "' && (" + limits + " exec '" + HOVERLANCE_BINARY +
                                "' " + args + ") >out.txt 2>err.txt";
    const int raw = std::system(command.c_str());
    test_support::RunResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = file_text(dir + "/out.txt");
    r.err = file_text(dir + "/err.txt");
    r.dir = dir;
    return r;
}

// A write that fails part-way (a file larger than the system lets the run write, as a full disk
// would stop it) leaves the old file whole and nothing else beside it, and says which file and
// why.
TEST(Outputs, AFailedWriteLeavesTheOldFileWhole) {
    const std::string flight =
        test_support::to_menu('2') + "key 1\nwait 500\nkey \\\nhold + 12\nframe 40\n";
    const struct {
        const char* file;
        std::string script;
        std::string args;
        std::string message;
        int status = 1;
    } cases[] = {
        {"s.png", flight + "screenshot s.png\n", "", "script.txt:12: cannot write s.png: "},
        {"d.json", flight + "dump d.json\n", "", "script.txt:12: cannot write d.json: "},
        {"k.txt", flight + "wait 20000\nspeaker k.txt\n", "",
         "script.txt:13: cannot write k.txt: "},
        {"w.wav", flight, "--wav w.wav", "w.wav: cannot write the sound: "},
        // said at once, as the recording stops; the run's status says it is incomplete
        {"r.replay", flight, "--record r.replay", "r.replay: the replay is no longer written (", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string dir = test_support::temp_dir();
        put(dir + "/script.txt", c.script);
        put(dir + "/" + c.file, "the old one");
        const std::set<std::string> before = names_in(dir);
        // A signal ignored is an error of the write instead: the system's "File too large".
        const auto r =
            run_in(dir, "--headless --script script.txt " + c.args, "trap '' XFSZ; ulimit -f 1;");
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.message + std::strerror(EFBIG)), std::string::npos) << r.err;
        EXPECT_EQ(file_text(dir + "/" + c.file), "the old one");
        std::set<std::string> after = names_in(dir);
        after.erase("out.txt");
        after.erase("err.txt");
        EXPECT_EQ(after, before) << "a piece of the new file is left";

        // Without the limit, the new file takes the old one's place.
        const auto whole = run_in(dir, "--headless --script script.txt " + c.args);
        EXPECT_EQ(whole.status, 0) << whole.err;
        EXPECT_GT(file_text(dir + "/" + c.file).size(), 100u);
    }
}

// A recording is put in place when its session finishes: one killed before that leaves the old
// recording whole, and what it recorded as PATH.part beside it.
TEST(Outputs, AKilledRecordingLeavesTheOldOneAndItsPart) {
    test_support::LiveRun run({"--record", "r.replay"});
    put(run.dir + "/r.replay", "the old one");
    run.send(test_support::to_menu('2') + "dump -\n");
    ASSERT_TRUE(run.await_output("\"frame_count\"", 60)) << run.err();
    run.signal(SIGKILL);
    EXPECT_EQ(run.wait(), -1);
    EXPECT_EQ(file_text(run.dir + "/r.replay"), "the old one");
    const std::string part = file_text(run.dir + "/r.replay.part");
    EXPECT_EQ(part.rfind("hoverlance-replay ", 0), 0u) << part.substr(0, 100);
}

// Outputs the run could only fail to write at its end, and outputs onto the run's own inputs
// (whatever name or link they are given by), are refused before anything runs, the inputs left
// as they were.
TEST(Outputs, RefusedBeforeTheRunStarts) {
    const std::string dir = test_support::temp_dir();
    put(dir + "/script.txt", test_support::to_menu('2') + "end\n");
    const auto recorded = run_in(dir, "--headless --script script.txt --record r.replay");
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const std::string replay = file_text(dir + "/r.replay");
    ASSERT_FALSE(replay.empty());
    const std::string script = file_text(dir + "/script.txt");
    ASSERT_EQ(symlink("r.replay", (dir + "/link.replay").c_str()), 0);
    put(dir + "/look.txt", "frame 2\nscreenshot ./r.replay\n");
    put(dir + "/look-link.txt", "frame 2\ndump link.replay\n");
    put(dir + "/self.txt", "frame 2\ndump self.txt\n");
    put(dir + "/away.txt", "frame 2\ndump no/d.json\n");
    put(dir + "/away-shot.txt", "frame 2\nscreenshot no/s.png\n");
    put(dir + "/away-speaker.txt", "frame 2\nspeaker no/k.txt\n");
    put(dir + "/onto-folder.txt", "frame 2\ndump no-file\n");
    std::filesystem::create_directory(dir + "/no-file");

    const struct {
        std::string args;
        std::string message;
        int status = 1;
    } cases[] = {
        {"--replay r.replay --wav r.replay",
         "--wav: r.replay is the replay this run reads: it would be written over"},
        {"--replay r.replay --wav link.replay", "--wav: link.replay is the replay this run reads"},
        {"--script script.txt --record ./script.txt",
         "--record: ./script.txt is the script this run reads"},
        {"--replay r.replay --script look.txt",
         "look.txt:2: ./r.replay is the replay this run reads"},
        {"--replay r.replay --script look-link.txt",
         "look-link.txt:2: link.replay is the replay this run reads"},
        {"--script self.txt", "self.txt:2: self.txt is the script this run reads"},
        {"--script script.txt --wav no/w.wav",
         "--wav: cannot write no/w.wav: its folder no is not there"},
        {"--script script.txt --record no/r.replay",
         "--record: cannot write no/r.replay: its folder no is not there"},
        {"--script - --wav no/w.wav </dev/null",
         "--wav: cannot write no/w.wav: its folder no is not there"},
        {"--script away.txt", "away.txt:2: cannot write no/d.json: its folder no is not there"},
        {"--script away-shot.txt",
         "away-shot.txt:2: cannot write no/s.png: its folder no is not there"},
        {"--script away-speaker.txt",
         "away-speaker.txt:2: cannot write no/k.txt: its folder no is not there"},
        {"--script onto-folder.txt", "onto-folder.txt:2: cannot write no-file: is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const auto r = run_in(dir, "--headless " + c.args);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(r.err.substr(0, c.message.size()), c.message) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
        EXPECT_EQ(r.out, "") << "the run started before it was refused";
        EXPECT_EQ(file_text(dir + "/r.replay"), replay);
        EXPECT_EQ(file_text(dir + "/script.txt"), script);
        EXPECT_FALSE(std::filesystem::exists(dir + "/no"));
    }
}

// An output that is a symbolic link (a dotfiles folder's) is written where the link points, and
// the link stays; one with its own mode keeps it; a device is written as it is.
TEST(Outputs, WrittenThroughLinksWithTheirModes) {
    const std::string dir = test_support::temp_dir();
    std::filesystem::create_directory(dir + "/real");
    put(dir + "/real/d.json", "old");
    ASSERT_EQ(chmod((dir + "/real/d.json").c_str(), 0600), 0);
    ASSERT_EQ(symlink("real/d.json", (dir + "/d.json").c_str()), 0);
    std::string error;
    ASSERT_TRUE(frontend_common::write_whole_file(dir + "/d.json", "new", error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(dir + "/d.json"));
    EXPECT_EQ(file_text(dir + "/real/d.json"), "new");
    struct stat s {};
    ASSERT_EQ(stat((dir + "/real/d.json").c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 07777, 0600u);
    EXPECT_EQ(names_in(dir + "/real"), std::set<std::string>{"d.json"});

    EXPECT_TRUE(frontend_common::write_whole_file("/dev/null", "nothing kept", error)) << error;
    // A descriptor's name is the file it is open on, written there as it is, never replaced.
    {
        const std::string held = dir + "/held.txt";
        put(held, "old");
        struct stat before {
        }, after{};
        ASSERT_EQ(stat(held.c_str(), &before), 0);
        const int fd = ::open(held.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(
            frontend_common::write_whole_file("/dev/fd/" + std::to_string(fd), "new", error))
            << error;
        ::close(fd);
        ASSERT_EQ(stat(held.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(file_text(held), "new");
        EXPECT_FALSE(frontend_common::same_file("/dev/null", "/dev/null"));
        EXPECT_TRUE(frontend_common::same_file(held, dir + "/./held.txt"));
    }
    EXPECT_FALSE(frontend_common::write_whole_file(dir + "/real", "x", error));
    EXPECT_EQ(error, std::strerror(EISDIR));
    EXPECT_FALSE(frontend_common::write_whole_file(dir + "/no/d.json", "x", error));
    EXPECT_EQ(error, std::strerror(ENOENT));
}

}  // namespace
