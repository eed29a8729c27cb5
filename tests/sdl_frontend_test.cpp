// The window frontend's own logic: key translation, the host clock and the letterbox.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "frontends/common/host_clock.hpp"
#include "frontends/sdl/key_translator.hpp"
#include "frontends/sdl/window.hpp"
#include "pc/machine.hpp"
#include "test_support.hpp"

namespace {

SDL_Event press(SDL_Keycode sym, SDL_Scancode scancode, uint16_t mod = KMOD_NONE,
                bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event release(SDL_Keycode sym, SDL_Scancode scancode) {
    SDL_Event e = press(sym, scancode);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    return e;
}

SDL_Event text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

// The console codes a sequence of events types, in order.
std::vector<int> codes_of(std::initializer_list<SDL_Event> events) {
    sdl_frontend::KeyTranslator keys;
    pc::KeyboardBuffer keyboard;
    for (const SDL_Event& e : events) {
        keys.translate(e, keyboard);
    }
    return test_support::codes_waiting(keyboard);
}

TEST(SdlKeys, EachKeyTypesItsConsoleCodesOnce) {
    struct Case {
        const char* what;
        std::vector<int> got;
        std::vector<int> want;
    };
    const Case cases[] = {
        // Printable characters come from the layout's text, once, whatever key made them.
        {"n",
         codes_of({press(SDLK_n, SDL_SCANCODE_N), text("n"), release(SDLK_n, SDL_SCANCODE_N)}),
         {'n'}},
        {"shift =",
         codes_of({press(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT),
                   press(SDLK_EQUALS, SDL_SCANCODE_EQUALS, KMOD_LSHIFT), text("+")}),
         {'+'}},
        {"backslash",
         codes_of({press(SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH), text("\\")}),
         {'\\'}},
        {"AltGr backslash (German)",
         codes_of({press(SDLK_MODE, SDL_SCANCODE_RALT, KMOD_MODE),
                   press(0xDF, SDL_SCANCODE_MINUS, KMOD_MODE), text("\\")}),
         {'\\'}},
        {"Ctrl-Alt backslash (Windows AltGr)",
         codes_of({press(0xDF, SDL_SCANCODE_MINUS, KMOD_LCTRL | KMOD_RALT), text("\\")}),
         {'\\'}},
        {"space , . / -",
         codes_of({text(" "), text(","), text("."), text("/"), text("-")}),
         {' ', ',', '.', '/', '-'}},
        {"not ASCII", codes_of({press(0xE9, SDL_SCANCODE_2), text("\xC3\xA9")}), {}},
        // Keys without a character of their own come from the press.
        {"esc enter backspace tab",
         codes_of({press(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), press(SDLK_RETURN, SDL_SCANCODE_RETURN),
                   press(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE), press(SDLK_TAB, SDL_SCANCODE_TAB),
                   text("\t")}),
         {0x1B, 0x0D, 0x08, 0x09}},
        {"F1 F7 F10",
         codes_of({press(SDLK_F1, SDL_SCANCODE_F1), press(SDLK_F7, SDL_SCANCODE_F7),
                   press(SDLK_F10, SDL_SCANCODE_F10)}),
         {0, 0x3B, 0, 0x41, 0, 0x44}},
        {"grey arrows and paging keys",
         codes_of({press(SDLK_HOME, SDL_SCANCODE_HOME), press(SDLK_UP, SDL_SCANCODE_UP),
                   release(SDLK_UP, SDL_SCANCODE_UP), press(SDLK_PAGEUP, SDL_SCANCODE_PAGEUP),
                   press(SDLK_LEFT, SDL_SCANCODE_LEFT), release(SDLK_LEFT, SDL_SCANCODE_LEFT),
                   press(SDLK_RIGHT, SDL_SCANCODE_RIGHT), release(SDLK_RIGHT, SDL_SCANCODE_RIGHT),
                   press(SDLK_END, SDL_SCANCODE_END), press(SDLK_DOWN, SDL_SCANCODE_DOWN),
                   press(SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN)}),
         {0, 0x47, 0, 0x48, 0, 0x49, 0, 0x4B, 0, 0x4D, 0, 0x4F, 0, 0x50, 0, 0x51}},
        // The keypad steers with Num Lock off and types digits with it on; the text SDL sends
        // for a keypad digit is not typed a second time.
        {"keypad, Num Lock off",
         codes_of({press(SDLK_KP_7, SDL_SCANCODE_KP_7), press(SDLK_KP_2, SDL_SCANCODE_KP_2),
                   press(SDLK_KP_3, SDL_SCANCODE_KP_3)}),
         {0, 0x47, 0, 0x50, 0, 0x51}},
        {"keypad, Num Lock on",
         codes_of({press(SDLK_KP_1, SDL_SCANCODE_KP_1, KMOD_NUM), text("1"),
                   press(SDLK_KP_9, SDL_SCANCODE_KP_9, KMOD_NUM), text("9")}),
         {'1', '9'}},
        {"keypad, Num Lock on, shift held",
         codes_of({press(SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM | KMOD_LSHIFT)}),
         {0, 0x48}},
        {"keypad signs",
         codes_of({press(SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS), text("+"),
                   press(SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS), text("-")}),
         {'+', '-'}},
        // Alt with a letter: the letter's scan code and no character.
        {"Alt-P Alt-N Alt-S",
         codes_of({press(SDLK_p, SDL_SCANCODE_P, KMOD_LALT), text("p"),
                   press(SDLK_n, SDL_SCANCODE_N, KMOD_LALT), text("n"),
                   press(SDLK_s, SDL_SCANCODE_S, KMOD_RALT), text("s")}),
         {0, 0x19, 0, 0x31, 0, 0x1F}},
        {"Alt with a letter on a Cyrillic layout",
         codes_of({press(0x437, SDL_SCANCODE_P, KMOD_LALT), text("\xD0\xB7")}),
         {0, 0x19}},
        // The host's key repeat types the key again, each time once.
        {"held key",
         codes_of({press(SDLK_PERIOD, SDL_SCANCODE_PERIOD), text("."),
                   press(SDLK_PERIOD, SDL_SCANCODE_PERIOD, KMOD_NONE, true), text("."),
                   press(SDLK_PERIOD, SDL_SCANCODE_PERIOD, KMOD_NONE, true), text(".")}),
         {'.', '.', '.'}},
        {"held arrow",
         codes_of({press(SDLK_LEFT, SDL_SCANCODE_LEFT),
                   press(SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, true)}),
         {0, 0x4B, 0, 0x4B}},
        // Two arrows held together steer as the keypad's corner keys; the key repeat of the
        // second types the corner while the first is held, and the arrow alone again after.
        {"up and right held",
         codes_of({press(SDLK_UP, SDL_SCANCODE_UP), press(SDLK_RIGHT, SDL_SCANCODE_RIGHT),
                   press(SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, true),
                   release(SDLK_UP, SDL_SCANCODE_UP),
                   press(SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, true)}),
         {0, 0x48, 0, 0x49, 0, 0x49, 0, 0x4D}},
        {"the other three corners",
         codes_of({press(SDLK_LEFT, SDL_SCANCODE_LEFT), press(SDLK_UP, SDL_SCANCODE_UP),
                   release(SDLK_UP, SDL_SCANCODE_UP), press(SDLK_DOWN, SDL_SCANCODE_DOWN),
                   release(SDLK_LEFT, SDL_SCANCODE_LEFT), press(SDLK_RIGHT, SDL_SCANCODE_RIGHT)}),
         {0, 0x4B, 0, 0x47, 0, 0x4F, 0, 0x51}},
        // A key taken from its press does not swallow the next key's character.
        {"esc then a letter",
         codes_of(
             {press(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), press(SDLK_y, SDL_SCANCODE_Y), text("y")}),
         {0x1B, 'y'}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.want) << c.what;
    }
}

TEST(SdlKeys, ReboundKeysTypeTheirPcKey) {
    frontend_common::DosKeyMap map;
    std::string error;
    ASSERT_TRUE(map.bind("KeyQ", "F8", error)) << error;
    ASSERT_TRUE(map.bind("KeyA", "F7", error)) << error;
    ASSERT_TRUE(map.bind("F8", "None", error)) << error;
    ASSERT_TRUE(map.bind("KeyW", "ArrowUp", error)) << error;
    ASSERT_TRUE(map.bind("KeyD", "ArrowRight", error)) << error;
    EXPECT_FALSE(map.bind("KeyQ", "Fire", error));
    EXPECT_NE(error.find("'Fire'"), std::string::npos) << error;
    EXPECT_FALSE(map.bind("Joystick", "F8", error));

    sdl_frontend::KeyTranslator keys(map);
    pc::KeyboardBuffer keyboard;
    // The rebound keys' own characters are not typed as well; the others still are.
    for (const SDL_Event& e :
         {press(SDLK_q, SDL_SCANCODE_Q), text("q"), press(SDLK_F8, SDL_SCANCODE_F8),
          press(SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT), text("A"), press(SDLK_z, SDL_SCANCODE_Z),
          text("z"), press(SDLK_w, SDL_SCANCODE_W), text("w"), press(SDLK_d, SDL_SCANCODE_D),
          text("d")}) {
        keys.translate(e, keyboard);
    }
    EXPECT_EQ(test_support::codes_waiting(keyboard),
              (std::vector<int>{0, 0x42, 0, 0x41, 'z', 0, 0x48, 0, 0x49}));
}

// The key the smooth view's prediction takes as held: the one pressed last, once the keyboard's
// repeat has begun, as that repeat types it; none before, after it is let go or when another
// key is pressed.
TEST(SdlKeys, TheKeyHeldIsTheOneRepeating) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        std::vector<int> held;  // the held keystroke's ascii and scan, or none
    };
    const SDL_Event up = press(SDLK_UP, SDL_SCANCODE_UP);
    const SDL_Event up_again = press(SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, true);
    const SDL_Event plus = press(SDLK_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_NUM);
    const SDL_Event plus_again = press(SDLK_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_NUM, true);
    const SDL_Event slash = press(SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH);
    const SDL_Event slash_again = press(SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, KMOD_NONE, true);
    const Case cases[] = {
        {"pressed, not repeating yet", {up}, {}},
        {"repeating", {up, up_again}, {0, 0x48}},
        {"let go", {up, up_again, release(SDLK_UP, SDL_SCANCODE_UP)}, {}},
        {"another key let go", {up, up_again, release(SDLK_a, SDL_SCANCODE_A)}, {0, 0x48}},
        {"another key pressed", {up, up_again, plus}, {}},
        {"the keypad's +, repeating", {up, up_again, plus, plus_again}, {'+', 0x4E}},
        {"a character from the layout's text",
         {slash, text("\\"), slash_again, text("\\")},
         {'\\', 0x2B}},
        {"a character before its text repeats", {slash, text("\\")}, {}},
    };
    for (const Case& c : cases) {
        sdl_frontend::KeyTranslator keys;
        pc::KeyboardBuffer keyboard;
        for (const SDL_Event& e : c.events) {
            keys.translate(e, keyboard);
        }
        std::vector<int> held;
        for (const pc::Keystroke k : keys.held()) {
            held = {k.ascii, k.scan};
        }
        EXPECT_EQ(held, c.held) << c.what;
    }
    // The window losing the keyboard lets every key go.
    sdl_frontend::KeyTranslator keys;
    pc::KeyboardBuffer keyboard;
    keys.translate(up, keyboard);
    keys.translate(up_again, keyboard);
    keys.release_all();
    EXPECT_TRUE(keys.held().empty());
}

