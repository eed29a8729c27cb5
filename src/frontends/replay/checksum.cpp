// The checksums a replay stores: of the visible screen and of the game's records.
#include "frontends/replay/checksum.hpp"

#include <type_traits>

#include "frontends/replay/game_fields.hpp"
#include "shell/game.hpp"

namespace replay {

namespace {

struct HashField {
    Fnv1a& hash;
    template <class T>
    void operator()(const T& value) {
        // An enumeration does not convert to uint64_t by itself, so it goes through its underlying
        // type, which also sets how many bytes it adds.
        if constexpr (std::is_enum_v<T>) {
            using U = std::underlying_type_t<T>;
            hash.add_integer(static_cast<uint64_t>(static_cast<U>(value)), sizeof(U));
        } else {
            // A negative value widens with its sign, but only its own sizeof(T) low bytes are
            // hashed: an int16_t of -2 adds fe, then ff.
            hash.add_integer(static_cast<uint64_t>(value), sizeof(T));
        }
    }
};

}  // namespace

Checksum checksum_of(const Game& g, pc::IndexedImage& image) {
    Checksum sum;
    // Everything hashed into `screen` below is read from `image`, so rendering must come first.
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
    game_fields::visit_game(g, field);
    sum.state = state.value();
    return sum;
}

}  // namespace replay
