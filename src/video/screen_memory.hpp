// Where each pixel of the two back buffers lives, and the colour forms the primitives write.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "shell/game.hpp"

namespace video {

inline constexpr uint16_t screen_width = 320;
inline constexpr uint16_t screen_height = 200;

inline constexpr uint16_t cga_row_bytes = 80;
inline constexpr uint16_t cga_odd_bank = 8192;  // odd rows live in the second half of the image
inline constexpr uint16_t ega_row_bytes = 40;
inline constexpr uint16_t ega_back_page = 0x2000;  // page 1: the frame being drawn
inline constexpr uint16_t ega_page_bytes = 8192;

// One byte of four CGA pixels per colour index; 4..9 are the two-colour checkerboards.
inline constexpr std::array<uint8_t, 10> dither_patterns = {0x00, 0x55, 0xAA, 0xFF, 0x33,
                                                            0x77, 0xBB, 0x44, 0x88, 0x66};

inline bool ega_in_use(const Game& g) {
    return g.state.video_mode == 0x0D;
}

inline bool on_screen(uint32_t x, uint32_t y) {
    return x < screen_width && y < screen_height;
}

// Byte offset of the start of row y in the interleaved CGA image.
constexpr uint16_t cga_row_offset(uint16_t y) {
    return static_cast<uint16_t>((y & 1) * cga_odd_bank + (y >> 1) * cga_row_bytes);
}

// Offset of the start of row y in each EGA plane of the back page.
inline uint16_t ega_row_offset(uint16_t y) {
    return static_cast<uint16_t>(ega_back_page + y * ega_row_bytes);
}

// The four pixels of a CGA span or character byte. Only the low byte of the colour counts; an
// index beyond the table is taken as the plain colour of its low two bits.
inline uint8_t cga_pattern(uint16_t colour) {
    const uint8_t index = static_cast<uint8_t>(colour);
    if (index < dither_patterns.size()) {
        return dither_patterns[index];
    }
    return dither_patterns[index & 3];
}

// The four pixels of a CGA span's byte on row y. Odd rows show the pattern one pixel on, so the
// dither colours form a checkerboard.
inline uint8_t cga_row_pattern(uint16_t colour, uint16_t y) {
    const uint8_t pattern = cga_pattern(colour);
    return (y & 1) ? static_cast<uint8_t>((pattern >> 2) | (pattern << 6)) : pattern;
}

// A CGA line, vertical span or point writes the two bits a pixel has.
inline uint8_t cga_solid(uint16_t colour) {
    return static_cast<uint8_t>(colour & 3);
}

// The EGA's set/reset register keeps four bits, one per plane.
inline uint8_t ega_colour(uint16_t colour) {
    return static_cast<uint8_t>(colour & 0x0F);
}

// `write(plane)` for each of the four EGA planes, written out one after another so that each
// call knows its plane: a plane's bit of the colour is then a constant test, not a shift in a
// loop, in the primitives' innermost work.
template <class Write>
inline void for_each_plane(Write write) {
    write(0);
    write(1);
    write(2);
    write(3);
}

// Eight bytes of one plane at `at` as a word: byte k is bits 8k..8k+7, as the words of a
// little-endian machine are.
inline uint64_t read_word(const uint8_t* at) {
    uint64_t word;
    std::memcpy(&word, at, 8);
    return word;
}

// The word `old` read at `at` written back with the bits of `mask` taken from `fill`.
inline void write_merged(uint8_t* at, uint64_t old, uint64_t mask, uint64_t fill) {
    const uint64_t word = (old & ~mask) | (fill & mask);
    std::memcpy(at, &word, 8);
}

// Eight bytes of one plane at `at`: the bits of `mask` take `fill`, the others keep theirs.
inline void write_word(uint8_t* at, uint64_t mask, uint64_t fill) {
    write_merged(at, read_word(at), mask, fill);
}

// The low `Bytes` bytes (1, 2, 4 or 8) of `word` stored at `at` in one store, the bytes after
// them untouched, and nothing read.
template <std::size_t Bytes>
[[gnu::always_inline]] inline void write_low_bytes(uint8_t* at, uint64_t word) {
    static_assert(Bytes == 1 || Bytes == 2 || Bytes == 4 || Bytes == 8);
    std::memcpy(at, &word, Bytes);  // the low bytes first on a little-endian machine
}

// The bit of `plane` in the colour, across a whole word.
inline uint64_t plane_bits(uint8_t colour, int plane) {
    return ((colour >> plane) & 1) ? ~uint64_t{0} : 0;
}

// The word at `offset` of each of the four planes: the bits of `mask` take the plane's fill, the
// others keep theirs. All four words are read before any is written, as in ega_write_masked.
struct PlaneWords {
    explicit PlaneWords(Game& g, int offset, uint8_t colour)
        : at{&g.pc.video().ega()[0][static_cast<std::size_t>(offset)],
             &g.pc.video().ega()[1][static_cast<std::size_t>(offset)],
             &g.pc.video().ega()[2][static_cast<std::size_t>(offset)],
             &g.pc.video().ega()[3][static_cast<std::size_t>(offset)]},
          fill{plane_bits(colour, 0), plane_bits(colour, 1), plane_bits(colour, 2),
               plane_bits(colour, 3)} {}

    // The words `step` bytes on from the offset, in `fill`'s bits where the mask has them.
    [[gnu::always_inline]] void write(int step, uint64_t mask) const {
        write(step, mask, fill[0], fill[1], fill[2], fill[3]);
    }
    [[gnu::always_inline]] void write(int step, uint64_t mask, uint64_t fill0, uint64_t fill1,
                                      uint64_t fill2, uint64_t fill3) const {
        const uint64_t old0 = read_word(at[0] + step);
        const uint64_t old1 = read_word(at[1] + step);
        const uint64_t old2 = read_word(at[2] + step);
        const uint64_t old3 = read_word(at[3] + step);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        write_merged(at[0] + step, old0, mask, fill0);
        write_merged(at[1] + step, old1, mask, fill1);
        write_merged(at[2] + step, old2, mask, fill2);
        write_merged(at[3] + step, old3, mask, fill3);
    }

    uint8_t* at[4];
    uint64_t fill[4];
};

// The masked bits of one EGA byte take `colour` in every plane, the others keep theirs. The
// four bytes are all read before any is written: the planes lie 64 KB apart, and a read from an
// address that many pages from a write still in flight waits for the write.
[[gnu::always_inline]] inline void ega_write_masked(Game& g, uint16_t offset, uint8_t mask,
                                                    uint8_t colour) {
    auto& planes = g.pc.video().ega();
    const uint8_t old0 = planes[0][offset];
    const uint8_t old1 = planes[1][offset];
    const uint8_t old2 = planes[2][offset];
    const uint8_t old3 = planes[3][offset];
    // Keeps the compiler from moving the reads back between the writes.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    const auto write = [&](int plane, uint8_t old) {
        const uint8_t bits = ((colour >> plane) & 1) ? mask : uint8_t{0};
        planes[plane][offset] = static_cast<uint8_t>((old & ~mask) | bits);
    };
    write(0, old0);
    write(1, old1);
    write(2, old2);
    write(3, old3);
}

}  // namespace video
