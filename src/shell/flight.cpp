// A mission from the pad to its end: the pre-flight loop, the flight start and the frame loop.
#include "shell/flight.hpp"

#include "cockpit/failures.hpp"
#include "cockpit/gauges.hpp"
#include "cockpit/panel.hpp"
#include "cockpit/window_view.hpp"
#include "controls/commands.hpp"
#include "controls/joystick.hpp"
#include "controls/keyboard.hpp"
#include "controls/speaker.hpp"
#include "flight/flight_dynamics.hpp"
#include "missions/display_pages.hpp"
#include "missions/mission_rules.hpp"
#include "missions/weapons.hpp"
#include "shell/dialogs.hpp"
#include "shell/frame_clock.hpp"
#include "shell/game.hpp"
#include "shell/landing.hpp"
#include "shell/random.hpp"
#include "shell/reset.hpp"
#include "video/adapter.hpp"
#include "world/object_drawing.hpp"
#include "world/shots.hpp"

namespace shell {

namespace {

// The helicopter stands on its pad until '\'. Unpaced: nothing moves.
void pre_flight(Game& g) {
    for (;;) {
        cockpit::clear_to_sky(g);
        cockpit::draw_sky_and_ground(g);
        world::draw_ground_list(g);
        world::draw_object_list(g);
        cockpit::draw_cockpit_frame(g);
        cockpit::draw_window_post(g);
        cockpit::draw_panel_artwork(g);
        video::present_frame(g);
        // Stirs the generator while the player waits. start_flight later overwrites s0..s3 with
        // the time of day, so what survives of this is s4, which seed_random leaves alone.
        rng_next(g);
        const controls::KeyPoll key = controls::poll_key(g);
        if (!key.waiting) {
            g.pc.idle();
        } else if (key.code == controls::key_esc) {
            exit_to_dos(g);
        } else if (key.code == '\\') {
            return;
        }
    }
}

}  // namespace

void start_flight(Game& g) {
    g.pc.sti();
    controls::install_tick_hook(g);
    g.sound.rotor_sound_active = 1;
    g.sound.rotor_pulse_start = 1;
    cockpit::draw_all_instruments(g);
    // The mark is taken at the end of the start-up work because run_frame opens with
    // wait_for_frame, which measures from it. The same reading seeds the generator.
    const pc::DosTime now = mark_frame_time(g);
    seed_random(g, now);
}

namespace {

void crash_path(Game& g) {
    // The game state is already reset when crash_sequence returns. Keys pressed during the noise
    // and flashes are thrown away, so the message stays up until a new key.
    crash_sequence(g);
    controls::discard_pending_keys(g);
    controls::wait_for_any_key(g);
}

}  // namespace

// One pass of the frame loop, in the game's fixed order.
FrameEnd run_frame(Game& g) {
    GameState& s = g.state;
    HeliState& h = g.heli;

    // The wait measures from the previous frame's mark, so the new mark must follow it. Work done
    // in a frame counts towards the period: after 10 hundredths of work, at least 5 are left to
    // wait.
    wait_for_frame(g);
    mark_frame_time(g);
    s.frame_count = static_cast<uint16_t>(s.frame_count + 1);
    controls::gate_rotor_sound(g);
    if (s.heli_destroyed != 0) {
        crash_path(g);
        return FrameEnd::menu;
    }

    flight::update_vertical(g);
    if (h.climb_rate != 0) {
        // Altitude 3 with climb_rate -5 gives -2, which counts as touching down. At -5 it is still
        // a landing if airspeed is below 50; at -6 it is a crash.
        h.altitude = static_cast<int16_t>(static_cast<uint16_t>(h.altitude) +
                                          static_cast<uint16_t>(h.climb_rate));
        if (h.altitude > 0) {
            cockpit::show_altitude(g);
        } else if (touch_down_is_crash(g)) {
            crash_path(g);
            return FrameEnd::menu;
        } else {
            // land zeroes climb_rate and airspeed, the two values touch_down_is_crash judges by,
            // so the crash test has to come before it.
            land(g);
            check_base_landing(g);
            if (s.mission_over != 0) {
                controls::wait_for_any_key(g);  // keys typed before count
                reset_game_state(g);
                return FrameEnd::menu;
            }
            cockpit::show_altitude(g);
        }
    }
    s.threat_range = static_cast<uint16_t>(s.threat_range_base + static_cast<uint16_t>(h.altitude));
    missions::mission_rules(g);
    flight::move_helicopter(g);
    if (h.airspeed != h.target_airspeed) {
        h.airspeed =
            static_cast<int16_t>(h.airspeed < h.target_airspeed ? h.airspeed + 1 : h.airspeed - 1);
        cockpit::show_airspeed(g);
    }

    g.pc.key_step(s.frame_count);
    if (controls::handle_key(g) == controls::key_esc) {
        exit_dialog(g);  // N: the frame goes on here
    }
    if (s.quit_requested != 0) {
        if (quit_dialog(g)) {
            reset_game_state(g);
            return FrameEnd::menu;
        }
    }
    // Cleared after an N as well, or the same question would come up again in the next frame.
    s.quit_requested = 0;
    controls::discard_pending_keys(g);  // one key a frame: the rest of the type-ahead is lost

    if (s.joystick_present != 0) {
        controls::joystick_step(g);
    }
    controls::handle_function_key(g);
    flight::apply_attitude_controls(g);

    cockpit::draw_sky_and_ground(g);
    world::draw_ground_list(g);
    world::draw_object_list(g);

    auto& lamps = g.failures.lamp_flags;
    lamps[lamp_missile_alert] = 0;
    world::enemy_fire(g);

    // Cleared before the shots move, so the test below reacts to a hit of this frame and not to an
    // older one.
    g.mission.allied_hit = 0;
    if (g.shots.player_shot_count != 0) {
        world::move_player_shots(g);
        world::draw_player_shots(g);
        if (g.mission.allied_hit != 0) {
            missions::show_allied_hit_page(g);
            g.mission.allied_hit = 0;
        }
    }
    if (g.shots.enemy_shot_count != 0) {
        world::move_enemy_shots(g);
        world::draw_enemy_shots(g);
    }
    cockpit::show_missile_warning(g);

    g.weapons.gun_fired = 0;
    lamps[lamp_target_marked] = 0;
    if (lamps[lamp_target_lock] != 0 && g.weapons.target_lamp3 != 1 &&
        g.targets.target_count != 0) {
        lamps[lamp_target_marked] = 1;
        world::draw_target_marker(g);
    }
    missions::draw_target_panel(g);
    cockpit::draw_window_post(g);

    // Runs on even counts: after a reset the first frame is number 1 and skips it, number 2 runs
    // it. The wrap from 65535 to 0 keeps the alternation.
    if ((s.frame_count & 1) == 0) {
        flight::half_rate_update(g);
    }
    missions::refresh_fire_scope(g);
    cockpit::failure_step(g);
    video::present_frame(g);
    return FrameEnd::next_frame;
}

// Each way out of run_frame to the menu has reset the game state first, through crash_sequence or
// directly, so nothing is left to clear here.
void fly_mission(Game& g) {
    pre_flight(g);
    start_flight(g);
    while (run_frame(g) == FrameEnd::next_frame) {
    }
}

}  // namespace shell
