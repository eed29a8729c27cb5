// What the tests share: running the game headless (the built program, live or not, or in the
// test's own process), and reading PNG images back.
#include "test_support.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "frontends/common/program_run.hpp"
#include "frontends/headless/headless_host.hpp"
#include "frontends/headless/script.hpp"
#include "pc/machine.hpp"
#include "video/adapter.hpp"
#include "video/lines.hpp"
#include "video/spans.hpp"
#include "video/text.hpp"

namespace test_support {

namespace {

// A file that cannot be opened gives an empty string rather than a failure, so out() may be asked
// before the live program has made its file, and a dump that was never written adds nothing.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// Reads JSON values standing one after another, as several dumps in one output do. Skipping white
// space before the peek keeps a last newline from starting another parse; text that is not JSON
// makes the parser throw.
std::vector<nlohmann::json> read_dumps(std::istream& in) {
    std::vector<nlohmann::json> dumps;
    while ((in >> std::ws).peek() != std::char_traits<char>::eof()) {
        nlohmann::json j;
        in >> j;
        dumps.push_back(std::move(j));
    }
    return dumps;
}

// The text must not be empty, since its size is the divisor. A cut leaves 0 to size - 1 bytes, so
// at least one is lost; flips may hit the same bit twice and undo each other. The same generator
// state gives the same damage.
std::string damaged(const std::string& good, std::mt19937& random, bool cut, int flips) {
    std::string bad = good;
    if (cut) {
        bad.resize(random() % bad.size());
    } else {
        for (; flips > 0; --flips) {
            bad[random() % bad.size()] ^= static_cast<char>(1 << (random() % 8));
        }
    }
    return bad;
}

std::vector<int> codes_waiting(pc::KeyboardBuffer& keyboard) {
    std::vector<int> codes;
    uint8_t code = 0;
    while (keyboard.read_code(code)) {
        codes.push_back(code);
    }
    return codes;
}

namespace {

// The folders the running test made, removed when it ends, passed or failed: a run of the suite
// leaves nothing in the temporary folder.
class TempFolders : public ::testing::EmptyTestEventListener {
  public:
    static TempFolders& instance() {
        // Held by the listeners once appended; made before any test runs.
        static TempFolders* folders = [] {
            // Append takes ownership, so nothing here deletes the object; the static initialiser
            // runs once, so it is appended once.
            auto* f = new TempFolders;
            ::testing::UnitTest::GetInstance()->listeners().Append(f);
            return f;
        }();
        return *folders;
    }
    void add(const std::string& dir) { made_.push_back(dir); }
    void OnTestEnd(const ::testing::TestInfo&) override {
        for (const std::string& dir : made_) {
            // The error_code overload does not throw: a folder that cannot be removed neither
            // fails the test nor stops the others from being removed.
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
        made_.clear();
    }

  private:
    std::vector<std::string> made_;
};

// Evaluated for its effect: the initialiser runs with the program's statics, so the listener is in
// place before the first test, not first made by a temp_dir() call in the middle of one.
const bool folders_listening = (TempFolders::instance(), true);

}  // namespace

std::string temp_dir() {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) {
        base = "/tmp";
    }
    std::string pattern = (base / "hoverlance-test-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, so pattern holds the real path
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a temporary folder in " << base << ": "
                      << std::strerror(errno);
        // The shared base is handed back but not registered: registered, it would be removed with
        // all its contents at the end of the test.
        return base.string();
    }
    TempFolders::instance().add(pattern);
    return pattern;
}

RunResult run_headless(const std::string& script, const std::string& extra_args) {
    return run_command(script, "--headless --script script.txt " + extra_args);
}

// The arguments and the redirection are pasted into a shell command as they are, so the caller
// quotes what needs it. RunResult::out is whatever out.txt holds afterwards, empty if the output
// was sent elsewhere.
RunResult run_command(const std::string& script, const std::string& args, const std::string& out) {
    const std::string dir = temp_dir();
    {
        // The inner block closes the file, and so flushes the script, before the program starts.
        std::ofstream file(dir + "/script.txt", std::ios::binary);
        file << script;
    }
    const std::string command =
        "cd '" + dir + "' && '" + HOVERLANCE_BINARY + "' " + args + " " + out + " 2>err.txt";
    const int raw = std::system(command.c_str());
    RunResult r;
    // The raw wait status is not the exit code: an exit with 2 comes back as 512, from which
    // WEXITSTATUS takes 2. Anything but a normal exit becomes -1.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = read_file(dir + "/out.txt");
    r.err = read_file(dir + "/err.txt");
    r.dir = dir;
    return r;
}

// Starts the program with its script coming through a pipe, so that a test can send commands while
// it runs; its output goes to files in dir, which out() and err() read at any time.
LiveRun::LiveRun(const std::vector<std::string>& args) : dir(temp_dir()) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) {
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        dup2(pipe_fds[0], STDIN_FILENO);
        close(pipe_fds[0]);
        // The child's own copy of the write end would keep its input from ever reaching the end.
        close(pipe_fds[1]);
        if (chdir(dir.c_str()) != 0) {
            // _exit, not exit: the child is a copy of the test process and must not run its exit
            // handlers or flush its buffers a second time.
            _exit(127);
        }
        const int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        std::vector<std::string> words = {HOVERLANCE_BINARY, "--headless", "--script", "-"};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& w : words) {
            // These pointers lead into the strings of words, so words must not grow or go away
            // between here and execv.
            argv.push_back(w.data());
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // With the read end held by the child alone, a write after it has gone is refused instead of
    // filling a pipe nobody reads.
    close(pipe_fds[0]);
    input_ = pipe_fds[1];
}

LiveRun::~LiveRun() {
    if (input_ >= 0) {
        close(input_);
    }
    if (pid_ > 0) {
        // Reached only if wait() has not already collected the child; the waitpid after the kill
        // leaves no zombie behind.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

// A pipe may take only part of the text, so the loop goes on from the byte reached. On an error
// the rest is dropped without a report.
void LiveRun::send(const std::string& lines) {
    size_t done = 0;
    while (input_ >= 0 && done < lines.size()) {
        const ssize_t n = write(input_, lines.data() + done, lines.size() - done);
        if (n <= 0) {
            return;
        }
        done += static_cast<size_t>(n);
    }
}

// Looks every 10 ms, 100 times for each second: 5 seconds are 500 looks. The whole output is
// searched, so text from an earlier step matches at once.
bool LiveRun::await_output(const std::string& text, int seconds) {
    for (int i = 0; i < seconds * 100; ++i) {
        if (out().find(text) != std::string::npos) {
            return true;
        }
        usleep(10000);
    }
    return false;
}

void LiveRun::signal(int signal_number) {
    if (pid_ > 0) {
        kill(pid_, signal_number);
    }
}

// Blocks until the program ends and leaves its input open, so a command already sent or a signal
// has to end it.
int LiveRun::wait() {
    int raw = 0;
    if (pid_ <= 0 || waitpid(pid_, &raw, 0) != pid_) {
        return -1;
    }
    // The number may be reused once the child is collected; cleared, it keeps signal() and the
    // destructor from hitting another process, and a second wait() gives -1.
    pid_ = -1;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string LiveRun::out() const {
    return read_file(dir + "/out.txt");
}

std::string LiveRun::err() const {
    return read_file(dir + "/err.txt");
}

std::vector<nlohmann::json> RunResult::dumps() const {
    std::istringstream in(out);
    return read_dumps(in);
}

Png RunResult::picture(const std::string& name) const {
    Png png;
    // A missing or unreadable picture is recorded as a failure, but the test runs on with the Png
    // as it is.
    EXPECT_TRUE(read_png(dir + "/" + name, png)) << dir << "/" << name;
    return png;
}

std::string recorded_script(const std::string& name) {
    return std::string(HOVERLANCE_TEST_DIR) + "/scripts/" + name;
}

std::string recorded_replay(const std::string& name) {
    return std::string(HOVERLANCE_TEST_DIR) + "/replays/" + name;
}

// The path has to hold from the run's own folder, since run_command changes into it first; the
// empty script.txt written there is not used.
RunResult run_recorded(const std::string& name, const std::string& extra_args) {
    return run_command("", "--headless --script '" + recorded_script(name) + "' " + extra_args);
}

std::string file_text(const std::string& path) {
    return read_file(path);
}

namespace {

// The headless host with the test's hook at every frame's key step.
class HookedHost : public headless::HeadlessHost {
  public:
    // Keeps a reference to the hook, not a copy: the function must outlive the host and must not
    // be empty, as key_step calls it unchecked.
    HookedHost(Game& game, std::vector<headless::Command> commands,
               const std::function<void(Game&)>& before_frame)
        : HeadlessHost(game, "script.txt", std::move(commands), pc::VirtualHost::noon_clocks),
          game_(game),
          before_frame_(before_frame) {}

    void key_step(pc::Machine& machine, uint16_t frame_count) override {
        // The hook goes first, so the base step already works on the game as the test changed it.
        before_frame_(game_);
        HeadlessHost::key_step(machine, frame_count);
    }

  private:
    Game& game_;
    const std::function<void(Game&)>& before_frame_;
};

// The headless host that shows the test each picture as it changes.
class WatchingHost : public headless::HeadlessHost {
  public:
    WatchingHost(Game& game, std::vector<headless::Command> commands,
                 const std::function<void(const Game&)>& on_picture,
                 const std::function<void(Game&)>& before_frame)
        : HeadlessHost(game, "script.txt", std::move(commands), pc::VirtualHost::noon_clocks),
          game_(game),
          on_picture_(on_picture),
          before_frame_(before_frame) {}

    void display_changed(pc::Machine& machine) override {
        // The base handles the change first, then the test looks at the game.
        HeadlessHost::display_changed(machine);
        on_picture_(game_);
    }

    void key_step(pc::Machine& machine, uint16_t frame_count) override {
        // The hook is optional here: an empty function is skipped.
        if (before_frame_) {
            before_frame_(game_);
        }
        HeadlessHost::key_step(machine, frame_count);
    }

  private:
    Game& game_;
    const std::function<void(const Game&)>& on_picture_;
    const std::function<void(Game&)>& before_frame_;
};

}  // namespace

// A script that does not parse fails the test at once and returns 2; otherwise the result is the
// exit status of the run.
int run_watching(const std::string& script, const std::function<void(const Game&)>& on_picture,
                 const std::function<void(Game&)>& before_frame) {
    std::istringstream in(script);
    std::vector<headless::Command> commands;
    headless::ScriptError error;
    if (!headless::parse_script(in, commands, error)) {
        ADD_FAILURE() << "script.txt:" << error.line << ": " << error.problem;
        return 2;
    }
    // Only the pictures are watched: the script's dumps, screenshots and sound files are left out.
    std::erase_if(commands, [](const headless::Command& c) {
        return c.kind == headless::CommandKind::dump ||
               c.kind == headless::CommandKind::screenshot ||
               c.kind == headless::CommandKind::speaker;
    });
    auto game = std::make_unique<Game>();
    WatchingHost host(*game, std::move(commands), on_picture, before_frame);
    return frontend_common::run_to_exit(*game, host);
}

// A script error is not a test failure here: it comes back as status 2 with the message in err,
// and game stays null.
InProcessRun run_in_process(const std::string& script,
                            const std::function<void(Game&)>& before_frame) {
    InProcessRun r;
    r.dir = temp_dir();
    std::istringstream in(script);
    std::vector<headless::Command> commands;
    headless::ScriptError error;
    if (!headless::parse_script(in, commands, error)) {
        r.status = 2;
        r.err = "script.txt:" + std::to_string(error.line) + ": " + error.problem;
        return r;
    }
    int dumps = 0;
    for (headless::Command& c : commands) {
        if (c.kind == headless::CommandKind::dump) {
            // Dumps are numbered in script order whatever path the script names, so two with one
            // name do not overwrite each other and can be joined into out below.
            c.path = r.dir + "/dump" + std::to_string(dumps++) + ".json";
        } else if (c.kind == headless::CommandKind::screenshot) {
            c.path = r.dir + "/" + c.path;
        }
    }
    // The game belongs to the result, so the test can examine its state after the run, when the
    // host is gone.
    r.game = std::make_unique<Game>();
    HookedHost host(*r.game, std::move(commands), before_frame);
    r.status = frontend_common::run_to_exit(*r.game, host);
    for (int n = 0; n < dumps; ++n) {
        r.out += read_file(r.dir + "/dump" + std::to_string(n) + ".json");
    }
    return r;
}

// Draws the same words in a fresh game on the same adapter and compares only their cells, 8 by 8
// pixels a character: five characters at x = 100 cover columns 100 to 139. The area must lie
// inside the picture, on a background of colour 0.
void expect_words(const Png& png, uint8_t adapter, uint16_t x, uint16_t y,
                  const std::string& words) {
    auto want = std::make_unique<Game>();
    video::select_adapter(*want, adapter);
    video::fill_rect(*want, 0, 0, 319, 199, 0);
    video::draw_string(*want, x, y, want->roles.panel, words);
    int differing = 0;
    for (uint16_t py = y; py < y + 8; ++py) {
        for (uint16_t px = x; px < x + 8 * words.size(); ++px) {
            differing += png.indices[static_cast<size_t>(py) * png.width + px] !=
                         video::read_pixel(*want, px, py);
        }
    }
    EXPECT_EQ(differing, 0) << words;
}

std::string to_menu(char adapter) {
    return std::string("key n\nwait 200\nkey ") + adapter + "\nwait 20000\nkey space\nwait 1000\n";
}

// The same seed gives the same bytes, so two games can start from equal disorder. The draw context
// is filled last, so the video bytes do not depend on whether it is included.
void scramble(Game& g, uint32_t seed, bool context) {
    uint32_t state = seed;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        // Bits 16 to 23, as the low bits of such a generator repeat after short periods. Seed 1
        // gives state 41C67EA6h and so the byte C6h.
        return static_cast<uint8_t>(state >> 16);
    };
    for (auto& plane : g.pc.video().ega()) {
        for (uint8_t& b : plane) {
            b = next();
        }
    }
    for (uint8_t& b : g.cga_back_buffer) {
        b = next();
    }
    if (context) {
        auto* bytes = reinterpret_cast<uint8_t*>(&g.draw);
        for (std::size_t k = 0; k < sizeof g.draw; ++k) {
            bytes[k] = next();
        }
    }
}

// The flight with the other adapter chosen at the start: the first one-digit key is the adapter.
std::string on_adapter(const std::string& script, char adapter) {
    std::istringstream in(script);
    std::string out;
    std::string line;
    bool chosen = false;
    while (std::getline(in, line)) {
        // Exactly one digit from 1 to 3, alone or followed by a space: "key 1" matches, "key 12"
        // does not. Later digit keys stay as they are.
        if (!chosen && line.size() >= 5 && line.compare(0, 4, "key ") == 0 && line[4] >= '1' &&
            line[4] <= '3' && (line.size() == 5 || line[5] == ' ')) {
            line[4] = adapter;
            chosen = true;
        }
        out += line + "\n";
    }
    return out;
}

ScriptInput script_input(const std::string& script) {
    std::istringstream in(script);
    std::vector<headless::Command> commands;
    headless::ScriptError error;
    EXPECT_TRUE(headless::parse_script(in, commands, error)) << error.line << ": " << error.problem;
    ScriptInput input;
    int flight = -1;
    int frame = -1;
    // Larger than a script's frame numbers, so the first frame command opens flight 0.
    int last = 1 << 30;
    for (const headless::Command& c : commands) {
        using K = headless::CommandKind;
        if (c.kind == K::frame) {
            frame = static_cast<int>(c.number);
            // A frame number that does not rise means a new flight: frames 10, 50, 20 belong to
            // flights 0, 0 and 1.
            if (frame <= last) {
                ++flight;
            }
            last = frame;
        } else if (frame >= 0 && c.kind != K::screenshot && c.kind != K::dump &&
                   c.kind != K::speaker) {
            // Input counts for the latest frame command; commands before the first one are left
            // out.
            input.changes[{flight, frame}] = true;
            if (c.kind == K::hold) {
                // The frame of the hold itself is already in changes, so only the rest is marked:
                // a hold of 4 at frame 100 marks 101, 102 and 103, each with the first key.
                for (int f = frame + 1; f < frame + static_cast<int>(c.number); ++f) {
                    input.held[{flight, f}] = c.keys[0];
                }
            }
        }
    }
    return input;
}

}  // namespace test_support
