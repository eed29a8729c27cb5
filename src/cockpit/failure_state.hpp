// The failure model's state and the panel's lamp flags.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int lamp_count = 47;
inline constexpr int lamp_beacon = 43;  // beacon_lamp
inline constexpr int lamp_missile_alert = 44;
inline constexpr int lamp_target_lock = 45;
inline constexpr int lamp_target_marked = 46;

struct FailureState {
    int16_t hull_points = 255;
    int16_t fault_count = 0;
    uint16_t repair_index = 0;  // survives the mission reset
    std::array<uint8_t, 5> gauge_levels = {127, 190, 127, 64, 64};
    uint8_t engine_load = 0;
    // One flag per panel lamp; failure r is lamp_flags[6 + r]. Entries 43..46 are beacon_lamp,
    // missile_alert, target_lock and target_marked themselves.
    std::array<uint8_t, lamp_count> lamp_flags{};
};
