// The browser host's key translation: what the page's key events type into the DOS console.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "frontends/web/page_keys.hpp"
#include "pc/keyboard_buffer.hpp"
#include "test_support.hpp"

namespace {

using web_frontend::PageKey;

struct Event {
    PageKey key;
    bool released = false;
};

Event down(const char* code, const char* key) {
    return {PageKey{code, key}};
}
Event up(const char* code, const char* key) {
    return {PageKey{code, key}, true};
}
Event with(Event e, bool shift, bool ctrl, bool alt, bool alt_graph = false) {
    e.key.shift = shift;
    e.key.ctrl = ctrl;
    e.key.alt = alt;
    e.key.alt_graph = alt_graph;
    return e;
}
Event num_lock(Event e) {
    e.key.num_lock = true;
    return e;
}

// The console codes a sequence of key events types, in order.
std::vector<int> codes_of(std::initializer_list<Event> events) {
    web_frontend::PageKeys keys;
    pc::KeyboardBuffer keyboard;
    for (const Event& e : events) {
        if (e.released) {
            keys.key_up(e.key);
        } else {
            keys.key_down(e.key, keyboard);
        }
    }
    return test_support::codes_waiting(keyboard);
}

TEST(WebKeys, EachKeyTypesItsConsoleCodesOnce) {
    struct Case {
        const char* what;
        std::vector<int> got;
        std::vector<int> want;
    };
    const Case cases[] = {
        // Printable characters come from what the layout typed, whatever key made them.
        {"n \\ space",
         codes_of({down("KeyN", "n"), down("Backslash", "\\"), down("Space", " ")}),
         {'n', '\\', ' '}},
        {"shift =", codes_of({with(down("Equal", "+"), true, false, false)}), {'+'}},
        {"AltGr backslash (German)",
         codes_of({with(down("Minus", "\\"), false, true, true, true)}),
         {'\\'}},
        {"y on a German layout's Z key", codes_of({down("KeyZ", "y")}), {'y'}},
        {"a key only some keyboards have", codes_of({down("IntlBackslash", "<")}), {'<'}},
        {"not ASCII, a dead key",
         codes_of({down("Digit2", "\xC3\xA9"), down("BracketLeft", "Dead")}),
         {}},
        // Keys without a character of their own come from their place.
        {"esc enter backspace tab",
         codes_of({down("Escape", "Escape"), down("Enter", "Enter"), down("Backspace", "Backspace"),
                   down("Tab", "Tab")}),
         {0x1B, 0x0D, 0x08, 0x09}},
        {"F1 F7 F10",
         codes_of({down("F1", "F1"), down("F7", "F7"), down("F10", "F10")}),
         {0, 0x3B, 0, 0x41, 0, 0x44}},
        {"grey arrows",
         codes_of(
             {down("ArrowUp", "ArrowUp"), up("ArrowUp", "ArrowUp"), down("PageDown", "PageDown")}),
         {0, 0x48, 0, 0x51}},
        // The keypad steers with Num Lock off and types digits with it on.
        {"keypad, Num Lock off",
         codes_of({down("Numpad7", "Home"), down("Numpad3", "PageDown")}),
         {0, 0x47, 0, 0x51}},
        {"keypad, Num Lock on",
         codes_of({num_lock(down("Numpad1", "1")), num_lock(down("Numpad9", "9"))}),
         {'1', '9'}},
        // Alt with a letter: the letter's scan code and no character, on any layout.
        {"Alt-P Alt-N Alt-S",
         codes_of({with(down("KeyP", "p"), false, false, true),
                   with(down("KeyN", "n"), false, false, true),
                   with(down("KeyS", "s"), false, false, true)}),
         {0, 0x19, 0, 0x31, 0, 0x1F}},
        {"Alt-P on a Cyrillic layout",
         codes_of({with(down("KeyP", "\xD0\xB7"), false, false, true)}),
         {0, 0x19}},
        // Two arrows held together steer as the keypad's corner keys.
        {"up and right held",
         codes_of({down("ArrowUp", "ArrowUp"), down("ArrowRight", "ArrowRight"),
                   up("ArrowUp", "ArrowUp"), down("ArrowRight", "ArrowRight")}),
         {0, 0x48, 0, 0x49, 0, 0x4D}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.want) << c.what;
    }
}

}  // namespace
