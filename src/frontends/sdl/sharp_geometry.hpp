// The sharp view's world as the renderer's triangles (SDL_RenderGeometry) instead of the
// processor's spans: the sky, the ground and the flakes as rectangles, each polygon a fan of
// triangles of one colour. Measured against the processor's drawing in bench/; the window draws
// on the processor (docs/performance.md says why).
#pragma once

#include <SDL.h>

#include <array>
#include <vector>

#include "view/sharp_view.hpp"

namespace sdl_frontend {

class SharpGeometry final : public view::ShapeSink {
  public:
    // The world of `scene` drawn by `renderer` at the target's size and in its colours, in one
    // call of the renderer's geometry, within the window's rows.
    void draw(view::SharpView& view, const view::Scene& scene, const view::Target& sizes,
              SDL_Renderer* renderer);

    void window_rows(int top, int bottom) override;
    void rectangle(int x1, int y1, int x2, int y2, uint32_t colour) override;
    void polygon(std::span<const view::Corner> corners, uint32_t colour) override;

    std::size_t triangles() const { return indices_.size() / 3; }

  private:
    void flush_rectangle();
    void add_quad(float x1, float y1, float x2, float y2, uint32_t colour);

    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    int top_ = 0;
    int bottom_ = -1;
    // The rectangle being gathered: rows of the same span in the same colour make one.
    bool pending_ = false;
    int x1_ = 0;
    int y1_ = 0;
    int x2_ = 0;
    int y2_ = 0;
    uint32_t colour_ = 0;
};

}  // namespace sdl_frontend
