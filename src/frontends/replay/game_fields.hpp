// The fields of each of the game's records, listed once: for the state dumps, the replays'
// checksums and the save states alike.
#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "shell/game.hpp"

// A record added to the game gets its line here; the dump, the checksum and the save state
// then all see it.
#define HL_GAME_STATE_FIELDS                                                                      \
    video_mode, video_segment, joystick_present, mission_number, frame_count, mission_over,       \
        mission_finished, mission_success, heli_destroyed, quit_requested, at_base,               \
        threat_range_base, threat_range, wind_speed, wind_direction, wind_speed_max, clock_hours, \
        clock_minutes, clock_seconds, clock_hundredths
// The order of the names is the order in which the visitor gets the values. Moving a name changes
// the state checksum, so replays recorded before the move no longer match.
#define HL_HELI_STATE_FIELDS                                                                      \
    heli_x_fixed, heli_z_fixed, heli_x, heli_z, altitude, climb_rate, airspeed, target_airspeed,  \
        heading, bank, view_roll, cyclic_pitch, horizon_y, engine_rpm, engine_rpm_max, rotor_rpm, \
        rotor_spinup_step, collective, collective_limit, pedal, fuel
#define HL_SOUND_STATE_FIELDS sound_enabled, rotor_sound_active, rotor_pulse_start, rotor_pulse_end
#define HL_INPUT_STATE_FIELDS direction_key, function_key, joy_centre_x, joy_centre_y
#define HL_NAVIGATION_STATE_FIELDS                                                          \
    radio_frequency, base_beacon_frequency, home_beacon_frequency, rescue_beacon_frequency, \
        home_beacon_x, home_beacon_z, rescue_beacon_x, rescue_beacon_z, nav_target_x, nav_target_z
// With rng_state in the list, two runs that hold different values here get different state
// checksums even while their screens still look the same.
#define HL_RANDOM_STATE_FIELDS rng_state
#define HL_VECTOR_WORK_FIELDS vec_x, vec_y, vec_z, vec_length
#define HL_DRAW_CONTEXT_FIELDS                                                          \
    pen_colour, pen_x, pen_y, x1, y1, x2, y2, line_error, line_straight, line_diagonal, \
        line_row_step, line_y_major
#define HL_COLOUR_ROLES_FIELDS                                                                    \
    frame_black, sky, ground, label, lamp_on, lamp_frame, readout, message, radar_screen,         \
        radar_marker, grid_colour, gauge_frame, alarm, caution, normal, crash_dark, crash_bright, \
        crash_fire, crash_glow, panel, instrument_black, box_face, flash
// A record held inside another record, or in an array, needs a list of its own just as the outer
// ones do: visit() hands everything that is not an integer, an enumeration or a std::array to
// visit_record.
#define HL_VIEW_POINT_FIELDS x, y, z
#define HL_SPAN_ROW_FIELDS least_x, greatest_x
#define HL_VIEW_STATE_FIELDS                                                                \
    view_yaw, sin_yaw, cos_yaw, sin_roll, cos_roll, item_shift, near_limit, view_x, view_y, \
        view_z, edge_from, edge_to, span_table, span_top, span_bottom, shot_near
#define HL_OBJECT_PASS_STATE_FIELDS draw_count, objects_seen
#define HL_MISSION_STATE_FIELDS                                                                 \
    object_list, ground_list, shooter_list, compass_error, temperature, allied_hit, bases_left, \
        renegade_route, base_destroyed, reinforcement_frame, pickup_x, pickup_z, pow_total,     \
        pows_loaded, pows_killed, camp_breached, ships_left, hostile_ships_left,                \
        allied_ships_left, enemy_units_left, fire_x, fire_z, fire_intensity, saved_sky_colour,  \
        saved_ground_colour
#define HL_FAILURE_STATE_FIELDS \
    hull_points, fault_count, repair_index, gauge_levels, engine_load, lamp_flags
#define HL_MAP_DOT_FIELDS x, y
#define HL_INSTRUMENT_STATE_FIELDS                                                              \
    engine_rpm_text, rotor_rpm_text, altitude_text, airspeed_text, climb_text, home_range_text, \
        wind_text, temperature_text, missile_text, heading_text, fixed_text, base_bearing_text, \
        rescue_bearing_text, home_beacon_bearing_text, frequency_text, clock_hours_text,        \
        clock_minutes_text, fixed_readout_value, map_dot, clock_shown
