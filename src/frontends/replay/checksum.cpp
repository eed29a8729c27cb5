// The checksums a replay stores: of the visible screen and of the game's records.
#include "frontends/replay/checksum.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <type_traits>

#include "frontends/replay/game_fields.hpp"
#include "shell/game.hpp"

namespace replay {

namespace {

// Reduces a game to two 32-bit sums, one of the screen and one of the state, in either of two
// ways. checksum_of renders the picture and feeds it to Fnv1a byte by byte, while checksum_v2
// feeds video memory to WordHash and adds the clock and speaker to the state. Both walk the
// records through visit_game, with HashField or HashWords passing the values on, so the listed
// field order is part of the result.
struct HashField {
    Fnv1a& hash;
    template <class T>
    void operator()(const T& value) {
        if constexpr (std::is_enum_v<T>) {
            using U = std::underlying_type_t<T>;
            hash.add_integer(static_cast<uint64_t>(static_cast<U>(value)), sizeof(U));
        } else {
            hash.add_integer(static_cast<uint64_t>(value), sizeof(T));
        }
    }
};

// Each field one word; an array of bytes (the world data, the back buffer) a word at a time.
struct HashWords {
    WordHash& hash;
    template <class T>
    void operator()(const T& value) {
        if constexpr (std::is_enum_v<T>) {
            using U = std::underlying_type_t<T>;
            hash.add_word(static_cast<uint64_t>(static_cast<U>(value)));
        } else {
            // A negative value is sign-extended to the whole word and its width is not mixed in:
            // an int16_t of -1 and an int32_t of -1 give the same word.
            hash.add_word(static_cast<uint64_t>(value));
        }
    }
    // visit finds this member by a requires test; without it each byte would take a word of its
    // own and the sum would change.
    template <size_t N>
    void bytes(const std::array<uint8_t, N>& array) {
        hash.add_bytes(array.data(), N);
    }
};

void add_screen_memory(WordHash& hash, const pc::VideoMemory& video) {
    const uint8_t mode = video.mode();
    hash.add_word(mode);
    if (mode == 4) {
        // The CGA's two banks of 100 rows of 80 bytes, and its palette.
        hash.add_word(video.cga_palette() | (uint64_t{video.cga_background()} << 8));
        // Each bank starts 8192 bytes after the last but shows 8000, so the 192 bytes between them
        // stay out of the sum.
        hash.add_bytes(video.cga().data(), 8000);
        hash.add_bytes(video.cga().data() + 8192, 8000);
    } else if (mode == 0x0D) {
        // The page shown, 200 rows of 40 bytes in each plane; offsets wrap at the plane's end.
        const size_t start = size_t{video.page()} * 0x2000;
        hash.add_word(video.page());
        // With 5000 bytes left after start, first is 5000 and the other 3000 come from the plane's
        // beginning. With 8000 or more left, the second add_bytes gets a count of 0 and changes
        // nothing.
        const size_t first = std::min<size_t>(8000, pc::VideoMemory::ega_plane_size - start);
        for (const auto& plane : video.ega()) {
            hash.add_bytes(plane.data() + start, first);
            hash.add_bytes(plane.data(), 8000 - first);
        }
    } else {
        for (int row = 0; row < pc::text_rows; ++row) {
            for (int column = 0; column < pc::text_columns; column += 4) {
                uint64_t word = 0;
                for (int i = 0; i < 4; ++i) {
                    const pc::TextCell& cell = video.text_cell(row, column + i);
                    // Cell i fills bits 16i to 16i+15, code below attribute: code 0x41 with
                    // attribute 0x07 at i = 1 adds 0x07410000.
                    word |= uint64_t{cell.code} << (16 * i) | uint64_t{cell.attribute}
                                                                  << (16 * i + 8);
                }
                hash.add_word(word);
            }
        }
        hash.add_word(video.cursor_row() | (uint64_t{video.cursor_column()} << 8));
    }
}

}  // namespace

Checksum checksum_v2(const Game& g, uint64_t clocks, bool at_end) {
    Checksum sum;
    WordHash screen;
    add_screen_memory(screen, g.pc.video());
    sum.screen = screen.value();

    WordHash state;
    HashWords field{state};
    game_fields::visit_game(g, field);
    state.add_word(clocks);
    const pc::SpeakerPort& speaker = g.pc.speaker();
    // 0xFC clears bits 0 and 1, so 0x33 counts as 0x30 at the end.
    const uint8_t port61 = speaker.read_port61() & (at_end ? 0xFC : 0xFF);
    state.add_word(port61 | (uint64_t{speaker.mode()} << 8) | (uint64_t{speaker.count()} << 16));
    sum.state = state.value();
    return sum;
}

namespace {

uint64_t little_endian_word(const uint8_t* bytes) {
    uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // memcpy because the bytes need not be aligned for a uint64_t; eight must be readable.
        std::memcpy(&word, bytes, sizeof word);
    } else {
        for (int b = 0; b < 8; ++b) {
            word |= uint64_t{bytes[b]} << (8 * b);
        }
    }
    return word;
}

}  // namespace

void WordHash::add_bytes(const uint8_t* bytes, size_t count) {
    // The last word is padded with zeros, so the bytes 1 and 1, 0 make the same word; the length,
    // mixed in by value(), tells them apart.
    bytes_ += count;
    size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        // Four words, one for each lane, each on its own chain.
        for (int lane = 0; lane < 4; ++lane) {
            // next_ stays as it is, since four steps lead back to the same lane. Calling add_word
            // here would advance it and change value().
            mix(lanes_[(next_ + lane) & 3], little_endian_word(bytes + i + 8 * lane));
        }
    }
    while (i < count) {
        uint64_t word = 0;
        for (int b = 0; b < 8 && i < count; ++b, ++i) {
            word |= uint64_t{bytes[i]} << (8 * b);
        }
        add_word(word);
    }
}

uint32_t WordHash::value() const {
    uint64_t h = bytes_ ^ next_;
    for (const uint64_t lane : lanes_) {
        h = (h ^ lane) * 0xFF51AFD7ED558CCDu;
        h ^= h >> 29;
    }
    return static_cast<uint32_t>(h ^ (h >> 32));
}

Checksum checksum_of(const Game& g, pc::IndexedImage& image) {
    Checksum sum;
    // Rendering comes first: the size, palette and pixels hashed below are read from image.
    g.pc.video().render(image);
    Fnv1a screen;
    screen.add_integer(static_cast<uint32_t>(image.width), 2);
    screen.add_integer(static_cast<uint32_t>(image.height), 2);
    for (int i = 0; i < image.colours && i < 16; ++i) {
        screen.add_integer(image.palette_rgb[i], 3);
    }
    screen.add_bytes(image.pixels.data(), static_cast<size_t>(image.width) * image.height);
    sum.screen = screen.value();

    Fnv1a state;
    HashField field{state};
    // HashField has no bytes member, so byte arrays reach it one element at a time.
    game_fields::visit_game(g, field);
    sum.state = state.value();
    return sum;
}

}  // namespace replay
