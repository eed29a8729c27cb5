// Rows of the graphics screens' memory turned into 32-bit pixels, in each of the ways this
// processor can: one written for any machine, and where the processor has them, ones that work
// on 8 to 64 pixels an instruction.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace screen {

// The EGA's visible page: where it begins in each of the four planes. A row is 40 bytes of each
// plane, the next row right after it.
struct EgaPage {
    std::array<const uint8_t*, 4> planes{};
};

// Rows `first` to `end` - 1 of the EGA page as `colours[i]` for colour number i (16 entries).
// `out` is row `first`'s first pixel; rows are `pitch` bytes apart (a multiple of 4).
using EgaRows = void (*)(const EgaPage& page, int first, int end, const uint32_t* colours,
                         uint32_t* out, std::ptrdiff_t pitch);
// The same for the CGA's 16 KB of memory (even rows in the first bank, odd in the second, 80
// bytes a row); `colours` has 4 entries.
using CgaRows = void (*)(const uint8_t* memory, int first, int end, const uint32_t* colours,
                         uint32_t* out, std::ptrdiff_t pitch);

struct RowConversion {
    const char* name;
    EgaRows ega;
    CgaRows cga;
};

// How many ways this processor can run; way 0 is the one for any machine, the last the fastest.
int row_conversion_count();
const RowConversion& row_conversion(int way);
const RowConversion& fastest_row_conversion();

}  // namespace screen
