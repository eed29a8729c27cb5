// A polygon of a model: vertices of three signed words, ended by a word whose low byte is 0xAA.
#pragma once

#include <cstdint>

#include "world/chain.hpp"
#include "world/world_words.hpp"

namespace world {

struct Vertex {
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
    friend constexpr bool operator==(const Vertex&, const Vertex&) = default;
};

// The outline runs from each vertex to the next and is not closed by itself. It ends at the end
// word, and also where the model's words run out before a whole vertex: a polygon never reads
// beyond its model.
class Polygon {
  public:
    static constexpr uint16_t vertex_words = 3;

    constexpr Polygon() = default;
    constexpr Polygon(ConstWords words, uint16_t at) : words_(words), at_(at) {}

    constexpr uint16_t at() const { return at_; }
    constexpr ConstWords words() const { return words_; }
    class Iterator {
      public:
        constexpr Iterator(ConstWords words, uint32_t word) : words_(words), word_(word) {}
        constexpr Vertex operator*() const {
            return {static_cast<int16_t>(words_.read(word_)),
                    static_cast<int16_t>(words_.read(word_ + 1)),
                    static_cast<int16_t>(words_.read(word_ + 2))};
        }
        constexpr Iterator& operator++() {
            word_ += vertex_words;
            return *this;
        }
        constexpr bool operator==(ListEnd) const {
            return !words_.holds(word_, vertex_words) || ends_polygon(words_.read(word_));
        }

      private:
        ConstWords words_;
        uint32_t word_;
    };

    constexpr Iterator begin() const { return Iterator(words_, at_); }
    constexpr ListEnd end() const { return {}; }
    constexpr bool empty() const { return begin() == end(); }
    constexpr uint16_t vertex_count() const {
        uint16_t n = 0;
        for (Iterator it = begin(); !(it == end()); ++it) {
            ++n;
        }
        return n;
    }
    // Vertex `index`; only meaningful below vertex_count().
    constexpr Vertex vertex(uint16_t index) const {
        const uint32_t word = uint32_t{at_} + uint32_t{index} * vertex_words;
        return {static_cast<int16_t>(words_.read(word)),
                static_cast<int16_t>(words_.read(word + 1)),
                static_cast<int16_t>(words_.read(word + 2))};
    }
    // The word after the polygon's end word (where a projectile model goes on).
    constexpr uint32_t after() const {
        return uint32_t{at_} + uint32_t{vertex_count()} * vertex_words + 1;
    }

  private:
    ConstWords words_;
    uint16_t at_ = 0;
};

}  // namespace world
