// The mission menu.
#include "shell/menu.hpp"

#include "controls/keyboard.hpp"
#include "missions/mission_setup.hpp"
#include "shell/dialogs.hpp"
#include "shell/framed_box.hpp"
#include "shell/game.hpp"
#include "shell/random.hpp"
#include "shell/reset.hpp"
#include "video/adapter.hpp"
#include "video/spans.hpp"
#include "video/text.hpp"

namespace shell {

namespace {

struct MenuText {
    uint16_t x;
    uint16_t y;
    const char* text;
};

// Positions are absolute and must stay inside the dark fields of the two boxes in draw_menu: y 12
// to 36 for the two heading lines, 64 to 144 for the rest.
constexpr MenuText menu_texts[] = {
    {112, 16, "HOVERLANCE II"},        {112, 24, "MISSION  MENU"},
    {96, 72, "1. RENEGADE"},           {96, 80, "2. P.O.W. RESCUE"},
    {96, 88, "3. GULF OF TERROR"},     {96, 96, "4. OIL BLAZE"},
    {96, 104, "5. BERMUDA TRIANGLE"},  {96, 112, "6. ANTARCTIC RESCUE"},
    {104, 128, "SELECT NUMBER:"},
};

void draw_menu(Game& g) {
    video::fill_rect(g, 0, 0, 319, 199, g.roles.panel);
    draw_framed_box(g, 100, 4, 228, 44);
    draw_framed_box(g, 40, 56, 288, 152);
    for (const MenuText& t : menu_texts) {
        video::draw_string(g, t.x, t.y, g.roles.panel, t.text);
    }
    video::present_frame(g);
}

// The generator is stirred once per poll, so the set-up draws from a state that depends on how
// long the player took to choose.
void choose_mission(Game& g) {
    for (;;) {
        rng_next(g);
        const controls::KeyPoll key = controls::poll_key(g);
        if (!key.waiting) {
            g.pc.idle();
            continue;
        }
        if (key.code == controls::key_esc) {
            exit_to_dos(g);
        }
        // Any other key falls through to the next poll. The digit's code less '0' is the number
        // itself, so '3' stores 3.
        if (key.code >= '1' && key.code <= '6') {
            g.state.mission_number = static_cast<uint8_t>(key.code - '0');
            // The set-up is handed nothing but g, so the number has to be in g.state before this
            // call.
            missions::mission_setup(g);
            return;
        }
    }
}

}  // namespace

// The restore must come first: choose_mission runs the mission's set-up, and copying the backup
// after that would undo whatever the set-up had changed in the world data.
void run_menu(Game& g) {
    restore_world_data(g);
    draw_menu(g);
    choose_mission(g);
}

}  // namespace shell
