// The failure model: systems that fail under fire and are repaired at a base.
#include "cockpit/failures.hpp"

#include <algorithm>

#include "shell/game.hpp"

namespace cockpit {

void reset_failures(Game& g) {
    FailureState& f = g.failures;
    f.gauge_levels = {127, 190, 127, 64, 64};
    g.heli.pedal = 8;
    g.heli.collective_limit = 14;
    g.heli.engine_rpm_max = 6500;
    f.hull_points = 255;
    // The flags of failures 0..21.
    std::fill(f.lamp_flags.begin() + 6, f.lamp_flags.begin() + 28, uint8_t{0});
}

void failure_step(Game& g) {
    // TODO(#6): the nine steps of the failure model, repair_step and fail_on_hit
    (void)g;
}

}  // namespace cockpit
