// The model tables: the words of each built-in model by its index.
#pragma once

#include <cstdint>
#include <span>

#include "data/model_ids.hpp"

// The words of the shape model with this index; an index outside the table gives an empty model.
std::span<const uint16_t> shape_model_words(uint16_t shape);
// The words of the flat model with this index; outside the table, an empty model.
std::span<const uint16_t> flat_model_words(uint16_t shape);
// The words of the projectile model with this index; outside the table, an empty model.
std::span<const uint16_t> projectile_model_words(uint16_t model);
