// The failure model: systems that fail under fire and are repaired at a base.
#include "cockpit/failures.hpp"

#include <algorithm>

#include "cockpit/gauges.hpp"
#include "cockpit/lamps.hpp"
#include "shell/frame_clock.hpp"
#include "shell/game.hpp"

namespace cockpit {

namespace {

// Failure r is shown by lamp 6 + r.
constexpr uint8_t failure_lamp(int failure) {
    return static_cast<uint8_t>(6 + failure);
}

// Failure 23 is left out of the cycle: only a redraw of small gauge 6 clears its lamp.
constexpr int last_repaired_failure = 22;

uint8_t& failure_flag(Game& g, int failure) {
    return g.failures.lamp_flags[failure_lamp(failure)];
}

void fail(Game& g, int failure) {
    failure_flag(g, failure) = 1;
    draw_lamp(g, failure_lamp(failure), 1);
}

}  // namespace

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

void fail_on_hit(Game& g) {
    // A sound hull shrugs hits off; a negative one compares high and fails nothing either.
    if (static_cast<uint16_t>(g.failures.hull_points) > 220) {
        return;
    }
    const uint16_t r = shell::read_hundredths(g);
    if (r > 25) {
        return;  // about three hits in four do no lasting harm
    }
    fail(g, r);
}

void failure_step(Game& g) {
    FailureState& f = g.failures;
    HeliState& h = g.heli;
    f.fault_count = 0;

    // Each failed system of the panel's right-hand block plays up now and then.
    for (int failure = 6; failure <= 17; ++failure) {
        if (failure_flag(g, failure) != 0 && shell::read_hundredths(g) <= 30) {
            --f.fault_count;
        }
    }

    // Two failures drive small gauge 1 up until it pins at 255; near the top it is a fault.
    uint8_t& level = f.gauge_levels[0];
    if (level <= 254) {
        const unsigned risen = level + unsigned{failure_flag(g, 7)} + failure_flag(g, 15);
        level = static_cast<uint8_t>(std::min(risen, 255u));
        show_small_gauge(g, 1);
        if (level >= 225) {
            --f.fault_count;
        }
    }

    // The engine works harder with speed and with three of the failures; the load column lights
    // its lamp above 13.
    f.engine_load = static_cast<uint8_t>(6 + (h.engine_rpm >> 10) + failure_flag(g, 6) +
                                         failure_flag(g, 9) + failure_flag(g, 10));
    show_engine_load(g);
    if (f.lamp_flags[lamp_engine_load] != 0) {
        --f.fault_count;
    }

    // An engine running fast against a rotor that lags far behind.
    if (h.engine_rpm >= 1500 && h.engine_rpm / 8 >= static_cast<uint16_t>(h.rotor_rpm) &&
        shell::read_hundredths(g) <= 40) {
        fail(g, 6);
    }

    // A failed pedal linkage drifts; the column is not redrawn, the heading shows it.
    if (failure_flag(g, 12) != 0) {
        const uint16_t r = shell::read_hundredths(g);
        if (h.pedal <= 13) {
            if (r > 50) {
                h.pedal = static_cast<uint8_t>(h.pedal + 2);
            } else if (h.pedal >= 4) {
                h.pedal = static_cast<uint8_t>(h.pedal - 2);
            }
        }
    }

    // A failed collective loses one step of its travel a frame, down to 3.
    if (failure_flag(g, 8) != 0 && h.collective_limit >= 4) {
        --h.collective_limit;
    }

    // Now and then the faults of this frame take their toll of the engine's top speed.
    if (shell::read_hundredths(g) <= 25) {
        const auto limit = static_cast<int16_t>(
            static_cast<uint16_t>(h.engine_rpm_max + static_cast<uint16_t>(f.fault_count)));
        h.engine_rpm_max = limit <= 0 ? 0 : static_cast<uint16_t>(limit);
    }
}

void repair_step(Game& g) {
    FailureState& f = g.failures;
    f.gauge_levels = {127, 190, 127, 64, 64};
    g.heli.pedal = 8;
    g.heli.collective_limit = 14;

    // The cycle runs 0..22; a value outside it starts the cycle again rather than reach past
    // the lamps.
    const uint16_t k = f.repair_index <= last_repaired_failure ? f.repair_index : uint16_t{0};
    failure_flag(g, k) = 0;
    draw_lamp(g, failure_lamp(k), 0);
    if (f.hull_points < 255) {
        ++f.hull_points;
    }
    f.repair_index = k >= last_repaired_failure ? uint16_t{0} : static_cast<uint16_t>(k + 1);
}

}  // namespace cockpit
