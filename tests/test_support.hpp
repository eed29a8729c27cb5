// What the tests share: running the built program headless, and reading PNG images back.
#pragma once

#include <cstdint>
#include <istream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace test_support {

struct RunResult {
    int status = -1;
    std::string out;  // standard output
    std::string err;  // standard error
    std::string dir;  // the run's working folder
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

// Every JSON document of a stream, in order: the dumps a run wrote to standard output.
std::vector<nlohmann::json> read_dumps(std::istream& in);

// A fresh temporary folder for one test.
std::string temp_dir();

struct Png {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices;   // palette index per pixel
    std::vector<uint32_t> palette;  // 0xRRGGBB
};

bool read_png(const std::string& path, Png& png);

// The start of every run to the menu: no joystick, the adapter, the title, a key.
std::string to_menu(char adapter);

}  // namespace test_support
