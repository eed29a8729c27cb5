// The page's game asleep while it only waits for a key: the clock the game reads then.
#pragma once

#include <cstdint>

namespace web_frontend {

// The game that polls for a key tick after tick, drawing nothing and sounding nothing, may sleep
// through its ticks until the player does something (every wake of the page's thread costs):
// after a second of such polls, with no gamepad to read, the page sleeps up to a second, or
// until a key, a touch or a request wakes it. Then the game goes through the ticks it slept past
// one at a time without waiting, its clock held behind the page's: it polls once a tick as it
// would have awake, and a key pressed meanwhile reaches it at the moment it was pressed, so the
// game does exactly what it would have done awake.
class PageRest {
  public:
    // A rest starts after this many polls in a row with nothing drawn, and this long after the
    // speaker's last change.
    static constexpr uint32_t rest_after_polls = 18;
    static constexpr double rest_ms = 1000.0;

    // The machine asked for input (a poll), nothing else since.
    void polled() { just_polled_ = true; }
    // The game drew: it is not only waiting.
    void drew() {
        quiet_polls_ = 0;
        just_polled_ = false;
    }
    // The speaker changed at `clocks`, its drive left at `port61`.
    void sounded(uint64_t clocks, uint8_t port61) {
        speaker_clocks_ = clocks;
        speaker_drive_ = port61;
    }
    void gamepad(bool connected) { pad_connected_ = connected; }

    // The clock the game reads, the page's clock being at `page_clocks`.
    uint64_t now(uint64_t page_clocks) const { return catching_up_ ? held_ : page_clocks; }
    // Whether a key pressed at `key_clocks` has come for the game.
    bool key_due(uint64_t key_clocks) const { return !catching_up_ || key_clocks <= held_; }

    // The game waits for `clocks`, the page's clock at `page_clocks`, its next key pressed at
    // `key_clocks` (none: UINT64_MAX). True when it is still behind after a rest: the host
    // returns at once, the game's clock moved on to the tick, or to the key's moment.
    bool catching_up(uint64_t clocks, uint64_t page_clocks, uint64_t key_clocks);
    // After catching_up said false: whether the game may rest in this wait (`watching`: a
    // replay, which paces itself; `key_waiting`: the page holds a key).
    bool may_rest(uint64_t page_clocks, bool watching, bool key_waiting) const;
    // The rest for `clocks` ended at `page_clocks`: if past that moment, the game catches up.
    void woke(uint64_t clocks, uint64_t page_clocks);

  private:
    bool catching_up_ = false;
    uint64_t held_ = 0;  // the game's clock while it catches up
    bool just_polled_ = false;
    uint32_t quiet_polls_ = 0;  // waits in a row right after a poll, nothing drawn
    uint64_t speaker_clocks_ = 0;
    uint8_t speaker_drive_ = 0;
    bool pad_connected_ = false;
};

}  // namespace web_frontend
