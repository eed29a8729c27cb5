// The gauges and readouts the frame loop redraws.
#include "cockpit/gauges.hpp"

#include "shell/game.hpp"

namespace cockpit {

void show_altitude(Game& g) {
    // TODO(#6): the altitude gauge
    (void)g;
}

void show_airspeed(Game& g) {
    // TODO(#6): the airspeed gauge
    (void)g;
}

void show_missile_warning(Game& g) {
    // TODO(#6): the missile warning box and bearing
    (void)g;
}

}  // namespace cockpit
