// A mission's ground list: flat markings, drawn before everything else, never hit.
#pragma once

#include <cstdint>
#include <type_traits>

#include "world/chain.hpp"
#include "world/world_words.hpp"

namespace world {

// One GroundObject, five words, 10 bytes: next, range, x, z, shape (a flat model); its height is
// always 0. Like a WorldObject, a view that does not refer to a whole record inside the block, or
// that refers to the end marker, is the end of the chain: next reads as the end marker, the
// other fields as 0, and writes do nothing.
template <class W>
class GroundObject {
  public:
    static constexpr uint16_t record_words = 5;

    constexpr GroundObject(Words<W> block, uint16_t at)
        : block_(block),
          at_(at),
          present_(block.holds(at, record_words) && block.read(at) != end_marker) {}

    constexpr uint16_t at() const { return at_; }
    constexpr bool is_end() const { return !present_; }
    constexpr uint16_t next() const { return present_ ? block_.read(at_) : end_marker; }
    constexpr uint16_t range() const { return field(1); }
    constexpr int16_t x() const { return static_cast<int16_t>(field(2)); }
    constexpr int16_t z() const { return static_cast<int16_t>(field(3)); }
    constexpr uint16_t shape() const { return field(4); }

    constexpr void set_range(uint16_t range) const requires(!std::is_const_v<W>) {
        if (present_) {
            block_.write(uint32_t{at_} + 1, range);
        }
    }

  private:
    constexpr uint16_t field(uint16_t word) const {
        return present_ ? block_.read(uint32_t{at_} + word) : 0;
    }

    Words<W> block_;
    uint16_t at_;
    bool present_;
};

// A ground list has no header: it is reached by its first record and ends like an object chain.
template <class W>
class GroundList {
  public:
    constexpr GroundList(Words<W> block, uint16_t first) : block_(block), first_(first) {}

    constexpr Words<W> block() const { return block_; }
    constexpr uint16_t first() const { return first_; }
    constexpr GroundObject<W> record(uint16_t at) const { return GroundObject<W>(block_, at); }
    constexpr Chain<GroundList> chain() const { return Chain<GroundList>(*this, first_); }

  private:
    Words<W> block_;
    uint16_t first_;
};

}  // namespace world
