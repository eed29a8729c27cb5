// The gauges and readouts: each redraws its own area of the panel from the state.
#pragma once

#include <cstdint>

struct Game;

namespace cockpit {

// The engine speed bar gauge.
void show_engine_rpm(Game& g);
// The rotor speed bar gauge.
void show_rotor_rpm(Game& g);
// The altitude bar gauge.
void show_altitude(Game& g);
// The airspeed bar gauge.
void show_airspeed(Game& g);
// The climb readout.
void show_climb_rate(Game& g);
// The range home, its letters and the map.
void show_home_range_and_map(Game& g);
// The map's grid in the grid colour: the pixels and the context its vector list leaves.
void draw_map_grid(Game& g);
// The wind readout.
void show_wind(Game& g);
// The temperature readout.
void show_temperature(Game& g);
// The missile warning box and bearing.
void show_missile_warning(Game& g);
// The heading readout.
void show_heading(Game& g);
// The fixed readout.
void show_fixed_readout(Game& g);
// The three beacon bearings at "000", as every flight starts.
void show_start_bearings(Game& g);
// The base beacon bearing.
void show_base_bearing(Game& g);
// The rescue beacon bearing.
void show_rescue_bearing(Game& g);
// The home beacon bearing.
void show_home_beacon_bearing(Game& g);
// The radio frequency and the beacon lamp.
void show_radio_frequency(Game& g);
// The beacon lamp.
void update_beacon_lamp(Game& g);
// Small gauge 1..6 and its lamp.
void show_small_gauge(Game& g, int gauge);
// The collective column.
void show_collective(Game& g);
// The pedal column.
void show_pedal(Game& g);
// The engine load column and its lamp.
void show_engine_load(Game& g);
// The attitude indicator and its lamps.
void show_attitude(Game& g);
// The clock.
void show_clock(Game& g);
// The radar's screen and the own helicopter's mark.
void clear_radar(Game& g);
// One object at world position (x, y, z) with `strength` hit points as a radar pixel, heading
// up; a destroyed object, or one beyond the radar's reach, shows nothing.
void plot_radar_blip(Game& g, uint16_t x, int16_t y, uint16_t z, uint8_t strength);

}  // namespace cockpit
