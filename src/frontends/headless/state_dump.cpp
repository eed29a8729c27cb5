// The whole game state as JSON: one member per field, named as the code names it.
#include "frontends/headless/state_dump.hpp"

#include <string>

#include "frontends/replay/game_fields.hpp"
#include "shell/game.hpp"

// A readout as its place and the text it shows.
void to_json(nlohmann::json& j, const ReadoutText& r) {
    // Each inner pair starts with a string, so the braces make a JSON object and not an array.
    // from_json asks for the same three names.
    j = {{"x", r.x}, {"y", r.y}, {"text", std::string(r.view())}};
}
void from_json(const nlohmann::json& j, ReadoutText& r) {
    // at() throws when a member is missing, so an incomplete readout never reaches make_readout.
    r = make_readout(j.at("x").get<uint16_t>(), j.at("y").get<uint16_t>(),
                     j.at("text").get<std::string>());
}

// Each record's fields, by name, as game_fields lists them.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(GameState, HL_GAME_STATE_FIELDS)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(HeliState, HL_HELI_STATE_FIELDS)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SoundState, HL_SOUND_STATE_FIELDS)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(InputState, HL_INPUT_STATE_FIELDS)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(NavigationState, HL_NAVIGATION_STATE_FIELDS)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(RandomState, HL_RANDOM_STATE_FIELDS)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(DrawContext, HL_DRAW_CONTEXT_FIELDS)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ColourRoles, HL_COLOUR_ROLES_FIELDS)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ViewPoint, HL_VIEW_POINT_FIELDS)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SpanRow, HL_SPAN_ROW_FIELDS)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ViewState, HL_VIEW_STATE_FIELDS)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ObjectPassState, HL_OBJECT_PASS_STATE_FIELDS)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(MissionState, HL_MISSION_STATE_FIELDS)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(FailureState, HL_FAILURE_STATE_FIELDS)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(MapDot, HL_MAP_DOT_FIELDS)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(InstrumentState, HL_INSTRUMENT_STATE_FIELDS)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(TargetState, HL_TARGET_STATE_FIELDS)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(PlayerShot, HL_PLAYER_SHOT_FIELDS)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(EnemyShot, HL_ENEMY_SHOT_FIELDS)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ShotState, HL_SHOT_STATE_FIELDS)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SteeredCraft, HL_STEERED_CRAFT_FIELDS)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(LeadCraft, HL_LEAD_CRAFT_FIELDS)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SteeredCraftState, HL_STEERED_CRAFT_STATE_FIELDS)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(WeaponSlot, HL_WEAPON_SLOT_FIELDS)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(WeaponState, HL_WEAPON_STATE_FIELDS)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(DisplayState, HL_DISPLAY_STATE_FIELDS)

namespace headless {

namespace {

// The records' fields side by side in one object, as the game sees them: all global.
void merge(nlohmann::json& into, const nlohmann::json& record) {
    // Field names have to differ between the records: a name that comes twice keeps the value
    // merged last.
    for (const auto& [name, value] : record.items()) {
        into[name] = value;
    }
}

}  // namespace

// Each record is converted by the to_json its macro above defines, then its members are copied
// into the one object. A new record needs both its macro and a merge here to show up. The JSON
// object sorts its members by name, so the order of the merges does not show in the output.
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
    // Stays one member under its own name and is not spread out like the records.
    j["world_data"] = g.world_data;

    pc::Machine& m = g.pc;
    // Read once, so that the clock count, the tick count and the time of day below agree with one
    // another.
    const uint64_t clocks = m.now_clocks();
    // The remainder is taken in 64 bits before the cast, so a long run is not cut short: five
    // ticks into the second day gives 5.
    const pc::DosTime t = pc::time_of_day_from_ticks(
        static_cast<uint32_t>(clocks / pc::clocks_per_tick % pc::ticks_per_day));
    // A nested object, so these names cannot collide with the game's fields. `clocks` keeps
    // growing while `bios_tick_count` starts again each day. The time is an array, noon being [12,
    // 0, 0, 0].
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
