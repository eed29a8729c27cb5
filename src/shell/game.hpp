// The whole program's memory: every record of the game, fixed in size, and the machine it runs on.
#pragma once

#include <array>
#include <cstdint>

#include "cockpit/failure_state.hpp"
#include "cockpit/instrument_state.hpp"
#include "controls/input_state.hpp"
#include "controls/navigation_state.hpp"
#include "controls/sound_state.hpp"
#include "data/world_data.hpp"
#include "math/vector_work.hpp"
#include "missions/mission_state.hpp"
#include "missions/weapon_state.hpp"
#include "pc/machine.hpp"
#include "shell/game_state.hpp"
#include "shell/random_state.hpp"
#include "video/draw_context.hpp"
#include "world/draw_list.hpp"
#include "world/shot_state.hpp"
#include "world/steered_craft_state.hpp"
#include "world/target_state.hpp"
#include "world/view_state.hpp"
#include "world/world_view_record.hpp"

inline constexpr int cga_back_buffer_size = 16384;

// `Game g{};` is the program as loaded. Every routine of the game takes it by reference; nothing
// of the game lives anywhere else.
struct Game {
    pc::Machine pc;  // the hardware; not part of the program's memory

    GameState state;
    HeliState heli;
    SoundState sound;
    InputState input;
    NavigationState navigation;
    RandomState random;
    VectorWork vector;
    DrawContext draw;
    ColourRoles roles;
    ViewState view;
    ObjectPassState objects;
    MissionState mission;
    FailureState failures;
    InstrumentState instruments;
    TargetState targets;
    ShotState shots;
    SteeredCraftState craft;
    WeaponState weapons;
    DisplayState display;

    // The CGA back buffer lives in the program's own memory, laid out as CGA video memory.
    std::array<uint8_t, cga_back_buffer_size> cga_back_buffer{};

    WorldData world_data = world_data_at_load;
    WorldData world_data_backup{};

    // Written as the window is drawn, for the frontends' views; the game never reads it.
    WorldViewRecord world_view{};
};
