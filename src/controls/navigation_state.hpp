// The radio, its three beacons and the point the navigation page steers to.
#pragma once

#include <cstdint>

// The base beacon stands at the home base, the world centre.
inline constexpr uint16_t base_beacon_x = 16384;
inline constexpr uint16_t base_beacon_z = 16384;

// A beacon on frequency 100 can never be tuned, so it stays silent until it is given a real one
// (the home beacon by H, the rescue beacon by mission 6). The beacon lamp that counts the beacons
// on the tuned frequency is lamp_flags[lamp_beacon] (FailureState::beacon_lamp).
struct NavigationState {
    uint16_t radio_frequency = 0;  // 0..99
    uint16_t base_beacon_frequency = 23;
    uint16_t home_beacon_frequency = 100;
    uint16_t rescue_beacon_frequency = 100;
    uint16_t home_beacon_x = 16384;
    uint16_t home_beacon_z = 16384;
    uint16_t rescue_beacon_x = 21248;
    uint16_t rescue_beacon_z = 21248;
    uint16_t nav_target_x = 16384;  // where the navigation page points
    uint16_t nav_target_z = 16384;
};
