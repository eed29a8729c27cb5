/*
 * Gathers the shapes a sharp view traces into one list of vertices and triangle indices, then has
 * the renderer draw them in a single call. Rectangles are held back so that stacked rows can
 * merge, while polygons go in at once. Both end up in the same lists in the order they came, so
 * later shapes cover earlier ones.
 */
#include "frontends/sdl/sharp_geometry.hpp"

namespace sdl_frontend {

namespace {

// The top byte is ignored and the result is opaque: 0x00ff8000 gives 255, 128, 0.
SDL_Color colour_of(uint32_t argb) {
    return SDL_Color{static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                     static_cast<Uint8>(argb), 255};
}

}  // namespace

void SharpGeometry::draw(view::SharpView& view, const view::Scene& scene, const view::Target& sizes,
                         SDL_Renderer* renderer) {
    vertices_.clear();
    indices_.clear();
    pending_ = false;
    view.trace_world(scene, sizes, *this);
    // The last rectangle is still held back, as no later shape pushed it out.
    flush_rectangle();
    if (indices_.empty() || top_ > bottom_) {
        return;
    }
    const SDL_Rect rows{0, top_, sizes.width, bottom_ - top_ + 1};
    SDL_RenderSetClipRect(renderer, &rows);
    SDL_RenderGeometry(renderer, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
    SDL_RenderSetClipRect(renderer, nullptr);
}

void SharpGeometry::window_rows(int top, int bottom) {
    top_ = top;
    bottom_ = bottom;
}

void SharpGeometry::rectangle(int x1, int y1, int x2, int y2, uint32_t colour) {
    // Only a row directly below joins: y 5 to 5, then 6 to 6, becomes 5 to 6.
    if (pending_ && x1 == x1_ && x2 == x2_ && colour == colour_ && y1 == y2_ + 1) {
        y2_ = y2;
        return;
    }
    flush_rectangle();
    pending_ = true;
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    colour_ = colour;
}

void SharpGeometry::flush_rectangle() {
    if (!pending_) {
        return;
    }
    // Cleared first, since add_quad ends in polygon, which would flush again without end.
    pending_ = false;
    // The ends are inclusive pixels, so x 0 to 319 becomes edges 0 and 320.
    add_quad(static_cast<float>(x1_), static_cast<float>(y1_), static_cast<float>(x2_ + 1),
             static_cast<float>(y2_ + 1), colour_);
}

void SharpGeometry::add_quad(float x1, float y1, float x2, float y2, uint32_t colour) {
    const std::array<view::Corner, 4> quad{{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}};
    polygon(quad, colour);
}

void SharpGeometry::polygon(std::span<const view::Corner> corners, uint32_t colour) {
    if (corners.size() < 3) {
        return;
    }
    // What was gathered before lies under this shape.
    if (pending_) {
        flush_rectangle();
    }
    const SDL_Color c = colour_of(colour);
    const int first = static_cast<int>(vertices_.size());
    for (const view::Corner& at : corners) {
        vertices_.push_back(SDL_Vertex{SDL_FPoint{at.x, at.y}, c, SDL_FPoint{0, 0}});
    }
    // Five corners give the triangles 0 1 2, 0 2 3 and 0 3 4, which suits convex shapes.
    for (int i = 1; i + 1 < static_cast<int>(corners.size()); ++i) {
        indices_.push_back(first);
        indices_.push_back(first + i);
        indices_.push_back(first + i + 1);
    }
}

}  // namespace sdl_frontend
