// A replay file: what the host gave the game over a session, as readable lines, and its reader.
// A replay is read as a stream: checked whole once before anything runs, then read again line
// by line as the playback needs it, so that a replay of any length takes the same memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/replay/checksum.hpp"
#include "frontends/replay/input_file.hpp"
#include "pc/game_port.hpp"
#include "pc/keyboard_buffer.hpp"

namespace replay {

// Version 1 checksums the picture as the monitor shows it; version 2 the screen memory it is
// made from, and the clock and the speaker with the game's records. The recorder writes the
// newest; every version is read and checked with its own checksums.
inline constexpr int format_version = 2;
inline constexpr int oldest_format_version = 1;
inline constexpr std::string_view format_magic = "hoverlance-replay";
inline constexpr uint64_t frames_per_check = 64;

// The limits of what is read: a saved state in a replay (or in a state file) is at most this
// big, the state of the whole program being far less; a line at most the hex of such a state;
// the header (its three lines, with any comments before them) at most this much.
inline constexpr size_t max_state_bytes = size_t{8} << 20;
inline constexpr size_t max_line_bytes = 2 * max_state_bytes + 64;
inline constexpr size_t max_header_bytes = 4096;

// The exit status that says a recording is incomplete: a replay played to its last line, which
// was not its end line (a killed session, a damaged file), or a session whose replay could not
// be written whole. Distinct from 0, from 1 (a replay that left its recording), from 2 (a file
// or command line refused) and from a signal's 128 + N.
inline constexpr int incomplete_status = 3;

// The line a replay that ran out before its end line is told with.
std::string cut_short_line(const std::string& name, uint64_t frame);

// The program that writes and reads replays, as its `program` line names it.
std::string program_version();

// What the host did at one of its calls into the game's machine (a wait, a poll for input, a
// frame's key step): the clock moved on, a key entered the type-ahead, stick A changed, or a
// saved state was loaded.
enum class EventKind : uint8_t { clock, key, stick, load };

struct Event {
    uint64_t call = 0;  // the host call, counted from 1 at the start of the session
    EventKind kind = EventKind::clock;
    uint64_t clocks = 0;  // clock: the time it moved to (the file holds the step from the last)
    pc::Keystroke key{};
    pc::StickState stick{};
};

// The checksums after the `frame`-th presentation of the screen, which came after `call` calls.
struct Check {
    uint64_t call = 0;
    uint64_t frame = 0;
    Checksum sum;
};

// One line after the header: an event, a check, or the end.
struct Item {
    enum class Kind : uint8_t { event, check, end } kind = Kind::event;
    Event event;
    Check check;
    uint64_t call() const { return kind == Kind::event ? event.call : check.call; }
};

struct ReadError {
    int line = 0;  // 0: the file as a whole
    std::string problem;
};

// "NAME:LINE: problem" (or "NAME: problem" for the file as a whole), the one line that tells a
// refused replay.
std::string refusal(const std::string& name, const ReadError& error);

// The lines of a replay, from memory or from a regular file.
class LineSource {
  public:
    enum class Next { line, end, cut, too_long, failed };
    virtual ~LineSource() = default;
    // The next line without its newline (valid until the next call); `end` at the end of the
    // text, `cut` when the text ends inside a line (a session killed while it wrote),
    // `too_long` for a line longer than `limit` bytes, `failed` with `problem` for a read that
    // failed.
    virtual Next next(std::string_view& line, size_t limit, std::string& problem) = 0;
    virtual bool rewind(std::string& problem) = 0;
    // Where the next line begins, in bytes from the start of the text; `seek` goes back (or on)
    // to such a place read before.
    virtual uint64_t offset() const = 0;
    virtual bool seek(uint64_t offset, std::string& problem) = 0;
    virtual bool stopped() const { return false; }  // a stop signal ended the read
};

std::unique_ptr<LineSource> text_lines(std::string text);
// Opens the file for its lines; nullptr with `problem` when it is not a regular file that can
// be read.
std::unique_ptr<LineSource> file_lines(const std::string& path, std::string& problem);

// A replay open for playing: its header, what the check of the whole file found, and its lines
// from the first after the header on, read one at a time.
class Replay {
  public:
    Replay();
    ~Replay();
    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;

    // Reads and checks the whole replay (no line of it is kept); false with `error` when it is
    // refused. Nothing of it is trusted before this returns true; it then stands at its first
    // line after the header.
    bool open(std::unique_ptr<LineSource> lines, ReadError& error);

    int version() const { return version_; }
    const std::string& program() const { return program_; }
    uint64_t start_clocks() const { return start_clocks_; }
    bool ended() const {
        return ended_;
    }  // the `end` line is there: the session stopped during
       // its call (or after it, when the game left by itself)
    const Check& end() const { return end_; }
    bool cut_short() const { return cut_short_; }  // the last line was cut off and is not read
    uint64_t last_frame() const { return last_frame_; }  // of the last check or the end

    // The next item, or false at the end (or, if the file changed since it was checked, with
    // `problem` saying where). A load's state is state() until the next call.
    bool next(Item& item, std::string& problem);
    const std::string& state() const { return state_; }

    // Where the reading stands: the next line and what the lines before it had said (the
    // clock, the last call and frame, the next check due). Taken and given back without an
    // allocation, to play a stretch of the replay again.
    struct Place {
        uint64_t offset = 0;
        int line = 0;
        uint64_t clocks = 0;
        uint64_t last_call = 0;
        uint64_t last_frame = 0;
        uint64_t next_check_frame = 0;
        bool ended = false;
    };
    Place place() const;
    // Back (or on) to a place taken from this replay; false with `problem` when the file cannot
    // be read there.
    bool go_to(const Place& place, std::string& problem);

  private:
    struct Reader;
    std::unique_ptr<LineSource> lines_;
    std::unique_ptr<Reader> reader_;
    int version_ = 0;
    std::string program_;
    uint64_t start_clocks_ = 0;
    bool ended_ = false;
    Check end_;
    bool cut_short_ = false;
    uint64_t last_frame_ = 0;
    std::string state_;
};

// Opens and checks the replay file before anything runs; on a problem returns false with
// `refused` the line that says so (and `stopped` set when a stop signal ended the read). An
// accepted replay of another program version, or one whose last line was cut off, comes with
// one line of `warnings` for each; the caller prints them.
bool read_replay_file(const std::string& path, Replay& replay, std::string& refused,
                      std::vector<std::string>& warnings, bool& stopped);
// The same for a replay held in memory under `name` (the page's, the tests').
bool read_replay_text(std::string text, const std::string& name, Replay& replay,
                      std::string& refused, std::vector<std::string>& warnings);

// The lines a recorder writes (each with its newline), so the reader and the writer share one
// spelling of the format.
std::string header_lines(uint64_t start_clocks);

}  // namespace replay
