// The page's game asleep while it waits for a key: it must do exactly what it would have done
// awake (as many polls, every tick's interrupt, each key at the same tick), on fewer wakes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "frontends/web/page_rest.hpp"
#include "pc/host.hpp"
#include "pc/machine.hpp"

namespace {

using web_frontend::PageRest;

constexpr uint64_t ms = pc::timer_hz / 1000;  // about a millisecond of clocks

// The page's host on a page clock of its own, the way the web host uses PageRest: a sleep ends at
// its time or when a key is pressed, whichever is first; a rest lasts PageRest::rest_ms, and a
// key wakes it 20 ms late (a loaded machine), which the game must not notice.
class PageLikeHost : public pc::Host {
  public:
    PageLikeHost(pc::Machine& machine, bool may_rest, std::vector<uint64_t> key_clocks)
        : machine_(machine), may_rest_(may_rest), keys_(std::move(key_clocks)) {}

    uint64_t now_clocks() override { return rest_.now(page_); }

    void idle_until(uint64_t clocks) override {
        if (rest_.catching_up(clocks, page_, next_key())) {
            take_turn();
            return;
        }
        const uint64_t now = now_clocks();
        if (clocks > now) {
            ++sleeps;
            if (may_rest_ && rest_.may_rest(now, false, false)) {
                sleep_until(page_ + static_cast<uint64_t>(PageRest::rest_ms) * ms, 20 * ms);
                rest_.woke(clocks, page_);
            } else {
                sleep_until(clocks);
            }
        }
        take_turn();
    }

    void pump(pc::Machine& machine) override {
        (void)machine;
        take_turn();
        rest_.polled();
    }

    void display_changed(pc::Machine& machine) override {
        (void)machine;
        rest_.drew();
    }

    void speaker_changed(const pc::SpeakerEvent& event) override {
        rest_.sounded(event.clocks, event.port61);
    }

    int sleeps = 0;

  private:
    uint64_t next_key() const { return next_ < keys_.size() ? keys_[next_] : UINT64_MAX; }

    void sleep_until(uint64_t clocks, uint64_t late = 0) {
        const uint64_t key = next_key();
        page_ = std::max(page_, key < clocks ? key + late : clocks);
    }

    void take_turn() {
        // Keys pressed by the page's time, and come for the game.
        while (next_key() <= page_ && rest_.key_due(next_key())) {
            machine_.keyboard().type({static_cast<uint8_t>('1' + next_), 0});
            ++next_;
        }
    }

    pc::Machine& machine_;
    bool may_rest_;
    std::vector<uint64_t> keys_;
    size_t next_ = 0;
    uint64_t page_ = 0;
    PageRest rest_;
};

struct Seen {
    std::vector<int> polls;       // polls before each key was seen
    std::vector<uint32_t> ticks;  // the BIOS tick count when it was
    std::vector<uint64_t> clocks;
    int interrupts = 0;
    int sleeps = 0;
};

// A menu's loop, stirring something every poll, for each key in turn; `draw` draws every poll
// (the pad's picture) and `tone` leaves the timer's tone sounding.
Seen wait_for_keys(bool may_rest, const std::vector<uint64_t>& keys, bool draw = false,
                   bool tone = false) {
    pc::Machine m;
    PageLikeHost host(m, may_rest, keys);
    m.attach(&host);
    Seen seen;
    m.set_tick_hook([](void* c) { ++static_cast<Seen*>(c)->interrupts; }, &seen);
    if (tone) {
        m.out(0x61, 0x03);
    }
    for (size_t k = 0; k < keys.size(); ++k) {
        int polls = 0;
        for (;;) {
            ++polls;
            if (draw) {
                host.display_changed(m);
            }
            if (m.key_waiting()) {
                break;
            }
            m.idle();
        }
        uint8_t code = 0;
        m.dos_direct_input(code);
        EXPECT_EQ(code, '1' + k);
        seen.polls.push_back(polls);
        seen.ticks.push_back(m.bios_tick_count());
        seen.clocks.push_back(m.now_clocks());
    }
    seen.sleeps = host.sleeps;
    m.attach(nullptr);
    return seen;
}

TEST(PageRest, TheGameDoesWhatItWouldAwakeOnFewerWakes) {
    const uint64_t tick = pc::clocks_per_tick;
    struct Case {
        const char* name;
        std::vector<uint64_t> keys;
        int fewer;  // sleeps more than this many times fewer than awake (0: as many)
    };
    const Case cases[] = {
        {"a key before any rest", {500 * ms}, 0},
        {"a key in the first rest", {1500 * ms}, 1},
        {"a key on a tick's own moment", {60 * tick}, 2},
        {"a key between two ticks after rests", {8 * 1000 * ms + tick / 3}, 4},
        {"two keys in one rest", {3000 * ms, 3000 * ms + 5 * ms}, 2},
        {"keys far apart, each after rests", {4000 * ms, 9000 * ms + 17 * ms, 15000 * ms}, 3},
    };
    for (const Case& c : cases) {
        const Seen awake = wait_for_keys(false, c.keys);
        const Seen rested = wait_for_keys(true, c.keys);
        EXPECT_EQ(rested.polls, awake.polls) << c.name;
        EXPECT_EQ(rested.ticks, awake.ticks) << c.name;
        EXPECT_EQ(rested.clocks, awake.clocks) << c.name;
        EXPECT_EQ(rested.interrupts, awake.interrupts) << c.name;
        // A rest sleeps a second where awake the game wakes every tick.
        if (c.fewer == 0) {
            EXPECT_EQ(rested.sleeps, awake.sleeps) << c.name;
        } else {
            EXPECT_LT(rested.sleeps * c.fewer, awake.sleeps) << c.name;
        }
    }
}

TEST(PageRest, NoRestWhileTheGameDrawsOrTheSpeakerSounds) {
    const std::vector<uint64_t> keys = {6000 * ms};
    const Seen awake = wait_for_keys(false, keys);
    EXPECT_EQ(wait_for_keys(true, keys, true).sleeps, awake.sleeps);
    EXPECT_EQ(wait_for_keys(true, keys, false, true).sleeps, awake.sleeps);
}

}  // namespace
