// Building the models' word tables at compile time from readable part and vertex lists.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace model_builder {

struct V {
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
};

inline constexpr uint16_t always = 0xC001;  // a part drawn from every side
inline constexpr uint16_t model_end = 0xC000;
inline constexpr uint16_t polygon_end = 0xAAAA;
inline constexpr uint16_t projectile_end = 0xFFFF;

// Reached only while a table is being built at compile time, where it stops the build: a
// builder ran out of room, or a vertex x would read as a polygon's end word.
void model_table_fault();

constexpr void check_vertex(const V& v) {
    if ((static_cast<uint16_t>(v.x) & 0xFF) == 0xAA) {
        model_table_fault();
    }
}

// The parts of a shape model (seven words each) and then the model end word, followed by the
// polygons the parts refer to by their word offset in the model.
class ShapeBuilder {
  public:
    static constexpr std::size_t max_parts = 32;
    static constexpr std::size_t max_vertices = 192;

    // A part with its centre given.
    constexpr ShapeBuilder& part(V centre, uint16_t cga, uint16_t ega, uint16_t face,
                                 std::initializer_list<V> polygon) {
        return add(centre, cga, ega, face, polygon.begin(), polygon.size());
    }
    // A part whose centre is the middle of its polygon's extent as an unturned object shows it:
    // the mirror image through the origin in x and z.
    constexpr ShapeBuilder& part(uint16_t cga, uint16_t ega, uint16_t face,
                                 std::initializer_list<V> polygon) {
        return add(mirrored_middle(polygon.begin(), polygon.size()), cga, ega, face,
                   polygon.begin(), polygon.size());
    }
    template <std::size_t N>
    constexpr ShapeBuilder& part(uint16_t cga, uint16_t ega, uint16_t face,
                                 const std::array<V, N>& polygon) {
        return add(mirrored_middle(polygon.data(), N), cga, ega, face, polygon.data(), N);
    }
    template <std::size_t N>
    constexpr ShapeBuilder& part(V centre, uint16_t cga, uint16_t ega, uint16_t face,
                                 const std::array<V, N>& polygon) {
        return add(centre, cga, ega, face, polygon.data(), N);
    }

    constexpr std::size_t word_count() const {
        return part_count_ * 7 + 1 + vertex_count_ * 3 + part_count_;
    }
    template <std::size_t N>
    constexpr void write(std::array<uint16_t, N>& out) const {
        std::size_t polygon_at = part_count_ * 7 + 1;
        std::size_t w = 0;
        for (std::size_t p = 0; p < part_count_; ++p) {
            const Part& part = parts_[p];
            out[w++] = static_cast<uint16_t>(part.centre.x);
            out[w++] = static_cast<uint16_t>(part.centre.y);
            out[w++] = static_cast<uint16_t>(part.centre.z);
            out[w++] = part.cga;
            out[w++] = part.ega;
            out[w++] = part.face;
            out[w++] = static_cast<uint16_t>(polygon_at);
            polygon_at += part.vertex_count * 3 + 1;
        }
        out[w++] = model_end;
        for (std::size_t p = 0; p < part_count_; ++p) {
            const Part& part = parts_[p];
            for (std::size_t v = 0; v < part.vertex_count; ++v) {
                const V& vertex = vertices_[part.first_vertex + v];
                out[w++] = static_cast<uint16_t>(vertex.x);
                out[w++] = static_cast<uint16_t>(vertex.y);
                out[w++] = static_cast<uint16_t>(vertex.z);
            }
            out[w++] = polygon_end;
        }
    }

  private:
    struct Part {
        V centre;
        uint16_t cga = 0;
        uint16_t ega = 0;
        uint16_t face = 0;
        std::size_t first_vertex = 0;
        std::size_t vertex_count = 0;
    };

    static constexpr V mirrored_middle(const V* vertices, std::size_t n) {
        int lo[3] = {32767, 32767, 32767};
        int hi[3] = {-32768, -32768, -32768};
        for (std::size_t i = 0; i < n; ++i) {
            const int c[3] = {vertices[i].x, vertices[i].y, vertices[i].z};
            for (int a = 0; a < 3; ++a) {
                lo[a] = c[a] < lo[a] ? c[a] : lo[a];
                hi[a] = c[a] > hi[a] ? c[a] : hi[a];
            }
        }
        return {static_cast<int16_t>(-(lo[0] + hi[0]) / 2),
                static_cast<int16_t>((lo[1] + hi[1]) / 2),
                static_cast<int16_t>(-(lo[2] + hi[2]) / 2)};
    }

