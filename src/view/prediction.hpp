// The next frame before it comes: a copy of the game stepped one frame ahead with the input as it
// stands, for a view that draws toward where the world is going rather than where it was. The
// copy runs on a machine that is never seen or heard and a clock that only it reads; the real
// game is only read, at a frame's end, and goes on exactly as it would without it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "pc/keyboard_buffer.hpp"
#include "pc/virtual_host.hpp"
#include "view/sharp_view.hpp"

struct Game;

namespace view {

// Where the copy's input comes from when it is known rather than guessed: a watched replay's
// recorded calls. Each call of the copy's host (a wait, a look for input, a frame's key step)
// is one of the recording's, in order, as the real game will make them.
class PredictedInput {
  public:
    virtual ~PredictedInput() = default;
    // A prediction begins from the real game as it stands.
    virtual void begin() = 0;
    // The copy's next host call: what was recorded for it typed and set into `machine`, and
    // `clocks` moved to the recorded clock. False when the recording does not tell (its end, a
    // load, or further ahead than it looks): the pass is then no frame to show.
    virtual bool call(pc::Machine& machine, uint64_t& clocks) = 0;
};

class Prediction {
  public:
    // The copy's program is made here, once: predicting never allocates.
    Prediction();
    ~Prediction();
    Prediction(const Prediction&) = delete;
    Prediction& operator=(const Prediction&) = delete;

    // From `g` as it stands when the picture of a pass of its frame loop has reached the
    // frontend (after the pass's key step, at its present), with its host's clock at `now`:
    // the game copied and its next pass run on the copy, with the keys waiting in the game's
    // type-ahead, the stick where the game's port has it, and `held` (the keys the player
    // holds down) typed at the pass's key step as the keyboard's repeat types them. True when that
    // pass is a frame like the last, its picture taken (`scene`); false when the pass would not be
    // one (a crash, a landing that ends the mission, a dialog: anything that waits for a key or
    // runs long), and then the copy is left as it was cut off and nothing of it is to be shown.
    bool predict(const Game& g, uint64_t now, std::span<const pc::Keystroke> held = {});
    // The same with the input of every host call of the pass taken from `input` instead (the
    // keys and stick of a replay, so the frame foreseen is the frame that comes).
    bool predict(const Game& g, uint64_t now, PredictedInput& input);

    // Whether the last predict made a frame.
    bool valid() const { return valid_; }
    // The copy after the predicted frame (the game's state one frame ahead), while valid.
    const Game& game() const { return *copy_; }
    // What the predicted frame's picture was drawn from, while valid.
    const Scene& scene() const { return scene_; }
    // The clock (the caller's, as `now` was given) at which the predicted frame's picture is
    // presented, while valid: after the frame loop's wait for its mark.
    uint64_t frame_time() const { return frame_time_; }

  private:
    // The copy's host: a clock that moves only when the copy waits, no input beyond what the
    // copy holds, nothing recorded, shown or sounded. Once the copy waits past `deadline` the
    // pass is no frame: the wait is cut off.
    class Host : public pc::VirtualHost {
      public:
        explicit Host(Prediction& owner) : owner_(owner) {}
        void start(uint64_t now, uint64_t deadline, std::span<const pc::Keystroke> held,
                   PredictedInput* input) {
            now_ = now;
            deadline_ = deadline;
            held_ = held;
            input_ = input;
        }
        void idle_until(uint64_t clocks) override;
        void pump(pc::Machine& machine) override;
        void key_step(pc::Machine& machine, uint16_t frame_count) override;
        void display_changed(pc::Machine& machine) override;

      private:
        Prediction& owner_;
        uint64_t deadline_ = 0;
        std::span<const pc::Keystroke> held_;
        PredictedInput* input_ = nullptr;
        void recorded_call(pc::Machine& machine);
    };
    bool run(const Game& g, uint64_t now, std::span<const pc::Keystroke> held,
             PredictedInput* input);

    std::unique_ptr<Game> copy_;
    Host host_;
    Scene scene_{};
    uint64_t frame_time_ = 0;
    bool presented_ = false;
    bool valid_ = false;
};

// The whole program's memory of `from` copied into `to`, every record and the machine's state;
// `to` keeps its own host, and its tick hook works on `to`.
void copy_game(Game& to, const Game& from);

}  // namespace view
