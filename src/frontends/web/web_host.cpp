// The browser host: the machine's clock, waits, keys, gamepad, canvas and sound from the page.
#include "frontends/web/web_host.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "frontends/common/host_clock.hpp"
#include "frontends/common/screen_conversion.hpp"
#include "frontends/common/stick_count.hpp"
#include "frontends/replay/recording_host.hpp"
#include "frontends/replay/save_state.hpp"
#include "frontends/web/page.hpp"
#include "frontends/web/page_steering.hpp"
#include "shell/game.hpp"

namespace web_frontend {

namespace {

// The longest the game runs without letting the page have its turn: a loop that polls without
// waiting still lets keys in and the canvas be painted.
constexpr double max_busy_ms = 50.0;
// A state is saved or loaded at a flight frame's key step: one came this recently.
constexpr double in_flight_ms = 1000.0;

// A gamepad axis (-1..1) as a game port count, on the window's scale.
uint16_t stick_count(double axis) {
    return frontend_common::stick_count(frontend_common::axis_from_unit(axis));
}

// Binds `Host=PCkey` (one pair) in `map`; the reason when it cannot.
bool bind_pair(frontend_common::DosKeyMap& map, std::string_view pair, std::string& error) {
    const size_t equals = pair.find('=');
    if (equals == std::string_view::npos) {
        error = "a binding is Host = \"PC key\"";
        return false;
    }
    return map.bind(pair.substr(0, equals), pair.substr(equals + 1), error);
}

// The player's bindings from the page's settings; one that is not a key's is left out (the
// page checks them as they are entered).
frontend_common::DosKeyMap bound_keys() {
    frontend_common::DosKeyMap map;
    const std::string text = page::key_bindings();
    std::string_view rest = text;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string error;
        bind_pair(map, rest.substr(0, end), error);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    return map;
}

}  // namespace

// For the page's settings: why `Host=PCkey` cannot be bound, or an empty string.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hl_check_binding(const char* pair) {
    static std::string error;
    frontend_common::DosKeyMap map;
    error.clear();
    if (bind_pair(map, pair, error)) {
        error.clear();
    }
    return error.c_str();
}

WebHost::WebHost(Game& game)
    : PresentingHost(game),
      machine_(game.pc),
      start_clocks_(frontend_common::clocks_at_time_of_day(
          static_cast<uint32_t>(std::max(0.0, page::start_ms_since_midnight())))),
      start_ms_(page::now_ms()),
      last_clocks_(start_clocks_),
      last_yield_ms_(start_ms_),
      keys_(bound_keys()) {}

uint64_t WebHost::now_clocks() {
    return rest_.now(page_clocks());
}

uint64_t WebHost::page_clocks() {
    last_clocks_ = std::max(last_clocks_, clocks_at_ms(page::now_ms()));
    return last_clocks_;
}

uint64_t WebHost::clocks_at_ms(double ms) const {
    const double elapsed_ms = std::max(0.0, ms - start_ms_);
    const auto elapsed_us = static_cast<uint64_t>(elapsed_ms * 1000.0);
    return start_clocks_ + frontend_common::clocks_from_counts(elapsed_us, 1'000'000);
}

uint64_t WebHost::next_key_clocks() const {
    const double at = page::next_key_ms();
    return at < 0.0 ? UINT64_MAX : clocks_at_ms(at);
}

void WebHost::idle_until(uint64_t clocks) {
    if (rest_.catching_up(clocks, page_clocks(), next_key_clocks())) {
        take_turn();
        return;  // a tick slept past: the game goes on at once
    }
    const uint64_t now = now_clocks();
    if (clocks > now) {
        // The speaker's changes go to the sound before the game sleeps: it sleeps the whole
        // wait, in whole milliseconds rounded up, or until the player does something.
        sound_.update(now);
        if (rest_.may_rest(now, watch_only_, page::next_key_ms() >= 0.0)) {
            wait_ms(PageRest::rest_ms);
            rest_.woke(clocks, page_clocks());
        } else {
            wait_presenting(
                static_cast<double>(((clocks - now) * 1000 + pc::timer_hz - 1) / pc::timer_hz));
        }
    }
    take_turn();
}

