// The title screen with its fly-over of the title scene.
#include "shell/title.hpp"

#include "controls/keyboard.hpp"
#include "shell/frame_clock.hpp"
#include "shell/framed_box.hpp"
#include "shell/game.hpp"
#include "shell/reset.hpp"
#include "video/adapter.hpp"
#include "video/spans.hpp"
#include "video/text.hpp"
#include "world/object_drawing.hpp"

namespace shell {

namespace {

struct CreditLine {
    uint16_t y;
    const char* text;
};

constexpr CreditLine credit_lines[] = {
    {136, " HELICOPTER FLIGHT & COMBAT"},
    {152, "  SIX MISSIONS, ONE PILOT"},
    {168, "  WRITTEN BY THE CREW OF"},
    {176, "   THE HOVERLANCE PROJECT"},
};

// The fly-over passes the letters from the home base until this far north.
constexpr uint16_t fly_over_end_z = 26624;
constexpr uint16_t fly_over_step = 100;

}  // namespace

void show_title(Game& g) {
    reset_game_state(g);
    // Set after the reset, which would put the altitude back to 0.
    g.heli.altitude = 425;

    video::fill_rect(g, 0, 0, 319, 29, 0);
    video::fill_rect(g, 0, 110, 319, 199, 0);
    const uint16_t box_colour = g.state.video_mode == 4 ? 2 : 4;
    video::outline_rect(g, 96, 4, 224, 20, box_colour);
    video::outline_rect(g, 40, 128, 280, 192, box_colour);
    video::draw_string(g, 112, 8, g.roles.panel, "HOVERLANCE II");
    for (const CreditLine& line : credit_lines) {
        video::draw_string(g, 48, line.y, g.roles.panel, line.text);
    }

    mark_frame_time(g);
    // heli_z climbs from 16384 by 100 a pass and first reaches 26624 after 103 passes, at 26684.
    // With 15 hundredths or more a pass, the flight takes at least 15 seconds.
    do {
        wait_for_frame(g);
        mark_frame_time(g);
        // Wipes the previous pass's letters. Only this middle band is repainted, so the title and
        // credits drawn before the loop stay as they are.
        video::fill_rect(g, 0, 29, 319, 110, 1);
        world::draw_title_list(g);
        video::present_frame(g);
        g.heli.heli_z = static_cast<uint16_t>(g.heli.heli_z + fly_over_step);
    } while (g.heli.heli_z < fly_over_end_z);

    const uint16_t face = g.roles.box_face;
    // draw_framed_box takes its face colour from the roles, so the role is swapped for this one
    // box and put back straight after.
    g.roles.box_face = g.roles.panel;
    draw_framed_box(g, 40, 56, 280, 80);
    g.roles.box_face = face;
    video::draw_string(g, 48, 64, g.roles.panel, "   Press any key to start. ");
    video::present_frame(g);

    controls::wait_for_any_key(g);
    // Undoes the altitude and heli_z the fly-over left behind, so the first mission starts from
    // the home position.
    reset_game_state(g);
}

}  // namespace shell
