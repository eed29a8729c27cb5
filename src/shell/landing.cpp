// Landing, crash and the end of a mission.
#include "shell/landing.hpp"

#include "cockpit/window_view.hpp"
#include "controls/speaker.hpp"
#include "data/base_table.hpp"
#include "math/vector_length.hpp"
#include "missions/display_pages.hpp"
#include "shell/framed_box.hpp"
#include "shell/game.hpp"
#include "shell/random.hpp"
#include "shell/reset.hpp"
#include "video/adapter.hpp"
#include "video/spans.hpp"
#include "video/text.hpp"

namespace shell {

bool touch_down_is_crash(const Game& g) {
    return g.heli.climb_rate < -5 || g.heli.airspeed >= 50;
}

void land(Game& g) {
    HeliState& h = g.heli;
    h.altitude = 0;
    h.airspeed = 0;
    h.climb_rate = 0;
    h.bank = 0;
    h.view_roll = 0;
    h.cyclic_pitch = 0;
    g.view.item_shift = 0;
    h.horizon_y = 100;
}

namespace {

// A base counts as the landing base from this distance inward.
constexpr int16_t base_radius = 256;

// The crash noise waits this many empty loop passes between its random clicks.
constexpr uint32_t noise_step_spins = 12288;
constexpr int noise_steps = 96;

void end_of_mission(Game& g) {
    g.sound.rotor_sound_active = 0;
    g.sound.rotor_pulse_start = 1;
    controls::speaker_off(g);
    video::fill_rect(g, 52, 40, 268, 88, 0);
    video::outline_rect(g, 52, 40, 268, 88, g.roles.panel);
    video::draw_string(g, 80, 56, g.roles.panel,
                       g.state.mission_success != 0 ? "MISSION SUCCESSFUL!" : "   MISSION OVER");
    video::draw_string(g, 56, 72, g.roles.panel, "Press any key to continue.");
    missions::status_screen(g);
    video::present_frame(g);
    g.state.mission_over = 1;
}

// The speaker clicks at random: bit 1 of the high byte of each number decides.
void explosion_noise(Game& g) {
    for (int step = 0; step < noise_steps; ++step) {
        g.pc.spin(noise_step_spins);
        const uint16_t r = rng_next(g);
        uint8_t port = g.pc.in(0x61);
        if ((r >> 8) & 0x02) {
            port ^= 0x02;
        }
        g.pc.out(0x61, port & 0xFE);
    }
    g.pc.out(0x61, g.pc.in(0x61) & 0xFC);
}

struct CrashFlash {
    uint16_t ColourRoles::*frame;
    uint16_t ColourRoles::*view;
    bool post;
};

// White frame round a black view; yellow round red; black round white.
constexpr CrashFlash crash_flashes[] = {
    {&ColourRoles::crash_bright, &ColourRoles::crash_dark, false},
    {&ColourRoles::crash_glow, &ColourRoles::crash_fire, false},
    {&ColourRoles::crash_dark, &ColourRoles::crash_bright, true},
};

}  // namespace

void check_base_landing(Game& g) {
    g.state.at_base = 0;
    bool found = false;
    for (const BasePosition& base : base_table) {
        g.vector.vec_x = static_cast<int16_t>(static_cast<uint16_t>(base.x - g.heli.heli_x));
        g.vector.vec_y = 0;
        g.vector.vec_z = static_cast<int16_t>(static_cast<uint16_t>(base.z - g.heli.heli_z));
        if (math::vector_length(g) < base_radius) {
            found = true;
            break;
        }
    }
    if (!found) {
        return;  // down in the open: the helicopter can take off again
    }
    g.state.at_base = 1;
    missions::show_at_base_page(g);
    if (g.state.mission_finished == 0) {
        return;  // refuelling, repairs and loading while the mission goes on
    }
    end_of_mission(g);
}

void crash_sequence(Game& g) {
    // A fatal hit's flash must not colour the crash's own flashes.
    g.shots.hit_kind = 0;
    ColourRoles& r = g.roles;
    video::fill_rect(g, 0, 0, 319, 199, r.panel);
    video::present_frame(g);
    g.sound.rotor_sound_active = 0;
    if (g.sound.sound_enabled != 0) {
        explosion_noise(g);
    }
    controls::speaker_off(g);
    g.sound.rotor_sound_active = 0;
    g.sound.rotor_pulse_start = 1;  // whatever the noise left, the next flight starts a pulse

    const uint16_t frame_black = r.frame_black;
    const uint16_t sky = r.sky;
    const uint16_t ground = r.ground;
    for (int burst = 0; burst < 4; ++burst) {
        for (const CrashFlash& flash : crash_flashes) {
            r.frame_black = r.*flash.frame;
            r.sky = r.ground = r.*flash.view;
            cockpit::draw_sky_and_ground(g);
            cockpit::draw_cockpit_frame(g);
            if (flash.post) {
                cockpit::draw_window_post(g);
            }
            video::present_frame(g);
        }
    }
    r.frame_black = frame_black;
    r.sky = sky;
    r.ground = ground;

    video::fill_rect(g, 0, 0, 319, 199, r.panel);
    draw_framed_box(g, 44, 40, 276, 88);
    video::draw_string(g, 96, 56, r.panel, "MISSION FAILED");
    video::draw_string(g, 56, 72, r.panel, "Press any key to continue.");
    video::present_frame(g);
    reset_game_state(g);
}

}  // namespace shell
