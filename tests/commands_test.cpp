// The keyboard commands of a flight frame, the function keys and the display window's clearing.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "controls/commands.hpp"
#include "controls/keyboard.hpp"
#include "frontends/headless/state_dump.hpp"
#include "missions/display_window.hpp"
#include "pc/virtual_host.hpp"
#include "shell/game.hpp"
#include "test_support.hpp"
#include "video/adapter.hpp"
#include "video/lines.hpp"
#include "video/spans.hpp"

namespace {

using nlohmann::json;

// The game's own state, every record, without the machine's clock and devices, and without
// what the panel's redrawing leaves behind: the primitives' scratch fields, the readouts' texts
// and the lamps of the gauges, which follow the values they show (the gauges' tests check them).
json state_of(Game& g) {
    json j = headless::dump_state(g);
    j.erase("machine");
    for (const char* scratch :
         {"pen_colour", "pen_x", "pen_y", "x1", "y1", "x2", "y2", "line_error", "line_straight",
          "line_diagonal", "line_row_step", "line_y_major"}) {
        j.erase(scratch);
    }
    // j.erase(it) returns the entry after the removed one, so the iterator moves on in the body
    // and the loop header has no step of its own. Stepping from an erased iterator would be
    // invalid. The name refers into the entry, which is why the readout test is settled before the
    // erase.
    for (auto it = j.begin(); it != j.end();) {
        const std::string& name = it.key();
        // A key that is exactly _text, five characters long, stays in the comparison; something
        // has to stand before the suffix for the entry to count as a readout.
        const bool readout = name.size() > 5 && name.ends_with("_text");
        it = readout ? j.erase(it) : std::next(it);
    }
    // Lamps 24 to 42, both ends included, become null in place. They are not erased, so the lamps
    // after them keep their index and a difference is reported under the right number.
    for (int lamp = 24; lamp <= 42; ++lamp) {
        j["lamp_flags"][lamp] = nullptr;
    }
    return j;
}

using Change = void (*)(Game&);

// As a setup this leaves the game as constructed; as an effect it states that no compared field
// may change.
void nothing(Game&) {}

// Runs `act` on a game prepared by `setup` and compares the whole state with the same set-up
// followed by `effect`: the fields the command should change, and no others.
void expect_only(const std::string& what, Change setup, Change effect,
                 const std::function<void(Game&)>& act) {
    auto got = std::make_unique<Game>();
    auto want = std::make_unique<Game>();
    // Both games get the same setup before either is changed further, so a difference at the end
    // can come only from the expected effect or from the command itself.
    setup(*got);
    setup(*want);
    effect(*want);
    act(*got);
    // The diff is the JSON Patch that turns the wanted state into the actual one, and it is empty
    // when they agree. If ',' left the pedal at 8 where 7 is wanted, the message would show a
    // replace at /pedal with the value 8, the one the command left behind.
    const json diff = json::diff(state_of(*want), state_of(*got));
    EXPECT_TRUE(diff.empty()) << what << ": " << diff.dump();
}

// The keystroke is a character and a scan code, and a character of 0 marks an extended key. The
// result is what handle_key must return: 0 unless a row says otherwise, which here is the Esc row
// with 0x1B.
struct KeyCase {
    const char* what;
    pc::Keystroke key;
    Change setup;
    Change effect;
    uint8_t result = 0;
};

// One keystroke for handle_key, each command with its condition met and not met.
const KeyCase key_cases[] = {
    {"Esc goes back to the frame loop", {0x1B, 0x01}, nothing, nothing, 0x1B},
    {"Space fires (the stores do the rest)", {' ', 0x39}, nothing, nothing},
    {"',' eases the pedal",
     {',', 0x33},
     [](Game& g) { g.heli.pedal = 8; },
     [](Game& g) { g.heli.pedal = 7; }},
    {"',' at 2 reaches the stop",
     {',', 0x33},
     [](Game& g) { g.heli.pedal = 2; },
     [](Game& g) { g.heli.pedal = 1; }},
    {"',' at the stop does nothing", {',', 0x33}, [](Game& g) { g.heli.pedal = 1; }, nothing},
    {"'.' at 15 reaches the stop",
     {'.', 0x34},
     [](Game& g) { g.heli.pedal = 15; },
     [](Game& g) { g.heli.pedal = 16; }},
    {"'.' at the stop does nothing", {'.', 0x34}, [](Game& g) { g.heli.pedal = 16; }, nothing},
    {"'+' opens the throttle", {'+', 0x0D}, nothing, [](Game& g) { g.heli.engine_rpm = 100; }},
    {"'=' is '+'",
     {'=', 0x0D},
     [](Game& g) { g.heli.engine_rpm = 1000; },
     [](Game& g) { g.heli.engine_rpm = 1100; }},
    {"'+' at 6450 stops at the limit",
     {'+', 0x0D},
     [](Game& g) { g.heli.engine_rpm = 6450; },
     [](Game& g) { g.heli.engine_rpm = 6500; }},
    {"'+' below the limit by exactly a step",
     {'+', 0x0D},
     [](Game& g) { g.heli.engine_rpm = 6400; },
     [](Game& g) { g.heli.engine_rpm = 6500; }},
    {"'+' above a lowered limit drops to it at once",
     {'+', 0x0D},
     [](Game& g) {
         // The throttle is already past the limit here. A step would give 5100, and the expected
         // value is the limit of 3000 itself, so the limit is applied to the result and does not
         // merely block a further rise.
         g.heli.engine_rpm = 5000;
         g.heli.engine_rpm_max = 3000;
     },
     [](Game& g) { g.heli.engine_rpm = 3000; }},
    {"'+' with a dry tank does nothing",
     {'+', 0x0D},
     [](Game& g) {
         g.heli.fuel = 0;
         g.heli.engine_rpm = 1000;
     },
     nothing},
    {"'=' with a dry tank does nothing", {'=', 0x0D}, [](Game& g) { g.heli.fuel = 0; }, nothing},
    {"'+' with the last drop of fuel",
     {'+', 0x0D},
     [](Game& g) { g.heli.fuel = 1; },
     [](Game& g) { g.heli.engine_rpm = 100; }},
    {"'-' closes the throttle",
     {'-', 0x0C},
     [](Game& g) { g.heli.engine_rpm = 1000; },
     [](Game& g) { g.heli.engine_rpm = 900; }},
    {"'-' at 50 stops the engine",
     {'-', 0x0C},
     [](Game& g) { g.heli.engine_rpm = 50; },
     [](Game& g) { g.heli.engine_rpm = 0; }},
    {"'-' at 100 stops the engine",
     {'-', 0x0C},
     [](Game& g) { g.heli.engine_rpm = 100; },
     [](Game& g) { g.heli.engine_rpm = 0; }},
    {"'-' with the engine stopped", {'-', 0x0C}, nothing, nothing},
    {"Backspace ends the fire scope",
     {0x08, 0x0E},
     [](Game& g) { g.display.fire_scope_live = 1; },
     [](Game& g) { g.display.fire_scope_live = 0; }},
    {"'1' tuned to the base beacon steers home",
     {'1', 0x02},
     [](Game& g) {
         // The target starts at 1 and 2, away from the base, so that the command has to write both
         // coordinates to pass. 23 is the frequency the base beacon answers on throughout these
         // tables.
         g.navigation.radio_frequency = 23;
         g.navigation.nav_target_x = 1;
         g.navigation.nav_target_z = 2;
     },
     [](Game& g) {
         g.navigation.nav_target_x = 16384;
         g.navigation.nav_target_z = 16384;
     }},
    {"'1' off the base beacon does nothing",
     {'1', 0x02},
     [](Game& g) {
         g.navigation.radio_frequency = 24;
         g.navigation.nav_target_x = 1;
     },
     nothing},
    {"keypad 1 with Num Lock on is the digit",
     {'1', 0x4F},
     [](Game& g) {
         // The scan code is the keypad's, but the character is '1', and a character other than 0
         // decides. The effect names x alone because the setup leaves z as constructed; this row
         // therefore also relies on z starting at 16384.
         g.navigation.radio_frequency = 23;
         g.navigation.nav_target_x = 1;
     },
     [](Game& g) { g.navigation.nav_target_x = 16384; }},
    {"keypad 1 with Num Lock off steers down-left",
     {0, 0x4F},
     [](Game& g) {
         // The same scan code with a character of 0 is a direction key. The radio is tuned to the
         // base on purpose: a handler that took this key for the digit would move the target from
         // 1 and fail the comparison.
         g.navigation.radio_frequency = 23;
         g.navigation.nav_target_x = 1;
     },
     [](Game& g) { g.input.direction_key = 0x4F; }},
    {"'2' tuned to the home beacon steers to it",
     {'2', 0x03},
     [](Game& g) {
         // The frequency is compared with the beacon's own, so the two values of 40 must match.
         // The position is two different numbers, which shows up a mix-up of x and z.
         g.navigation.home_beacon_frequency = 40;
         g.navigation.home_beacon_x = 1000;
         g.navigation.home_beacon_z = 2000;
         g.navigation.radio_frequency = 40;
     },
     [](Game& g) {
         g.navigation.nav_target_x = 1000;
         g.navigation.nav_target_z = 2000;
     }},
    {"'2' before any home beacon was dropped does nothing",
     {'2', 0x03},
     [](Game& g) { g.navigation.home_beacon_x = 1000; },
     nothing},
    {"'3' tuned to the rescue beacon steers to it",
     {'3', 0x04},
     [](Game& g) {
         // The setup gives the rescue beacon a frequency but no position, and the effect still
         // expects 21248 for both coordinates. The target is then either fixed or the position the
         // game starts with.
         g.navigation.rescue_beacon_frequency = 77;
         g.navigation.radio_frequency = 77;
     },
     [](Game& g) {
         g.navigation.nav_target_x = 21248;
         g.navigation.nav_target_z = 21248;
     }},
    {"'3' off the rescue beacon does nothing",
     {'3', 0x04},
     [](Game& g) {
         // One step off, 78 against 77, is enough to refuse the command. The target of 1 differs
         // from 21248, so a wrong move would be seen.
         g.navigation.rescue_beacon_frequency = 77;
         g.navigation.radio_frequency = 78;
         g.navigation.nav_target_x = 1;
     },
     nothing},
    // The pages draw into the display window and change no field.
    {"'P' the position page", {'P', 0x19}, nothing, nothing},
    {"'N' the navigation page", {'N', 0x31}, nothing, nothing},
    {"'F' the fuel page", {'F', 0x21}, nothing, nothing},
    {"'S' the status screen", {'S', 0x1F}, nothing, nothing},
    {"'B' the bases page", {'B', 0x30}, nothing, nothing},
    {"'I' the fire report page", {'I', 0x17}, nothing, nothing},
    {"'L' loads (the stores do the rest)", {'L', 0x26}, nothing, nothing},
    {"'H' drops the home beacon here",
     {'H', 0x23},
     [](Game& g) {
         g.heli.heli_x = 5000;
         g.heli.heli_z = 6000;
         g.navigation.radio_frequency = 57;
     },
     [](Game& g) {
         // The drop copies the helicopter's position and the frequency the radio is tuned to at
         // that moment. Radio and beacon then agree on 57, which is why the lamp is expected to
         // light without any turn of the dial.
         g.navigation.home_beacon_x = 5000;
         g.navigation.home_beacon_z = 6000;
         g.navigation.home_beacon_frequency = 57;
         g.failures.beacon_lamp() = 1;
     }},
    {"'h' is 'H'",
     {'h', 0x23},
     [](Game& g) { g.heli.heli_x = 5000; },
     [](Game& g) {
         g.navigation.home_beacon_x = 5000;
         // The radio has not been touched and stands at 0, so 0 is what the drop copies. It is
         // written out because a beacon that was never dropped must not match a radio at 0, as the
         // earlier row for '2' requires.
         g.navigation.home_beacon_frequency = 0;
         g.failures.beacon_lamp() = 1;
     }},
    {"'T' starts the fire scope",
     {'T', 0x14},
     nothing,
     [](Game& g) { g.display.fire_scope_live = 1; }},
    {"'t' is 'T'", {'t', 0x14}, nothing, [](Game& g) { g.display.fire_scope_live = 1; }},
    {"'/' designates the next candidate",
     {'/', 0x35},
     [](Game& g) { g.targets.target_count = 3; },
     [](Game& g) { g.targets.target_index = 1; }},
    {"'/' after the last candidate wraps",
     {'/', 0x35},
     [](Game& g) {
         // From index 2 the next would be 3, equal to the count, so it returns to 0. The row after
         // this one has a count of 0 and must also end at 0, which a bare remainder by the count
         // could not deliver.
         g.targets.target_count = 3;
         g.targets.target_index = 2;
     },
     [](Game& g) { g.targets.target_index = 0; }},
    {"'/' with no candidates",
     {'/', 0x35},
     [](Game& g) { g.targets.target_index = 2; },
     [](Game& g) { g.targets.target_index = 0; }},
    {"Tab locks",
     {0x09, 0x0F},
     nothing,
     [](Game& g) { g.failures.lamp_flags[lamp_target_lock] = 1; }},
    {"Tab unlocks",
     {0x09, 0x0F},
     [](Game& g) { g.failures.lamp_flags[lamp_target_lock] = 1; },
     [](Game& g) { g.failures.lamp_flags[lamp_target_lock] = 0; }},
    {"'q' has no command", {'q', 0x10}, nothing, nothing},
    {"'{' folds to '[', which has no command", {'{', 0x1A}, nothing, nothing},
    // Extended keys.
    {"F1 is kept for the function keys",
     {0, 0x3B},
     nothing,
     [](Game& g) { g.input.function_key = 0x3B; }},
    {"F10 is kept for the function keys",
     {0, 0x44},
     nothing,
     [](Game& g) { g.input.function_key = 0x44; }},
    {"Up is kept for the attitude controls",
     {0, 0x48},
     nothing,
     [](Game& g) { g.input.direction_key = 0x48; }},
    {"keypad 5 is kept although it steers nothing",
     {0, 0x4C},
     nothing,
     [](Game& g) { g.input.direction_key = 0x4C; }},
    {"Alt-N asks to quit", {0, 0x31}, nothing, [](Game& g) { g.state.quit_requested = 1; }},
    {"Alt-S silences the rotor",
     {0, 0x1F},
     [](Game& g) { g.sound.rotor_pulse_start = 0; },
     [](Game& g) {
         // The switch holds 0x00 or 0xFF. The pulse flag is expected at 1 when the sound goes off
         // as well as when it comes on, so the setup clears it first to make the write visible.
         g.sound.sound_enabled = 0x00;
         g.sound.rotor_pulse_start = 1;
         g.sound.rotor_sound_active = 0;
     }},
    {"Alt-S with the sound off starts a fresh pulse",
     {0, 0x1F},
     [](Game& g) {
         // The reverse direction: with the switch at 0x00 and the rotor quiet, the same key has to
         // restore both and set the pulse flag again.
         g.sound.sound_enabled = 0x00;
         g.sound.rotor_pulse_start = 0;
         g.sound.rotor_sound_active = 0;
     },
     [](Game& g) {
         g.sound.sound_enabled = 0xFF;
         g.sound.rotor_pulse_start = 1;
         g.sound.rotor_sound_active = 1;
     }},
    {"Alt-Q is ignored", {0, 0x10}, nothing, nothing},
};

TEST(Commands, EveryKeyOfTheTable) {
    for (const KeyCase& c : key_cases) {
        uint8_t result = 0;
        bool left_over = false;
        // expect_only creates its own games and destroys them before it returns, so the lambda
        // carries the result and the state of the buffer out by reference for the checks that
        // follow.
        expect_only(c.what, c.setup, c.effect, [&](Game& g) {
            g.pc.keyboard().type(c.key);
            result = controls::handle_key(g);
            // An extended key is read as a 0 and then its scan code. If the handler stopped after
            // the 0 of F1, the 0x3B left behind would be read on the next call as the character
            // ';'.
            left_over = g.pc.keyboard().code_waiting();
        });
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_FALSE(left_over) << c.what << ": the key is read whole";
    }
}

TEST(Commands, NoKeyWaitingStillClearsTheFrameKeys) {
    auto g = std::make_unique<Game>();
    // Both fields hold keys of an earlier frame. handle_key must clear them even when the buffer
    // is empty, or one press would go on steering or changing the controls in every later frame.
    g->input.direction_key = 0x48;
    g->input.function_key = 0x42;
    EXPECT_EQ(controls::handle_key(*g), 0);
    EXPECT_EQ(g->input.direction_key, 0);
    EXPECT_EQ(g->input.function_key, 0);
}

TEST(Commands, OneKeyActedOnPerCall) {
    auto g = std::make_unique<Game>();
    pc::KeyboardBuffer& keys = g->pc.keyboard();
    keys.type({0, 0x42});  // F8
    keys.type({'+', 0x0D});
    keys.type({'.', 0x34});

    // Three keys are waiting and this call may take one. F8 is only noted in function_key here;
    // the throttle still reads 0, and the two characters stay in the buffer.
    controls::handle_key(*g);
    EXPECT_EQ(g->input.function_key, 0x42);
    EXPECT_EQ(g->heli.engine_rpm, 0);
    EXPECT_EQ(keys.keys_waiting(), 2);

    controls::handle_key(*g);  // a new frame: the function key of the last one is gone
    EXPECT_EQ(g->input.function_key, 0);
    EXPECT_EQ(g->heli.engine_rpm, 100);
    EXPECT_EQ(g->heli.pedal, 8);
    EXPECT_EQ(keys.keys_waiting(), 1);
}

TEST(Commands, AltSTwiceComesBackWithAFreshPulse) {
    auto g = std::make_unique<Game>();
    // Bits 0 and 1 of port 0x61 are the PC speaker's timer gate and data line. Both are set, so
    // that the later reading of 0 proves that the command turned them off.
    g->pc.out(0x61, 0x03);  // the rotor is sounding
    g->pc.keyboard().type({0, 0x1F});
    controls::handle_key(*g);
    EXPECT_EQ(g->sound.sound_enabled, 0x00);
    EXPECT_EQ(g->sound.rotor_sound_active, 0);
    EXPECT_EQ(g->sound.rotor_pulse_start, 1);
    EXPECT_EQ(g->pc.speaker().read_port61() & 0x03, 0) << "the speaker is turned off";
    EXPECT_FALSE(g->pc.interrupts_masked());

    // Clearing the flag by hand lets the second Alt-S show that it sets the pulse itself;
    // otherwise the 1 left by the first press would satisfy the check.
    g->sound.rotor_pulse_start = 0;  // the tick handler took the pulse
    g->pc.keyboard().type({0, 0x1F});
    controls::handle_key(*g);
    EXPECT_EQ(g->sound.sound_enabled, 0xFF);
    EXPECT_EQ(g->sound.rotor_sound_active, 1);
    EXPECT_EQ(g->sound.rotor_pulse_start, 1);
    EXPECT_FALSE(g->pc.interrupts_masked());
}

// A player who types a key only after the game has started to wait for one.
class LateKeyHost : public pc::VirtualHost {
  public:
    explicit LateKeyHost(pc::Keystroke key) : key_(key) {}
    // Remembers that the game has begun to idle. The base class still does its own waiting first,
    // and the key follows from a later pump.
    void idle_until(uint64_t clocks) override {
        VirtualHost::idle_until(clocks);
        waited_ = true;
    }
    void pump(pc::Machine& machine) override {
        // Before the first idle the key would lie in the buffer with the typed-ahead ones and be
        // thrown away at the start of the pause. After it has been typed once it must not come
        // again, or the checks for an empty buffer would fail.
        if (waited_ && !typed_) {
            machine.keyboard().type(key_);
            typed_ = true;
        }
    }
    bool typed() const { return typed_; }

