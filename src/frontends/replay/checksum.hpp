// The checksums a replay stores: of the visible screen and of the game's records.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pc/video_memory.hpp"

struct Game;

namespace replay {

// FNV-1a, 32 bits: cheap, and the same on every machine.
class Fnv1a {
  public:
    void add_byte(uint8_t byte) {
        hash_ ^= byte;
        hash_ *= 16777619u;
    }
    void add_bytes(const uint8_t* bytes, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            add_byte(bytes[i]);
        }
    }
    // An integer of `width` bytes, least significant first.
    void add_integer(uint64_t value, int width) {
        for (int i = 0; i < width; ++i) {
            add_byte(static_cast<uint8_t>(value >> (8 * i)));
        }
    }
    uint32_t value() const { return hash_; }

  private:
    uint32_t hash_ = 2166136261u;
};

struct Checksum {
    uint32_t screen = 0;  // what the monitor shows: its size, palette and every pixel
    uint32_t state = 0;   // every record of the program's memory, with the world data
    bool operator==(const Checksum&) const = default;
};

// `image` is the caller's room for the screen, so that nothing is allocated while a mission runs.
Checksum checksum_of(const Game& g, pc::IndexedImage& image);

}  // namespace replay
