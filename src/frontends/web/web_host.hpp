// The browser host: the machine's clock, waits, keys, gamepad, canvas and sound from the page.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "frontends/common/picture.hpp"
#include "frontends/common/screen_conversion.hpp"
#include "frontends/web/page_keys.hpp"
#include "frontends/web/page_rest.hpp"
#include "frontends/web/page_smooth.hpp"
#include "frontends/web/page_sound.hpp"
#include "pc/machine.hpp"
#include "view/sharp_view.hpp"

struct Game;
namespace replay {
class RecordingHost;
}

namespace web_frontend {

class PageSteering;

class WebHost : public frontend_common::PresentingHost {
  public:
    // The clock starts at the page's time of day (page::start_ms_since_midnight).
    explicit WebHost(Game& game);

    uint64_t now_clocks() override;
    // Sleeps through ASYNCIFY: the game's own blocking loop stays where it is while the page
    // takes its turn (keys arrive, the canvas is painted); the speaker's changes go to the sound
    // first.
    void idle_until(uint64_t clocks) override;
    void pump(pc::Machine& machine) override;
    void key_step(pc::Machine& machine, uint16_t frame_count) override;
    void speaker_changed(const pc::SpeakerEvent& event) override;

    PageSound& sound() { return sound_; }
    PageSmooth& smooth() { return smooth_; }

    // Watching a replay: the replay gives the game its input, so the keys and the gamepad
    // reach it no more; Esc, or another replay opened, stops the replay.
    void watch_only() { watch_only_ = true; }
    bool stopped_watching() const { return stopped_watching_; }
    // While watching: looks at the player's keys; Esc or another replay switches the machine
    // off (pc::Terminated leaves through the caller).
    void watch();

    // Watching a replay the player steers (page_steering.hpp): its keys steer it, its key
    // steps may hold it, and the speaker is heard only at its own pace.
    void steer_with(PageSteering* steering) { steering_ = steering; }
    // The game's picture as it stands, whatever was shown last.
    void show_now();

    // Waits `ms` milliseconds, the page taking its turn (keys arrive, the canvas is painted).
    void wait_ms(double ms);
    // The same, the smooth view drawn again at the browser's animation frames meanwhile (it
    // may return at one, before `ms`: the caller looks again).
    void wait_presenting(double ms);
    // Lets the page have its turn if the game has run this long without one: a loop that polls
    // without waiting still lets keys in and the canvas be painted.
    void yield_when_busy();

    // Save states for `game` at its flight frames' key steps (Ctrl+F5, Ctrl+F9 and the page's
    // buttons); a load made while `recorder` records goes into the replay.
    void keep_states(Game* game, replay::RecordingHost* recorder) {
        game_ = game;
        recorder_ = recorder;
    }

  protected:
    void present(const frontend_common::Picture& picture) override;

  private:
    // The page's time on the machine's clock (now_clocks is behind it while the game goes
    // through the ticks it slept past).
    uint64_t page_clocks();
    // When a key pressed at the page's `ms` came, on the machine's clock; the next key
    // waiting's (UINT64_MAX when none).
    uint64_t clocks_at_ms(double ms) const;
    uint64_t next_key_clocks() const;
    // The page's turn: keys, gamepad, sound, the player's requests.
    void take_turn();
    void take_keys();
    void read_gamepad();
    void take_state_request();
    // The sharp view's picture of the scene and the game's pixels taken last, at the size the
    // page asks for; or the game's picture when it asks for none or has no world to show.
    void present_sharp();

    pc::Machine& machine_;
    uint64_t start_clocks_;
    double start_ms_;
    uint64_t last_clocks_;
    double last_yield_ms_;
    PageRest rest_;
    bool watch_only_ = false;
    PageSteering* steering_ = nullptr;
    double last_shown_ms_ = 0;
    bool stopped_watching_ = false;
    double last_key_step_ms_ = -1e9;
    Game* game_ = nullptr;
    replay::RecordingHost* recorder_ = nullptr;
    PageKeys keys_;
    PageSound sound_;
    screen::ScreenSnapshot shown_;
    std::array<uint32_t, 640 * 200> rgba_{};
    view::Scene scene_;
    view::SharpView sharp_;
    std::array<uint8_t, 320 * 200> classic_{};
    bool classic_whole_ = false;  // classic_ holds the graphics screen shown last
    std::vector<uint32_t> sharp_pixels_;
    std::array<uint32_t, 16> palette_{};
    PageSmooth smooth_;
    // How fast the game's clock goes beside the page's, in eighths (a steered replay's speed);
    // 0 where the smooth view holds the game's picture.
    int smooth_pace();
};

}  // namespace web_frontend