#define HL_TARGET_STATE_FIELDS target_table, target_count, target_index
#define HL_PLAYER_SHOT_FIELDS life, target, speed, pitch, heading, x, y, z, model
#define HL_ENEMY_SHOT_FIELDS life, speed, pitch, heading, x, y, z, model
#define HL_SHOT_STATE_FIELDS \
    player_shots, player_shot_count, enemy_shots, enemy_shot_count, hit_kind, missile_bearing
#define HL_STEERED_CRAFT_FIELDS heading, turn_step, x_fixed, altitude, z_fixed
// The first five names repeat HL_STEERED_CRAFT_FIELDS. A record is visited by its own list alone,
// so a name added to one of the two lists does not reach the other.
#define HL_LEAD_CRAFT_FIELDS \
    heading, turn_step, x_fixed, altitude, z_fixed, speed, target_x, target_altitude, target_z
#define HL_STEERED_CRAFT_STATE_FIELDS lead_craft, hunter_craft
#define HL_WEAPON_SLOT_FIELDS selected, count
#define HL_WEAPON_STATE_FIELDS stores, gun_fired, target_lamp3
#define HL_DISPLAY_STATE_FIELDS fire_scope_live
// `text` goes through visit() like the numbers beside it, so it must be of a type visit() can take
// apart, such as a std::array of characters; a std::string would find no visit_record and not
// compile.
#define HL_READOUT_TEXT_FIELDS x, y, text

namespace game_fields {

// Calls visitor(value) for every field of a record, in the listed order, and descends into
// arrays and nested records; the visitor sees only integers (and enumerations).
template <class T, class V>
void visit(T& value, V& visitor);

// `record` and `visitor` are the parameters of the visit_record that HL_DEFINE_VISIT writes around
// this. The semicolon belongs to the macro, since the pasted calls follow each other with nothing
// between them. A qualified call in a template is looked up where the template is written, which
// is why visit() is declared above and defined only further down.
#define HL_VISIT_FIELD(field) game_fields::visit(record.field, visitor);
// Writes two visit_record overloads for a type, one for a record that may be changed and one for a
// const record. The checksum walks a const Game and needs the second; a visitor that assigns to
// the fields needs the first. Both expand the same list, so reading and writing go through the
// fields in the same order. For SpanRow the body becomes a visit of record.least_x, then one of
// record.greatest_x.
#define HL_DEFINE_VISIT(Type, ...)                                             \
    template <class V>                                                         \
    void visit_record(Type& record, V& visitor) {                              \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(HL_VISIT_FIELD, __VA_ARGS__)) \
    }                                                                          \
    template <class V>                                                         \
    void visit_record(const Type& record, V& visitor) {                        \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(HL_VISIT_FIELD, __VA_ARGS__)) \
    }

