// Pictures of one colour drawn as the EGA words they cover, worked out at compile time.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "video/spans.hpp"

namespace video {

// Pixel x as a bit of the word from byte `first` of its row: byte k is bits 8k..8k+7, the
// leftmost pixel of a byte its bit 7.
constexpr uint64_t pixel_bit(int x, int first) {
    return uint64_t{0x80u >> (x & 7)} << (8 * ((x >> 3) - first));
}

// The pixels of rows top..top + Rows - 1 that a picture covers, a bit each, eight to a byte as
// the screen's rows hold them.
template <std::size_t Rows>
struct PixelRows {
    int top = 0;
    std::array<std::array<uint8_t, 40>, Rows> rows{};

    // Pixels x1..x2 of screen row y, those beyond the screen's right edge left out.
    constexpr void cover(int y, int x1, int x2) {
        for (int x = x1; x <= std::min(x2, 319); ++x) {
            rows[static_cast<std::size_t>(y - top)][static_cast<std::size_t>(x >> 3)] |=
                static_cast<uint8_t>(0x80 >> (x & 7));
        }
    }

    // The word of row r that starts at byte `first`, its first byte lowest.
    constexpr uint64_t word(std::size_t r, std::size_t first) const {
        uint64_t bits = 0;
        for (std::size_t k = 0; k < 8; ++k) {
            bits |= uint64_t{rows[r][first + k]} << (8 * k);
        }
        return bits;
    }
};

// Calls `column(word)` for each word of the picture with the rows below it that cover the same
// pixels of it, as fill_pixel_words takes them; a word none of whose pixels are covered is left
// out.
template <std::size_t Rows, class Column>
constexpr void for_each_word_column(const PixelRows<Rows>& picture, Column column) {
    for (std::size_t first = 0; first < 40; first += 8) {
        for (std::size_t r = 0; r < Rows;) {
            const uint64_t bits = picture.word(r, first);
            std::size_t below = r + 1;
            while (below < Rows && picture.word(below, first) == bits) {
                ++below;
            }
            if (bits != 0) {
                column(PixelWord{static_cast<uint16_t>((picture.top + static_cast<int>(r)) * 40 +
                                                       static_cast<int>(first)),
                                 static_cast<uint16_t>(below - r), bits});
            }
            r = below;
        }
    }
}

template <std::size_t Rows>
constexpr std::size_t word_column_count(const PixelRows<Rows>& picture) {
    std::size_t count = 0;
    for_each_word_column(picture, [&](const PixelWord&) { ++count; });
    return count;
}

// The picture as fill_pixel_words draws it; Count is word_column_count(picture).
template <std::size_t Count, std::size_t Rows>
constexpr std::array<PixelWord, Count> word_columns(const PixelRows<Rows>& picture) {
    std::array<PixelWord, Count> words{};
    std::size_t n = 0;
    for_each_word_column(picture, [&](const PixelWord& w) { words[n++] = w; });
    return words;
}

}  // namespace video