    constexpr ShapeBuilder& add(V centre, uint16_t cga, uint16_t ega, uint16_t face,
                                const V* vertices, std::size_t n) {
        if (part_count_ == max_parts || vertex_count_ + n > max_vertices) {
            model_table_fault();
        }
        parts_[part_count_++] = {centre, cga, ega, face, vertex_count_, n};
        for (std::size_t i = 0; i < n; ++i) {
            check_vertex(vertices[i]);
            vertices_[vertex_count_++] = vertices[i];
        }
        return *this;
    }

    std::array<Part, max_parts> parts_{};
    std::size_t part_count_ = 0;
    std::array<V, max_vertices> vertices_{};
    std::size_t vertex_count_ = 0;
};

// The parts of a flat model (five words each: cx, cz, CGA colour, EGA colour, polygon) and the
// model end word, followed by the polygons.
class FlatBuilder {
  public:
    static constexpr std::size_t max_parts = 8;
    static constexpr std::size_t max_vertices = 32;

    constexpr FlatBuilder& part(int16_t cx, int16_t cz, uint16_t cga, uint16_t ega,
                                std::initializer_list<V> polygon) {
        if (part_count_ == max_parts || vertex_count_ + polygon.size() > max_vertices) {
            model_table_fault();
        }
        parts_[part_count_++] = {cx, cz, cga, ega, vertex_count_, polygon.size()};
        for (const V& v : polygon) {
            check_vertex(v);
            vertices_[vertex_count_++] = v;
        }
        return *this;
    }

    constexpr std::size_t word_count() const {
        return part_count_ * 5 + 1 + vertex_count_ * 3 + part_count_;
    }
    template <std::size_t N>
    constexpr void write(std::array<uint16_t, N>& out) const {
        std::size_t polygon_at = part_count_ * 5 + 1;
        std::size_t w = 0;
        for (std::size_t p = 0; p < part_count_; ++p) {
            const Part& part = parts_[p];
            out[w++] = static_cast<uint16_t>(part.cx);
            out[w++] = static_cast<uint16_t>(part.cz);
            out[w++] = part.cga;
            out[w++] = part.ega;
            out[w++] = static_cast<uint16_t>(polygon_at);
            polygon_at += part.vertex_count * 3 + 1;
        }
        out[w++] = model_end;
        for (std::size_t p = 0; p < part_count_; ++p) {
            for (std::size_t v = 0; v < parts_[p].vertex_count; ++v) {
                const V& vertex = vertices_[parts_[p].first_vertex + v];
                out[w++] = static_cast<uint16_t>(vertex.x);
                out[w++] = static_cast<uint16_t>(vertex.y);
                out[w++] = static_cast<uint16_t>(vertex.z);
            }
            out[w++] = polygon_end;
        }
    }

  private:
    struct Part {
        int16_t cx = 0;
        int16_t cz = 0;
        uint16_t cga = 0;
        uint16_t ega = 0;
        std::size_t first_vertex = 0;
        std::size_t vertex_count = 0;
    };

    std::array<Part, max_parts> parts_{};
    std::size_t part_count_ = 0;
    std::array<V, max_vertices> vertices_{};
    std::size_t vertex_count_ = 0;
};

// A projectile model: each polygon inline after its CGA and EGA colour words, then the end
// marker where the next CGA colour would stand.
class ProjectileBuilder {
  public:
    static constexpr std::size_t max_words = 256;

    constexpr ProjectileBuilder& polygon(uint16_t cga, uint16_t ega,
                                         std::initializer_list<V> vertices) {
        if (size_ + 3 + vertices.size() * 3 > max_words) {
            model_table_fault();
        }
        words_[size_++] = cga;
        words_[size_++] = ega;
        for (const V& v : vertices) {
            check_vertex(v);
            words_[size_++] = static_cast<uint16_t>(v.x);
            words_[size_++] = static_cast<uint16_t>(v.y);
            words_[size_++] = static_cast<uint16_t>(v.z);
        }
        words_[size_++] = polygon_end;
        return *this;
    }

    constexpr std::size_t word_count() const { return size_ + 1; }
    template <std::size_t N>
    constexpr void write(std::array<uint16_t, N>& out) const {
        for (std::size_t w = 0; w < size_; ++w) {
            out[w] = words_[w];
        }
        out[size_] = projectile_end;
    }

  private:
    std::array<uint16_t, max_words> words_{};
    std::size_t size_ = 0;
};

// The words of the model that the builder returned by `Make` describes, sized exactly.
template <class Make>
consteval auto build(Make) {
    constexpr auto builder = Make{}();
    std::array<uint16_t, builder.word_count()> words{};
    builder.write(words);
    return words;
}

}  // namespace model_builder
