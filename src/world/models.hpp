// The three kinds of model: shape models of the objects, flat models of the ground markings and
// projectile models of shots and bursts; views over their words and the look-up by model index.
#pragma once

#include <cstdint>

#include "data/model_ids.hpp"
#include "world/chain.hpp"
#include "world/polygon.hpp"
#include "world/world_words.hpp"

namespace world {

// One ShapePart, seven words: the part centre cx, cy, cz (offsets from the object's position in
// world axes, not turned by its facing), the CGA colour, the EGA colour, the face word and the
// polygon (a word offset into the same model's words).
class ShapePart {
  public:
    static constexpr uint16_t part_words = 7;

    constexpr ShapePart(ConstWords words, uint16_t at) : words_(words), at_(at) {}

    constexpr int16_t cx() const { return static_cast<int16_t>(words_.read(at_ + 0u)); }
    constexpr int16_t cy() const { return static_cast<int16_t>(words_.read(at_ + 1u)); }
    constexpr int16_t cz() const { return static_cast<int16_t>(words_.read(at_ + 2u)); }
    constexpr uint16_t cga_colour() const { return words_.read(at_ + 3u); }
    constexpr uint16_t ega_colour() const { return words_.read(at_ + 4u); }
    constexpr uint16_t face() const { return words_.read(at_ + 5u); }
    constexpr bool is_always_drawn() const { return face() == always_drawn; }
    // The bearing toward which a faced part is seen.
    constexpr uint8_t face_angle() const { return static_cast<uint8_t>(face() & 0xFF); }
    constexpr Polygon polygon() const { return Polygon(words_, words_.read(at_ + 6u)); }

  private:
    ConstWords words_;
    uint16_t at_;
};

// Parts follow one another until a part would begin with the model end word or run past the
// model's words.
template <class Part>
class PartIterator {
  public:
    constexpr PartIterator(ConstWords words, uint32_t at) : words_(words), at_(at) {}
    constexpr Part operator*() const { return Part(words_, static_cast<uint16_t>(at_)); }
    constexpr PartIterator& operator++() {
        at_ += Part::part_words;
        return *this;
    }
    constexpr bool operator==(ListEnd) const {
        return !words_.holds(at_, Part::part_words) || words_.read(at_) == model_end;
    }

  private:
    ConstWords words_;
    uint32_t at_;
};

template <class Part>
class PartModel {
  public:
    constexpr PartModel() = default;
    constexpr explicit PartModel(ConstWords words) : words_(words) {}
    constexpr ConstWords words() const { return words_; }
    constexpr PartIterator<Part> begin() const { return PartIterator<Part>(words_, 0); }
    constexpr ListEnd end() const { return {}; }
    constexpr uint16_t part_count() const {
        uint16_t n = 0;
        for (auto it = begin(); !(it == end()); ++it) {
            ++n;
        }
        return n;
    }

  private:
    ConstWords words_;
};

// A ShapeModel: ShapeParts ended by the model end word, built with its front toward -x.
using ShapeModel = PartModel<ShapePart>;

// One FlatPart, five words: cx, cz (no part in drawing), the CGA colour, the EGA colour and the
// polygon, every y of which is 0.
class FlatPart {
  public:
    static constexpr uint16_t part_words = 5;

    constexpr FlatPart(ConstWords words, uint16_t at) : words_(words), at_(at) {}

    constexpr int16_t cx() const { return static_cast<int16_t>(words_.read(at_ + 0u)); }
    constexpr int16_t cz() const { return static_cast<int16_t>(words_.read(at_ + 1u)); }
    constexpr uint16_t cga_colour() const { return words_.read(at_ + 2u); }
    constexpr uint16_t ega_colour() const { return words_.read(at_ + 3u); }
    constexpr Polygon polygon() const { return Polygon(words_, words_.read(at_ + 4u)); }

  private:
    ConstWords words_;
    uint16_t at_;
};

// A FlatModel: FlatParts ended by the model end word, drawn as if unturned.
using FlatModel = PartModel<FlatPart>;

// One polygon of a projectile model: its two colours and its vertices, which follow them.
struct ProjectilePolygon {
    uint16_t cga_colour = 0;
    uint16_t ega_colour = 0;
    Polygon polygon;
};

// A ProjectileModel: polygons, each preceded by its CGA and its EGA colour word, ended by the end
// marker where the next CGA colour would stand. Its +z points along the shot's heading.
class ProjectileModel {
  public:
    class Iterator {
      public:
        constexpr Iterator(ConstWords words, uint32_t at) : words_(words), at_(at) {}
        constexpr ProjectilePolygon operator*() const {
            return {words_.read(at_), words_.read(at_ + 1),
                    Polygon(words_, static_cast<uint16_t>(at_ + 2))};
        }
        constexpr Iterator& operator++() {
            at_ = (**this).polygon.after();
            return *this;
        }
        constexpr bool operator==(ListEnd) const {
            return !words_.holds(at_, 2) || words_.read(at_) == end_marker;
        }

      private:
        ConstWords words_;
        uint32_t at_;
    };

    constexpr ProjectileModel() = default;
    constexpr explicit ProjectileModel(ConstWords words) : words_(words) {}
    constexpr ConstWords words() const { return words_; }
    constexpr Iterator begin() const { return Iterator(words_, 0); }
    constexpr ListEnd end() const { return {}; }
    constexpr uint16_t polygon_count() const {
        uint16_t n = 0;
        for (auto it = begin(); !(it == end()); ++it) {
            ++n;
        }
        return n;
    }

  private:
    ConstWords words_;
};

// The model a record's `shape` word names; an index outside the table names an empty model.
ShapeModel shape_model(uint16_t shape);
// The model a ground record's `shape` word names; outside the table, an empty model.
FlatModel flat_model(uint16_t shape);
// A shot's or a burst's model; outside the table, an empty model.
ProjectileModel projectile_model(uint16_t model);

constexpr uint16_t shape_index(ModelId id) {
    return static_cast<uint16_t>(id);
}
constexpr uint16_t flat_index(FlatModelId id) {
    return static_cast<uint16_t>(id);
}
constexpr uint16_t projectile_index(ProjectileModelId id) {
    return static_cast<uint16_t>(id);
}

}  // namespace world
