// Playing a replay back: the host's calls of the recorded session, given again in order, with
// the game's checksums compared wherever the recording stored them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "frontends/replay/replay_file.hpp"
#include "pc/video_memory.hpp"

struct Game;

namespace replay {

// Loads a saved state into the game during a replay; false with the reason when it is refused.
using LoadState = bool (*)(void* context, Game& game, const std::string& bytes,
                           std::string& problem);

class Playback {
  public:
    // Checks read past to reach the input behind them, waiting for their frames.
    static constexpr size_t max_waiting_checks = 8;

    // Plays `replay` from where it stands (its first line after the header).
    explicit Playback(Replay& replay);

    uint64_t clocks() const { return clocks_; }
    uint64_t frame() const { return frame_; }
    bool failed() const { return !failure_.empty(); }
    bool stopped() const { return stopped_; }  // the replay reached its end (or diverged)
    // The replay played to its last line, which was not the end line: the recording was cut
    // short there (a killed session, a damaged file).
    bool ran_out() const { return ran_out_; }
    // One line: at which frame the replay left the recording, and what differed.
    const std::string& failure() const { return failure_; }
    void set_loader(LoadState load, void* context) {
        load_ = load;
        load_context_ = context;
    }

    // A host call begins: the clock moves on, and the keys, stick and loads of the call reach
    // the game, as they did in the recording; the call's observers (a script's screenshots and
    // dumps) then look. At the recording's end, after they have looked, the machine is switched
    // off (status 0, or 1 when the last checksums differ).
    void begin_call(Game& game);
    void end_call(Game& game);
    // The game waits for the clock to reach `clocks` in this call: a replay whose clock stands
    // still through many such waits (a damaged file) has left its recording.
    void waits_for(Game& game, uint64_t clocks);
    // The screen was presented: compares the checksums stored for this frame, if any.
    void frame_shown(Game& game);
    // The game ended by itself (it left to DOS): false, with failure() saying why, unless the
    // recording ended there too with the same checksums.
    bool game_ended(Game& game);

    // Where the playback stands inside a host call, and where the replay's reading stands: all
    // that is needed to play on from here again later, with no allocation either way.
    struct Cursor {
        uint64_t clocks = 0;
        uint64_t call = 0;
        uint64_t frame = 0;
        Item next;
        bool have_next = false;
        bool at_end = false;
        std::array<Check, max_waiting_checks> waiting{};
        size_t waiting_first = 0;
        size_t waiting_count = 0;
        uint64_t starved_waits = 0;
        Replay::Place place;
    };
    // False when the playback cannot be taken here: a recorded load is read ahead (its state's
    // bytes are the replay's until the next line), or the playback has stopped.
    bool take_cursor(Cursor& cursor) const;
    // Back (or on) to `cursor`, taken from this replay. A replay that cannot be read there any
    // more has left its recording: the machine is switched off, failure() saying why.
    void resume_at(Game& game, const Cursor& cursor);

    // What the recording holds after the calls made so far, for a look ahead that changes
    // nothing of the playback (the smooth view's next frame): the call made last, the clock as
    // it stands, and the `index`-th line from here on (0 the next), read ahead and kept until
    // the playback reaches it. False past the end, past a load (its state is held only while it
    // is the last line read), or further ahead than is kept.
    uint64_t calls() const { return call_; }
    bool ahead(size_t index, const Item*& item);
    static constexpr size_t max_ahead = 256;

  private:
    // The next line read ahead (false at the end of the replay).
    bool peek(Game& game);
    // The next line of the replay: the first of those read ahead, else the replay's own next.
    bool read(Item& item, std::string& problem);
    void take_checks(Game& game);
    void compare(Game& game, const Check& check);
    Checksum sum_now(const Game& game, bool at_end);
    [[noreturn]] void diverged(Game& game, std::string what);
    [[noreturn]] void stop(Game& game);

    Replay& replay_;
    std::unique_ptr<pc::IndexedImage> image_;  // format 1 checksums the picture
    uint64_t clocks_;
    uint64_t call_ = 0;
    uint64_t frame_ = 0;
    Item next_;
    bool have_next_ = false;
    bool at_end_ = false;
    std::array<Check, max_waiting_checks> waiting_{};
    size_t waiting_first_ = 0;
    size_t waiting_count_ = 0;
    uint64_t starved_waits_ = 0;
    std::string failure_;
    bool stopped_ = false;
    bool ran_out_ = false;
    LoadState load_ = nullptr;
    void* load_context_ = nullptr;
    // The lines read ahead of `next_`, oldest first, and how the reading ahead ended.
    std::unique_ptr<std::array<Item, max_ahead>> ahead_ =
        std::make_unique<std::array<Item, max_ahead>>();
    size_t ahead_first_ = 0;
    size_t ahead_count_ = 0;
    bool ahead_end_ = false;     // the replay's next gave no more
    std::string ahead_problem_;  // and why, if it was no plain end
    // Where the replay's reading stood before each line read ahead: a cursor taken while lines
    // are read ahead stands before the first of them.
    std::unique_ptr<std::array<Replay::Place, max_ahead>> ahead_places_ =
        std::make_unique<std::array<Replay::Place, max_ahead>>();
};

}  // namespace replay