  private:
    pc::Keystroke key_;
    bool waited_ = false;
    bool typed_ = false;
};

TEST(Commands, PauseWaitsForAKeyThatDoesNothingElse) {
    struct Case {
        const char* what;
        pc::Keystroke ending_key;
    };
    // The three endings are a character, a function key and Alt-P itself, which must end the pause
    // and not begin another. Each has an effect of its own in normal flight that would give it
    // away.
    const Case cases[] = {{"'+'", {'+', 0x0D}}, {"F8", {0, 0x42}}, {"Alt-P", {0, 0x19}}};
    for (const Case& c : cases) {
        LateKeyHost host(c.ending_key);
        auto g = std::make_unique<Game>();
        // The machine holds a pointer to the host and does not own it. The host is declared before
        // the game and so outlives it, and it is detached at the end of each round.
        g->pc.attach(&host);
        g->pc.out(0x61, 0x03);
        pc::KeyboardBuffer& keys = g->pc.keyboard();
        keys.type({0, 0x19});    // Alt-P
        keys.type({'+', 0x0D});  // typed ahead: lost when the pause begins

        EXPECT_EQ(controls::handle_key(*g), 0) << c.what;
        EXPECT_TRUE(host.typed()) << c.what << ": the pause waited for the key";
        EXPECT_EQ(g->sound.rotor_sound_active, 0) << c.what;
        EXPECT_EQ(g->pc.speaker().read_port61() & 0x03, 0) << c.what;
        // When F8 ends the pause, its 0x42 may still be waiting. Without the flush the next
        // handle_key would read that as the character 'B' and bring up the bases page.
        controls::discard_pending_keys(*g);  // the frame loop's flush takes a scan code left
        EXPECT_FALSE(keys.code_waiting()) << c.what;
        EXPECT_EQ(g->heli.engine_rpm, 0) << c.what;
        EXPECT_EQ(g->input.function_key, 0) << c.what;
        EXPECT_EQ(g->heli.collective, 2) << c.what;

        controls::handle_key(*g);  // the next frame: nothing is left to act on
        EXPECT_EQ(g->heli.engine_rpm, 0) << c.what;
        EXPECT_EQ(g->input.function_key, 0) << c.what;
        g->pc.attach(nullptr);
    }
}

// Like KeyCase, but for handle_function_key, which takes its key from function_key and not from
// the keyboard buffer. The key is therefore a bare scan code, with 0 for none.
struct FunctionCase {
    const char* what;
    uint8_t key;
    Change setup;
    Change effect;
};

const FunctionCase function_cases[] = {
    {"no function key", 0, [](Game& g) { g.heli.collective = 7; }, nothing},
    {"F7 lowers the collective", 0x41, [](Game& g) { g.heli.collective = 7; },
     [](Game& g) { g.heli.collective = 6; }},
    {"F7 at 2 reaches the stop", 0x41, [](Game& g) { g.heli.collective = 2; },
     [](Game& g) { g.heli.collective = 1; }},
    {"F7 at 1 does nothing", 0x41, [](Game& g) { g.heli.collective = 1; }, nothing},
    {"F8 raises the collective", 0x42, [](Game& g) { g.heli.collective = 7; },
     [](Game& g) { g.heli.collective = 8; }},
    {"F8 at the limit goes one past it", 0x42, [](Game& g) { g.heli.collective = 14; },
     [](Game& g) { g.heli.collective = 15; }},
    {"F8 at 15 with the limit 14 does nothing", 0x42, [](Game& g) { g.heli.collective = 15; },
     nothing},
    {"F8 above a lowered limit does nothing", 0x42,
     [](Game& g) {
         // Unlike the throttle, which drops to a lowered limit on '+', the collective stays at 7
         // when the limit is 5. The limit is a test made before the step, which is also why 14 may
         // still become 15.
         g.heli.collective = 7;
         g.heli.collective_limit = 5;
     },
     nothing},
    {"F9 at 0 wraps to 99", 0x43, nothing, [](Game& g) { g.navigation.radio_frequency = 99; }},
    {"F10 at 99 wraps to 0", 0x44, [](Game& g) { g.navigation.radio_frequency = 99; },
     [](Game& g) { g.navigation.radio_frequency = 0; }},
    {"F10 onto the base beacon lights the lamp", 0x44,
     [](Game& g) { g.navigation.radio_frequency = 22; },
     [](Game& g) {
         g.navigation.radio_frequency = 23;
         g.failures.beacon_lamp() = 1;
     }},
    {"F10 off the base beacon puts it out", 0x44,
     [](Game& g) {
         g.navigation.radio_frequency = 23;
         g.failures.beacon_lamp() = 1;
     },
     [](Game& g) {
         g.navigation.radio_frequency = 24;
         g.failures.beacon_lamp() = 0;
     }},
    {"F9 onto three beacons at once", 0x43,
     [](Game& g) {
         // The lamp counts the beacons that answer on the tuned frequency. The step from 24 to 23
         // meets the base, home and rescue beacons together, so the value is 3 and not just on.
         g.navigation.radio_frequency = 24;
         g.navigation.home_beacon_frequency = 23;
         g.navigation.rescue_beacon_frequency = 23;
     },
     [](Game& g) {
         g.navigation.radio_frequency = 23;
         g.failures.beacon_lamp() = 3;
     }},
    {"F10 onto the home and rescue beacons", 0x44,
     [](Game& g) {
         g.navigation.home_beacon_frequency = 1;
         g.navigation.rescue_beacon_frequency = 1;
     },
     [](Game& g) {
         g.navigation.radio_frequency = 1;
         g.failures.beacon_lamp() = 2;
     }},
    {"F3 selects TOW", 0x3D, nothing, [](Game& g) { g.weapons.slot(Store::tow).selected = 0xFF; }},
    {"F6 selects CO2 and drops M75", 0x40,
     [](Game& g) { g.weapons.slot(Store::m75).selected = 0xFF; },
     [](Game& g) {
         // Selecting one store clears the one before it: M75 goes to 0 and CO2 to 0xFF in the same
         // press.
         g.weapons.slot(Store::m75).selected = 0;
         g.weapons.slot(Store::co2).selected = 0xFF;
     }},
    {"F5 again drops RKT", 0x3F, [](Game& g) { g.weapons.slot(Store::rkt).selected = 0xFF; },
     [](Game& g) { g.weapons.slot(Store::rkt).selected = 0; }},
};

TEST(Commands, EveryFunctionKey) {
    for (const FunctionCase& c : function_cases) {
        expect_only(c.what, c.setup, c.effect, [&](Game& g) {
            // The key is placed directly, so this table tests the dispatch by itself, without the
            // keyboard or handle_key.
            g.input.function_key = c.key;
            controls::handle_function_key(g);
            g.input.function_key =
                0;  // it stays for the rest of the frame; the comparison skips it
        });
    }
}

TEST(Commands, WeaponSelectionKeepsAtMostOne) {
    auto press = [](Game& g, uint8_t key) {
        g.input.function_key = key;
        controls::handle_function_key(g);
    };
    // The selection flags in panel order: ATA, TOW, RKT, 9MM, M75, CO2.
    auto flags = [](const Game& g) {
        std::array<uint8_t, 6> f{};
        for (size_t i = 0; i < f.size(); ++i) {
            f[i] = g.weapons.stores[i].selected;
        }
        return f;
    };
    const std::array<uint8_t, 6> none{};
    // F1..F6 select ATA, 9MM, TOW, M75, RKT, CO2.
    const std::array<std::array<uint8_t, 6>, 6> by_key{{{0xFF, 0, 0, 0, 0, 0},
                                                        {0, 0, 0, 0xFF, 0, 0},
                                                        {0, 0xFF, 0, 0, 0, 0},
                                                        {0, 0, 0, 0, 0xFF, 0},
                                                        {0, 0, 0xFF, 0, 0, 0},
                                                        {0, 0, 0, 0, 0, 0xFF}}};

    auto g = std::make_unique<Game>();
    // The same game is used for all six presses, so from F2 on each key finds another weapon
    // selected and has to drop it. For k = 1 the code is 0x3C, F2, and the one flag set must be
    // the fourth, 9MM.
    for (uint8_t k = 0; k < 6; ++k) {
        press(*g, static_cast<uint8_t>(0x3B + k));
        EXPECT_EQ(flags(*g), by_key[k]) << "F" << k + 1 << " after F" << int{k};
    }
    // This relies on the loop having ended with F6, 0x40: CO2 is still selected, and the repeated
    // key takes it off again.
    press(*g, 0x40);
    EXPECT_EQ(flags(*g), none) << "F6 twice leaves nothing selected";
}

TEST(DisplayWindow, ClearingBlanksTheInsideOnly) {
    struct Case {
        char adapter;
        uint16_t paint;
    };
    // 3 and 15 are the highest colours of a four-colour and a sixteen-colour mode. The whole
    // screen is painted with them, so a pixel that was cleared stands out from one left alone.
    for (const Case c : {Case{'1', 3}, Case{'2', 15}}) {
        auto g = std::make_unique<Game>();
        video::select_adapter(*g, static_cast<uint8_t>(c.adapter));
        video::fill_rect(*g, 0, 0, 319, 199, c.paint);
        g->display.fire_scope_live = 1;
        missions::clear_display_window(*g);
        EXPECT_EQ(g->display.fire_scope_live, 0);
        // The scan reaches 7 pixels past the inside at the left and right and 6 at the top and
        // bottom, so clearing too much is caught as well as clearing too little.
        for (uint16_t y = 160; y <= 196; ++y) {
            for (uint16_t x = 128; x <= 192; ++x) {
                const bool inside = x >= 135 && x <= 185 && y >= 166 && y <= 190;
                const uint8_t want = inside ? g->roles.instrument_black : c.paint;
                // A wrong edge could fail for many of the 2405 pixels scanned, so the first
                // mismatch ends the test.
                ASSERT_EQ(video::read_pixel(*g, x, y), want)
                    << "adapter " << c.adapter << " at " << x << "," << y;
            }
        }
    }
}

// Every dump the recorded flight printed, in order.
std::vector<json> run_script(const std::string& script) {
    const test_support::RunResult r = test_support::run_recorded(script);
    // An ASSERT cannot be used in a function that returns a value. A failed run is recorded here
    // and the caller goes on, which is why it checks the number of dumps before it indexes them.
    EXPECT_EQ(r.status, 0) << r.err;
    return r.dumps();
}

TEST(CommandsFlight, EngineAndPedalFromTheKeyboard) {
    const std::vector<json> dumps = run_script("keys_flight.txt");
    ASSERT_EQ(dumps.size(), 2u);

    const json& frame7 = dumps[0];
    EXPECT_EQ(frame7["frame_count"], 7);
    // Each '+' adds 100, so 400 means that four were acted on. One frame acts on one key and drops
    // the rest of the buffer, so a burst counts once however many keys it holds.
    EXPECT_EQ(frame7["engine_rpm"], 400) << "three single '+' and one of a burst of four keys";
    EXPECT_EQ(frame7["pedal"], 8) << "the '.' of the burst was lost";
    EXPECT_EQ(frame7["machine"]["keys_waiting"], 0);

    const json& frame10 = dumps[1];
    EXPECT_EQ(frame10["frame_count"], 10);
    EXPECT_EQ(frame10["engine_rpm"], 400);
    // One step up from 8: a '.' that arrives by itself is acted on, while the throttle stays at
    // 400.
    EXPECT_EQ(frame10["pedal"], 9);
}

}  // namespace
