// A watched replay's saved points: now and then, at a flight frame's key step, the whole game
// copied with where the playback stands, so that a frame already gone by is reached again from
// the nearest point before it, not from the replay's first line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "frontends/replay/playback.hpp"

struct Game;

namespace replay {

class SavedPoints {
  public:
    // At most this many points are kept. They start `first_spacing` frames apart; when all are
    // taken, every other one is let go and the spacing doubles, so that a replay of any length
    // keeps points over its whole course in the same memory (each point is a copy of the game,
    // some 300 KB: under 8 MB in all, made once, when the replay starts).
    static constexpr size_t capacity = 24;
    static constexpr uint64_t first_spacing = 256;

    SavedPoints();
    ~SavedPoints();
    SavedPoints(const SavedPoints&) = delete;
    SavedPoints& operator=(const SavedPoints&) = delete;

    // Whether a point lies before the first time the replay's flights reach flight frame
    // `frame` (the frame the headless `frame N` stops at), so that going back to it can start
    // there.
    bool reach(uint16_t frame) const;
    // Goes back at the next flight frame's key step to the latest point before flight frame
    // `frame` (reach() must have said there is one); played on from there, the replay comes to
    // that frame as it did the first time.
    void go_back_to(uint16_t frame);
    bool going_back() const { return target_ >= 0; }
    // The frame a going back asked for waits to go back to, or -1; and the wait let go.
    int32_t sought() const { return target_; }
    void forget_going_back() { target_ = -1; }

    // At each flight frame's key step of the playback, after the call's input has reached the
    // game: goes back if asked, else keeps a point when one is due. True when the game went
    // back (it then stands at the point's key step).
    bool at_key_step(Game& game, Playback& playback);

    // All points let go: the replay plays again from its start.
    void clear();
    size_t size() const { return count_; }
    uint64_t spacing() const { return spacing_; }

  private:
    struct Point {
        Playback::Cursor cursor;
        uint16_t flight_frame = 0;
        // The flights before this point's: how far the longest went, in its frames.
        uint16_t longest_before = 0;
    };
    // The latest point from which `frame` is yet to come first, or -1.
    int point_before(uint16_t frame) const;
    void keep(Game& game, const Playback& playback);

    std::unique_ptr<Game[]> games_;  // the points' copies of the game, made once
    std::array<Point, capacity> points_{};
    // The points in the replay's order, each an index into games_ and points_.
    std::array<uint8_t, capacity> order_{};
    size_t count_ = 0;
    uint64_t spacing_ = first_spacing;
    uint64_t next_due_ = 0;  // the playback's frame at which the next point is due
    // Where the flights stand as the playback goes: the frame of the last key step, the
    // longest flight before the one flown.
    uint16_t last_flight_frame_ = 0;
    uint16_t longest_before_ = 0;
    bool seen_key_step_ = false;
    int32_t target_ = -1;
};

}  // namespace replay