TEST(SdlKeys, UsScanCodes) {
    struct Case {
        char ascii;
        uint8_t scan;
    };
    const Case cases[] = {{'1', 0x02}, {'+', 0x0D},  {'q', 0x10}, {'P', 0x19}, {'a', 0x1E},
                          {'~', 0x29}, {'\\', 0x2B}, {'z', 0x2C}, {'/', 0x35}, {' ', 0x39}};
    for (const Case& c : cases) {
        EXPECT_EQ(sdl_frontend::us_scan_code(static_cast<uint8_t>(c.ascii)), c.scan) << c.ascii;
    }
    EXPECT_EQ(sdl_frontend::us_scan_code(0xE9), 0);
}

TEST(SdlClock, CountsConvertExactlyOverLongRuns) {
    // A nanosecond counter after ten hours and a half second: a product of the count and the
    // timer rate would have overflowed long before.
    const uint64_t ns = 36'000'500'000'000;
    EXPECT_EQ(frontend_common::clocks_from_counts(ns, 1'000'000'000),
              uint64_t{36'000} * 1'193'182 + 596'591);
    // A counter at the PC's own rate gives its counts back; one at 10 MHz rounds down.
    EXPECT_EQ(frontend_common::clocks_from_counts(123'456'789'012, pc::timer_hz), 123'456'789'012u);
    EXPECT_EQ(frontend_common::clocks_from_counts(9'999'999, 10'000'000), 1'193'181u);
    EXPECT_EQ(frontend_common::clocks_from_counts(10'000'000, 10'000'000), 1'193'182u);
}

TEST(SdlClock, DosShowsTheLocalTimeOfDay) {
    struct Case {
        uint32_t ms;
        pc::DosTime time;
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0}},
        {12 * 3'600'000 + 34 * 60'000 + 56'780, {12, 34, 56, 78}},
        {23 * 3'600'000 + 59 * 60'000 + 59'990, {23, 59, 59, 99}},
        {86'400'000, {23, 59, 59, 99}},  // a leap second stays in the day
    };
    for (const Case& c : cases) {
        const uint64_t clocks = frontend_common::clocks_at_time_of_day(c.ms);
        ASSERT_LT(clocks, pc::clocks_per_day) << c.ms;
        const pc::DosTime t =
            pc::time_of_day_from_ticks(static_cast<uint32_t>(clocks / pc::clocks_per_tick));
        const int want =
            ((c.time.hours * 60 + c.time.minutes) * 60 + c.time.seconds) * 100 + c.time.hundredths;
        const int got = ((t.hours * 60 + t.minutes) * 60 + t.seconds) * 100 + t.hundredths;
        // The DOS clock moves in ticks of 5 or 6 hundredths and shows the last tick's time, cut to
        // the hundredth.
        EXPECT_LE(got, want) << c.ms;
        EXPECT_GE(got, want - 6) << c.ms;
    }
}

TEST(SdlWindow, PictureIsFourByThreeCentred) {
    struct Case {
        int width, height;
        SDL_Rect rect;
    };
    const Case cases[] = {
        {960, 720, {0, 0, 960, 720}},   {1280, 720, {160, 0, 960, 720}},
        {800, 800, {0, 100, 800, 600}}, {1921, 1080, {240, 0, 1440, 1080}},
        {641, 480, {0, 0, 640, 480}},   {0, 480, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const SDL_Rect r = sdl_frontend::picture_rect(c.width, c.height);
        EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h}),
                  (std::vector<int>{c.rect.x, c.rect.y, c.rect.w, c.rect.h}))
            << c.width << "x" << c.height;
    }
}

}  // namespace
