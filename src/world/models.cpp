// The three kinds of model and the look-up by model index.
#include "world/models.hpp"

#include "data/models.hpp"

namespace world {

ShapeModel shape_model(uint16_t shape) {
    return ShapeModel(ConstWords(shape_model_words(shape)));
}

FlatModel flat_model(uint16_t shape) {
    return FlatModel(ConstWords(flat_model_words(shape)));
}

ProjectileModel projectile_model(uint16_t model) {
    return ProjectileModel(ConstWords(projectile_model_words(model)));
}

}  // namespace world
