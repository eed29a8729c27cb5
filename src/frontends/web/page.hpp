// The page around the game: what the web host asks of the browser, through the page's script.
#pragma once

#include <cstdint>
#include <string>

namespace web_frontend {

// Each of these is a few lines of JavaScript (page.cpp) calling into the page's script
// (web/hoverlance.js), which holds the canvas, the key queue, the sound and the gamepads.
namespace page {

// performance.now(): milliseconds since the page opened, never going backwards.
double now_ms();
// Sleeps through ASYNCIFY for `ms` milliseconds, or less when the player presses a key,
// touches a control or asks the page for something meanwhile.
void wait(double ms);
// The time of day the machine's clock starts at, in milliseconds since midnight: the local
// time, or the page address's `clock=HH:MM:SS` when given.
double start_ms_since_midnight();

// Shows `width` x `height` pixels of RGBA bytes on the canvas.
void present(const uint32_t* rgba, int width, int height);
// The sharp view: the canvas's size in device pixels when the player chose it, else 0 x 0.
void sharp_size(int& width, int& height);
// Shows the sharp view's picture of `width` x `height` RGBA pixels as it is; 0 x 0 shows the
// game's picture (present's) instead.
void present_sharp(const uint32_t* rgba, int width, int height);
// Whether the view or the canvas's size changed since last asked: the sharp picture is drawn
// again.
bool sharp_changed();
// The smooth view: whether the player chose it (the sharp view's size is then the canvas's);
// wait_frame sleeps as wait does, or until the browser's next animation frame, and says
// whether that frame came (never while the page is hidden).
bool smooth_wanted();
bool wait_frame(double ms);

// The next key event waiting in the page's queue: its KeyboardEvent.code and .key (NUL-ended,
// cut to the buffers' size) and its flags (the `key_*` bits: the shift keys held, a release,
// the page losing the keyboard). False when none waits.
inline constexpr int key_shift = 1;
inline constexpr int key_ctrl = 2;
inline constexpr int key_alt = 4;
inline constexpr int key_num_lock = 8;
inline constexpr int key_alt_graph = 16;
inline constexpr int key_released = 32;
inline constexpr int key_focus_lost = 64;
bool next_key(char* code, int code_size, char* key, int key_size, int& flags);
// When the next key waiting was pressed (now_ms()'s time), or a negative number when none waits.
double next_key_ms();

// Hands `count` changes of the speaker to the sound's worklet, which makes and plays their
// sound (from the player's first key or click on: browsers hold the sound until then): four
// numbers each, the change's clocks, port 61h, channel 2's mode and its count; `now_clocks` is
// the time the sound has reached on the same clock.
void speaker_changed(const double* changes, int count, double now_clocks);

// The first gamepad: false when none is connected; else its first two axes (-1..1) and its
// first two buttons (bit 0, bit 1; set while pressed).
bool gamepad(double& x, double& y, int& buttons);

// A replay the player opened (a file picked or dropped on the page) waits to be played.
bool replay_waiting();
// Takes the waiting replay: its file name and its text. False when none waits.
bool take_replay(std::string& name, std::string& text);

// A program starts: one the player plays, or a replay.
void program_started(bool replay);
// The program has ended (as leaving to DOS does, or a replay's end): the page says so with
// `message` (whole sentences), and waits for the player's key or click, or a replay.
void program_ended(const char* message);
// A line for the page's status (a state saved, a state refused).
void tell(const std::string& message);

// The player pressed Record: the next start records. recording_started() tells the page it
// does (or that it could not); stop_wanted() is true once when the player pressed Stop; recorded()
// hands the finished replay's bytes to the page, which downloads them.
bool record_wanted();
void recording_started(bool ok);
bool stop_wanted();
void recorded(const std::string& bytes);

// Save states: the player's request (none, save, load), the bytes to load, the request taken,
// and a saved state's bytes for the page to keep.
enum class StateRequest { none = 0, save = 1, load = 2 };
StateRequest state_request();
std::string state_to_load();
void state_taken();
void state_saved(const std::string& bytes);

// The player's key bindings, `Host=PCkey` a line (the window's [keys]).
std::string key_bindings();
// After program_ended: the player asked for the program again (or opened a replay).
bool restart_wanted();

}  // namespace page

}  // namespace web_frontend