// These lines must stand before the definition of visit(), whose plain call of visit_record has to
// find the overloads. A field list without its line here is visited by nobody, and a record of
// that type reached through visit() does not compile.
HL_DEFINE_VISIT(GameState, HL_GAME_STATE_FIELDS)
HL_DEFINE_VISIT(HeliState, HL_HELI_STATE_FIELDS)
HL_DEFINE_VISIT(SoundState, HL_SOUND_STATE_FIELDS)
HL_DEFINE_VISIT(InputState, HL_INPUT_STATE_FIELDS)
HL_DEFINE_VISIT(NavigationState, HL_NAVIGATION_STATE_FIELDS)
HL_DEFINE_VISIT(RandomState, HL_RANDOM_STATE_FIELDS)
HL_DEFINE_VISIT(VectorWork, HL_VECTOR_WORK_FIELDS)
HL_DEFINE_VISIT(DrawContext, HL_DRAW_CONTEXT_FIELDS)
HL_DEFINE_VISIT(ColourRoles, HL_COLOUR_ROLES_FIELDS)
HL_DEFINE_VISIT(ViewPoint, HL_VIEW_POINT_FIELDS)
HL_DEFINE_VISIT(SpanRow, HL_SPAN_ROW_FIELDS)
HL_DEFINE_VISIT(ViewState, HL_VIEW_STATE_FIELDS)
HL_DEFINE_VISIT(ObjectPassState, HL_OBJECT_PASS_STATE_FIELDS)
HL_DEFINE_VISIT(MissionState, HL_MISSION_STATE_FIELDS)
HL_DEFINE_VISIT(FailureState, HL_FAILURE_STATE_FIELDS)
HL_DEFINE_VISIT(MapDot, HL_MAP_DOT_FIELDS)
HL_DEFINE_VISIT(ReadoutText, HL_READOUT_TEXT_FIELDS)
HL_DEFINE_VISIT(InstrumentState, HL_INSTRUMENT_STATE_FIELDS)
HL_DEFINE_VISIT(TargetState, HL_TARGET_STATE_FIELDS)
HL_DEFINE_VISIT(PlayerShot, HL_PLAYER_SHOT_FIELDS)
HL_DEFINE_VISIT(EnemyShot, HL_ENEMY_SHOT_FIELDS)
HL_DEFINE_VISIT(ShotState, HL_SHOT_STATE_FIELDS)
HL_DEFINE_VISIT(SteeredCraft, HL_STEERED_CRAFT_FIELDS)
HL_DEFINE_VISIT(LeadCraft, HL_LEAD_CRAFT_FIELDS)
HL_DEFINE_VISIT(SteeredCraftState, HL_STEERED_CRAFT_STATE_FIELDS)
HL_DEFINE_VISIT(WeaponSlot, HL_WEAPON_SLOT_FIELDS)
HL_DEFINE_VISIT(WeaponState, HL_WEAPON_STATE_FIELDS)
HL_DEFINE_VISIT(DisplayState, HL_DISPLAY_STATE_FIELDS)

#undef HL_DEFINE_VISIT
#undef HL_VISIT_FIELD

template <class T>
struct is_std_array : std::false_type {};
// Matches only a std::array that is not const itself, so visit() takes the const off the type
// before it asks. A built-in array does not match and would be treated as a record.
template <class T, std::size_t N>
struct is_std_array<std::array<T, N>> : std::true_type {};

template <class T, class V>
void visit(T& value, V& visitor) {
    using Plain = std::remove_const_t<T>;
    if constexpr (std::is_integral_v<Plain> || std::is_enum_v<Plain>) {
        visitor(value);
    } else if constexpr (is_std_array<Plain>::value) {
        // A visitor that takes bytes whole (a checksum a word at a time) is handed an array of
        // bytes at once; the others see each byte.
        if constexpr (std::is_same_v<std::remove_const_t<typename Plain::value_type>, uint8_t> &&
                      requires { visitor.bytes(value); }) {
            visitor.bytes(value);
        } else {
            for (auto& element : value) {
                visit(element, visitor);
            }
        }
    } else {
        visit_record(value, visitor);
    }
}

// Every record of the program's memory that a mission's course depends on, with the world data,
// its backup and the CGA back buffer, listed once: `visitor(a.record, b.record)` for each, in a
// fixed order, of two games at once (a save state's copy) or of one game twice.
template <class A, class B, class V>
void visit_records(A& a, B& b, V& visitor) {
    visitor(a.state, b.state);
    visitor(a.heli, b.heli);
    visitor(a.sound, b.sound);
    visitor(a.input, b.input);
    visitor(a.navigation, b.navigation);
    visitor(a.random, b.random);
    visitor(a.vector, b.vector);
    visitor(a.draw, b.draw);
    visitor(a.roles, b.roles);
    visitor(a.view, b.view);
    visitor(a.objects, b.objects);
    visitor(a.mission, b.mission);
    visitor(a.failures, b.failures);
    visitor(a.instruments, b.instruments);
    visitor(a.targets, b.targets);
    visitor(a.shots, b.shots);
    visitor(a.craft, b.craft);
    visitor(a.weapons, b.weapons);
    visitor(a.display, b.display);
    visitor(a.world_data, b.world_data);
    visitor(a.world_data_backup, b.world_data_backup);
    visitor(a.cga_back_buffer, b.cga_back_buffer);
}

// Every field of those records; of the object pass only what it keeps between frames (the draw
// list is left out, as each frame builds it anew).
template <class G, class V>
void visit_game(G& g, V& visitor) {
    auto fields = [&visitor](auto& record, auto&) { visit(record, visitor); };
    visit_records(g, g, fields);
}

}  // namespace game_fields
