// Laying out object lists, ground lists and shooter lists in a block of words at compile time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "data/model_ids.hpp"

namespace list_builder {

inline constexpr uint16_t end_marker = 0xFFFF;

// A record with a status word: hit points, visibility range, position and model. Its facing
// starts at 0. Positions are written as the game's signed or unsigned words.
struct Live {
    uint8_t strength = 0;
    uint16_t range = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    ModelId shape{};
};

// A record without status.
struct Other {
    uint16_t range = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    ModelId shape{};
};

struct Ground {
    uint16_t range = 0;
    int32_t x = 0;
    int32_t z = 0;
    FlatModelId shape{};
};

// Reached only while a block is being built at compile time, where it stops the build: the
// lists ran past the block.
void list_block_fault();

constexpr uint16_t word(int32_t value) {
    return static_cast<uint16_t>(value);
}

template <std::size_t N>
class BlockBuilder {
  public:
    // An ObjectList at the current end: the header, the live records (all of them solid), the
    // solid records without status, the passive records and the end marker. Every record leads
    // to the one stored after it, the last to the end marker. Returns the header's offset.
    constexpr uint16_t object_list(std::initializer_list<Live> live,
                                   std::initializer_list<Other> solid,
                                   std::initializer_list<Other> passive) {
        const uint16_t header = size_;
        const uint16_t first = static_cast<uint16_t>(header + 3);
        const uint16_t status_end = static_cast<uint16_t>(first + 7 * live.size());
        const uint16_t solid_end = static_cast<uint16_t>(status_end + 6 * solid.size());
        put(first);
        put(status_end);
        put(solid_end);
        for (const Live& r : live) {
            put(static_cast<uint16_t>(size_ + 7));
            put(r.strength);
            put(r.range);
            put(word(r.x));
            put(word(r.y));
            put(word(r.z));
            put(static_cast<uint16_t>(r.shape));
        }
        for (const auto* records : {&solid, &passive}) {
            for (const Other& r : *records) {
                put(static_cast<uint16_t>(size_ + 6));
                put(r.range);
                put(word(r.x));
                put(word(r.y));
                put(word(r.z));
                put(static_cast<uint16_t>(r.shape));
            }
        }
        put(end_marker);
        return header;
    }

    // A ground list at the current end, each record leading to the next, then the end marker.
    // Returns the offset of its first record.
    constexpr uint16_t ground_list(std::initializer_list<Ground> records) {
        const uint16_t first = size_;
        for (const Ground& r : records) {
            put(static_cast<uint16_t>(size_ + 5));
            put(r.range);
            put(word(r.x));
            put(word(r.z));
            put(static_cast<uint16_t>(r.shape));
        }
        put(end_marker);
        return first;
    }

    // Words of a shooter list, references and end words alike. Returns the offset of the first.
    constexpr uint16_t shooter_list(std::initializer_list<uint16_t> words) {
        const uint16_t first = size_;
        for (uint16_t w : words) {
            put(w);
        }
        return first;
    }

    // Points the record at `record` to `next` instead of the record stored after it.
    constexpr void link(uint16_t record, uint16_t next) { words_[record] = next; }

    constexpr uint16_t size() const { return size_; }
    constexpr const std::array<uint16_t, N>& words() const { return words_; }

  private:
    constexpr void put(uint16_t w) {
        if (size_ == N) {
            list_block_fault();
        }
        words_[size_++] = w;
    }

    std::array<uint16_t, N> words_{};
    uint16_t size_ = 0;
};

}  // namespace list_builder
