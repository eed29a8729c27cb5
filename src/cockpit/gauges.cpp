// The gauges and readouts: each redraws its own area of the panel from the state.
#include "cockpit/gauges.hpp"

#include "shell/game.hpp"

namespace cockpit {

void show_engine_rpm(Game& g) {
    // TODO(#6): the engine bar gauge
    (void)g;
}

void show_rotor_rpm(Game& g) {
    // TODO(#6): the rotor bar gauge
    (void)g;
}

void show_altitude(Game& g) {
    // TODO(#6): the altitude bar gauge
    (void)g;
}

void show_airspeed(Game& g) {
    // TODO(#6): the airspeed bar gauge
    (void)g;
}

void show_climb_rate(Game& g) {
    // TODO(#6): sign and three digits
    (void)g;
}

void show_home_range_and_map(Game& g) {
    // TODO(#6): range, letters and the map dot
    (void)g;
}

void show_wind(Game& g) {
    // TODO(#6): wind speed and letters
    (void)g;
}

void show_temperature(Game& g) {
    // TODO(#6): the temperature readout
    (void)g;
}

void show_missile_warning(Game& g) {
    // TODO(#6): the warning box and the bearing
    (void)g;
}

void show_heading(Game& g) {
    // TODO(#6): the heading readout
    (void)g;
}

void show_fixed_readout(Game& g) {
    // TODO(#6): "000" at (104,176)
    (void)g;
}

void show_start_bearings(Game& g) {
    // TODO(#6): the three beacon bearings, each "000"
    (void)g;
}

void show_base_bearing(Game& g) {
    // TODO(#6): the base beacon bearing
    (void)g;
}

void show_rescue_bearing(Game& g) {
    // TODO(#6): the rescue beacon bearing
    (void)g;
}

void show_home_beacon_bearing(Game& g) {
    // TODO(#6): the home beacon bearing
    (void)g;
}

void show_radio_frequency(Game& g) {
    // TODO(#6): the frequency and the beacon lamp
    (void)g;
}

void update_beacon_lamp(Game& g) {
    // TODO(#6): the beacon lamp
    (void)g;
}

void show_small_gauge(Game& g, int gauge) {
    // TODO(#6): small gauge 1..6 and its lamp
    (void)g;
    (void)gauge;
}

void show_collective(Game& g) {
    // TODO(#6): the collective column
    (void)g;
}

void show_pedal(Game& g) {
    // TODO(#6): the pedal column
    (void)g;
}

void show_engine_load(Game& g) {
    // TODO(#6): the engine load column and lamp
    (void)g;
}

void show_attitude(Game& g) {
    // TODO(#6): the attitude indicator and its lamps
    (void)g;
}

void show_clock(Game& g) {
    // TODO(#6): the clock
    (void)g;
}

void clear_radar(Game& g) {
    // TODO(#6): the radar screen and the centre mark
    (void)g;
}

}  // namespace cockpit
