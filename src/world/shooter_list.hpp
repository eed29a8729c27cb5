// A mission's shooter list: references to the live records that fire at the helicopter.
#pragma once

#include <cstdint>
#include <type_traits>

#include "world/world_words.hpp"

namespace world {

// A sequence of references ended by the end marker; more references may follow that end
// marker, to be brought into use by overwriting it. An entry outside the block reads as the end
// marker, so a list always ends at the block's end, and writing one does nothing.
template <class W>
class ShooterList {
  public:
    constexpr ShooterList(Words<W> block, uint16_t at) : block_(block), at_(at) {}

    constexpr uint16_t at() const { return at_; }
    constexpr uint32_t entry_at(uint16_t index) const { return uint32_t{at_} + index; }
    constexpr uint16_t entry(uint16_t index) const { return block_.read(entry_at(index)); }
    constexpr void set_entry(uint16_t index, uint16_t reference) const
        requires(!std::is_const_v<W>) {
        block_.write(entry_at(index), reference);
    }
    // The references before the first end marker.
    constexpr uint16_t count() const {
        uint16_t n = 0;
        while (entry(n) != end_marker) {
            ++n;
        }
        return n;
    }

  private:
    Words<W> block_;
    uint16_t at_;
};

}  // namespace world