void WebHost::wait_ms(double ms) {
    page::wait(ms);
    last_yield_ms_ = page::now_ms();
}

void WebHost::wait_presenting(double ms) {
    // The smooth view asks for the browser's animation frames only while it moves, and only
    // in a wait with room for one; the game's own moment is never waited past.
    if (smooth_.moving(now_clocks()) && ms > 4.0) {
        if (page::wait_frame(ms)) {
            present_sharp();
        }
        last_yield_ms_ = page::now_ms();
    } else {
        wait_ms(ms);
    }
}

void WebHost::yield_when_busy() {
    if (page::now_ms() - last_yield_ms_ > max_busy_ms) {
        emscripten_sleep(0);
        last_yield_ms_ = page::now_ms();
    }
}

void WebHost::pump(pc::Machine& machine) {
    (void)machine;  // the machine this host was made for
    take_turn();
    rest_.polled();
}

void WebHost::take_turn() {
    yield_when_busy();
    if (page::sharp_changed()) {
        present_sharp();  // the view switched, or the canvas changed size
    }
    if (watch_only_) {
        watch();
        return;  // the replay's pacing feeds the sound, on the recording's clock
    }
    take_keys();
    read_gamepad();
    sound_.update(now_clocks());
    if (page::replay_waiting() || (page::record_wanted() && recorder_ == nullptr)) {
        machine_.power_off(0);  // the program starts again, with the replay or recording
    }
    if (page::stop_wanted()) {
        machine_.stop_from_outside(0);  // the recording ends as a closed window ends it
    }
    if (page::state_request() != page::StateRequest::none &&
        page::now_ms() - last_key_step_ms_ > in_flight_ms) {
        page::state_taken();
        page::tell(game_ == nullptr ? "no saved states while a replay plays"
                                    : "states are saved and loaded in flight");
    }
}

void WebHost::watch() {
    take_keys();
    stopped_watching_ = stopped_watching_ || page::replay_waiting();
    if (page::state_request() != page::StateRequest::none) {
        page::state_taken();
        page::tell("no saved states while a replay plays");
    }
    if (stopped_watching_) {
        machine_.power_off(0);  // the replay stops
    }
}

void WebHost::key_step(pc::Machine& machine, uint16_t frame_count) {
    (void)machine;
    (void)frame_count;
    if (steering_ != nullptr) {
        steering_->at_key_step();
    }
    last_key_step_ms_ = page::now_ms();
    smooth_.key_step();
    take_state_request();
}

// A state is taken and given back here only, where the program's whole course lives in its
// records; the same bytes as the window's file.
void WebHost::take_state_request() {
    const page::StateRequest request = page::state_request();
    if (request == page::StateRequest::none || game_ == nullptr) {
        return;
    }
    if (request == page::StateRequest::save) {
        page::state_taken();
        page::state_saved(replay::save_state(*game_));
        return;
    }
    const std::string bytes = page::state_to_load();
    page::state_taken();
    std::string problem;
    if (!replay::load_state(*game_, bytes, problem)) {
        page::tell("the state is refused: " + problem);
        return;
    }
    if (recorder_ != nullptr) {
        recorder_->note_load(bytes);
    }
    page::tell("state loaded");
}

void WebHost::show_now() {
    last_shown_ms_ = -1e9;
    present(frontend_common::picture_of(game()));
}

