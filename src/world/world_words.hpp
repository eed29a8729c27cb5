// The marker words of the world's lists and models, and the checked view over a block of words.
#pragma once

#include <cstdint>
#include <span>
#include <type_traits>

namespace world {

// Ends an object chain, a ground chain, a shooter list and a projectile model.
inline constexpr uint16_t end_marker = 0xFFFF;
// Ends a shape model and a flat model.
inline constexpr uint16_t model_end = 0xC000;
// The word the models end their polygons with; any word whose low byte is 0xAA does it.
inline constexpr uint16_t polygon_end = 0xAAAA;
// A part's face word for a part drawn from every side.
inline constexpr uint16_t always_drawn = 0xC001;

constexpr bool ends_polygon(uint16_t word) {
    return (word & 0xFF) == 0xAA;
}

// A block of words reached by word offsets, such as the world data or a model. Every access is
// checked: reading outside the block gives the end marker, so a chain or a list that leads out
// of the block ends there, and writing outside it does nothing. W is `uint16_t` for a block the
// game changes and `const uint16_t` for a constant one.
template <class W>
class Words {
  public:
    constexpr Words() = default;
    constexpr explicit Words(std::span<W> words) : words_(words) {}
    // A block the game changes may be read through a constant view.
    constexpr operator Words<const uint16_t>() const requires(!std::is_const_v<W>) {
        return Words<const uint16_t>(std::span<const uint16_t>(words_));
    }

    constexpr uint32_t size() const { return static_cast<uint32_t>(words_.size()); }
    // True when the `count` words from `at` all lie inside the block.
    constexpr bool holds(uint32_t at, uint32_t count) const {
        return at <= size() && count <= size() - at;
    }
    constexpr uint16_t read(uint32_t at) const { return at < size() ? words_[at] : end_marker; }
    constexpr void write(uint32_t at, uint16_t value) const requires(!std::is_const_v<W>) {
        if (at < size()) {
            words_[at] = value;
        }
    }
    constexpr std::span<W> span() const { return words_; }

  private:
    std::span<W> words_;
};

using BlockWords = Words<uint16_t>;
using ConstWords = Words<const uint16_t>;

}  // namespace world
