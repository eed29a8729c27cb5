// The whole game state as JSON: one member per field, named as the code names it.
#pragma once

#include <nlohmann/json.hpp>

struct Game;

namespace headless {

nlohmann::json dump_state(Game& g);

}  // namespace headless
