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

// A word at a time, in four lanes that do not wait on each other: a few thousand steps for the
// whole screen memory. Every word is read least significant byte first, so the value is the same
// on every machine.
class WordHash {
  public:
    void add_word(uint64_t word) { mix(lanes_[next_++ & 3], word); }
    void add_bytes(const uint8_t* bytes, size_t count);
    uint32_t value() const;

  private:
    static void mix(uint64_t& lane, uint64_t word) {
        lane ^= word;
        lane *= 0x9E3779B97F4A7C15u;
        lane ^= lane >> 32;
    }
    uint64_t lanes_[4] = {0x243F6A8885A308D3u, 0x13198A2E03707344u, 0xA4093822299F31D0u,
                          0x082EFA98EC4E6C89u};
    unsigned next_ = 0;
    uint64_t bytes_ = 0;
};

struct Checksum {
    uint32_t screen = 0;  // what the monitor shows: its size, palette and every pixel
    uint32_t state = 0;   // every record of the program's memory, with the world data
    bool operator==(const Checksum&) const = default;
};

// The checksums of a replay of format 1: of the picture as the monitor shows it, byte by byte.
// `image` is the caller's room for the screen, so that nothing is allocated while a mission runs.
Checksum checksum_of(const Game& g, pc::IndexedImage& image);

// Of format 2: of the machine's visible screen memory and palette, the bytes the picture is made
// from; and of the game's records with the clock the game sees (`clocks`: every step of the
// clock has counted) and the speaker's drive. At a session's end (`at_end`) the speaker's gate
// and data bits are left out: a host that stops the session switches the speaker off first.
Checksum checksum_v2(const Game& g, uint64_t clocks, bool at_end = false);

// The checksums of the replay format `version` (`image` is needed for format 1 only).
inline Checksum checksum_for(int version, const Game& g, uint64_t clocks, bool at_end,
                             pc::IndexedImage* image) {
    return version >= 2 ? checksum_v2(g, clocks, at_end) : checksum_of(g, *image);
}

}  // namespace replay
