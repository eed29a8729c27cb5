// A host's stick position as the game port's counts: one scale for the window and the page.
#include "frontends/common/stick_count.hpp"

#include <algorithm>
#include <cmath>

namespace frontend_common {

uint16_t stick_count(int16_t axis) {
    return static_cast<uint16_t>(std::clamp(128 + axis / 256, 1, 255));
}

int16_t axis_from_unit(double axis) {
    if (std::isnan(axis)) {
        return 0;
    }
    return static_cast<int16_t>(std::lround(std::clamp(axis, -1.0, 1.0) * 32767.0));
}

}  // namespace frontend_common
