// The card of keys the window shows over the picture: the game's keys and the window's own.
#include "frontends/sdl/key_card.hpp"

#include <algorithm>

#include "frontends/sdl/window_keys.hpp"

namespace sdl_frontend {

namespace {

// Builds the card as plain text lines in three parts: the game's keys, the window's keys and a
// replay's keys. The first and last come from fixed tables here, while the middle is gathered from
// window_keys(), so it follows that table. row() lays out each entry in two columns, and an empty
// string stands for a blank line.
struct Row {
    const char* keys;
    const char* does;
};

// The game's keys, as README lists them.
constexpr Row game_keys[] = {
    {"+ / -", "engine speed up / down"},
    {"F7 / F8", "collective down / up"},
    {", / .", "pedals left / right"},
    {"arrows, Home End PgUp PgDn", "cyclic (two arrows: diagonals)"},
    {"Space", "fire the selected weapon"},
    {"F1 .. F6", "select ATA 9MM TOW M75 RKT CO2"},
    {"/ / Tab", "next target / target lock"},
    {"L", "load the selected store (at a base)"},
    {"F9 / F10", "tune the radio down / up"},
    {"1 2 3", "steer to a tuned beacon"},
    {"H", "drop the home beacon here"},
    {"P N F S B I T", "display pages"},
    {"Backspace", "clear the display window"},
    {"\\", "take off (on the pad)"},
    {"Esc / Alt-N", "leave for DOS / quit the mission"},
    {"Alt-P / Alt-S", "pause / sound on and off"},
};

// A replay's keys while it is watched.
constexpr Row replay_keys[] = {
    {"Space", "pause and on again"},
    {". / Right", "paused: on one frame"},
    {"- / +", "slower / faster: x1/2 .. x8, as fast as it goes"},
    {"digits, Enter", "on to that frame, as fast as it goes"},
    {"Esc", "stop the replay"},
};

// Counted from the start of the line, with the leading space included.
constexpr size_t key_column = 28;

std::string row(const std::string& keys, const char* does) {
    std::string line = " " + keys;
    // Pads to the column but keeps at least one space: "arrows, Home End PgUp PgDn" is 26
    // characters, 27 with the leading space, and gets just one more to reach 28.
    line.resize(std::max(line.size() + 1, key_column), ' ');
    return line + does;
}

}  // namespace

std::vector<std::string> key_card_lines() {
    std::vector<std::string> lines{"#THE GAME'S KEYS"};
    for (const Row& r : game_keys) {
        lines.push_back(row(r.keys, r.does));
    }
    lines.push_back("");
    lines.push_back("#THE WINDOW'S KEYS");
    // One line an action, its keys together, in the order of the window's own table.
    WindowAction last{};
    // False until the first key is read, since the zero value in `last` could equal a real action.
    bool any = false;
    std::string keys;
    auto flush = [&] {
        if (any) {
            lines.push_back(row(keys, action_text(last)));
        }
    };
    for (const WindowKey& k : window_keys()) {
        // Joins neighbours only: an action that comes back later in the table starts a second
        // line.
        if (any && k.action == last) {
            keys += ", ";
            keys += k.label;
            continue;
        }
        flush();
        keys = k.label;
        last = k.action;
        any = true;
    }
    // The loop writes a group when the next one begins, so the last group is written here.
    flush();
    lines.push_back("");
    lines.push_back("#WATCHING A REPLAY");
    for (const Row& r : replay_keys) {
        lines.push_back(row(r.keys, r.does));
    }
    lines.push_back("");
    // Asks for the key's label, so the hint agrees with the window's key table.
    lines.push_back(std::string(" ") + key_label(WindowAction::key_card) +
                    " or Esc: back to the game");
    return lines;
}

}  // namespace sdl_frontend
