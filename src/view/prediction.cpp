// The next frame before it comes: a copy of the game stepped one pass of its frame loop ahead.
#include "view/prediction.hpp"

#include "shell/flight.hpp"
#include "shell/game.hpp"

namespace view {

namespace {

// The copy waited where no frame waits: a dialog's or a crash's key, the crash's noise. It is
// thrown through the copy's pass (the game holds nothing that needs undoing) and caught below.
struct CutOff {};

// The frame loop waits at most 15 hundredths from the last frame's mark, under four ticks of
// the clock; twice that is no frame's wait.
constexpr uint64_t longest_frame_wait = 8 * pc::clocks_per_tick;

}  // namespace

void copy_game(Game& to, const Game& from) {
    to.pc.copy_state_from(from.pc, &to);
    to.state = from.state;
    to.heli = from.heli;
    to.sound = from.sound;
    to.input = from.input;
    to.navigation = from.navigation;
    to.random = from.random;
    to.vector = from.vector;
    to.draw = from.draw;
    to.roles = from.roles;
    to.view = from.view;
    to.objects = from.objects;
    to.mission = from.mission;
    to.failures = from.failures;
    to.instruments = from.instruments;
    to.targets = from.targets;
    to.shots = from.shots;
    to.craft = from.craft;
    to.weapons = from.weapons;
    to.display = from.display;
    to.cga_back_buffer = from.cga_back_buffer;
    to.world_data = from.world_data;
    to.world_data_backup = from.world_data_backup;
    to.world_view = from.world_view;
}

Prediction::Prediction() : copy_(std::make_unique<Game>()), host_(*this) {
    copy_->pc.attach(&host_);
}

Prediction::~Prediction() {
    copy_->pc.attach(nullptr);
}

// A call of the recording: its clock, its keys and stick; the pass is cut off where the
// recording does not tell or its clock runs past any frame's wait.
void Prediction::Host::recorded_call(pc::Machine& machine) {
    if (!input_->call(machine, now_) || now_ > deadline_) {
        throw CutOff{};
    }
}

void Prediction::Host::idle_until(uint64_t clocks) {
    if (input_ != nullptr) {
        recorded_call(
            owner_.copy_->pc);  // the clock moves as the recording has it, not to `clocks`
        return;
    }
    if (clocks > deadline_) {
        throw CutOff{};
    }
    VirtualHost::idle_until(clocks);
}

void Prediction::Host::pump(pc::Machine& machine) {
    if (input_ != nullptr) {
        recorded_call(machine);
    }
}

void Prediction::Host::key_step(pc::Machine& machine, uint16_t frame_count) {
    (void)frame_count;
    if (input_ != nullptr) {
        recorded_call(machine);
        return;
    }
    for (const pc::Keystroke& key : held_) {
        machine.keyboard().type(key);
    }
}

void Prediction::Host::display_changed(pc::Machine& machine) {
    (void)machine;
    // Only the pass's last picture, a whole window, makes the frame; the note is cleared as
    // soon as this returns, so the scene is taken now.
    take_scene(*owner_.copy_, owner_.scene_);
    owner_.frame_time_ = now_;
    owner_.presented_ = true;
}

bool Prediction::predict(const Game& g, uint64_t now, std::span<const pc::Keystroke> held) {
    return run(g, now, held, nullptr);
}

bool Prediction::predict(const Game& g, uint64_t now, PredictedInput& input) {
    input.begin();
    return run(g, now, {}, &input);
}

bool Prediction::run(const Game& g, uint64_t now, std::span<const pc::Keystroke> held,
                     PredictedInput* input) {
    valid_ = false;
    presented_ = false;
    host_.start(now, now + longest_frame_wait, held, input);
    copy_game(*copy_, g);
    // The game is copied as its picture is presented, before the note of what the picture was
    // drawn from is cleared for the next one: the copy's next picture starts it afresh too.
    copy_->world_view.clear();
    const uint16_t frame = g.state.frame_count;
    try {
        if (shell::run_frame(*copy_) != shell::FrameEnd::next_frame) {
            return false;
        }
    } catch (const CutOff&) {
        return false;
    } catch (const pc::Terminated&) {
        return false;
    }
    valid_ =
        presented_ && scene_.world && copy_->state.frame_count == static_cast<uint16_t>(frame + 1);
    return valid_;
}

}  // namespace view