void WebHost::present(const frontend_common::Picture& picture) {
    rest_.drew();
    // A replay as fast as it goes shows some 25 of its pictures a second, and the one it
    // stops at.
    if (steering_ != nullptr && steering_->steering().as_fast_as_it_goes() &&
        page::now_ms() - last_shown_ms_ < 40.0) {
        return;
    }
    last_shown_ms_ = page::now_ms();
    smooth_.picture(picture.game, page::smooth_wanted(), now_clocks(), smooth_pace());
    if (!shown_.take(picture.video)) {
        if (page::smooth_wanted()) {
            present_sharp();  // the same pixels, the world perhaps not where it was
        }
        return;  // the canvas shows it already
    }
    const screen::ScreenFormat format = screen::screen_format(picture.video);
    if (format.width <= 0 || format.height <= 0 ||
        format.width * format.height > static_cast<int>(rgba_.size())) {
        return;
    }
    screen::convert_pixels(picture.video, screen::rgba_byte_pixels(format), rgba_.data(),
                           format.width * 4);
    page::present(rgba_.data(), format.width, format.height);
    view::take_scene(picture.game, scene_);
    classic_whole_ = format.width == 320 && format.height == 200;
    if (classic_whole_) {
        screen::convert_indices(picture.video, classic_.data(), 320);
        palette_ = screen::rgba_byte_pixels(format);
    }
    present_sharp();
}

void WebHost::present_sharp() {
    int width = 0;
    int height = 0;
    page::sharp_size(width, height);
    if (width <= 0 || height <= 0 || !classic_whole_ || !scene_.world) {
        page::present_sharp(nullptr, 0, 0);
        return;
    }
    // Made again only when the canvas changes size.
    sharp_pixels_.resize(static_cast<std::size_t>(width) * height);
    view::Target target{sharp_pixels_.data(), width, height, width, palette_};
    if (page::smooth_wanted()) {
        smooth_.draw_picture(now_clocks(), classic_.data(), target);
    } else {
        sharp_.draw_picture(scene_, classic_.data(), target);
    }
    page::present_sharp(sharp_pixels_.data(), width, height);
}

int WebHost::smooth_pace() {
    if (steering_ == nullptr) {
        return 8;
    }
    const replay::ReplaySteering& s = steering_->steering();
    if (s.paused || s.as_fast_as_it_goes()) {
        return 0;
    }
    return replay::ReplaySteering::speeds[static_cast<size_t>(s.speed)];
}

void WebHost::speaker_changed(const pc::SpeakerEvent& event) {
    rest_.sounded(event.clocks, event.port61);
    if (steering_ != nullptr && !steering_->heard(event.clocks)) {
        return;  // faster or slower than recorded, or paused: silent
    }
    sound_.push(event);
}

void WebHost::take_keys() {
    char code[32];
    char key[32];
    int flags = 0;
    for (;;) {
        const uint64_t at = next_key_clocks();
        if (at == UINT64_MAX || !rest_.key_due(at)) {
            break;  // none, or pressed after the moment the game has reached
        }
        if (!page::next_key(code, sizeof code, key, sizeof key, flags)) {
            break;
        }
        if (watch_only_) {
            if (steering_ != nullptr && (flags & page::key_released) == 0 &&
                steering_->key(code, key)) {
                continue;
            }
            const bool esc = std::strcmp(code, "Escape") == 0;
            stopped_watching_ = stopped_watching_ || (esc && (flags & page::key_released) == 0);
            continue;
        }
        if ((flags & page::key_focus_lost) != 0) {
            keys_.release_all();
            continue;
        }
        PageKey k;
        k.code = code;
        k.key = key;
        k.shift = (flags & page::key_shift) != 0;
        k.ctrl = (flags & page::key_ctrl) != 0;
        k.alt = (flags & page::key_alt) != 0;
        k.alt_graph = (flags & page::key_alt_graph) != 0;
        k.num_lock = (flags & page::key_num_lock) != 0;
        if ((flags & page::key_released) != 0) {
            keys_.key_up(k);
        } else {
            keys_.key_down(k, machine_.keyboard());
        }
    }
}

void WebHost::read_gamepad() {
    pc::StickState s;
    double x = 0.0;
    double y = 0.0;
    int buttons = 0;
    const bool connected = page::gamepad(x, y, buttons);
    rest_.gamepad(connected);
    if (connected) {
        s.connected = true;
        s.x = stick_count(x);
        s.y = stick_count(y);
        s.buttons = static_cast<uint8_t>(buttons & 3);
    }
    machine_.game_port().set_stick(0, s);
}

}  // namespace web_frontend
