// What the instruments keep: the readouts' texts, the last map dot and the time last shown.
#pragma once

#include <cstdint>

#include "cockpit/readout_text.hpp"

// The map's helicopter dot as last drawn.
struct MapDot {
    uint16_t x = 0;
    uint16_t y = 0;
};

struct InstrumentState {
    ReadoutText engine_rpm_text = make_readout(80, 128, "0000");
    ReadoutText rotor_rpm_text = make_readout(80, 144, "0000");
    ReadoutText altitude_text = make_readout(232, 128, "0000");
    ReadoutText airspeed_text = make_readout(232, 144, "0000");
    ReadoutText climb_text = make_readout(152, 152, " 000");  // a sign, then three digits
    ReadoutText home_range_text = make_readout(280, 128, "000");
    ReadoutText wind_text = make_readout(280, 136, "000");
    ReadoutText temperature_text = make_readout(280, 144, "000");
    ReadoutText missile_text = make_readout(64, 176, "000");
    ReadoutText heading_text = make_readout(104, 168, "000");
    ReadoutText fixed_text = make_readout(104, 176, "000");
    ReadoutText base_bearing_text = make_readout(104, 184, "000");
    ReadoutText rescue_bearing_text = make_readout(192, 168, "000");
    ReadoutText home_beacon_bearing_text = make_readout(192, 176, "000");
    ReadoutText frequency_text = make_readout(192, 184, "000");
    ReadoutText clock_hours_text = make_readout(144, 192, "00");
    ReadoutText clock_minutes_text = make_readout(160, 192, ":00");

    uint16_t fixed_readout_value = 0;  // nothing ever changes it: the readout shows 000
    MapDot map_dot;
    uint16_t clock_shown = 0;  // hours x 256 + minutes last drawn; kept from mission to mission
};
