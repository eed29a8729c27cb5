// A mission's list of solid objects: the three-word header and the live and other records.
#pragma once

#include <cstdint>
#include <type_traits>

#include "world/chain.hpp"
#include "world/world_words.hpp"

namespace world {

// One record of an ObjectList. A live record (stored before the list's `status_end`) is seven
// words, 14 bytes: next, status, range, x, y, z, shape; any other record has no status word and
// is six words, 12 bytes. A view that does not refer to a whole record inside the block, or that
// refers to the end marker, is the end of the chain: `next` reads as the end marker, every other
// field as 0 (range 0: invisible and untouchable; strength 0: not drawn, hit or fired), and
// writes do nothing. A record without status also reads strength 0 and facing 0, so callers ask
// `has_status` before they take its strength.
template <class W>
class WorldObject {
  public:
    static constexpr uint16_t live_words = 7;
    static constexpr uint16_t other_words = 6;

    constexpr WorldObject(Words<W> block, uint16_t at, bool live)
        : block_(block),
          at_(at),
          live_(live),
          present_(block.holds(at, live ? live_words : other_words) &&
                   block.read(at) != end_marker) {}

    constexpr uint16_t at() const { return at_; }
    constexpr bool is_end() const { return !present_; }
    constexpr bool has_status() const { return live_; }
    constexpr uint16_t words() const { return live_ ? live_words : other_words; }

    constexpr uint16_t next() const { return present_ ? block_.read(at_) : end_marker; }
    constexpr uint16_t status() const { return live_ ? field(1) : 0; }
    constexpr uint8_t strength() const { return static_cast<uint8_t>(status() & 0xFF); }
    constexpr uint8_t facing() const { return static_cast<uint8_t>(status() >> 8); }
    constexpr uint16_t range() const { return field(range_word()); }
    constexpr int16_t x() const { return static_cast<int16_t>(field(x_word())); }
    constexpr int16_t y() const { return static_cast<int16_t>(field(x_word() + 1)); }
    constexpr int16_t z() const { return static_cast<int16_t>(field(x_word() + 2)); }
    constexpr uint16_t shape() const { return field(x_word() + 3); }
    // Where the record's x, y and z words lie in the block: the reference a target keeps.
    constexpr uint16_t position_at() const { return static_cast<uint16_t>(at_ + x_word()); }

    constexpr void set_next(uint16_t next) const requires(!std::is_const_v<W>) {
        set_field(0, next);
    }
    constexpr void set_strength(uint8_t strength) const requires(!std::is_const_v<W>) {
        if (live_) {
            set_field(1, static_cast<uint16_t>((status() & 0xFF00) | strength));
        }
    }
    constexpr void set_facing(uint8_t facing) const requires(!std::is_const_v<W>) {
        if (live_) {
            set_field(1, static_cast<uint16_t>((status() & 0x00FF) | (facing << 8)));
        }
    }
    constexpr void set_range(uint16_t range) const requires(!std::is_const_v<W>) {
        set_field(range_word(), range);
    }
    constexpr void set_x(int16_t x) const requires(!std::is_const_v<W>) {
        set_field(x_word(), static_cast<uint16_t>(x));
    }
    constexpr void set_y(int16_t y) const requires(!std::is_const_v<W>) {
        set_field(x_word() + 1, static_cast<uint16_t>(y));
    }
    constexpr void set_z(int16_t z) const requires(!std::is_const_v<W>) {
        set_field(x_word() + 2, static_cast<uint16_t>(z));
    }

  private:
    constexpr uint16_t range_word() const { return live_ ? 2 : 1; }
    constexpr uint16_t x_word() const { return live_ ? 3 : 2; }
    constexpr uint16_t field(uint16_t word) const {
        return present_ ? block_.read(uint32_t{at_} + word) : 0;
    }
    constexpr void set_field(uint16_t word, uint16_t value) const requires(!std::is_const_v<W>) {
        if (present_) {
            block_.write(uint32_t{at_} + word, value);
        }
    }

    Words<W> block_;
    uint16_t at_;
    bool live_;
    bool present_;
};

// An ObjectList: `first_object`, `status_end` and `solid_end`, then the records. A record counts
// as live or solid by where it is stored, whether or not the chain reaches it. A header that does
// not lie whole inside the block reads as an empty list.
template <class W>
class ObjectList {
  public:
    static constexpr uint16_t header_words = 3;

    constexpr ObjectList(Words<W> block, uint16_t at)
        : block_(block), at_(at), present_(block.holds(at, header_words)) {}

    constexpr uint16_t at() const { return at_; }
    constexpr Words<W> block() const { return block_; }
    constexpr uint16_t first_object() const { return header(0); }
    constexpr uint16_t status_end() const { return header(1); }
    constexpr uint16_t solid_end() const { return header(2); }
    constexpr bool stored_live(uint16_t at) const { return at < status_end(); }
    constexpr bool stored_solid(uint16_t at) const { return at < solid_end(); }

    // The record stored at `at`, read as live or not by where it lies.
    constexpr WorldObject<W> record(uint16_t at) const {
        return WorldObject<W>(block_, at, stored_live(at));
    }
    constexpr Chain<ObjectList> chain() const { return Chain<ObjectList>(*this, first_object()); }

  private:
    constexpr uint16_t header(uint16_t word) const {
        return present_ ? block_.read(uint32_t{at_} + word) : end_marker;
    }

    Words<W> block_;
    uint16_t at_;
    bool present_;
};

}  // namespace world
