// The work record through which a vector is handed to vector_length and its length read back.
#pragma once

#include <cstdint>

struct VectorWork {
    int16_t vec_x = 0;
    int16_t vec_y = 0;  // the vertical component
    int16_t vec_z = 0;
    int16_t vec_length = 0;  // never negative once vector_length has run
};
