// The whole game state as JSON: one member per field, named as the code names it.
#include "frontends/headless/state_dump.hpp"

#include <string>

#include "shell/game.hpp"

// A readout as its place and the text it shows.
void to_json(nlohmann::json& j, const ReadoutText& r) {
    j = {{"x", r.x}, {"y", r.y}, {"text", std::string(r.view())}};
}
void from_json(const nlohmann::json& j, ReadoutText& r) {
    r = make_readout(j.at("x").get<uint16_t>(), j.at("y").get<uint16_t>(),
                     j.at("text").get<std::string>());
}

// Each record's fields, by name. A record added to the game gets its line here.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(GameState, video_mode, video_segment, joystick_present,
                                   mission_number, frame_count, mission_over, mission_finished,
                                   mission_success, heli_destroyed, quit_requested, at_base,
                                   threat_range_base, threat_range, wind_speed, wind_direction,
                                   wind_speed_max, clock_hours, clock_minutes, clock_seconds,
                                   clock_hundredths)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(HeliState, heli_x_fixed, heli_z_fixed, heli_x, heli_z, altitude,
                                   climb_rate, airspeed, target_airspeed, heading, bank, view_roll,
                                   cyclic_pitch, horizon_y, engine_rpm, engine_rpm_max, rotor_rpm,
                                   rotor_spinup_step, collective, collective_limit, pedal, fuel)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SoundState, sound_enabled, rotor_sound_active, rotor_pulse_start,
                                   rotor_pulse_end)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(InputState, direction_key, function_key, joy_centre_x,
                                   joy_centre_y)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(NavigationState, radio_frequency, base_beacon_frequency,
                                   home_beacon_frequency, rescue_beacon_frequency, home_beacon_x,
                                   home_beacon_z, rescue_beacon_x, rescue_beacon_z, nav_target_x,
                                   nav_target_z)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(RandomState, rng_state)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(DrawContext, pen_colour, pen_x, pen_y, x1, y1, x2, y2,
                                   line_error, line_straight, line_diagonal, line_row_step,
                                   line_y_major)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ColourRoles, frame_black, sky, ground, label, lamp_on,
                                   lamp_frame, readout, message, radar_screen, radar_marker,
                                   grid_colour, gauge_frame, alarm, caution, normal, crash_dark,
                                   crash_bright, crash_fire, crash_glow, panel, instrument_black,
                                   box_face, flash)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ViewPoint, x, y, z)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SpanRow, least_x, greatest_x)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ViewState, view_yaw, sin_yaw, cos_yaw, sin_roll, cos_roll,
                                   item_shift, near_limit, view_x, view_y, view_z, edge_from,
                                   edge_to, span_table, span_top, span_bottom, shot_near)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ObjectPassState, draw_count, objects_seen)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(MissionState, object_list, ground_list, shooter_list,
                                   compass_error, temperature, allied_hit, bases_left,
                                   renegade_route, base_destroyed, reinforcement_frame, pickup_x,
                                   pickup_z, pow_total, pows_loaded, pows_killed, camp_breached,
                                   ships_left, hostile_ships_left, allied_ships_left,
                                   enemy_units_left, fire_x, fire_z, fire_intensity,
                                   saved_sky_colour, saved_ground_colour)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(FailureState, hull_points, fault_count, repair_index,
                                   gauge_levels, engine_load, lamp_flags)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(MapDot, x, y)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(InstrumentState, engine_rpm_text, rotor_rpm_text, altitude_text,
                                   airspeed_text, climb_text, home_range_text, wind_text,
                                   temperature_text, missile_text, heading_text, fixed_text,
                                   base_bearing_text, rescue_bearing_text, home_beacon_bearing_text,
                                   frequency_text, clock_hours_text, clock_minutes_text,
                                   fixed_readout_value, map_dot, clock_shown)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TargetState, target_table, target_count, target_index)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(PlayerShot, life, target, speed, pitch, heading, x, y, z, model)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(EnemyShot, life, speed, pitch, heading, x, y, z, model)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ShotState, player_shots, player_shot_count, enemy_shots,
                                   enemy_shot_count, hit_kind, missile_bearing)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SteeredCraft, heading, turn_step, x_fixed, altitude, z_fixed)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(LeadCraft, heading, turn_step, x_fixed, altitude, z_fixed, speed,
                                   target_x, target_altitude, target_z)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SteeredCraftState, lead_craft, hunter_craft)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(WeaponSlot, selected, count)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(WeaponState, stores, gun_fired, target_lamp3)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(DisplayState, fire_scope_live)

namespace headless {

namespace {

// The records' fields side by side in one object, as the game sees them: all global.
void merge(nlohmann::json& into, const nlohmann::json& record) {
    for (const auto& [name, value] : record.items()) {
        into[name] = value;
    }
}

}  // namespace

nlohmann::json dump_state(Game& g) {
    nlohmann::json j = nlohmann::json::object();
    merge(j, g.state);
    merge(j, g.heli);
    merge(j, g.sound);
    merge(j, g.input);
    merge(j, g.navigation);
    merge(j, g.random);
    merge(j, g.draw);
    merge(j, g.roles);
    merge(j, g.view);
    merge(j, g.objects);
    merge(j, g.mission);
    merge(j, g.failures);
    merge(j, g.instruments);
    merge(j, g.targets);
    merge(j, g.shots);
    merge(j, g.craft);
    merge(j, g.weapons);
    merge(j, g.display);
    j["world_data"] = g.world_data;

    pc::Machine& m = g.pc;
    const uint64_t clocks = m.now_clocks();
    const pc::DosTime t = pc::time_of_day_from_ticks(
        static_cast<uint32_t>(clocks / pc::clocks_per_tick % pc::ticks_per_day));
    j["machine"] = {
        {"clocks", clocks},
        {"bios_tick_count", clocks / pc::clocks_per_tick % pc::ticks_per_day},
        {"time_of_day", {t.hours, t.minutes, t.seconds, t.hundredths}},
        {"keys_waiting", m.keyboard().keys_waiting()},
        {"video_mode", m.video().mode()},
        {"port61", m.speaker().read_port61()},
        {"tick_hook_installed", m.tick_hook_installed()},
    };
    return j;
}

}  // namespace headless
