// The window host: the machine's clock, waits, keys, stick, screen and sound from SDL2.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "frontends/common/host_clock.hpp"
#include "frontends/common/picture.hpp"
#include "frontends/common/screen_conversion.hpp"
#include "frontends/sdl/host_stick.hpp"
#include "frontends/sdl/key_translator.hpp"
#include "frontends/sdl/smooth_presenter.hpp"
#include "frontends/sdl/speaker_audio.hpp"
#include "frontends/sdl/start_answers.hpp"
#include "frontends/sdl/steered_pace.hpp"
#include "frontends/sdl/window.hpp"
#include "pc/machine.hpp"

namespace sdl_frontend {

// What the window does when the player saves or loads a state (Ctrl+F5, Ctrl+F9): called at a
// flight frame's key step, the only place a state is taken or given back.
class StateKeys {
  public:
    static constexpr int slots = 10;  // 0 is the quick slot
    virtual ~StateKeys() = default;
    // Each returns the line that confirms it or says why not, for the window's message.
    virtual std::string save(int slot) = 0;
    virtual std::string load(int slot) = 0;
    // Whether the slot holds a saved state.
    virtual bool holds(int slot) const = 0;
};

// The speaker's loudness as the window's keys set it.
struct Loudness {
    int volume = 40;  // percent of full scale
    bool mute = false;
};

class SdlHost : public frontend_common::PresentingHost {
  public:
    // The clock starts at the local time of day. `keys` is which host key types which PC key;
    // screenshots go to `screenshot_dir` ("" for the pictures folder).
    SdlHost(Game& game, Window& window, const frontend_common::DosKeyMap& keys,
            std::string screenshot_dir);

    uint64_t now_clocks() override;
    void idle_until(uint64_t clocks) override;
    void pump(pc::Machine& machine) override;
    void speaker_changed(const pc::SpeakerEvent& event) override;
    void key_step(pc::Machine& machine, uint16_t frame_count) override;

    // Watching a replay: the replay gives the game its input, so the keyboard and the stick
    // reach it no more; Esc stops the replay.
    void watch_only() { watch_only_ = true; }
    // Watching a replay the player steers with `steering` (see SteeredPace): the window's keys
    // pause it, speed it, step it and seek in it, and the display says where it stands.
    void steer_replays(ReplaySteering* steering) { steering_ = steering; }
    // Called by the replay's pace at each call of the recording.
    static void steer_call(void* host) { static_cast<SdlHost*>(host)->steer_replay(); }
    // The game has ended: the window stays on its last picture saying `message` until a key.
    void linger(const std::string& message);
    bool stopped_watching() const { return stopped_watching_; }  // Esc ended the replay
    // The game was made anew in place: the replay plays again from its start (see
    // ReplaySteering::from_start), nothing flown yet.
    void start_again();
    void keep_states(StateKeys* keys) { state_keys_ = keys; }
    // The kept answers to the questions at start, typed at the keyboard's looks; may be nullptr.
    void answer_with(StartAnswers* answers) { answers_ = answers; }
    // A key during the title's fly-over goes on to the menu at once (the setting skip_title).
    void let_keys_skip_title(bool skip) { skip_title_ = skip; }
    // F12's screenshots hold what the window says over the picture (the setting
    // screenshot_messages); without it, only the game's picture.
    void screenshots_with_messages(bool with) { screenshot_messages_ = with; }
    // Shows `message` over the picture for a couple of seconds, and in the window's title.
    void tell(const std::string& message);
    // Shows `message` over the picture only, for `ms`.
    void say(const std::string& message, uint32_t ms = Overlay::message_ms);
    static constexpr uint32_t pad_hint_ms = 5000;
    // The loudness at start, and as the player left it with the window's keys.
    void set_loudness(Loudness loudness) { loudness_ = loudness; }
    Loudness loudness() const { return loudness_; }
    // The speaker is heard through `audio` and stick A is the host's `stick`; either may be
    // nullptr (no sound; nothing plugged into the game port).
    void connect(SpeakerAudio* audio, HostStick* stick) {
        audio_ = audio;
        stick_ = stick;
    }
    const frontend_common::CounterClock& clock() const { return clock_; }
    // The smooth view's foresight and pacing (a watched replay tells it its playback).
    SmoothPresenter& smooth() { return smooth_; }
    // What is left of starting the window once its first picture can be up (the sound card,
    // the sticks): done at the game's first wait, key poll or sound, before it needs either.
    void finish_start_up_with(std::function<void()> rest) { rest_of_start_up_ = std::move(rest); }

  protected:
    void present(const frontend_common::Picture& picture) override;

  private:
    // Closing the window switches the machine off: pc::Terminated leaves through the caller.
    void handle(const SDL_Event& event);
    void finish_start_up() {
        if (rest_of_start_up_) {
            const std::function<void()> rest = std::move(rest_of_start_up_);
            rest_of_start_up_ = nullptr;
            rest();
        }
    }
    // The window's own keys, taken before the game sees them; true when `key` was one.
    bool hotkey(const SDL_KeyboardEvent& key);
    void toggle_view();
    void toggle_fullscreen();
    void screenshot();
    void show_key_card();
    void steer_replay();
    bool steer_key(const SDL_Keysym& key);
    void hold_replay();  // while the replay is paused
    void show_replay_status(bool now);
    void show_now(const frontend_common::Picture& picture);
    void set_audio_volume();
    void pick_slot(int step);
    void change_volume(int step);
    void toggle_mute();

    pc::Machine& machine_;
    Window& window_;
    KeyTranslator keys_;
    // The screen as it was last presented.
    std::unique_ptr<screen::ScreenSnapshot> shown_ = std::make_unique<screen::ScreenSnapshot>();
    frontend_common::CounterClock clock_;
    uint64_t last_clocks_ = 0;
    SpeakerAudio* audio_ = nullptr;
    HostStick* stick_ = nullptr;
    std::string screenshot_dir_;
    bool watch_only_ = false;
    bool stopped_watching_ = false;
    std::function<void()> rest_of_start_up_;
    StateKeys* state_keys_ = nullptr;
    StartAnswers* answers_ = nullptr;
    enum class StateRequest { none, save, load };
    void state_key(StateRequest request);
    StateRequest state_request_ = StateRequest::none;
    int slot_ = 0;
    Loudness loudness_;
    bool swallow_text_ = false;          // a window key was pressed: the text it makes is not typed
    bool shown_since_key_step_ = false;  // a picture was presented since the last key step
    uint32_t last_key_step_ms_ = 0;      // SDL_GetTicks at the last flight frame's key step
    bool in_flight_ = false;
    bool held_in_flight_ = false;  // a watched replay paused in a flight
    // A flight frame's key step came within the last second.
    bool flying() const;
    bool pad_hint_given_ = false;
    bool flying_over_title() const;
    void skip_title_on_key();
    bool skip_title_ = false;
    bool screenshot_messages_ = false;
    bool skipping_title_ = false;
    uint64_t skipped_clocks_ = 0;  // the game's clock ahead of the real one: titles skipped
    ReplaySteering* steering_ = nullptr;
    uint32_t last_steer_ms_ = 0;
    uint32_t steered_until_ms_ = 0;  // the replay's line stands until then after a key
    uint32_t last_shown_ms_ = 0;     // when a picture was last put in the window
    uint32_t title_until_ms_ = 0;    // the title shows a message until then (0: it does not)
    SmoothPresenter smooth_{window_};
    int smooth_pace() const;
};

}  // namespace sdl_frontend
