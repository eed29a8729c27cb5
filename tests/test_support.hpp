// What the tests share: running the game headless (the built program, live or not, or in the
// test's own process), and reading PNG images back.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "frontends/headless/screenshot_reader.hpp"
#include "pc/keyboard_buffer.hpp"
#include "shell/game.hpp"

namespace test_support {

// The screenshots and golden images, read back as the headless frontend writes them.
using Png = headless::Screenshot;
using headless::read_png;

struct RunResult {
    int status = -1;
    std::string out;  // standard output
    std::string err;  // standard error
    std::string dir;  // the run's working folder

    // Every JSON document of standard output, in order: the run's `dump -` lines.
    std::vector<nlohmann::json> dumps() const;
    // A picture the run wrote into its working folder (a failed expectation if there is none).
    Png picture(const std::string& name) const;
};

// Runs `hoverlance --headless --script <file> <extra>` on the script text; the file is written
// to a fresh temporary folder, which is also the working folder of the run.
RunResult run_headless(const std::string& script, const std::string& extra_args = "");

// As run_headless, with the whole command line after the program's name in `args` (read by the
// shell; the script is script.txt in the working folder) and standard output sent as `out`
// says: ">out.txt" keeps it in RunResult::out, ">/dev/full" or ">&-" make it unwritable.
RunResult run_command(const std::string& script, const std::string& args,
                      const std::string& out = ">out.txt");

// A run driven live: `hoverlance --headless --script - ARGS` in a fresh temporary folder (its
// working folder), its standard input a pipe the test writes lines to, its standard output and
// error the files out.txt and err.txt there. Killed if still running when it goes.
class LiveRun {
  public:
    explicit LiveRun(const std::vector<std::string>& args = {});
    ~LiveRun();
    LiveRun(const LiveRun&) = delete;
    LiveRun& operator=(const LiveRun&) = delete;

    void send(const std::string& lines);
    // Whether standard output came to hold `text` within `seconds`.
    bool await_output(const std::string& text, int seconds);
    void signal(int signal_number);
    // The exit status, or -1 if a signal killed the run.
    int wait();

    std::string out() const;
    std::string err() const;
    const std::string dir;

  private:
    int pid_ = -1;
    int input_ = -1;
};

// The recorded flights and replays kept with the tests: tests/scripts/NAME, tests/replays/NAME.
std::string recorded_script(const std::string& name);
std::string recorded_replay(const std::string& name);

// Runs a recorded flight of tests/scripts as it stands, in a fresh working folder where its
// screenshots land.
RunResult run_recorded(const std::string& name, const std::string& extra_args = "");

// A run of a script inside the test's own process, on a game the test may look into afterwards.
// `before_frame` is called at each frame's key step, before the script's commands there: a
// stand-in for a rule, or a change to the world the flight needs. Screenshots land in a fresh
// folder (`dir`), and every dump, whether to a file or to `-`, is collected in `out` in order.
struct InProcessRun : RunResult {
    std::unique_ptr<Game> game;
};
InProcessRun run_in_process(const std::string& script,
                            const std::function<void(Game&)>& before_frame);

// Runs a script inside the test's own process and calls `on_picture` with the game each time the
// picture changes, as a presenting frontend would see it, and `before_frame` (when given) at each
// frame's key step, as run_in_process does; the run's exit status.
int run_watching(const std::string& script, const std::function<void(const Game&)>& on_picture,
                 const std::function<void(Game&)>& before_frame = {});

// The text of a file (a recorded flight, say); empty when it cannot be read.
std::string file_text(const std::string& path);

// Every JSON document of a stream, in order: the dumps a run wrote to standard output.
std::vector<nlohmann::json> read_dumps(std::istream& in);

// A damaged copy of `good` (not empty): cut short at a random length when `cut`, else with
// `flips` random bits flipped.
std::string damaged(const std::string& good, std::mt19937& random, bool cut, int flips);

// The console codes waiting in the type-ahead, in order; read out, so the buffer is left empty.
std::vector<int> codes_waiting(pc::KeyboardBuffer& keyboard);

// A fresh temporary folder for one test.
std::string temp_dir();

// The start of every run to the menu: no joystick, the adapter, the title, a key.
std::string to_menu(char adapter);

// The picture's pixels where `words` stand at (x, y) are those of the words drawn in the panel
// colour on a black screen of `adapter`: the end and crash screens' lines.
void expect_words(const Png& png, uint8_t adapter, uint16_t x, uint16_t y,
                  const std::string& words);

// Every byte of both adapters' memory, and with `context` every byte of the draw context too,
// from a simple generator started at `seed`: each pixel starts with its own colour, so a pixel,
// a plane or a field written where it should not be shows.
void scramble(Game& g, uint32_t seed, bool context);

// The flight with the other adapter chosen at the start: the first one-digit key is the adapter.
std::string on_adapter(const std::string& script, char adapter);

// A frame of a flight: which flight of the script (they count from 0) and its frame count.
using FrameKey = std::pair<int, int>;

// What the script does at each frame's key step: whether it gives new input there (a key, the
// stick, a wait, the start of a hold: after `frame N`, every command up to the next `frame` runs
// at N's key step), and which key a hold keeps typing there.
struct ScriptInput {
    std::map<FrameKey, bool> changes;
    std::map<FrameKey, pc::Keystroke> held;
};
ScriptInput script_input(const std::string& script);

}  // namespace test_support
